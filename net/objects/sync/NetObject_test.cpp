#include "engine/loop/EngineTest.h"
#include "net/objects/sync/SyncObject.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;
using Corvid::Compression::ArrayPackBytesExt;
using Corvid::Compression::ArraySerializeExt;

namespace
{

std::vector<int32_t> order;

template <int32_t Order> class Ordered : public Engine::Component, public IApplyOrder, public IOnPreFrame
{
public:
    int32_t ApplyOrder() const override { return Order; }
    void OnPreFrame() override { order.push_back(Order); }
};
class Unordered : public Engine::Component, public IOnPreFrame
{
public:
    void OnPreFrame() override { order.push_back(13); }
};

class SnapshotLog : public Engine::Component, public IOnSnapshot
{
public:
    std::vector<std::vector<int32_t>> calls;
    bool OnSnapshot(int32_t p, int32_t s, int32_t t, bool pv, bool sv, bool tv) override
    {
        calls.push_back({p, s, t, pv, sv, tv});
        return true;
    }
};

class Syncer : public SyncObject
{
};

class ReadyLog : public Engine::Component, public IOnNetObjReady
{
public:
    std::vector<bool> changes;
    void OnNetObjReadyChange(bool ready) override { changes.push_back(ready); }
};

class NetObjectTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Packer<Trio>::Initialize();
        logHandle = Engine::Log::AddAnyThreadListener(
            [this](std::string_view message, std::string_view, Engine::LogKind kind)
            {
                if (kind == Engine::LogKind::Error)
                    errors.emplace_back(message);
            });
        order.clear();
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(logHandle);
        EngineTest::TearDown();
    }

    // Frame f of the remote peer 2, one frame per entry, received into the object.
    void Receive(int32_t frameId, const Trio& state, std::vector<NetObject*> senders)
    {
        for (NetObject* s : senders)
            s->GetComponent<Trio>()->count = state.count;
        sender.master->SerializeAllAndSend(
            frameId, std::vector<IStateFrameObject*>(senders.begin(), senders.end()), {});
        receiver.master->ReceiveMessage(2, senderNet.events.back().content);
    }

    FakeNetwork senderNet, receiverNet;
    TickPeer sender{senderNet};
    TickPeer receiver{receiverNet};
    std::vector<std::string> errors;
    int logHandle = 0;
};

TEST_F(NetObjectTest, ComponentsRunInApplyOrderAndDefaultOnesInGatheredOrder)
{
    NetObject* obj = receiver.MakeObject("Ordered", 5, 1, true,
                                         [](Engine::SceneObject& o)
                                         {
                                             o.AddComponent<Ordered<11>>();
                                             o.AddComponent<Unordered>();
                                             Engine::SceneObject* child =
                                                 Engine::SceneObject::Create("Child");
                                             child->GetTransform()->SetParent(o.GetTransform());
                                             child->AddComponent<Ordered<5>>();
                                             o.AddComponent<Ordered<9>>();
                                         });
    obj->OnPreFrame();
    EXPECT_EQ(order, (std::vector<int32_t>{5, 9, 11, 13}));
}

TEST_F(NetObjectTest, TableMembershipFollowsEnableStateAndAuthority)
{
    NetObjectTables& tables = receiver.master->Tables();
    NetObject* mine = receiver.MakeObject("Mine", 5, 1, true, [](Engine::SceneObject&) {});
    NetObject* theirs = receiver.MakeObject("Theirs", 6, 2, false, [](Engine::SceneObject&) {});
    EXPECT_TRUE(tables.activeControlledNetObjs.Contains(mine));
    EXPECT_TRUE(tables.activeUncontrolledNetObjs.Contains(theirs));
    mine->SetEnabled(false);
    EXPECT_FALSE(tables.activeControlledNetObjs.Contains(mine));
    // Enabling while the tables are walked takes effect when the walk ends.
    tables.SetNetObjDictsLocked(true);
    mine->SetEnabled(true);
    EXPECT_FALSE(tables.activeControlledNetObjs.Contains(mine));
    tables.SetNetObjDictsLocked(false);
    EXPECT_TRUE(tables.activeControlledNetObjs.Contains(mine));

    // A server-client object whose view is mine on a client: in neither table but the server-client one.
    receiverNet.local = 2;
    receiverNet.serverClient = 1;
    NetObject* command = receiver.MakeObject("Command", 7, 2, true, [](Engine::SceneObject&) {});
    command->ResetServerClientNetObject(true);
    EXPECT_FALSE(tables.activeControlledNetObjs.Contains(command));
    EXPECT_FALSE(tables.activeUncontrolledNetObjs.Contains(command));
    EXPECT_TRUE(tables.activeServerClientNetObjs.Contains(command));
    receiverNet.local = 1;
    command->DetermineActiveAndControlled(true);
    EXPECT_TRUE(tables.activeControlledNetObjs.Contains(command));
}

TEST_F(NetObjectTest, ReaderMismatchIsLoggedAndTheNextRecordStillReads)
{
    Beacon* shortBeacon = nullptr;
    Beacon* nextBeacon = nullptr;
    NetObject* a = sender.MakeObject("A", 1001, 2, true,
                                     [](Engine::SceneObject& o) { o.AddComponent<Beacon>()->value = 7; });
    NetObject* b = sender.MakeObject("B", 1002, 2, true,
                                     [](Engine::SceneObject& o) { o.AddComponent<Beacon>()->value = 9; });
    NetObject* ra = receiver.MakeObject(
        "A", 1001, 2, false, [&](Engine::SceneObject& o) { shortBeacon = o.AddComponent<Beacon>(); });
    NetObject* rb = receiver.MakeObject(
        "B", 1002, 2, false, [&](Engine::SceneObject& o) { nextBeacon = o.AddComponent<Beacon>(); });
    shortBeacon->readShortBy = 5;
    receiverNet.views = {{1001, ra}, {1002, rb}};
    sender.master->SerializeAllAndSend(4, std::vector<IStateFrameObject*>{a, b}, {});
    receiver.master->ReceiveMessage(2, senderNet.events.back().content);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Deserialization mismatch for object A viewId: 1001 owned by: 2. Bitposition off by: 5 bits.");
    EXPECT_EQ(shortBeacon->received, 7);
    EXPECT_EQ(nextBeacon->received, 9);
    EXPECT_TRUE(rb->FrameValidMask().Get(4));
    EXPECT_EQ(rb->OriginHistory(4), 2);
}

TEST_F(NetObjectTest, SnapshotAppliesTheFrameBeforeTheTargetAndRepeatsAMissingOne)
{
    Trio* live = nullptr;
    SnapshotLog* snaps = nullptr;
    NetObject* s =
        sender.MakeObject("S", 1001, 2, true, [](Engine::SceneObject& o) { o.AddComponent<Trio>(); });
    NetObject* r = receiver.MakeObject("R", 1001, 2, false,
                                       [&](Engine::SceneObject& o)
                                       {
                                           live = o.AddComponent<Trio>();
                                           snaps = o.AddComponent<SnapshotLog>();
                                       });
    receiverNet.views = {{1001, r}};
    Trio state;
    for (const int32_t f : {3, 4, 5, 7})
    {
        state.count = f * 10;
        Receive(f, state, {s});
    }
    ConnectionTickOffsets* o = receiver.connections->GetOffsets(2);
    ASSERT_NE(o, nullptr);
    o->hadInitialSnapshot = true;
    o->localToOriginFrame = 0;
    o->originToLocalFrame = 30;

    // Two frames in one tick: targets 5 and 6; frame 6 never came and repeats frame 5.
    o->advanceCount = 2;
    r->OnSnapshot(5);
    ASSERT_EQ(snaps->calls.size(), 2u);
    EXPECT_EQ(snaps->calls[0], (std::vector<int32_t>{3, 4, 5, 1, 1, 1}));
    EXPECT_EQ(snaps->calls[1], (std::vector<int32_t>{4, 5, 6, 1, 1, 0}));
    EXPECT_EQ(live->count, 50);
    const auto& frames = r->PackObjects()[0].packFrames;
    EXPECT_EQ(static_cast<const PackFrameOf<Trio>&>(*frames[6]).Get<1>(), 50);

    // Without offsets, or with an advance of 0, nothing is consumed.
    o->advanceCount = 0;
    r->OnSnapshot(7);
    EXPECT_EQ(snaps->calls.size(), 2u);
}

TEST_F(NetObjectTest, SyncObjectTurningUnreadyNotifiesOnce)
{
    Syncer* sync = nullptr;
    ReadyLog* ready = nullptr;
    NetObject* obj = receiver.MakeObject("R", 9, 2, false,
                                         [&](Engine::SceneObject& o)
                                         {
                                             sync = o.AddComponent<Syncer>();
                                             ready = o.AddComponent<ReadyLog>();
                                         });
    sync->SetReadyState(ReadyStateEnum::Ready);
    EXPECT_EQ(ready->changes, std::vector<bool>{true});
    EXPECT_TRUE(obj->AllObjsAreReady());
    sync->SetReadyState(ReadyStateEnum::Unready);
    EXPECT_EQ(ready->changes, (std::vector<bool>{true, false}));
    // The masks are all true again: the next report of any part makes the object ready.
    sync->SetReadyState(ReadyStateEnum::Disabled);
    EXPECT_EQ(ready->changes, (std::vector<bool>{true, false, true}));
}

} // namespace

namespace
{

TEST_F(NetObjectTest, ARecordThatEndsInsideAFieldIsLoggedAndItsFrameNotApplied)
{
    NetObject* obj =
        receiver.MakeObject("Trio", 7, 2, false, [](Engine::SceneObject& o) { o.AddComponent<Trio>(); });
    Trio* live = obj->GetComponent<Trio>();
    live->level = 0.5f;
    ASSERT_EQ(obj->PackObjects().size(), 1u);
    // All three present, but the record ends after the flag and 8 bits of the level's 32.
    std::array<uint8_t, 2> record{};
    int32_t w = 0;
    ArraySerializeExt::Write(record, 0b111, w, 3);
    ArraySerializeExt::WriteBool(record, true, w);
    ArrayPackBytesExt::WritePackedBytes(record, 0, w, 32); // count 0: no bytes
    ArraySerializeExt::Write(record, 0xFF, w, 8);
    const int64_t before = NetObject::PackErrors();
    int32_t position = 0;
    obj->OnDeserialize(2, 4, record, position, true, 0);
    EXPECT_EQ(NetObject::PackErrors(), before + 1);
    EXPECT_FALSE(obj->FrameValidMask().Get(4)) << "the frame is not applied";
    const auto& frame = static_cast<const PackFrameOf<Trio>&>(*obj->PackObjects()[0].packFrames[4]);
    EXPECT_TRUE(frame.Get<0>());
    EXPECT_EQ(frame.Get<2>(), 0.0f) << "the field past the end keeps its value";
    EXPECT_TRUE(frame.mask.Get(2));
    EXPECT_EQ(live->level, 0.5f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("unpacking failed"), std::string::npos) << errors[0];
}

} // namespace
