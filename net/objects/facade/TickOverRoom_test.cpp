// The tick engine over the whole room stack: a server peer and two client peers (ENet on loopback)
// exchange state frames through their facades for 30 s of engine time, with 5% of the received
// frame messages dropped on the way in; the jitter buffers settle at their targets.
#include "net/objects/facade/NetworkPeerHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/time/Time.h"
#include "net/objects/facade/CorvidTickNetwork.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/objects/sync/TickTestDoubles.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Room.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Testing
{
namespace
{

// Drops 5% of the received frame messages (a seeded draw per sending actor).
class LossyTap final : public TickTap
{
public:
    explicit LossyTap(CorvidTickNetwork& inner) : TickTap(inner, false) {}

    std::map<std::int32_t, std::mt19937> draws;
    std::int64_t lost = 0;

protected:
    void Arrived(std::uint8_t code, std::int32_t sender, std::span<const std::uint8_t> content) override
    {
        auto [it, fresh] = draws.try_emplace(sender, static_cast<std::uint32_t>(sender * 7919));
        if (std::uniform_real_distribution<double>(0.0, 1.0)(it->second) < 0.05)
        {
            ++lost;
            return;
        }
        engine.OnCustomEvent(code, sender, content);
    }
};

// Samples the jitter buffers of its peer at each new frame.
class BufferProbe final : public IOnTickSnapshot
{
public:
    explicit BufferProbe(TickPeer& peer) : peer(peer) {}
    TickPeer& peer;
    bool sampling = false;
    std::int32_t samples = 0;
    std::int32_t advancedByOne = 0;
    std::int32_t atTarget = 0;
    std::int32_t withinBounds = 0;
    void OnSnapshot(std::int32_t frameId) override
    {
        if (!sampling)
            return;
        const TickEngineSettings& s = peer.settings;
        for (const std::int32_t actor : peer.connections->connections)
        {
            const ConnectionTickOffsets* o = peer.connections->GetOffsets(actor);
            if (!o)
                continue;
            const std::int32_t depth =
                o->validFrameMask.CountValidRange(o->ConvertFrameLocalToOrigin(frameId), s.quaterFrameCount);
            ++samples;
            advancedByOne += o->advanceCount == 1;
            atTarget += depth == s.targetBufferSize;
            withinBounds += depth >= s.minBufferSize && depth <= s.maxBufferSize;
        }
    }
};

class TickOverRoom : public HarnessRoomTest
{
protected:
    void SetUp() override
    {
        HarnessRoomTest::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        for (const char* user : {"1001", "1002"})
        {
            NetworkPeer& peer = harness->AddClient(user);
            ASSERT_TRUE(harness->PumpUntil([&] { return peer.InRoom(); }));
        }
        ASSERT_TRUE(harness->PumpUntil(
            [&]
            {
                for (auto& peer : harness->peers)
                    if (peer->Run([] { return CorvidNetwork::CurrentRoom()->PlayerCount(); }) != 3 ||
                        peer->Run([] { return CorvidNetwork::ServerPlayerNr(); }) != 1)
                        return false;
                return true;
            }));
    }
    void TearDown() override
    {
        probes.clear();
        for (auto& peer : harness->peers)
            peer->state.TickNetwork().Detach();
        ticks.clear();
        harness.reset();
        taps.clear();
        HarnessRoomTest::TearDown();
    }

    // Every queued task of every peer, until each peer got what the sends so far asked for.
    // Waits until every frame the taps let through has arrived. State frames travel unreliably, so
    // ENet may drop one itself when a loaded machine makes its round trips jump (its packet throttle);
    // what has not arrived once nothing moved for half a second counts as dropped by the transport.
    // False only when the link stalled altogether.
    bool DeliverInFlight()
    {
        using Clock = std::chrono::steady_clock;
        const auto limit = Clock::now() + std::chrono::seconds(5);
        auto lastProgress = Clock::now();
        std::int64_t lastArrived = -1;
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
            if (arrived + transportDropped >= expected)
                return true;
            if (arrived != lastArrived)
            {
                lastArrived = arrived;
                lastProgress = Clock::now();
            }
            else if (Clock::now() - lastProgress > std::chrono::milliseconds(500))
            {
                transportDropped = expected - arrived;
                return true;
            }
            if (Clock::now() > limit)
                return false;
            std::this_thread::yield();
        }
    }

    std::int64_t transportDropped = 0;
    std::vector<std::unique_ptr<LossyTap>> taps;
    std::vector<std::unique_ptr<TickPeer>> ticks;
    std::vector<std::unique_ptr<BufferProbe>> probes;
};

TEST_F(TickOverRoom, JitterBuffersSettleAtTheirTargetsUnderLoss)
{
    std::map<std::pair<std::int32_t, std::int32_t>, Beacon*> beacons; // (peer actor, owner)
    for (auto& peer : harness->peers)
    {
        CorvidTickNetwork& network = peer->state.TickNetwork();
        taps.push_back(std::make_unique<LossyTap>(network));
        LossyTap& tap = *taps.back();
        ticks.push_back(std::make_unique<TickPeer>(tap));
        TickPeer& tick = *ticks.back();
        tick.master->RegisterMessageHandlers(tap.engine);
        network.Attach(&tap.inbound, tick.connections.get());
        probes.push_back(std::make_unique<BufferProbe>(tick));
        tick.master->Callbacks().RegisterCallbackInterfaces(*probes.back(), true);
        const std::int32_t local = peer->ActorNumber();
        // The own character and a replica of each other peer's, under the owners' first view ids.
        for (std::int32_t owner = 1; owner <= 3; ++owner)
        {
            peer->Run(
                [&]
                {
                    Engine::SceneObject* object = Engine::SceneObject::Create("Character");
                    object->SetActive(false);
                    CorvidNetworkView* view = object->AddComponent<CorvidNetworkView>();
                    beacons[{local, owner}] = object->AddComponent<Beacon>();
                    object->AddComponent<NetObject>(tick.master.get());
                    view->SetViewID(owner * CorvidNetwork::MAX_VIEW_IDS + 1);
                    object->SetActive(true);
                });
        }
    }
    for (auto& peer : harness->peers)
    {
        CorvidNetworkView* own = peer->View(peer->ActorNumber() * CorvidNetwork::MAX_VIEW_IDS + 1);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->IsMine());
    }

    // 30 s of physics steps as fast as the links carry them; the last 20 s are sampled.
    bool delivered = true;
    for (std::int32_t step = 0; step < 1500 && delivered; ++step)
    {
        for (std::int32_t owner = 1; owner <= 3; ++owner)
            beacons[{owner, owner}]->value = step;
        if (step == 500)
            for (auto& probe : probes)
                probe->sampling = true;
        Engine::Runtime::Get().Frame(0.02f);
        delivered = DeliverInFlight();
    }
    ASSERT_TRUE(delivered) << "the frame messages stopped arriving";

    std::int64_t arrived = 0;
    std::int64_t lost = 0;
    for (auto& tap : taps)
    {
        arrived += tap->arrived;
        lost += tap->lost;
    }
    EXPECT_GT(arrived, 2 * 3 * 450);
    EXPECT_LT(transportDropped, arrived / 100)
        << "the transport dropped more than the loaded machine explains";
    EXPECT_GT(lost, arrived / 40);
    EXPECT_LT(lost, arrived / 10);
    for (auto& probe : probes)
    {
        ASSERT_EQ(probe->peer.connections->connections.size(), 2u);
        ASSERT_GT(probe->samples, 600);
        EXPECT_GT(probe->advancedByOne, probe->samples * 95 / 100);
        EXPECT_GT(probe->atTarget, probe->samples * 90 / 100);
        EXPECT_GT(probe->withinBounds, probe->samples * 98 / 100);
    }
    // Every replica reads recent state of its owner.
    for (std::int32_t p = 1; p <= 3; ++p)
        for (std::int32_t owner = 1; owner <= 3; ++owner)
            if (p != owner)
            {
                const std::int32_t lag = ((1499 & 0xFF) - beacons[{p, owner}]->received + 256) % 256;
                EXPECT_LT(lag, 20) << p << " " << owner;
            }
}

} // namespace
} // namespace Corvid::Network::Testing
