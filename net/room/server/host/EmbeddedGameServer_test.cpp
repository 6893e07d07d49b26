#include "net/room/server/host/EmbeddedGameServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "net/room/transport/LocalClientConnection.h"
#include "net/room/transport/MessageClient.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server
{
namespace
{

using namespace Corvid::Network::Testing;

constexpr std::uint8_t JoinTag = 10;
constexpr std::uint8_t KickTag = 54;
constexpr std::uint8_t ThrowTag = 99;
constexpr std::uint8_t CountTag = 7;

// Stands in for the room plug-in: answers a join with a tag-10 frame in the request's send mode,
// closes the link on tag 54, throws on tag 99 and checks the order of numbered tag-7 frames.
class RecordingPlugin final : public Plugin
{
public:
    explicit RecordingPlugin(const PluginLoadData& data)
    {
        data.clientManager->AddClientConnectedHandler(
            [this](ServerClient& client)
            {
                {
                    std::lock_guard guard(lock);
                    connectedIds.push_back(client.ID());
                    clients.push_back(client.shared_from_this());
                }
                client.AddMessageReceivedHandler([this](ServerClient& c, const Message& m, SendMode mode)
                                                 { OnMessage(c, m, mode); });
            });
        data.clientManager->AddClientDisconnectedHandler(
            [this](ServerClient& client, ConnectionLostCause cause)
            {
                std::lock_guard guard(lock);
                lost.emplace_back(client.ID(), cause);
            });
    }

    std::string_view Name() const override { return "RecordingPlugin"; }

    void OnMessage(ServerClient& client, const Message& message, SendMode mode)
    {
        if (message.Tag() == ThrowTag)
        {
            throw std::runtime_error("handler failed");
        }
        if (message.Tag() == KickTag)
        {
            client.Disconnect();
            return;
        }
        if (message.Tag() == CountTag)
        {
            MessageReader reader = message.GetReader();
            const std::int32_t n = reader.ReadInt32();
            if (n != nextCount)
            {
                outOfOrder = true;
            }
            nextCount = n + 1;
            return;
        }
        {
            std::lock_guard guard(lock);
            received.push_back({message.Tag(), mode});
        }
        if (message.Tag() == JoinTag)
        {
            MessageWriterPtr writer = MessageWriter::Create();
            writer->Write(std::int32_t{1});
            MessagePtr answer = Message::Create(JoinTag, *writer);
            client.SendMessage(*answer, mode);
        }
    }

    std::mutex lock;
    std::vector<std::uint16_t> connectedIds;
    std::vector<std::shared_ptr<ServerClient>> clients;
    std::vector<std::pair<std::uint16_t, ConnectionLostCause>> lost;
    std::vector<std::pair<std::uint8_t, SendMode>> received;
    std::atomic<int> nextCount{0};
    std::atomic<bool> outOfOrder{false};

    std::size_t Count(auto& list)
    {
        std::lock_guard guard(lock);
        return list.size();
    }
};

class EmbeddedGameServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = FreeUdpPort();
        ServerSpawnData data =
            ServerSpawnData::ForGamePort(port, {{"RecordingPlugin", [this](const PluginLoadData& load)
                                                 {
                                                     auto created = std::make_unique<RecordingPlugin>(load);
                                                     plugin = created.get();
                                                     return created;
                                                 }}});
        server = std::make_unique<EmbeddedGameServer>(data);
    }

    void TearDown() override { server.reset(); }

    std::vector<std::uint8_t> ConfigureFrameFor(std::uint16_t id)
    {
        return Frame(0x80, 0, {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
    }

    LogCapture log;
    std::uint16_t port = 0;
    RecordingPlugin* plugin = nullptr;
    std::unique_ptr<EmbeddedGameServer> server;
};

TEST_F(EmbeddedGameServerTest, LocalClientHasItsIdBeforeTheGamePortOpensAndPeersConnectOnlyAfterExposure)
{
    server->StartServer(true, false);
    EXPECT_FALSE(UdpPortInUse(port));

    MessageClient client;
    client.SetConfigureTimeoutMs(20000);
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    EXPECT_EQ(client.Connect(local), nullptr);
    EXPECT_EQ(client.GetConnectionState(), ConnectionState::Connected);
    EXPECT_EQ(client.ID(), 0);
    EXPECT_FALSE(UdpPortInUse(port));

    server->StartServer(false, true);
    EXPECT_TRUE(UdpPortInUse(port));

    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(port);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));
    EXPECT_EQ(phone.received[0].channel, 0);
    EXPECT_EQ(phone.received[0].bytes, ConfigureFrameFor(1));

    phone.Send(peer, 0, Frame(0, JoinTag), true);
    ASSERT_TRUE(phone.WaitFor([&] { return phone.received.size() == 2; }));
    EXPECT_EQ(phone.received[1].channel, 0);
    EXPECT_EQ(phone.received[1].bytes, Frame(0, JoinTag, Int32Be(1)));
}

TEST_F(EmbeddedGameServerTest, ChannelsMapToSendModesAndHigherChannelsAreDropped)
{
    server->StartServer(true, true);
    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(port, 3);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));

    phone.Send(peer, 1, Frame(0, JoinTag), false);
    ASSERT_TRUE(phone.WaitFor([&] { return phone.received.size() == 2; }));
    EXPECT_EQ(phone.received[1].channel, 1);
    // A channel the server does not offer is refused by ENet or dropped by the listener.
    phone.Send(peer, 2, Frame(0, 11), true);
    phone.Send(peer, 0, Frame(0, JoinTag), true);
    ASSERT_TRUE(phone.WaitFor([&] { return phone.received.size() == 3; }));
    EXPECT_EQ(phone.received[2].channel, 0);

    std::lock_guard guard(plugin->lock);
    ASSERT_EQ(plugin->received.size(), 2u);
    EXPECT_EQ(plugin->received[0], std::make_pair(JoinTag, SendMode::Unreliable));
    EXPECT_EQ(plugin->received[1], std::make_pair(JoinTag, SendMode::Reliable));
}

TEST_F(EmbeddedGameServerTest, ServerSideDisconnectRunsTheLeavePathForBothListeners)
{
    server->StartServer(true, true);
    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(port);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));

    MessageClient client;
    std::atomic<bool> localDropped{false};
    client.SetDisconnectedHandler(
        [&](bool local, int, const ConnectionError* error) {
            localDropped = !local && error != nullptr && error->message == "Local connection is disconnected";
        });
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    ASSERT_EQ(client.Connect(local), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return plugin->Count(plugin->connectedIds) == 2; }));

    phone.Send(peer, 0, Frame(0, KickTag), true);
    MessageWriterPtr writer = MessageWriter::Create();
    client.SendMessage(*Message::Create(KickTag, *writer), SendMode::Reliable, 0);

    ASSERT_TRUE(
        phone.WaitFor([&] { return plugin->Count(plugin->lost) == 2 && !phone.disconnected.empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return localDropped.load(); }));
    EXPECT_EQ(local->GetConnectionState(), ConnectionState::Disconnected);
    std::lock_guard guard(plugin->lock);
    for (const auto& [id, cause] : plugin->lost)
    {
        EXPECT_EQ(cause, ConnectionLostCause::ServerLogic) << id;
    }
    EXPECT_EQ(server->Clients().Count(), 0u);
}

TEST_F(EmbeddedGameServerTest, ClientSideClosesGiveTheirCauses)
{
    server->StartServer(true, true);
    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(port);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));
    enet_peer_disconnect(peer, 0);

    MessageClient client;
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    ASSERT_EQ(client.Connect(local), nullptr);
    client.Disconnect();

    ASSERT_TRUE(phone.WaitFor([&] { return plugin->Count(plugin->lost) == 2; }));
    std::lock_guard guard(plugin->lock);
    std::vector<ConnectionLostCause> causes{plugin->lost[0].second, plugin->lost[1].second};
    EXPECT_NE(std::find(causes.begin(), causes.end(), ConnectionLostCause::EnetDisconnect), causes.end());
    EXPECT_NE(std::find(causes.begin(), causes.end(), ConnectionLostCause::None), causes.end());
}

TEST_F(EmbeddedGameServerTest, ProtocolStrikesDropTheClientAtTheLimit)
{
    server->StartServer(false, true);
    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(port);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));

    phone.Send(peer, 0, {0x00}, true);                 // shorter than a header
    phone.Send(peer, 0, Frame(0x80, 0, {0, 0}), true); // a command frame from a client
    phone.Send(peer, 0, Frame(0, JoinTag), true);      // still served: two strikes of three
    ASSERT_TRUE(phone.WaitFor([&] { return phone.received.size() == 2; }));
    EXPECT_TRUE(phone.disconnected.empty());

    phone.Send(peer, 0, Frame(0x80, 1), true);
    ASSERT_TRUE(
        phone.WaitFor([&] { return !phone.disconnected.empty() && plugin->Count(plugin->lost) == 1; }));
    EXPECT_EQ(plugin->lost[0].second, ConnectionLostCause::ServerLogic);
}

TEST_F(EmbeddedGameServerTest, AFailingPluginHandlerIsLoggedAndTheConnectionStays)
{
    server->StartServer(false, true);
    RawEnetHost phone;
    ENetPeer* peer = phone.Connect(port);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));
    phone.Send(peer, 0, Frame(0, ThrowTag), true);
    phone.Send(peer, 0, Frame(0, JoinTag), true);
    ASSERT_TRUE(phone.WaitFor([&] { return phone.received.size() == 2; }));
    EXPECT_TRUE(log.Contains("A plugin failed while handling a received message."));
    EXPECT_TRUE(phone.disconnected.empty());
}

TEST_F(EmbeddedGameServerTest, InMemoryTrafficKeepsItsOrderInBothDirections)
{
    constexpr int Count = 100000;
    server->StartServer(true, false);
    MessageClient client;
    std::atomic<int> nextFromServer{0};
    std::atomic<bool> clientOutOfOrder{false};
    client.SetMessageReceivedHandler(
        [&](const Message& message, SendMode)
        {
            MessageReader reader = message.GetReader();
            const int n = reader.ReadInt32();
            if (n != nextFromServer)
            {
                clientOutOfOrder = true;
            }
            nextFromServer = n + 1;
        });
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    ASSERT_EQ(client.Connect(local), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return plugin->Count(plugin->clients) == 1; }));
    std::shared_ptr<ServerClient> serverSide = plugin->clients[0];

    std::thread serverSender(
        [&]
        {
            MessageWriterPtr writer = MessageWriter::Create();
            for (int i = 0; i < Count; ++i)
            {
                writer->Clear();
                writer->Write(std::int32_t{i});
                serverSide->SendMessage(*Message::Create(CountTag, *writer),
                                        i % 2 ? SendMode::Reliable : SendMode::Unreliable);
            }
        });
    MessageWriterPtr writer = MessageWriter::Create();
    for (int i = 0; i < Count; ++i)
    {
        writer->Clear();
        writer->Write(std::int32_t{i});
        client.SendMessage(*Message::Create(CountTag, *writer),
                           i % 2 ? SendMode::Reliable : SendMode::Unreliable, 0);
    }
    serverSender.join();

    ASSERT_TRUE(WaitUntil([&] { return plugin->nextCount == Count && nextFromServer == Count; }));
    EXPECT_FALSE(plugin->outOfOrder);
    EXPECT_FALSE(clientOutOfOrder);
}

TEST_F(EmbeddedGameServerTest, ASecondNetworkStartIsRefusedAndTheListenerKeepsRunning)
{
    server->StartServer(true, true);
    server->StartServer(false, true);
    EXPECT_TRUE(log.Contains("A worker thread is already running. Cannot start another."));
    RawEnetHost phone;
    phone.Connect(port);
    EXPECT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));
}

TEST_F(EmbeddedGameServerTest, ABusyGamePortFailsTheStartWithAFatalLine)
{
    RawEnetHost squatter(port, 1, 1);
    ASSERT_NE(squatter.host, nullptr);
    EXPECT_THROW(server->StartServer(false, true), std::runtime_error);
    EXPECT_TRUE(log.Contains("A listener failed to start; the server cannot start."));
}

TEST_F(EmbeddedGameServerTest, AfterDisposeNothingReachesThePluginsAndPeersAreTold)
{
    server->StartServer(true, true);
    RawEnetHost phone;
    phone.Connect(port);
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.received.empty(); }));
    server->Dispose();
    EXPECT_EQ(server->SpawnNewLocalConnection(), nullptr);
    EXPECT_TRUE(phone.WaitFor([&] { return !phone.disconnected.empty(); }));
    EXPECT_FALSE(UdpPortInUse(port) && server->EnetListener()->IsRunning());
}

TEST(EmbeddedGameServerSpawnTest, UnknownPoolOrListenerTypesPreventConstruction)
{
    ServerSpawnData badPool = ServerSpawnData::ForGamePort(0);
    badPool.objectCache.objectPoolTypeDefinition = ".NoSuchPool";
    try
    {
        EmbeddedGameServer server(badPool);
        FAIL() << "constructed";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Could not find type from short hand name .NoSuchPool");
    }
    ServerSpawnData badListener = ServerSpawnData::ForGamePort(0);
    badListener.listeners[0].type = "TcpListener";
    EXPECT_THROW(EmbeddedGameServer server(badListener), std::invalid_argument);
}

TEST(EmbeddedGameServerSpawnTest, WithoutNamedListenersADefaultReliableUdpListenerIsMade)
{
    ServerSpawnData data;
    data.serverPort = 0;
    EmbeddedGameServer server(data);
    ASSERT_EQ(server.Listeners().size(), 1u);
    EXPECT_EQ(server.Listeners()[0]->Name(), "Default");
    EXPECT_NE(server.EnetListener(), nullptr);
}

} // namespace
} // namespace Corvid::Network::Server
