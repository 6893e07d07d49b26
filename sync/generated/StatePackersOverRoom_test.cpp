// The served gear's fields in the state frames of the whole room stack: a server peer and a phone of
// the in-process harness, each with its tick engine and its copy of a stage selector; the choice made
// on the server reaches the phone through the selector's packed state alone.
#include "sync/generated/Pack_StageSelector.h"
#include "sync/generated/StatePackers.h"

#include "engine/loop/Runtime.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/sync/TickTestDoubles.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Room.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;
using Corvid::Compression::Internal::PackFrame_StageSelector;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::TickPeer;

class StatePackersOverRoom : public Corvid::Network::Testing::HarnessRoomTest
{
protected:
    void SetUp() override
    {
        HarnessRoomTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterStatePackers();
        phone = &Join("1001");
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                for (auto& peer : harness->peers)
                    if (peer->Run([] { return CorvidNetwork::CurrentRoom()->PlayerCount(); }) != 2 ||
                        peer->Run([] { return CorvidNetwork::ServerPlayerNr(); }) != server->ActorNumber())
                        return false;
                return true;
            }));
    }
    void TearDown() override
    {
        for (auto& peer : harness->peers)
            peer->state.TickNetwork().Detach();
        ticks.clear();
        harness.reset();
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        HarnessRoomTest::TearDown();
    }

    // The peer's copy of the selector, a room object of the server.
    StageSelector* MakeSelector(NetworkPeer& peer, TickPeer& tick, NetObject*& netObject)
    {
        StageSelector* selector = nullptr;
        const int32_t viewId = server->ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1;
        peer.Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Selector");
                object->SetActive(false);
                CorvidNetworkView* view = object->AddComponent<CorvidNetworkView>();
                selector = object->AddComponent<StageSelector>();
                netObject = object->AddComponent<NetObject>(tick.master.get());
                view->SetViewID(viewId);
                object->SetActive(true);
            });
        return selector;
    }

    // One physics step, then what the links delivered meanwhile (loopback takes a few milliseconds).
    void Step()
    {
        Engine::Runtime::Get().Frame(0.02f);
        for (int i = 0; i < 4; ++i)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            for (auto& peer : harness->peers)
                peer->Drain();
        }
    }

    NetworkPeer* phone = nullptr;
    std::vector<std::unique_ptr<NetMsgCallbacks>> callbacks;
    std::vector<std::unique_ptr<TickPeer>> ticks;
};

TEST_F(StatePackersOverRoom, TheServersChoiceReachesThePhoneAtTheNextSnapshotOfItsTick)
{
    StageSelector* selectors[2] = {};
    NetObject* netObjects[2] = {};
    for (int p = 0; p < 2; ++p)
    {
        NetworkPeer& peer = p == 0 ? *server : *phone;
        CorvidTickNetwork& network = peer.state.TickNetwork();
        callbacks.push_back(std::make_unique<NetMsgCallbacks>());
        ticks.push_back(std::make_unique<TickPeer>(network));
        ticks.back()->master->RegisterMessageHandlers(*callbacks.back());
        network.Attach(callbacks.back().get(), ticks.back()->connections.get());
        selectors[p] = MakeSelector(peer, *ticks.back(), netObjects[p]);
        ASSERT_NE(selectors[p], nullptr);
        // The selector is a packed component of its object, with its class's record.
        ASSERT_EQ(netObjects[p]->PackObjects().size(), 1u);
        EXPECT_EQ(netObjects[p]->PackObjects()[0].component, selectors[p]);
        EXPECT_EQ(netObjects[p]->PackObjects()[0].info,
                  PackObjectDatabase::GetPackObjectInfo(typeid(StageSelector)));
        EXPECT_EQ(netObjects[p]->PackObjects()[0].packFrames.size(),
                  static_cast<size_t>(ticks.back()->settings.frameCount));
    }
    ASSERT_TRUE(server->View(selectors[0]->GetComponent<CorvidNetworkView>()->ViewID())->IsMine());

    // The buffers settle on the server's unchanged state.
    for (int step = 0; step < 150; ++step)
        Step();
    EXPECT_EQ(selectors[1]->index, -1);
    const ConnectionTickOffsets* fromServer = ticks[1]->connections->GetOffsets(server->ActorNumber());
    ASSERT_NE(fromServer, nullptr);
    ASSERT_TRUE(fromServer->hadInitialSnapshot);

    // Written into the server's state on its next tick, applied on the phone when its snapshot reaches
    // that tick: one jitter buffer of ticks later, plus the link.
    selectors[0]->index = 2;
    const NetObject::PackObjRecord& received = netObjects[1]->PackObjects()[0];
    const int32_t frameCount = ticks[1]->settings.frameCount;
    // The phone's ring slot (the server's tick) whose frame carries the choice, once it arrived.
    auto carrying = [&]
    {
        for (int32_t f = 0; f < frameCount; ++f)
            if (netObjects[1]->FrameValidMask().Get(f) &&
                received.packFrames[static_cast<size_t>(f)]->mask.Get(0) &&
                static_cast<const PackFrame_StageSelector&>(*received.packFrames[static_cast<size_t>(f)])
                        .Get<0>() == 2)
                return f;
        return -1;
    };
    int32_t carried = -1;
    int steps = 0;
    while (selectors[1]->index != 2 && steps < 60)
    {
        Step();
        ++steps;
        if (carried < 0)
            carried = carrying();
    }
    ASSERT_EQ(selectors[1]->index, 2);
    ASSERT_GE(carried, 0) << "the choice came in a state frame";
    // Applied by the snapshot whose frame is the carrying tick (the phone's current tick is the one
    // after it), not when it arrived ticks before.
    EXPECT_EQ(fromServer->ConvertFrameLocalToOrigin(ticks[1]->master->CurrentFrameId()),
              (carried + 1) % frameCount)
        << "applied after " << steps << " steps";
    EXPECT_EQ(NetObject::PackErrors(), 0);
}

} // namespace
} // namespace Wobbly
