#include "net/room/server/host/RelayFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/transport/TransportTestSupport.h"

namespace Corvid::Network::Server
{
namespace
{

using namespace Corvid::Network::Testing;

std::atomic<int> g_frees{0};
ENetPacketFreeCallback g_originalFree = nullptr;

void ENET_CALLBACK CountingFree(ENetPacket* packet)
{
    ++g_frees;
    g_originalFree(packet);
}

// Relays every frame to every connected client as one relay, and lets the test see when ENet
// frees the shared packet. Optionally closes the last client's link right after the relay, while
// its copy is still queued.
class SharingPlugin final : public Plugin
{
public:
    explicit SharingPlugin(const PluginLoadData& data) : _clients(data.clientManager)
    {
        data.clientManager->AddClientConnectedHandler(
            [this](ServerClient& client)
            {
                {
                    std::lock_guard guard(_lock);
                    _ids.push_back(client.ID());
                }
                client.AddMessageReceivedHandler([this](ServerClient&, const Message& m, SendMode mode)
                                                 { Relay(m, mode); });
            });
    }
    std::string_view Name() const override { return "SharingPlugin"; }

    void Relay(const Message& message, SendMode mode)
    {
        std::lock_guard guard(_lock);
        RelayFrame relay(message, mode);
        for (const std::uint16_t id : _ids)
        {
            if (auto client = _clients->GetClient(id))
            {
                client->Relay(relay);
            }
        }
        if (dropLastAfterRelay)
        {
            _clients->GetClient(_ids.back())->Disconnect();
        }
        if (ENetPacket* packet = relay.Packet())
        {
            ++sharedPackets;
            g_originalFree = packet->freeCallback;
            packet->freeCallback = &CountingFree;
        }
    }

    std::atomic<bool> dropLastAfterRelay{false};
    std::atomic<int> sharedPackets{0};

private:
    std::shared_ptr<ClientManager> _clients;
    std::mutex _lock;
    std::vector<std::uint16_t> _ids;
};

class RelayFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_frees = 0;
        port = FreeUdpPort();
        server = std::make_unique<EmbeddedGameServer>(
            ServerSpawnData::ForGamePort(port, {{"SharingPlugin", [this](const PluginLoadData& load)
                                                 {
                                                     auto created = std::make_unique<SharingPlugin>(load);
                                                     plugin = created.get();
                                                     return created;
                                                 }}}));
        server->StartServer(false, true);
        for (auto& phone : phones)
        {
            phone = std::make_unique<RawEnetHost>();
            ENetPeer* peer = phone->Connect(port);
            ASSERT_NE(peer, nullptr);
            // Connected and told its client id, one after the other, so the server knows them in order.
            ASSERT_TRUE(
                phone->WaitFor([&] { return !phone->connected.empty() && !phone->received.empty(); }));
            phone->received.clear();
        }
    }

    void TearDown() override
    {
        for (auto& phone : phones)
        {
            phone.reset();
        }
        server.reset();
    }

    void PumpFor(std::initializer_list<RawEnetHost*> hosts, std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end)
        {
            for (RawEnetHost* host : hosts)
            {
                host->Pump(0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    LogCapture log;
    std::uint16_t port = 0;
    SharingPlugin* plugin = nullptr;
    std::unique_ptr<EmbeddedGameServer> server;
    std::array<std::unique_ptr<RawEnetHost>, 3> phones;
};

enum class LastPeer
{
    StallsThenAcknowledges,
    DisconnectsBeforeAcknowledging,
    IsDisconnectedByTheServerWithTheCopyQueued,
};

class SharedPacketLifetimeTest : public RelayFrameTest, public ::testing::WithParamInterface<LastPeer>
{
};

TEST_P(SharedPacketLifetimeTest, IsFreedOnceAfterTheLastPeerIsDoneWithIt)
{
    RawEnetHost& a = *phones[0];
    RawEnetHost& b = *phones[1];
    RawEnetHost& c = *phones[2];
    plugin->dropLastAfterRelay = GetParam() == LastPeer::IsDisconnectedByTheServerWithTheCopyQueued;
    const std::vector<std::uint8_t> frame = Frame(0, 3, std::vector<std::uint8_t>(3000, 0x5a)); // fragmented

    ASSERT_TRUE(a.Send(a.connected[0], 0, frame, true));
    ASSERT_TRUE(WaitUntil([&] { return !a.received.empty() && !b.received.empty(); },
                          [&]
                          {
                              a.Pump(1);
                              b.Pump(0);
                          }));
    // The acknowledgements of a and b reach the server; c has not taken its copy.
    PumpFor({&a, &b}, std::chrono::milliseconds(100));
    EXPECT_EQ(plugin->sharedPackets.load(), 1);
    for (RawEnetHost* phone : {&a, &b})
    {
        ASSERT_EQ(phone->received.size(), 1u);
        EXPECT_EQ(phone->received[0].channel, 0);
        EXPECT_EQ(phone->received[0].bytes, frame);
    }

    switch (GetParam())
    {
    case LastPeer::StallsThenAcknowledges:
        EXPECT_EQ(g_frees.load(), 0) << "freed before the last peer had it";
        ASSERT_TRUE(c.WaitFor([&] { return !c.received.empty(); }));
        EXPECT_EQ(c.received[0].bytes, frame);
        break;
    case LastPeer::DisconnectsBeforeAcknowledging:
        EXPECT_EQ(g_frees.load(), 0) << "freed before the last peer had it";
        enet_peer_disconnect_now(c.connected[0], 0);
        break;
    case LastPeer::IsDisconnectedByTheServerWithTheCopyQueued:
        ASSERT_TRUE(c.WaitFor([&] { return !c.disconnected.empty(); }));
        EXPECT_TRUE(c.received.empty());
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return g_frees.load() > 0; },
                          [&]
                          {
                              a.Pump(1);
                              b.Pump(0);
                              c.Pump(0);
                          }));
    PumpFor({&a, &b, &c}, std::chrono::milliseconds(100));
    EXPECT_EQ(g_frees.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(LastPeers, SharedPacketLifetimeTest,
                         ::testing::Values(LastPeer::StallsThenAcknowledges,
                                           LastPeer::DisconnectsBeforeAcknowledging,
                                           LastPeer::IsDisconnectedByTheServerWithTheCopyQueued));

TEST_F(RelayFrameTest, UnreliableRelaysShareOnePacketOnTheUnreliableChannel)
{
    const std::vector<std::uint8_t> frame = Frame(0, 4, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(phones[0]->Send(phones[0]->connected[0], 1, frame, false));
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            for (auto& phone : phones)
            {
                if (phone->received.empty())
                {
                    return false;
                }
            }
            return true;
        },
        [&]
        {
            for (auto& phone : phones)
            {
                phone->Pump(1);
            }
        }));
    for (auto& phone : phones)
    {
        EXPECT_EQ(phone->received[0].channel, 1);
        EXPECT_EQ(phone->received[0].bytes, frame);
    }
    EXPECT_EQ(plugin->sharedPackets.load(), 1);
    // Unreliable commands leave ENet's queues once sent.
    ASSERT_TRUE(WaitUntil([&] { return g_frees.load() == 1; }));
}

} // namespace
} // namespace Corvid::Network::Server
