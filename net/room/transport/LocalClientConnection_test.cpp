#include "net/room/transport/LocalClientConnection.h"

#include <gtest/gtest.h>

#include <atomic>

#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/transport/MessageClient.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{
namespace
{

using namespace Corvid::Network::Testing;

class LocalClientConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Server::ServerSpawnData data = Server::ServerSpawnData::ForGamePort(0);
        server = std::make_unique<Server::EmbeddedGameServer>(data);
        server->Clients().AddClientConnectedHandler(
            [this](Server::ServerClient& client)
            {
                serverClient = client.shared_from_this();
                ++connects;
            });
        server->StartServer(true, false);
    }

    LogCapture log;
    std::unique_ptr<Server::EmbeddedGameServer> server;
    std::shared_ptr<Server::ServerClient> serverClient;
    std::atomic<int> connects{0};
};

TEST_F(LocalClientConnectionTest, ConnectingTwiceReportsEachFrameOnce)
{
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    MessageClient client;
    std::atomic<int> frames{0};
    client.SetMessageReceivedHandler([&](const Message&, SendMode) { ++frames; });
    ASSERT_EQ(client.Connect(local), nullptr);
    local->Connect();
    ASSERT_TRUE(WaitUntil([&] { return serverClient != nullptr; }));

    MessageWriterPtr writer = MessageWriter::Create();
    serverClient->SendMessage(*Message::Create(5, *writer), SendMode::Reliable);
    serverClient->SendMessage(*Message::Create(6, *writer), SendMode::Reliable);
    // Frames arrive in order: once the third is in, a doubled handler would already show.
    serverClient->SendMessage(*Message::Create(7, *writer), SendMode::Reliable);
    ASSERT_TRUE(WaitUntil([&] { return frames >= 3; }));
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(log.Contains("local connection server: already connected"));
}

TEST_F(LocalClientConnectionTest, AServerDropLeavesTheLinkDisconnected)
{
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    MessageClient client;
    ASSERT_EQ(client.Connect(local), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return serverClient != nullptr; }));
    serverClient->Disconnect();
    EXPECT_TRUE(WaitUntil([&] { return local->GetConnectionState() == ConnectionState::Disconnected; }));
}

TEST_F(LocalClientConnectionTest, EndPointsAndWrapping)
{
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    EXPECT_EQ(local->GetRemoteEndPoint("anything"), (EndPoint{"0.0.0.0", 0}));
    EXPECT_TRUE(local->RemoteEndPoints().empty());
    try
    {
        LocalClientConnection::Wrap(nullptr);
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "localServerConnection can not be null to wrap LocalClientConnection");
    }
}

TEST_F(LocalClientConnectionTest, AConnectionWithNothingToTakeItIsDropped)
{
    server->Listeners()[1]->SetRegistrar(nullptr);
    auto local = LocalClientConnection::Wrap(server->SpawnNewLocalConnection());
    local->Connect();
    EXPECT_TRUE(WaitUntil([&] { return !local->ServerConnection().Executing; }));
    EXPECT_TRUE(
        log.Contains("A listener registered a connection but nothing handles new connections; the connection "
                     "was dropped."));
}

} // namespace
} // namespace Corvid::Network
