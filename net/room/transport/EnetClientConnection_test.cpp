/*
 * Drives the ENet client connection against bare ENet hosts on the loopback address, from the
 * handshake and channel mapping through to disconnects, statistics and direct peer links. One
 * fixture records what the client and the process-wide peer handlers report in lists under a
 * mutex, since callbacks can come from the worker thread while the test thread reads. A derived
 * fixture turns punching on and adds a second host that dials in or is dialled. An ENet host has
 * no thread of its own, so the tests poll for a condition with WaitFor instead of blocking.
 * Options that the worker reads at its start are set before connecting.
 */
#include "net/room/transport/EnetClientConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

#include "net/room/transport/MessageClient.h"
#include "net/room/transport/TransportTestSupport.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network
{
namespace
{

using namespace Corvid::Network::Testing;

// The tag a direct link lets through, provided that the body starts with the id of the link it
// came over.
constexpr std::uint8_t RaiseEvent = 21;

// The id travels as two bytes, high byte first: 513 becomes {2, 1} and the default 7 becomes {0,
// 7}.
std::vector<std::uint8_t> ConfigureFrame(std::uint16_t id)
{
    return Frame(0x80, 0, {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id)});
}

// A bare ENet host plays the game server; the tagged-message client connects through the
// connection under test.
class EnetClientConnectionTest : public ::testing::Test
{
protected:
    // Nothing connects yet, so a test can still change the connection's options or the client's
    // time-out before it starts the link.
    void SetUp() override
    {
        connection = std::make_shared<EnetClientConnection>("127.0.0.1", server.Port());
        client.SetMessageReceivedHandler(
            [this](const Message& message, SendMode mode)
            {
                std::lock_guard guard(lock);
                received.push_back({message.Tag(), mode,
                                    std::vector<std::uint8_t>(message.Body().begin(), message.Body().end())});
            });
        client.SetDisconnectedHandler(
            [this](bool local, int socketError, const ConnectionError* error)
            {
                std::lock_guard guard(lock);
                // The error may be null, in which case an empty message is recorded.
                disconnects.push_back({local, socketError, error ? error->message : std::string()});
            });
        // Peer handlers belong to the process and not to this connection, so the handle is kept
        // for their removal in TearDown.
        connectedHandle = EnetClientConnection::AddPeerConnectedHandler(
            [this](int id)
            {
                std::lock_guard guard(lock);
                peersUp.push_back(id);
            });
        disconnectedHandle = EnetClientConnection::AddPeerDisconnectedHandler(
            [this](int id)
            {
                std::lock_guard guard(lock);
                peersDown.push_back(id);
            });
    }

    void TearDown() override
    {
        // The link ends first, while the handlers and the lists they fill still exist. The peer
        // handlers go last because they capture this fixture: left registered, they would be
        // called on a dead object by the links of a later test.
        client.Disconnect();
        connection.reset();
        EnetClientConnection::RemovePeerHandler(connectedHandle);
        EnetClientConnection::RemovePeerHandler(disconnectedHandle);
    }

    // Connects and answers with the configure command; returns the server's peer of the client.
    ENetPeer* ConnectAndConfigure(std::uint16_t id = 7)
    {
        std::promise<std::exception_ptr> done;
        // The callback gets a null exception pointer on success. It holds the promise by
        // reference, and result.get() below does not return before the value has been delivered.
        client.ConnectInBackground(connection, [&](std::exception_ptr error) { done.set_value(error); });
        EXPECT_TRUE(server.WaitFor([&] { return !server.connected.empty(); }));
        ENetPeer* peer = server.connected.back();
        server.Send(peer, 0, ConfigureFrame(id), true);
        auto result = done.get_future();
        // The future is polled with a zero wait because the configure frame just queued goes out
        // only while the server host is serviced; a plain get() here could wait for a frame that
        // never leaves.
        EXPECT_TRUE(server.WaitFor(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_EQ(result.get(), nullptr);
        return peer;
    }

    // Takes the mutex itself, which is not recursive, so a caller must not hold it already.
    std::size_t ReceivedCount()
    {
        std::lock_guard guard(lock);
        return received.size();
    }

    // The body is a copy, so it can be checked after the handler has returned and its message is
    // gone.
    struct Received
    {
        std::uint8_t tag;
        SendMode mode;
        std::vector<std::uint8_t> body;
    };
    struct Disconnect
    {
        bool local;
        int socketError;
        std::string message;
    };

    LogCapture log;
    RawEnetHost server{0, 8, 2};
    std::shared_ptr<EnetClientConnection> connection;
    MessageClient client;
    // Members are destroyed in reverse order, so the mutex and the lists go before the client
    // declared above them. The client must therefore have nothing left to report once TearDown is
    // over.
    std::mutex lock;
    std::vector<Received> received;
    std::vector<Disconnect> disconnects;
    std::vector<int> peersUp;
    std::vector<int> peersDown;
    int connectedHandle = 0;
    int disconnectedHandle = 0;
};

// Channel 0 stands for reliable and channel 1 for unreliable in both directions. The id 513 has
// two different bytes, so reading them in the wrong order would give 258 and fail.
TEST_F(EnetClientConnectionTest, ConnectsTakesItsIdAndMapsChannelsBothWays)
{
    ENetPeer* peer = ConnectAndConfigure(513);
    EXPECT_EQ(client.ID(), 513);
    EXPECT_EQ(client.GetConnectionState(), ConnectionState::Connected);

    server.Send(peer, 1, Frame(0, 4, {1, 2}), false);
    server.Send(peer, 0, Frame(0, 10, {3}), true);
    ASSERT_TRUE(server.WaitFor([&] { return ReceivedCount() == 2; }));
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(received[0].tag, 4);
        EXPECT_EQ(received[0].mode, SendMode::Unreliable);
        EXPECT_EQ(received[0].body, (std::vector<std::uint8_t>{1, 2}));
        EXPECT_EQ(received[1].tag, 10);
        EXPECT_EQ(received[1].mode, SendMode::Reliable);
    }

    MessageWriterPtr writer = MessageWriter::Create();
    writer->Write(std::int32_t{1});
    // Destination 0 is the game server; a direct peer would be addressed by its own number.
    EXPECT_TRUE(client.SendMessage(*Message::Create(9, *writer), SendMode::Reliable, 0));
    EXPECT_TRUE(client.SendMessage(*Message::Create(4, *writer), SendMode::Unreliable, 0));
    ASSERT_TRUE(server.WaitFor([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[0].channel, 0);
    // The integer is written high byte first, so the body for 1 is 0, 0, 0, 1.
    EXPECT_EQ(server.received[0].bytes, Frame(0, 9, Int32Be(1)));
    EXPECT_EQ(server.received[1].channel, 1);
    EXPECT_EQ(server.received[1].bytes, Frame(0, 4, Int32Be(1)));
}

TEST_F(EnetClientConnectionTest, ServerDisconnectReachesTheClientAsAnEnetDisconnect)
{
    ENetPeer* peer = ConnectAndConfigure();
    // This only queues the disconnect; it reaches the client once the server host is serviced in
    // the wait below.
    enet_peer_disconnect(peer, 0);
    ASSERT_TRUE(server.WaitFor(
        [&]
        {
            std::lock_guard guard(lock);
            return !disconnects.empty();
        }));
    std::lock_guard guard(lock);
    EXPECT_FALSE(disconnects[0].local);
    EXPECT_EQ(disconnects[0].socketError, -1);
    EXPECT_EQ(disconnects[0].message, "Enet connection disconnected");
    // Neither this state nor the list below is waited for, so the worker must have changed the
    // state and raised the peer handler by the time the client's disconnect handler has run. The
    // server link is reported as ServerConnectionId, not as the 0 used for sending to it.
    EXPECT_EQ(connection->GetConnectionState(), ConnectionState::Disconnected);
    EXPECT_EQ(peersDown, std::vector<int>{EnetClientConnection::ServerConnectionId});
}

TEST_F(EnetClientConnectionTest, WithoutAConfigureCommandTheAttemptEndsAndTheWorkerStops)
{
    client.SetConfigureTimeoutMs(200);
    // Connect returns null although no configure command came, so the outcome has to be read from
    // the connection state. The worker winds down on its own thread, hence the wait on IsAlive.
    EXPECT_EQ(client.Connect(connection), nullptr);
    EXPECT_NE(client.GetConnectionState(), ConnectionState::Connected);
    EXPECT_TRUE(server.WaitFor([&] { return !connection->IsAlive(); }));
}

// The wait for the configure command ends at the event that decides it, not at its time-out.
TEST_F(EnetClientConnectionTest, ADropWhileWaitingForTheConfigureCommandEndsTheAttemptAtOnce)
{
    // Ten minutes is far longer than the test should run, so a callback seen here comes from the
    // drop and not from the time-out.
    client.SetConfigureTimeoutMs(600000);
    std::atomic<bool> called{false};
    client.ConnectInBackground(connection, [&](std::exception_ptr) { called = true; });
    ASSERT_TRUE(server.WaitFor([&] { return !server.connected.empty(); }));
    enet_peer_disconnect(server.connected.back(), 0);
    EXPECT_TRUE(server.WaitFor([&] { return called.load(); }));
    EXPECT_NE(client.GetConnectionState(), ConnectionState::Connected);
}

TEST_F(EnetClientConnectionTest, AClientGoneWhileItsConnectWaitsForTheConfigureCommandCallsNobodyBack)
{
    // A client of its own, so that the test can destroy it in the middle of the attempt. The flag
    // is declared after it but outlives it, because the client is reset explicitly.
    auto going = std::make_unique<MessageClient>();
    going->SetConfigureTimeoutMs(600000);
    std::atomic<bool> called{false};
    going->ConnectInBackground(connection, [&](std::exception_ptr) { called = true; });
    ASSERT_TRUE(server.WaitFor([&] { return !server.connected.empty(); }));
    const auto before = std::chrono::steady_clock::now();
    going.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, WaitLimit) << "not held until the time-out";
    EXPECT_FALSE(called.load());
}

// The handler has run by the time Disconnect returns, so the list is read without a wait. A local
// end carries its own socket error, where a remote one carries -1.
TEST_F(EnetClientConnectionTest, LocalDisconnectReportsTheDisconnectingSocketError)
{
    ConnectAndConfigure();
    EXPECT_TRUE(client.Disconnect());
    std::lock_guard guard(lock);
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_TRUE(disconnects[0].local);
    EXPECT_EQ(disconnects[0].socketError, MessageClient::DisconnectingSocketError);
}

TEST_F(EnetClientConnectionTest, StatisticsReachTheMainThreadOnRequest)
{
    ConnectAndConfigure();
    // The request and its answer each cross a queue: the worker sends a record back, and
    // ProcessClientPackets picks it up on this thread. The record starts with PacketsSent at 0, so
    // a non-zero count shows that the worker's figures arrived.
    connection->EnqueueCommand({GameServerCommandType::ClientRequestsStatusUpdate, 0});
    ASSERT_TRUE(server.WaitFor(
        [&]
        {
            connection->ProcessClientPackets();
            return connection->ClientStatistics().PacketsSent > 0;
        }));
}

TEST_F(EnetClientConnectionTest, RemoteEndPointsAreNotOffered)
{
    EXPECT_TRUE(connection->RemoteEndPoints().empty());
    EXPECT_THROW(connection->GetRemoteEndPoint("UDP"), std::invalid_argument);
}

// Direct links: the connection under test is punching-enabled on a known port, and a second bare
// host plays the other phone.
class DirectLinkTest : public EnetClientConnectionTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the connection that the next lines configure. A
        // list of one port fixes where the worker binds, so the phone knows which port to dial.
        EnetClientConnectionTest::SetUp();
        hostPort = FreeUdpPort();
        connection->SetPunchingEnabled(true);
        connection->SetTryHostPorts({hostPort});
    }

    bool WaitForPeerUp(int id)
    {
        return phone.WaitFor(
            [&]
            {
                // Waiting on the phone does not service the server host, so it is pumped here as
                // well to keep the server link moving. The mutex is taken after the pump and
                // released before the next round.
                server.Pump(0);
                std::lock_guard guard(lock);
                return std::find(peersUp.begin(), peersUp.end(), id) != peersUp.end();
            });
    }

    // Runs a no-op task through the worker so that everything queued before it has run.
    void SyncWithWorker()
    {
        std::atomic<bool> ran{false};
        connection->RunOnWorker([&] { ran = true; });
        ASSERT_TRUE(phone.WaitFor([&] { return ran.load(); }));
    }

    std::uint16_t hostPort = 0;
    // A third channel lets the phone send on channel 2, one more than the connection's
    // ChannelLimit of 2 provides.
    RawEnetHost phone{0, 8, 3};
};

TEST_F(DirectLinkTest, AReservedSecretOpensALinkThatCarriesOnlyTheOwnRaisedEvents)
{
    ENetPeer* serverPeer = ConnectAndConfigure();
    ASSERT_EQ(connection->HostPort(), hostPort);
    // The reservation reaches the worker's table as a queued task. Without the sync, the phone's
    // connect could arrive first and be refused as unknown.
    connection->ReserveSecretForConnection(0xC0FFEE, 5);
    SyncWithWorker();

    ENetPeer* peer = phone.Connect(hostPort, 3, 0xC0FFEE);
    ASSERT_TRUE(WaitForPeerUp(5));
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.connected.empty(); }));

    auto own = Frame(0, RaiseEvent, Int32Be(5));
    phone.Send(peer, 1, Frame(0, RaiseEvent, Int32Be(6)), false); // attributed to someone else
    phone.Send(peer, 0, Frame(0x80, 0, {0, 1}), true);            // a configure command
    // The same tag 10 is accepted from the server further down, so what counts here is who sent
    // the frame.
    phone.Send(peer, 0, Frame(0, 10, Int32Be(5)), true);          // a server message
    // These are the very bytes that are accepted on channel 1, so the channel alone makes the
    // difference.
    phone.Send(peer, 2, own, true);                               // a channel the link does not have
    phone.Send(peer, 1, own, false);
    // The server's own frames still arrive, after the phone's.
    ASSERT_TRUE(phone.WaitFor([&] { return ReceivedCount() == 1; }));
    server.Send(serverPeer, 0, Frame(0, 10), true);
    ASSERT_TRUE(phone.WaitFor(
        [&]
        {
            server.Pump(0);
            return ReceivedCount() == 2;
        }));
    std::lock_guard guard(lock);
    EXPECT_EQ(received[0].tag, RaiseEvent);
    EXPECT_EQ(received[0].mode, SendMode::Unreliable);
    EXPECT_EQ(received[1].tag, 10);
    // The phone's configure frame carried id 1; the id is still the 7 given by the server.
    EXPECT_EQ(client.ID(), 7);

    MessageWriterPtr writer = MessageWriter::Create();
    writer->Write(std::int32_t{9});
    client.SendMessage(*Message::Create(RaiseEvent, *writer), SendMode::Unreliable, 5);
}

TEST_F(DirectLinkTest, UnknownConnectsAreRefusedAndEnoughRefusalsBlockTheAddress)
{
    // Must come before connecting, since the worker takes its limits when it starts.
    connection->SetRefusalLimits({3, 16, 60000, 60000});
    ConnectAndConfigure();
    for (int i = 0; i < 4; ++i)
    {
        // Taken before each attempt, so every round waits for its own refusal and not an earlier
        // one.
        const std::size_t before = phone.disconnected.size();
        phone.Connect(hostPort, 2, 0x1234);
        ASSERT_TRUE(phone.WaitFor([&] { return phone.disconnected.size() == before + 1; }));
    }
    // All four attempts are logged as unknown, while the block on the address is logged once.
    EXPECT_EQ(log.Count("Unknown connection is trying to connect to this client"), 4);
    EXPECT_EQ(log.Count("BruteForce Detected for Address 127.0.0.1"), 1);

    // This secret is reserved correctly, so the refusal that follows can only come from the block
    // on the address. Peer 3 must never be reported as up.
    connection->ReserveSecretForConnection(0xBEEF, 3);
    SyncWithWorker();
    const std::size_t before = phone.disconnected.size();
    phone.Connect(hostPort, 2, 0xBEEF);
    ASSERT_TRUE(phone.WaitFor([&] { return phone.disconnected.size() == before + 1; }));
    std::lock_guard guard(lock);
    EXPECT_EQ(std::count(peersUp.begin(), peersUp.end(), 3), 0);
}

TEST_F(DirectLinkTest, AReservedConnectBeforeTheServerLinkIsUpIsLeftStanding)
{
    // A server address where nobody answers: the server link stays down.
    connection = std::make_shared<EnetClientConnection>("127.0.0.1", FreeUdpPort());
    // The connection made in SetUp has been replaced, so its punching options have to be set again
    // on the new one.
    connection->SetPunchingEnabled(true);
    connection->SetTryHostPorts({hostPort});
    connection->Connect();
    // HostPort is -1 until the worker has bound a port, and the phone has nothing to dial before
    // that.
    ASSERT_TRUE(phone.WaitFor([&] { return connection->HostPort() == hostPort; }));
    connection->ReserveSecretForConnection(0xAB, 4);
    SyncWithWorker();
    phone.Connect(hostPort, 2, 0xAB);
    // The log line shows that the worker has handled the connect, so the empty list below is a
    // decision and not just an early look.
    ASSERT_TRUE(phone.WaitFor(
        [&] { return log.Contains("Won't accept direct connect when not connected to the server"); }));
    std::lock_guard guard(lock);
    EXPECT_TRUE(peersUp.empty());
}

TEST_F(DirectLinkTest, ABusyPunchingPortFallsBackToTheNextOne)
{
    // Holds the first port for the whole test, so binding it fails and the worker moves on to the
    // second in the list.
    RawEnetHost squatter(hostPort, 1, 1);
    const std::uint16_t next = FreeUdpPort();
    connection->SetTryHostPorts({hostPort, next});
    ConnectAndConfigure();
    EXPECT_EQ(connection->HostPort(), next);
    EXPECT_EQ(log.Count("Could not create host with port: " + std::to_string(hostPort)), 1);
}

TEST_F(DirectLinkTest, DirectConnectRefusesReservedIdsAndSkipsExistingLinks)
{
    ConnectAndConfigure();
    // Id 0 is refused because it already means the game server when sending.
    connection->DirectConnect("127.0.0.1", phone.Port(), 0, 1, false);
    SyncWithWorker();
    EXPECT_TRUE(log.Contains(
        "Connection Id should not be less than 1. 2147483647 is reserved for server connection"));

    connection->DirectConnect("127.0.0.1", phone.Port(), 8, 0x77, false);
    // Both calls run on the worker in the order queued, so the second finds the entry for 8 left
    // by the first and does not dial again.
    connection->DirectConnect("127.0.0.1", phone.Port(), 8, 0x77, false);
    SyncWithWorker();
    EXPECT_TRUE(log.Contains("Existing connection 8. Skipping"));
    ASSERT_TRUE(phone.WaitFor([&] { return !phone.connected.empty(); }));
    // The secret travels as the data value of the ENet connect, which is how the other side can
    // match it to a reservation.
    EXPECT_EQ(phone.connectData[0], 0x77u);
    EXPECT_TRUE(WaitForPeerUp(8));
}

TEST_F(DirectLinkTest, StoppingWhileDestroyingDropsEveryLinkAndReportsEach)
{
    ConnectAndConfigure();
    connection->DirectConnect("127.0.0.1", phone.Port(), 8, 0x77, false);
    ASSERT_TRUE(WaitForPeerUp(8));
    // The flag is shared by the whole process. It is cleared only after the worker has stopped,
    // because the worker consults it while shutting down, and it must be cleared or later tests
    // would have their links dropped at once.
    EnetClientConnection::isDestroying = true;
    connection->Disconnect();
    ASSERT_TRUE(phone.WaitFor([&] { return !connection->IsAlive(); }));
    EnetClientConnection::isDestroying = false;
    std::lock_guard guard(lock);
    // Exactly one report for each link: the direct one under 8 and the server's under
    // ServerConnectionId.
    EXPECT_EQ(std::count(peersDown.begin(), peersDown.end(), 8), 1);
    EXPECT_EQ(std::count(peersDown.begin(), peersDown.end(), EnetClientConnection::ServerConnectionId), 1);
}

} // namespace
} // namespace Corvid::Network
