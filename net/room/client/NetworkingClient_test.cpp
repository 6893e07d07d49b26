#include "net/room/client/NetworkingClient.h"

#include <gtest/gtest.h>

#include "net/room/client/FakeRoomPlugin.h"
#include "net/room/client/IPunchManager.h"
#include "net/room/client/RoomClientTestSupport.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/FakeCorvidNetwork.h"
#include "net/room/monitor/IMonitorCallbacks.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/ReliableUdpListener.h"

namespace Corvid::Network::Testing
{
namespace
{

using State = ClientState;

MessagePtr Build(std::uint8_t tag, const MessageWriter& writer)
{
    return Message::Create(tag, writer);
}

template <class Body> MessagePtr BuildBody(std::uint8_t tag, const Body& body)
{
    MessageWriter writer;
    body.Write(writer);
    return Message::Create(tag, writer);
}

void Deliver(NetworkingClient& client, const Message& message)
{
    client.MessageReceived(ReceivedMessageArgs{&message, SendMode::Reliable});
}

class NetworkingClientTest : public RoomClientTest
{
protected:
    // The battle server's road: embedded server with its in-memory listener, own client creates.
    NetworkingClient& StartServerClient(CallbackRecorder& recorder, std::uint16_t port)
    {
        driver->StartEmbeddedGameServer(port, {FakeRoomPlugin::Type()});
        NetworkingClient& server = NewClient(ServerMode::Server);
        driver->SetClient(&server);
        recorder.Attach(server);
        server.lastJoinType = JoinType::CreateRoom;
        server.enterRoomParamsCache.SetRoomName("WobblyRoom");
        server.enterRoomParamsCache.SetUserId("server0");
        EXPECT_TRUE(server.Connect("", -1, ServerConnection::HostGameServer));
        return server;
    }

    NetworkingClient& StartPhone(CallbackRecorder& recorder, std::uint16_t port, const std::string& room,
                                 const std::string& userId)
    {
        NetworkingClient& phone = NewClient(ServerMode::Client);
        recorder.Attach(phone);
        phone.lastJoinType = JoinType::JoinRoom;
        phone.enterRoomParamsCache.SetRoomName(room);
        phone.enterRoomParamsCache.SetUserId(userId);
        EXPECT_TRUE(phone.Connect("127.0.0.1", port, ServerConnection::HostGameServer));
        return phone;
    }
};

TEST_F(NetworkingClientTest, ServerCreatesTheRoomAsActorOneAndOpensTheGamePortOnlyThen)
{
    const std::uint16_t port = FreeUdpPort();
    CallbackRecorder recorder;
    NetworkingClient& server = StartServerClient(recorder, port);
    Server::ReliableUdpListener* enet = driver->EmbeddedGameServer()->EnetListener();
    ASSERT_NE(enet, nullptr);
    EXPECT_FALSE(enet->IsRunning());
    // The listener may open only in the drain that handles the join answer.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            if (!server.InRoom())
            {
                EXPECT_FALSE(enet->IsRunning());
            }
            return server.InRoom();
        }));
    EXPECT_TRUE(enet->IsRunning());
    EXPECT_EQ(recorder.states,
              (std::vector<State>{State::ConnectingToHostGameServer, State::ConnectedToHostGameServer,
                                  State::Joining, State::Joined}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnCreatedRoom", "OnJoinedRoom"}));
    EXPECT_EQ(server.LocalPlayer->ActorNumber(), 1);
    EXPECT_TRUE(server.LocalPlayer->IsMasterClient());
    EXPECT_EQ(server.CurrentRoom->Name(), "WobblyRoom");
    EXPECT_EQ(server.CurrentRoom->GetPlayer(1), server.LocalPlayer.get());
    // The server's own clock is the server clock.
    EXPECT_EQ(server.GameServerPeer->GetPing(), 0);
    EXPECT_EQ(server.GameServerPeer->ServerTimeOffset, 0);
}

TEST_F(NetworkingClientTest, PhoneJoinsOverEnetIsSeenEnteringAndLeavesThroughItsOwnNotice)
{
    const std::uint16_t port = FreeUdpPort();
    CallbackRecorder serverEvents;
    NetworkingClient& server = StartServerClient(serverEvents, port);
    ASSERT_TRUE(PumpUntil([&] { return server.InRoom(); }));

    CallbackRecorder phoneEvents;
    NetworkingClient& phone = StartPhone(phoneEvents, port, "WobblyRoom", "1001");
    ASSERT_TRUE(PumpUntil([&] { return phone.InRoom() && serverEvents.Has("OnPlayerEnteredRoom 2"); }));
    EXPECT_EQ(phoneEvents.events, (std::vector<std::string>{"OnJoinedRoom"}));
    EXPECT_EQ(phone.LocalPlayer->ActorNumber(), 2);
    EXPECT_FALSE(phone.LocalPlayer->IsMasterClient());
    ASSERT_NE(phone.CurrentRoom->GetPlayer(1), nullptr);
    EXPECT_EQ(server.CurrentRoom->GetPlayer(2)->UserId(), "1001");
    EXPECT_EQ(server.State(), State::Joined);

    ASSERT_TRUE(phone.OpLeaveRoom(false));
    ASSERT_TRUE(
        PumpUntil([&] { return serverEvents.Has("OnPlayerLeftRoom 2") && phoneEvents.Has("OnLeftRoom"); }));
    EXPECT_EQ(server.CurrentRoom->GetPlayer(2), nullptr);
    EXPECT_EQ(phoneEvents.states,
              (std::vector<State>{State::ConnectingToHostGameServer, State::ConnectedToHostGameServer,
                                  State::Joining, State::Joined, State::Leaving,
                                  State::DisconnectingFromHostGameServer}));
    EXPECT_EQ(phone.CurrentRoom, nullptr);
    // The own leave notice gives no left-player notice; the link going down ends the room.
    EXPECT_FALSE(phoneEvents.Has("OnPlayerLeftRoom 2"));
    EXPECT_FALSE(phoneEvents.Has("OnDisconnected None"));
}

TEST_F(NetworkingClientTest, RefusedJoinIsReportedAfterTheLinkIsDown)
{
    const std::uint16_t port = FreeUdpPort();
    CallbackRecorder serverEvents;
    NetworkingClient& server = StartServerClient(serverEvents, port);
    ASSERT_TRUE(PumpUntil([&] { return server.InRoom(); }));

    CallbackRecorder phoneEvents;
    NetworkingClient& phone = StartPhone(phoneEvents, port, "NoSuchRoom", "1002");
    ASSERT_TRUE(PumpUntil([&] { return !phoneEvents.events.empty(); }));
    EXPECT_EQ(phoneEvents.events, (std::vector<std::string>{"OnJoinRoomFailed 22 ''"}));
    EXPECT_EQ(phoneEvents.linkAtJoinFailed, ConnectionState::Disconnected);
    EXPECT_EQ(phone.State(), State::DisconnectingFromHostGameServer);
    EXPECT_EQ(phoneEvents.states,
              (std::vector<State>{State::ConnectingToHostGameServer, State::ConnectedToHostGameServer,
                                  State::Joining, State::DisconnectingFromHostGameServer}));
    EXPECT_EQ(phone.failedRoomEntryOperation, nullptr);
    // The client can connect again from here.
    EXPECT_TRUE(phone.Connect("127.0.0.1", port, ServerConnection::HostGameServer));
}

TEST_F(NetworkingClientTest, ConnectFailureEndsDisconnectedWithExceptionOnConnect)
{
    // No embedded server runs: the in-memory connect fails at once.
    CallbackRecorder recorder;
    NetworkingClient& host = NewClient(ServerMode::Host);
    recorder.Attach(host);
    ASSERT_TRUE(host.Connect("ignored", 1234, ServerConnection::HostGameServer));
    ASSERT_TRUE(PumpUntil([&] { return host.State() == State::Disconnected; }));
    EXPECT_EQ(recorder.states, (std::vector<State>{State::ConnectingToHostGameServer, State::Disconnecting,
                                                   State::Disconnected}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnDisconnected ExceptionOnConnect"}));
}

TEST_F(NetworkingClientTest, ConnectIsRefusedWhileDisconnectingAndOtherKindsOnlyStoreTheKind)
{
    NetworkingClient& client = NewClient(ServerMode::Client);
    client.SetState(State::Disconnecting);
    EXPECT_FALSE(client.Connect("127.0.0.1", 1, ServerConnection::HostGameServer));
    EXPECT_EQ(client.State(), State::Disconnecting);

    NetworkingClient& other = NewClient(ServerMode::Client);
    EXPECT_TRUE(other.Connect("", 0, static_cast<ServerConnection>(7)));
    EXPECT_EQ(other.State(), State::PeerCreated);
    EXPECT_EQ(other.Server(), static_cast<ServerConnection>(7));
}

TEST_F(NetworkingClientTest, DisconnectOnAFreshClientOnlyLogs)
{
    LogCapture log;
    NetworkingClient& client = NewClient(ServerMode::Client);
    client.Disconnect(DisconnectCause::DisconnectByClientLogic);
    EXPECT_TRUE(
        log.Contains("Disconnect() call gets skipped due to State PeerCreated. DisconnectedCause: None "
                     "Parameter cause: DisconnectByClientLogic"));
    EXPECT_EQ(client.State(), State::PeerCreated);
}

TEST_F(NetworkingClientTest, ReadinessFollowsTheStateTable)
{
    NetworkingClient& client = NewClient(ServerMode::Client);
    struct Case
    {
        State state;
        bool ready;
    };
    for (const Case& c :
         {Case{State::ConnectingToHostGameServer, true}, Case{State::DisconnectingFromHostGameServer, true},
          Case{State::Joining, false}, Case{State::Joined, true}, Case{State::ConnectingToGameServer, false},
          Case{State::PeerCreated, false}})
    {
        client.SetState(c.state);
        EXPECT_EQ(client.IsConnectedAndReady(), c.ready) << ClientStateName(c.state);
    }
    LogCapture log;
    EXPECT_EQ(client.ID(), 65535);
    EXPECT_TRUE(log.Contains("Using Networking ID when at master server."));
}

// --- received messages, fed straight to the dispatch ---

class InRoomTrafficTest : public RoomClientTest
{
protected:
    void SetUp() override
    {
        RoomClientTest::SetUp();
        client = &NewClient(ServerMode::Host);
        recorder.Attach(*client);
        // Joined as actor 2 of a room held by master 1 (client id 0: no link).
        JoinAnswer own;
        own.roomName = "WobblyRoom";
        own.masterClientId = 1;
        own.actorNr = 2;
        own.clientId = 0;
        own.actorList = {1, 2, 3};
        MessageWriter writer;
        own.Write(writer);
        // The link's kind without a link: the failed connect it queues is dropped.
        client->Connect("", -1, ServerConnection::HostGameServer);
        driver->Queues()->dispatchTaskQueue.Clear();
        Deliver(*client, *Build(OperationCode::JoinRoom, writer));
        recorder.events.clear();
        recorder.states.clear();
    }

    NetworkingClient* client = nullptr;
    CallbackRecorder recorder;
};

TEST_F(InRoomTrafficTest, OwnJoinAnswerFillsTheRoomFromTheActorList)
{
    EXPECT_TRUE(client->InRoom());
    EXPECT_EQ(client->LocalPlayer->ActorNumber(), 2);
    EXPECT_EQ(client->CurrentRoom->PlayerCount(), 3);
    EXPECT_EQ(client->CurrentRoom->GetPlayer(2), client->LocalPlayer.get());
}

TEST_F(InRoomTrafficTest, JoinAnswerOfAnotherPlayerRaisesEnteredAndKeepsTheState)
{
    JoinAnswer other;
    other.roomName = "WobblyRoom";
    other.masterClientId = 1;
    other.actorNr = 4;
    other.clientId = 9;
    other.userId = "u4";
    Deliver(*client, *BuildBody(OperationCode::JoinRoom, other));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnPlayerEnteredRoom 4"}));
    EXPECT_TRUE(recorder.states.empty());
    EXPECT_EQ(client->CurrentRoom->GetPlayer(4)->UserId(), "u4");
}

TEST_F(InRoomTrafficTest, LeaveNotices)
{
    // The master leaving: the switch comes before the left-player notice.
    LeaveNotice masterLeaves;
    masterLeaves.actorNr = 1;
    masterLeaves.masterChanged = true;
    masterLeaves.newMasterClientId = 2;
    Deliver(*client, *BuildBody(OperationCode::LeaveRoom, masterLeaves));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnMasterClientSwitched 2", "OnPlayerLeftRoom 1"}));
    EXPECT_EQ(client->CurrentRoom->GetPlayer(1), nullptr);
    EXPECT_TRUE(client->LocalPlayer->IsMasterClient());

    // Inactive: the player stays, marked.
    recorder.events.clear();
    LeaveNotice inactive;
    inactive.actorNr = 3;
    inactive.isInactive = true;
    Deliver(*client, *BuildBody(OperationCode::LeaveRoom, inactive));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnPlayerLeftRoom 3"}));
    ASSERT_NE(client->CurrentRoom->GetPlayer(3), nullptr);
    EXPECT_TRUE(client->CurrentRoom->GetPlayer(3)->IsInactive());

    // The own notice: no left-player notice, the client leaves the link.
    recorder.events.clear();
    LeaveNotice own;
    own.actorNr = 2;
    Deliver(*client, *BuildBody(OperationCode::LeaveRoom, own));
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(client->State(), State::DisconnectingFromHostGameServer);
}

TEST_F(InRoomTrafficTest, PropertyChangesForUnknownPlayersAreIgnored)
{
    SetPropertiesRequest change;
    change.actorNr = 7;
    change.properties.entries.push_back({Value("score"), Value(std::int32_t{3})});
    MessageWriter writer;
    ASSERT_TRUE(change.Write(writer));
    Deliver(*client, *Build(OperationCode::PropertiesChanged, writer));
    EXPECT_TRUE(recorder.events.empty());

    change.actorNr = 3;
    MessageWriter known;
    ASSERT_TRUE(change.Write(known));
    Deliver(*client, *Build(OperationCode::PropertiesChanged, known));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnPlayerPropertiesUpdate 3"}));
    EXPECT_EQ(client->CurrentRoom->GetPlayer(3)->CustomProperties()[Value("score")], Value(std::int32_t{3}));
}

TEST_F(InRoomTrafficTest, PingAnswerUpdatesTheOffsetUpToSeventyFiveMillisecondsLate)
{
    // Host mode: the measured round trip is 0, so lateness is the time since the request left.
    struct Case
    {
        std::int32_t elapsed;
        bool forcesSync;
    };
    for (const Case& c : {Case{75, false}, Case{76, true}, Case{0, false}, Case{1000, true}})
    {
        driver->ForceServerTimeSync = false;
        client->GameServerPeer->ServerTimeOffset = 123;
        const std::int32_t sent = 1000;
        client->SetTickSource([&] { return sent + c.elapsed; });
        Deliver(*client, *BuildBody(OperationCode::Ping, PingAnswer{sent, 50000}));
        EXPECT_EQ(driver->ForceServerTimeSync, c.forcesSync) << c.elapsed;
        EXPECT_EQ(client->GameServerPeer->ServerTimeOffset, c.forcesSync ? 123 : 50000 - (sent + c.elapsed))
            << c.elapsed;
    }
}

TEST_F(InRoomTrafficTest, ShortBodiesFailTheMessageOnly)
{
    MessageWriter empty;
    for (std::uint8_t tag : {OperationCode::JoinRoom, OperationCode::LeaveRoom, OperationCode::Ping,
                             OperationCode::PropertiesChanged, OperationCode::OwnershipEvent})
    {
        EXPECT_THROW(Deliver(*client, *Build(tag, empty)), std::runtime_error) << static_cast<int>(tag);
    }
    EXPECT_TRUE(client->InRoom());
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(InRoomTrafficTest, UnlistedTagsAreRawMessagesAndBackfillAnswersReachMatchmaking)
{
    MessageWriter free;
    free.Write(std::int32_t{5});
    Deliver(*client, *Build(77, free));
    Deliver(*client, *BuildBody(OperationCode::Backfill, BackfillAnswer{true, 4, ""}));
    Deliver(*client, *BuildBody(OperationCode::CancelBackfill, CancelBackfillAnswer{false, "late"}));
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"OnRawMessage 77", "OnBackfill 4", "OnCancelBackfillFailed late"}));
}

class PunchedLinks final : public IPunchManager
{
public:
    std::vector<std::int32_t> punched;
    bool HasPunchedConnection(std::int32_t actorNr) const override
    {
        return std::find(punched.begin(), punched.end(), actorNr) != punched.end();
    }
    void SetExternalAddress(std::optional<std::string>, std::int32_t) override {}
    void DoUpdate() override {}
};

class PunchingFacade final : public IRoomFacade
{
public:
    PunchingFacade() { RoomFacadeServices::Set(this); }
    ~PunchingFacade() override { RoomFacadeServices::Set(nullptr); }
    bool PunchingEnabled() const override { return true; }
};

// Counts every send handed to the link, direct or to the server.
class SendCounter final : public IMonitorCallbacks
{
public:
    void OnMonitorMessageIn(const MonitorMessageInfo&) override {}
    void OnMonitorMessageOut(const MonitorMessageInfo& info) override
    {
        if (info.tagName() == "RaiseEvent")
        {
            ++sends;
        }
    }
    int sends = 0;
};

TEST_F(InRoomTrafficTest, UnreliableEventsGoOverPunchedLinksAndOnlyTheRestThroughTheServer)
{
    FakeCorvidNetwork network;
    network.enableNetworkMonitor = true;
    PunchingFacade facade;
    PunchedLinks links;
    SendCounter counter;
    client->AddCallbackTarget(&counter);
    client->PunchManager = &links;
    client->ServerMode = ServerMode::Client;

    // Others = actors 1 and 3, both punched: two direct sends and none to the server.
    links.punched = {1, 3};
    CustomEvent toOthers;
    toOthers.EventCode = 9;
    EXPECT_TRUE(client->OpRaiseCustomEvent(toOthers, Models::SendOptions::SendUnreliable));
    EXPECT_EQ(counter.sends, 2);

    // Explicit targets, one punched: one direct send, then the server with the others only.
    counter.sends = 0;
    links.punched = {1};
    CustomEvent targeted;
    targeted.RaiseEventOptions.TargetActors = {1, 3, 4};
    client->OpRaiseCustomEvent(targeted, Models::SendOptions::SendUnreliable);
    EXPECT_EQ(counter.sends, 2);
    EXPECT_EQ(targeted.RaiseEventOptions.TargetActors, (std::vector<std::int32_t>{3, 4}));

    // From the battle server every event goes through the server, untouched.
    counter.sends = 0;
    client->ServerMode = ServerMode::Server;
    CustomEvent fromServer;
    fromServer.RaiseEventOptions.TargetActors = {1, 3};
    client->OpRaiseCustomEvent(fromServer, Models::SendOptions::SendUnreliable);
    EXPECT_EQ(counter.sends, 1);
    EXPECT_EQ(fromServer.RaiseEventOptions.TargetActors, (std::vector<std::int32_t>{1, 3}));
    client->RemoveCallbackTarget(&counter);
    client->PunchManager = nullptr;
}

} // namespace
} // namespace Corvid::Network::Testing
