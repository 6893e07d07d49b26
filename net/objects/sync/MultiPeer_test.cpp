// Three in-process peers (actor 1 the server-client) exchange state frames through a fake network
// that loses 5% of the messages and delays the rest by zero or one physics step; the jitter buffers
// must settle at their targets.
#include "engine/loop/EngineTest.h"
#include "net/objects/sync/TickTestDoubles.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

namespace
{

struct Mesh;

class MeshNetwork : public FakeNetwork
{
public:
    struct Message
    {
        uint8_t code;
        int32_t sender;
        std::vector<uint8_t> content;
        int32_t due;
    };
    Mesh* mesh = nullptr;
    NetMsgCallbacks callbacks;
    std::deque<Message> inbox;

    void RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content, const RaiseEventOptions& options,
                    const Models::SendOptions& sendOptions) override;
    bool DispatchQueuedTask() override
    {
        if (inbox.empty() || inbox.front().due > Engine::Time::FrameCount())
            return false;
        const Message m = std::move(inbox.front());
        inbox.pop_front();
        callbacks.OnCustomEvent(m.code, m.sender, m.content);
        return true;
    }
};

struct Mesh
{
    std::mt19937 random{1234};
    std::vector<MeshNetwork*> peers;
    int32_t sent = 0;
    int32_t lost = 0;
};

void MeshNetwork::RaiseEvent(uint8_t eventCode, std::span<const uint8_t> content,
                             const RaiseEventOptions& options, const Models::SendOptions&)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (MeshNetwork* other : mesh->peers)
    {
        if (other == this)
            continue;
        if (!options.TargetActors.empty() &&
            std::find(options.TargetActors.begin(), options.TargetActors.end(), other->local) ==
                options.TargetActors.end())
            continue;
        ++mesh->sent;
        if (chance(mesh->random) < 0.05)
        {
            ++mesh->lost;
            continue;
        }
        const int32_t delay = chance(mesh->random) < 0.5 ? 0 : 1;
        // Delivered in order: a message never overtakes an earlier one of the same link.
        const int32_t due = std::max(Engine::Time::FrameCount() + 1 + delay,
                                     other->inbox.empty() ? 0 : other->inbox.back().due);
        other->inbox.push_back({eventCode, local, std::vector<uint8_t>(content.begin(), content.end()), due});
    }
}

// Samples every jitter buffer of its peer at each new frame.
class BufferProbe : public IOnTickSnapshot
{
public:
    explicit BufferProbe(TickPeer& peer) : peer(peer) {}
    TickPeer& peer;
    bool sampling = false;
    int32_t samples = 0;
    int32_t advancedByOne = 0;
    int32_t atTarget = 0;
    int32_t withinBounds = 0;
    void OnSnapshot(int32_t frameId) override
    {
        if (!sampling)
            return;
        const TickEngineSettings& s = peer.settings;
        for (const int32_t actor : peer.connections->connections)
        {
            const ConnectionTickOffsets* o = peer.connections->GetOffsets(actor);
            ASSERT_NE(o, nullptr);
            const int32_t origin = o->ConvertFrameLocalToOrigin(frameId);
            const int32_t depth = o->validFrameMask.CountValidRange(origin, s.quaterFrameCount);
            ++samples;
            advancedByOne += o->advanceCount == 1;
            atTarget += depth == s.targetBufferSize;
            withinBounds += depth >= s.minBufferSize && depth <= s.maxBufferSize;
        }
    }
};

class MultiPeer : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (int32_t actor = 1; actor <= 3; ++actor)
        {
            auto network = std::make_unique<MeshNetwork>();
            network->mesh = &mesh;
            network->local = actor;
            network->serverClient = 1;
            mesh.peers.push_back(network.get());
            networks.push_back(std::move(network));
        }
        for (auto& network : networks)
        {
            peers.push_back(std::make_unique<TickPeer>(*network));
            peers.back()->master->RegisterMessageHandlers(network->callbacks);
        }
        // Every peer holds its own character and a replica of the two others.
        for (size_t p = 0; p < peers.size(); ++p)
        {
            for (int32_t owner = 1; owner <= 3; ++owner)
            {
                const bool mine = owner == networks[p]->local;
                Beacon* beacon = nullptr;
                NetObject* obj =
                    peers[p]->MakeObject("Character", owner * 1000 + 1, owner, mine,
                                         [&](Engine::SceneObject& o) { beacon = o.AddComponent<Beacon>(); });
                networks[p]->views[owner * 1000 + 1] = obj;
                beacons[{static_cast<int32_t>(p) + 1, owner}] = beacon;
            }
            probes.push_back(std::make_unique<BufferProbe>(*peers[p]));
            peers[p]->master->Callbacks().RegisterCallbackInterfaces(*probes.back(), true);
        }
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        peers.clear();
    }

    Mesh mesh;
    std::vector<std::unique_ptr<MeshNetwork>> networks;
    std::vector<std::unique_ptr<TickPeer>> peers;
    std::vector<std::unique_ptr<BufferProbe>> probes;
    std::map<std::pair<int32_t, int32_t>, Beacon*> beacons; // (peer, owner)
};

TEST_F(MultiPeer, JitterBuffersSettleAtTheirTargetsUnderLoss)
{
    // 30 s of physics steps; the last 20 s are sampled.
    for (int32_t step = 0; step < 1500; ++step)
    {
        for (int32_t owner = 1; owner <= 3; ++owner)
            beacons[{owner, owner}]->value = step;
        if (step == 500)
            for (auto& probe : probes)
                probe->sampling = true;
        Frames(1, 0.02f);
    }
    EXPECT_GT(mesh.lost, mesh.sent / 40);
    for (auto& probe : probes)
    {
        ASSERT_EQ(probe->peer.connections->connections.size(), 2u);
        ASSERT_GT(probe->samples, 600);
        // Measured: one frame consumed on every tick, 94-97% at the target depth, 99.6% within bounds.
        EXPECT_GT(probe->advancedByOne, probe->samples * 95 / 100);
        EXPECT_GT(probe->atTarget, probe->samples * 90 / 100);
        EXPECT_GT(probe->withinBounds, probe->samples * 98 / 100);
    }
    // Every replica reads recent state of its owner.
    for (int32_t p = 1; p <= 3; ++p)
        for (int32_t owner = 1; owner <= 3; ++owner)
            if (p != owner)
            {
                const int32_t lag = ((1499 & 0xFF) - beacons[{p, owner}]->received + 256) % 256;
                EXPECT_LT(lag, 20) << p << " " << owner;
            }
}

} // namespace
