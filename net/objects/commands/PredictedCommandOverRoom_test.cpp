// Predicted commands over the whole room stack: a server peer and a client peer (ENet on loopback)
// exchange inputs and results through their facades, each received message held back by a tap for
// a few physics steps plus a seeded jitter. The server pushes the client's character once; the
// client corrects once, replaying the ticks it had predicted, and agrees with the server after.
#include "net/objects/facade/NetworkPeerHarness.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "engine/time/Time.h"
#include "net/objects/commands/CommandTestDoubles.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/sync/TickTestDoubles.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Room.h"

namespace Corvid::Network::Testing
{
namespace
{

// Hands every received message to the tick engine `delay` to `delay + jitter` physics steps later, in
// order. It sends every frame reliably: the frames the engine sends unreliably are the ones a loaded
// link drops (its throttle, a full socket buffer), and the outcome here is to depend on the seeded
// delays alone.
class DelayingTap final : public TickTap
{
public:
    DelayingTap(CorvidTickNetwork& inner, std::int32_t delay, std::int32_t jitter, std::uint32_t seed)
        : TickTap(inner, true), delay(delay), jitter(jitter), random(seed)
    {
    }

    struct Held
    {
        std::uint8_t code;
        std::int32_t sender;
        std::vector<std::uint8_t> content;
        std::int64_t due;
    };
    std::int32_t delay;
    std::int32_t jitter;
    std::mt19937 random;
    std::deque<Held> held;

    bool DispatchQueuedTask() override
    {
        if (inner.DispatchQueuedTask())
            return true;
        if (held.empty() || held.front().due > Engine::Time::FrameCount())
            return false;
        const Held h = std::move(held.front());
        held.pop_front();
        engine.OnCustomEvent(h.code, h.sender, h.content);
        return true;
    }

protected:
    void Arrived(std::uint8_t code, std::int32_t sender, std::span<const std::uint8_t> content) override
    {
        const std::int32_t extra = std::uniform_int_distribution<std::int32_t>(0, jitter)(random);
        const std::int64_t due = std::max<std::int64_t>(Engine::Time::FrameCount() + delay + extra,
                                                        held.empty() ? 0 : held.back().due);
        held.push_back({code, sender, std::vector<std::uint8_t>(content.begin(), content.end()), due});
    }
};

class PredictedCommandOverRoom : public HarnessRoomTest
{
protected:
    void SetUp() override
    {
        HarnessRoomTest::SetUp();
        if (HasFatalFailure())
            return;
        NetworkPeer& peer = harness->AddClient("1001");
        ASSERT_TRUE(harness->PumpUntil([&] { return peer.InRoom(); }));
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                for (auto& p : harness->peers)
                    if (p->Run([] { return CorvidNetwork::CurrentRoom()->PlayerCount(); }) != 2 ||
                        p->Run([] { return CorvidNetwork::ServerPlayerNr(); }) != 1)
                        return false;
                return true;
            }));
    }
    void TearDown() override
    {
        for (auto& peer : harness->peers)
            peer->state.TickNetwork().Detach();
        schedulers.clear();
        ticks.clear();
        harness.reset();
        taps.clear();
        Engine::Physics::SetAutoSimulation(true);
        HarnessRoomTest::TearDown();
    }

    // Every queued task of every peer, until each tap got what the sends so far asked for.
    bool DeliverInFlight()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true)
        {
            for (auto& peer : harness->peers)
                peer->Drain();
            std::int64_t expected = 0;
            std::int64_t arrived = 0;
            for (auto& tap : taps)
            {
                expected += tap->expected;
                arrived += tap->arrived;
            }
            if (arrived >= expected)
                return true;
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::yield();
        }
    }

    std::vector<std::unique_ptr<DelayingTap>> taps;
    std::vector<std::unique_ptr<TickPeer>> ticks;
    std::vector<std::unique_ptr<CommandScheduler>> schedulers;
};

TEST_F(PredictedCommandOverRoom, AServerPushIsCorrectedOnceWithTheExpectedReplays)
{
    constexpr std::int32_t owner = 2;
    const std::int32_t viewId = owner * CorvidNetwork::MAX_VIEW_IDS + 1;
    std::map<std::int32_t, AxisBehaviour*> characters; // by peer actor
    for (auto& peer : harness->peers)
    {
        CorvidTickNetwork& network = peer->state.TickNetwork();
        taps.push_back(
            std::make_unique<DelayingTap>(network, 4, 2, static_cast<std::uint32_t>(taps.size() + 17)));
        DelayingTap& tap = *taps.back();
        ticks.push_back(std::make_unique<TickPeer>(tap));
        TickPeer& tick = *ticks.back();
        tick.master->RegisterMessageHandlers(tap.engine);
        network.Attach(&tap.inbound, tick.connections.get());
        schedulers.push_back(std::make_unique<CommandScheduler>(*tick.master));
        schedulers.back()->SetCommandEnabled(true);
        const std::int32_t local = peer->ActorNumber();
        peer->Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Character");
                object->SetActive(false);
                CorvidNetworkView* view = object->AddComponent<CorvidNetworkView>();
                AxisBehaviour* behaviour = object->AddComponent<AxisBehaviour>();
                behaviour->interpolationWindowSize = 1;
                behaviour->pushAfterServerTicks = 150;
                characters[local] = behaviour;
                object->AddComponent<NetObject>(tick.master.get());
                view->SetViewID(viewId);
                object->SetActive(true);
            });
    }
    NetworkPeer& clientPeer = *harness->peers[1];
    ASSERT_EQ(clientPeer.ActorNumber(), owner);
    ASSERT_TRUE(clientPeer.View(viewId)->IsMine());
    AxisBehaviour& onServer = *characters[1];
    AxisBehaviour& onClient = *characters[owner];
    CommandScheduler& clientScheduler = *schedulers[1];

    // 10 s of physics steps as fast as the links carry them; the push comes after 3 s.
    bool delivered = true;
    for (std::int32_t step = 0; step < 500 && delivered; ++step)
    {
        Engine::Runtime::Get().Frame(0.02f);
        delivered = DeliverInFlight();
        if (step == 140)
        {
            EXPECT_EQ(clientScheduler.Corrections(), 0) << "agrees before the push";
        }
    }
    ASSERT_TRUE(delivered) << "a message never arrived";

    EXPECT_GT(onServer.serverTicks, 400);
    ASSERT_EQ(clientScheduler.Corrections(), 1);
    EXPECT_EQ(onClient.replays, onClient.expectedReplays);
    ASSERT_EQ(onClient.replays.size(), 1u);
    EXPECT_GE(onClient.replays[0], 1);
    EXPECT_LE(onClient.replays[0], 2 * clientScheduler.AheadTicks() + 2);
    EXPECT_EQ(onClient.resimulatedWhileFlagged, onClient.resimulated);
    const std::int32_t f = onClient.latestReceivedClientFrameId;
    const std::int32_t s = onClient.latestReceivedClientSubFrameId;
    EXPECT_NEAR(onClient.CommandAt(f, s).Result.position, onServer.CommandAt(f, s).Result.position, 1e-4f);
    EXPECT_GT(onClient.CommandAt(f, s).Result.position, 20.0f);
}

} // namespace
} // namespace Corvid::Network::Testing
