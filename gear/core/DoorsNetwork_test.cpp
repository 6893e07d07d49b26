// Doors and traps between a server peer and phones of the in-process harness: the calls each change
// sends, what the phones make of them, and a hostile phone sending the gear calls itself.
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/EngineTest.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Random.h"
#include "framework/audio/SoundTestSupport.h"
#include "gear/core/DoorSwitch.h"
#include "gear/core/DoorTestSupport.h"
#include "gear/core/GearRoomTestSupport.h"
#include "gear/core/PolarityDoors.h"
#include "gear/core/SectorTrap.h"
#include "gear/core/SwitchDoor.h"
#include "gear/core/SwitchDoorFast.h"
#include "gear/core/TrapDoors.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessageReader.h"
#include "player/character/CharacterArgs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Wobbly::Testing
{
namespace
{

using Corvid::Network::AuthorityRefusal;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::RpcTarget;
using Corvid::Network::Value;
using Corvid::Network::Server::RoomRefusal;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;

// View ids by which On and SentCalls pick one gear on a chosen peer, so they must match the ids in
// the scene content. The tests that load only doors_ring use 401 to 407, and the scripted level
// also addresses kGate + 1, which is 202.
constexpr int32_t kLever = 107;
constexpr int32_t kMinusPanel = 101;
constexpr int32_t kGate = 201;
constexpr int32_t kRing = 401;
constexpr int32_t kMoverDoor = 402;
constexpr int32_t kHeldDoor = 403;
constexpr int32_t kFastOriginal = 404;
constexpr int32_t kScaleDoor = 405;
constexpr int32_t kTurnDoor = 406;
constexpr int32_t kHandle = 407;
constexpr int32_t kFirstSector = 501;
constexpr int32_t kMask = 513;

// Fixture for a room of one server peer and two phones in one process, each with its own copy of a
// scene. NetworkBehaviorAdapter::RuntimeType is one static shared by all of them, so a test sets
// it to the role of the peer whose code it is about to run and puts it back to server afterwards.
class DoorRoomTest : public GearRoomFixture
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The components are registered before a scene loads, because the loader builds them from
        // their registered names. The room has to exist before phones is read, and StartRoom(2) is
        // what makes indices 0 and 1 valid.
        RegisterDoorSceneComponents();
        StartRoom(2);
        // Each peer's objects keep their peer's role whichever peer runs the frame.
        server->state.runtimeType = RuntimeType::server;
        phone = phones[0];
        other = phones[1];
        for (NetworkPeer* each : phones)
            each->state.runtimeType = RuntimeType::client;
    }
    // The scene on every peer, each copy started in its peer's role.
    void LoadEverywhere(std::string_view scene)
    {
        for (auto& peer : harness->peers)
        {
            // Each copy is loaded and given its first frame while the shared role is that of its
            // own peer, so start code that branches on the role takes the right path. The ASSERT
            // only leaves its lambda, so after a failed load the loop still goes on to the next
            // peer.
            NetworkBehaviorAdapter::RuntimeType = RoleOf(peer.get());
            peer->Run([&] { ASSERT_NE(LoadDoorScene(scene), nullptr); });
            Frame(peer.get());
        }
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    }

    NetworkPeer* phone = nullptr;
    NetworkPeer* other = nullptr;
    // One recorder hears every peer, so expected sound counts are sums over the peers that play.
    RecordingSoundOutput sounds;
};

// First the phone's own pad event must leave both the call count and the server's lever untouched;
// then the same event on the server must reach the phone as a tilt, a highlight and a panel swing.
TEST_F(DoorRoomTest, APhoneFollowsTheLeversTiltAndWarningsAndItsPadEventsSendNothing)
{
    LoadEverywhere("doors_lever");
    DoorSwitch* lever = On<DoorSwitch>(server, kLever);
    DoorSwitch* copy = On<DoorSwitch>(phone, kLever);
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(lever, copy);
    Settle();
    const size_t sent = harness->Tapped(20).size();
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    phone->Run([&] { copy->TriggerMinusEnter(); });
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Settle();
    EXPECT_EQ(harness->Tapped(20).size(), sent) << "a phone without authority over the lever sends nothing";
    EXPECT_EQ(lever->minusHC, 0);

    server->Run([&] { lever->TriggerMinusEnter(); });
    ASSERT_TRUE(StepUntil([&] { return copy->savedMeshRenderer.Get() == copy->minusMesh.Get(); }));
    // A tilt of -10 degrees reads back as 350, since these Euler angles are reported without a
    // negative sign.
    EXPECT_NEAR(copy->GetTransform()->LocalEulerAngles().z, 350.0f, 1e-3f);
    EXPECT_EQ(copy->minusMesh->GetSharedMaterial()->name, "Highlight");
    Trap_Rectangle* panel = On<Trap_Rectangle>(phone, kMinusPanel);
    ASSERT_TRUE(StepUntil([&] { return panel->rotateBehaviour->Index() == 0; }))
        << "the panel's swing reached the phone";
    // The server's own tilt plays into the same recorder here; a battle server has no output.
    EXPECT_EQ(sounds.Count(SoundType::Button_Push), 3u) << "one per peer";
}

// The gears run unattended here: the ring is sampled once per frame, the mover door's finished
// segments are collected on server and phone and compared, and the held door must stay put until
// ResetGear.
TEST_F(DoorRoomTest, RingSoundsOncePerOpeningAndMoverDoorsReportEverySegment)
{
    LoadEverywhere("doors_ring");
    Trap_Ring* ring = On<Trap_Ring>(server, kRing);
    SwitchDoor* door = On<SwitchDoor>(server, kMoverDoor);
    SwitchDoor* doorCopy = On<SwitchDoor>(phone, kMoverDoor);
    SwitchDoor* held = On<SwitchDoor>(server, kHeldDoor);
    SwitchDoor* heldCopy = On<SwitchDoor>(phone, kHeldDoor);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(doorCopy, nullptr);
    std::vector<int32_t> serverEnds, phoneEnds;
    door->Mover()->onEndMove.Add([&](int32_t i) { serverEnds.push_back(i); });
    doorCopy->Mover()->onEndMove.Add([&](int32_t i) { phoneEnds.push_back(i); });
    const Engine::Vector3 heldAt = held->PY_root->GetTransform()->Position();

    int openings = 0;
    bool wasOpen = false;
    for (int frame = 0; frame < 420; ++frame)
    {
        Step();
        // Counts rising edges only: a frame adds 1 when the ring is open now and was closed on the
        // frame before, so the samples closed, open, open, closed, open give 2.
        openings += ring->isOpen && !wasOpen;
        wasOpen = ring->isOpen;
    }
    Settle();
    EXPECT_EQ(openings, 2);
    // Each phone plays one sound per opening.
    EXPECT_EQ(sounds.Count(SoundType::Trap), 2u * 2u);
    // At least five ends are required before the size is used below, as size() - 1 on an empty
    // vector would wrap to a huge unsigned number.
    ASSERT_GE(serverEnds.size(), 5u);
    for (size_t i = 0; i < serverEnds.size(); ++i)
        EXPECT_EQ(serverEnds[i], static_cast<int32_t>(i % 2));
    // The phone may still be on its last segment when the stepping stops, so it can lag by one
    // end: 6 on the server allows 5 here.
    EXPECT_GE(phoneEnds.size(), serverEnds.size() - 1);
    for (size_t i = 0; i < phoneEnds.size(); ++i)
        EXPECT_EQ(phoneEnds[i], serverEnds[i]) << "the phone ran the server's segments";
    // One call per finished segment, counted as sent and not per receiver, so two phones do not
    // double it.
    EXPECT_EQ(SentCalls(kMoverDoor, "RpcSyncStatusCompressed"), serverEnds.size())
        << "indices 0 and 1 in one byte";
    EXPECT_EQ(SentCalls(kMoverDoor, "RpcSyncStatus"), 0u);
    EXPECT_EQ(SentCalls(kRing, "RpcOpenDoorSound"), 2u);
    EXPECT_EQ(held->PY_root->GetTransform()->Position(), heldAt) << "held until the game starts";
    EXPECT_EQ(heldCopy->PY_root->GetTransform()->Position(), heldAt);

    // ResetGear stands for the game start. It is called directly on every peer, each under its own
    // role, so the phone's copy is released by its own call.
    for (auto& peer : harness->peers)
    {
        NetworkBehaviorAdapter::RuntimeType = RoleOf(peer.get());
        peer->Run([&] { On<SwitchDoor>(peer.get(), kHeldDoor)->ResetGear(); });
    }
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Steps(30);
    EXPECT_LT(held->PY_root->GetTransform()->Position().y, heldAt.y - 1.0f) << "moving after the game start";
    EXPECT_LT(heldCopy->PY_root->GetTransform()->Position().y, heldAt.y - 1.0f);
}

TEST_F(DoorRoomTest, TheOtherDoorsKeepTheirPhonesInStepAndAStrikeReachesThePhonesStick)
{
    LoadEverywhere("doors_ring");
    SwitchDoorByScale* scale = On<SwitchDoorByScale>(server, kScaleDoor);
    SwitchDoorByScale* scaleCopy = On<SwitchDoorByScale>(phone, kScaleDoor);
    SwitchDoorFastOriginal* fast = On<SwitchDoorFastOriginal>(server, kFastOriginal);
    SwitchDoorFastOriginal* fastCopy = On<SwitchDoorFastOriginal>(phone, kFastOriginal);
    RotatingSwitchDoor* turnCopy = On<RotatingSwitchDoor>(phone, kTurnDoor);
    ASSERT_NE(scaleCopy, nullptr);
    ASSERT_NE(fastCopy, nullptr);
    ASSERT_NE(turnCopy, nullptr);
    EXPECT_EQ(scale->maxScale, Engine::Vector3(2, 3, 1));
    EXPECT_EQ(scale->scaleBehaviour->Index(), 1) << "placed open: it starts flat and grows first";
    std::vector<int32_t> scaleEnds, fastEnds, fastCopyEnds;
    scaleCopy->scaleBehaviour->onEndScale.Add([&](int32_t i) { scaleEnds.push_back(i); });
    fast->Mover()->onEndMove.Add([&](int32_t i) { fastEnds.push_back(i); });
    fastCopy->Mover()->onEndMove.Add([&](int32_t i) { fastCopyEnds.push_back(i); });
    Steps(150);
    Settle();
    // Growing is segment 1 and flattening segment 0, so a door that starts flat has to finish 1
    // before 0. The size check is an ASSERT because the next lines index the vector.
    ASSERT_GE(scaleEnds.size(), 2u);
    EXPECT_EQ(scaleEnds[0], 1);
    EXPECT_EQ(scaleEnds[1], 0);
    // The phone's presentation root follows its physics root's scale.
    EXPECT_EQ(scaleCopy->PR_root->GetTransform()->LocalScale(),
              scaleCopy->PY_root->GetTransform()->LocalScale());
    ASSERT_GE(fastEnds.size(), 3u);
    for (size_t i = 0; i < fastCopyEnds.size(); ++i)
        EXPECT_EQ(fastCopyEnds[i], fastEnds[i]);
    EXPECT_GE(fastCopyEnds.size(), fastEnds.size() - 1);
    EXPECT_FLOAT_EQ(fast->openingTime, 0.5f) << "its speed-up runs from the game start only";
    EXPECT_GT(
        Engine::Quaternion::Angle(turnCopy->PY_root->GetTransform()->Rotation(), turnCopy->originRotation),
        1.0f)
        << "each peer's rotator turns by itself";

    PolarityDoorsHandle* handle = On<PolarityDoorsHandle>(server, kHandle);
    PolarityDoorsHandle* handleCopy = On<PolarityDoorsHandle>(phone, kHandle);
    server->Run([&] { handle->Attacked(); });
    ASSERT_TRUE(StepUntil([&] { return !handleCopy->IsPositive; }));
    // 330 is a stick leaning by -30 degrees, so the phone has applied the struck pose and not just
    // the flag.
    EXPECT_NEAR(handleCopy->stick->GetTransform()->EulerAngles().z, 330.0f, 1e-3f);
    EXPECT_FALSE(handleCopy->_grabbedReady) << "the phone's cool-down restarts too";
}

// Every gear call a phone might send itself: none may change anything on any peer.
TEST_F(DoorRoomTest, AHostilePhonesGearCallsChangeNothingAndEachIsRefusedAndCounted)
{
    LoadEverywhere("doors_lever");
    LoadEverywhere("doors_gates");
    LoadEverywhere("doors_ring");
    LoadEverywhere("doors_sector");
    Settle();
    DoorSwitch* lever = On<DoorSwitch>(server, kLever);
    SwitchDoorFast* gateCopy = On<SwitchDoorFast>(other, kGate);
    Trap_Rectangle* panelCopy = On<Trap_Rectangle>(other, kMinusPanel);
    DoorSwitch* leverCopy = On<DoorSwitch>(other, kLever);
    SwitchDoor* doorCopy = On<SwitchDoor>(other, kMoverDoor);
    ASSERT_NE(gateCopy, nullptr);
    // The ring is disabled on each peer because its own openings would play Trap sounds and spoil
    // the zero count expected at the end.
    for (auto& peer : harness->peers)
        On<Trap_Ring>(peer.get(), kRing)->SetEnabled(false);
    const bool gateWas = gateCopy->isOpen;
    const int32_t panelIndex = panelCopy->rotateBehaviour->Index();
    const int32_t doorIndex = doorCopy->Mover()->Index();
    sounds.played.clear();

    struct Call
    {
        int32_t view;
        const char* method;
        Value arguments;
    };
    // Thirteen calls aimed at the other peers. The gate gets !gateWas, the opposite of its present
    // state, so a call that got through would show in the checks below.
    const std::vector<Call> toEveryone = {
        {kGate, "RpcInit", Args(!gateWas)},
        {kMinusPanel, "RpcMoveNext", Args(0)},
        {kMinusPanel, "RpcInit", Args(Engine::Quaternion::Euler(0, 0, 90))},
        {kMoverDoor, "RpcSyncStatusCompressed", Args(static_cast<uint8_t>(1))},
        {kMoverDoor, "RpcSyncStatus", Args(1)},
        {kRing, "RpcOpenDoorSound", Value()},
        {kLever, "RpcRotateClient", Args(1)},
        {kLever, "RpcWarningClient", Args(true, true)},
        {kFastOriginal, "RpcSyncPos", Args(1)},
        {kHandle, "RpcTransform", Args(false)},
        {kFirstSector, "RpcStartGear", Value()},
        {kMask, "RpcUpdateTrapDoorColor",
         Value(Corvid::Network::ObjectArray{{Value(std::vector<int32_t>{0, 4})}})},
        {kMask, "RpcResumeTrapState", Value()},
    };
    // These four are addressed to the server's player alone and are refused in a different place:
    // the room plugin counts the thirteen above as ServerCallFromClient, while the server's own
    // authority check counts these as CommandNotFromOwner.
    const std::vector<Call> toServer = {
        {kLever, "CmdMinusEnterCommand", Value()},
        {kLever, "CmdMinusExitCommand", Value()},
        {kLever, "CmdPlusEnterCommand", Value()},
        {kLever, "CmdPlusExitCommand", Value()},
    };
    const uint64_t relayBefore = harness->RoomPlugin()->RefusalCount(RoomRefusal::ServerCallFromClient);
    const uint64_t commandsBefore = server->Authority().Count(AuthorityRefusal::CommandNotFromOwner);
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    phone->Run(
        [&]
        {
            for (const Call& call : toEveryone)
                phone->View(call.view)->RPC(call.method, RpcTarget::Others, call.arguments);
            Corvid::Network::Player* host = CorvidNetwork::CurrentRoom()->GetPlayer(server->ActorNumber());
            for (const Call& call : toServer)
                phone->View(call.view)->RPC(call.method, host, call.arguments);
        });
    NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    // The wait uses >= so that a surplus refusal cannot make it hang. Settle then lets late ones
    // arrive, and the equalities afterwards demand exactly 13 and 4 more than before.
    ASSERT_TRUE(DrainUntil(
        [&]
        {
            return harness->RoomPlugin()->RefusalCount(RoomRefusal::ServerCallFromClient) >=
                       relayBefore + toEveryone.size() &&
                   server->Authority().Count(AuthorityRefusal::CommandNotFromOwner) >=
                       commandsBefore + toServer.size();
        }));
    Settle();
    EXPECT_EQ(harness->RoomPlugin()->RefusalCount(RoomRefusal::ServerCallFromClient),
              relayBefore + toEveryone.size());
    EXPECT_EQ(server->Authority().Count(AuthorityRefusal::CommandNotFromOwner),
              commandsBefore + toServer.size());
    EXPECT_EQ(lever->minusHC + lever->plusHC, 0);
    EXPECT_EQ(lever->state, DoorSwitch::SwitchState::Normal);
    EXPECT_EQ(gateCopy->isOpen, gateWas);
    EXPECT_EQ(panelCopy->rotateBehaviour->Index(), panelIndex);
    EXPECT_EQ(doorCopy->Mover()->Index(), doorIndex);
    // In the lever test a real tilt sets this pointer on a phone's copy, so null here shows that
    // no tilt was applied.
    EXPECT_EQ(leverCopy->savedMeshRenderer.Get(), nullptr);
    EXPECT_EQ(sounds.Count(SoundType::Trap), 0u);
    EXPECT_TRUE(On<PolarityDoorsHandle>(other, kHandle)->IsPositive);
    EXPECT_FALSE(On<Trap_Sector>(other, kFirstSector)->rotateBehaviour->Enabled());
    EXPECT_TRUE(On<Trap_SectorMask>(other, kMask)->openDoorList.empty());
    EXPECT_TRUE(On<Trap_SectorMask>(other, kMask)->openDoorList.empty());
}

// A scripted 30 s level of every door scene: pad events, strikes and the game start at fixed frames.
class DoorLevelRun : public DoorRoomTest
{
protected:
    // Half-open byte range of a call body: bytes 8 to 11 are the stamp that Run sets to zero
    // before the bodies are compared.
    static constexpr size_t kStampStart = 8;
    static constexpr size_t kStampEnd = 12;
    struct Outcome
    {
        std::vector<float> poses;
        std::vector<std::vector<uint8_t>> calls;
    };
    // Appends ten floats for each transform, parent before children and children in order, so
    // equal hierarchies give vectors whose entries line up. A root with two leaf children yields
    // 30 floats.
    static void Record(const Engine::Transform& t, std::vector<float>& out)
    {
        const Engine::Vector3 p = t.Position();
        const Engine::Quaternion q = t.Rotation();
        const Engine::Vector3 s = t.LocalScale();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
        for (const Engine::Transform* child : t.Children())
            Record(*child, out);
    }
    // Plays the script on the server's copies only and returns the final poses with the calls sent
    // on the way. The seed is set before the scenes load, so random picks made while loading
    // already depend on it.
    Outcome Run(uint32_t seed)
    {
        Engine::Random::SetSeed(seed);
        std::vector<Engine::Scene*> scenes;
        server->Run(
            [&]
            {
                for (const char* name : {"doors_lever", "doors_gates", "doors_ring", "doors_sector"})
                    scenes.push_back(LoadDoorScene(name));
            });
        DoorSwitch* lever = On<DoorSwitch>(server, kLever);
        PolarityDoorsHandle* handle = On<PolarityDoorsHandle>(server, kHandle);
        const size_t callsBefore = harness->Tapped(20).size();
        for (int frame = 0; frame < 1500; ++frame)
        {
            server->Run(
                [&]
                {
                    // The game start at frame 100. The gears are looked up by two different base
                    // classes, so both are tried for each id and a null result is skipped.
                    if (frame == 100)
                        for (int32_t id : {kLever, kGate, kGate + 1, kRing, kMoverDoor, kHeldDoor,
                                           kFastOriginal, kScaleDoor, kTurnDoor, kMinusPanel, kFirstSector})
                        {
                            if (auto* gear = On<_CorvidGearBase>(server, id))
                                gear->ResetGear();
                            if (auto* gear = On<CorvidGearBase>(server, id))
                                gear->ResetGear();
                        }
                    // The differing periods make the two pads overlap at times: minus is held from
                    // 420 to 490 while plus is held from 450 to 470, yet plus is held alone from
                    // 150 to 170.
                    if (frame % 200 == 20)
                        lever->TriggerMinusEnter();
                    if (frame % 200 == 90)
                        lever->TriggerMinusExit();
                    if (frame % 300 == 150)
                        lever->TriggerPlusEnter();
                    if (frame % 300 == 170)
                        lever->TriggerPlusExit();
                    if (frame % 250 == 40)
                        handle->Attacked();
                });
            Step();
        }
        Settle();
        Outcome outcome;
        for (Engine::Scene* scene : scenes)
            for (Engine::SceneObject* root : scene->GetRootObjects())
                Record(*root->GetTransform(), outcome.poses);
        const auto tapped = harness->Tapped(20);
        for (size_t i = callsBefore; i < tapped.size(); ++i)
        {
            // View, sender, then the wall-clock stamp of the send, which no run repeats.
            std::vector<uint8_t> body = tapped[i].body;
            // A body shorter than 12 bytes has no full stamp and is kept as it is, which also
            // keeps the fill inside the vector.
            if (body.size() >= kStampEnd)
                std::fill(body.begin() + kStampStart, body.begin() + kStampEnd, 0);
            outcome.calls.push_back(std::move(body));
        }
        return outcome;
    }
};

// TearDown and SetUp between runs rebuild the room, so a later run does not start from the
// leftovers of the one before. They are called in pairs, which leaves the fixture set up for the
// framework's own final TearDown.
TEST_F(DoorLevelRun, TwoRunsWithOneSeedGiveTheSamePosesAndCalls)
{
    const Outcome first = Run(20261228);
    TearDown();
    SetUp();
    const Outcome second = Run(20261228);
    ASSERT_FALSE(first.calls.empty());
    EXPECT_GT(first.calls.size(), 100u);
    EXPECT_EQ(first.poses.size(), second.poses.size());
    EXPECT_EQ(first.poses, second.poses);
    EXPECT_EQ(first.calls.size(), second.calls.size());
    EXPECT_TRUE(first.calls == second.calls);
    TearDown();
    SetUp();
    EXPECT_FALSE(Run(7).calls == first.calls) << "the seed drives the picks";
}

} // namespace
} // namespace Wobbly::Testing
