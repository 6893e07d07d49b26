// The room client's master-server road over loopback: a scripted master server, and an embedded
// game server with the room plug-in that lets an allocated create in from ENet.
#include <gtest/gtest.h>

#include <mutex>

#include "net/room/callbacks/ILobbyCallbacks.h"
#include "net/room/client/RoomClientTestSupport.h"
#include "net/room/master/MasterServerClient.h"
#include "net/room/master/MasterServerTestPeer.h"
#include "net/room/model/RoomInfo.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/server/host/ServerClient.h"
#include "net/room/server/room/ForwardManager.h"

namespace Corvid::Network::Testing
{
namespace
{

using State = ClientState;
using Peer = MasterServerTestPeer;

// What the game server was asked: tag, entry 210 and the join mode of every entry request.
class EntryRecorder final : public Server::Plugin
{
public:
    struct Entry
    {
        std::uint8_t tag = 0;
        std::optional<std::string> hgsId;
        std::optional<std::uint8_t> joinMode;
        std::string roomName;
    };

    // Hooks a listener onto each client that connects, so the requests are seen as they arrived
    // over the network and not as the client meant to send them.
    explicit EntryRecorder(const Server::PluginLoadData& data)
    {
        data.clientManager->AddClientConnectedHandler(
            [](Server::ServerClient& client)
            {
                client.AddMessageReceivedHandler(
                    [](Server::ServerClient&, const Message& m, SendMode)
                    {
                        // Other messages pass by unrecorded, so the number of entries equals the
                        // number of readable room requests.
                        if (m.Tag() != OperationCode::CreateRoom && m.Tag() != OperationCode::JoinRoom)
                        {
                            return;
                        }
                        EnterRoomRequest request;
                        MessageReader reader = m.GetReader();
                        if (request.Read(reader))
                        {
                            // The handler and the test body can run on different threads, so the
                            // shared list is touched under the lock.
                            std::lock_guard guard(Lock());
                            Entries().push_back(
                                {m.Tag(), request.hgsId, request.joinMode, request.roomName.value_or("")});
                        }
                    });
            });
    }
    std::string_view Name() const override { return "EntryRecorder"; }
    // The server builds the plug-in itself through this factory, so a test never holds the
    // instance. That is why the recorded entries are static.
    static Server::PluginType Type()
    {
        return {"EntryRecorder", [](const Server::PluginLoadData& data)
                { return std::unique_ptr<Server::Plugin>(new EntryRecorder(data)); }};
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    // Returns the bare list; the caller must hold Lock() while using it. Taken() does so and
    // returns a copy that can be examined without the lock.
    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }
    static std::vector<Entry> Taken()
    {
        std::lock_guard guard(Lock());
        return Entries();
    }
};

class LobbyRecorder final : public ILobbyCallbacks
{
public:
    void OnJoinedLobby() override { events.push_back("OnJoinedLobby"); }
    void OnLeftLobby() override { events.push_back("OnLeftLobby"); }
    // Keeps the size of each update as an event but only the latest list, which replaces the one
    // before.
    void OnRoomListUpdate(const std::vector<RoomInfo>& list) override
    {
        events.push_back("OnRoomListUpdate " + std::to_string(list.size()));
        rooms = list;
    }
    std::vector<std::string> events;
    std::vector<RoomInfo> rooms;
};

// Builds the JSON answer by plain concatenation with no escaping, so the arguments must not
// contain quotes or backslashes. The port is written as a JSON string, the form the client parses;
// that lets tests pass text such as "80a".
std::string Allocation(const std::string& room, const std::string& hgsId, const std::string& address,
                       const std::string& port, bool cancelled = false)
{
    return R"({"roomAllocation":{"roomName":")" + room + R"(","hgsId":")" + hgsId +
           R"(","gameId":"QuickstartGame"},"gameServer":{"networkAddress":")" + address + R"(","port":")" +
           port + R"("},"cancelled":)" + (cancelled ? "true" : "false") + "}";
}

class MasterRoadTest : public RoomClientTest
{
protected:
    void SetUp() override
    {
        RoomClientTest::SetUp();
        {
            // The entries are static and outlive a fixture, so leftovers from an earlier test are
            // removed before the server starts.
            std::lock_guard guard(EntryRecorder::Lock());
            EntryRecorder::Entries().clear();
        }
        // The port is probed as a datagram port because ENet runs over UDP.
        gamePort = FreeTestPort(SOCK_DGRAM);
        Server::ForwardManagerOptions options;
        options.isLocalConnection = [](Server::ServerClient&) { return true; };
        gameServer = std::make_unique<Server::EmbeddedGameServer>(Server::ServerSpawnData::ForGamePort(
            gamePort, {Server::ForwardManager::Type(options), EntryRecorder::Type()}));
        gameServer->StartServer(false, true);
    }

    void TearDown() override
    {
        // Clients go before the game server they may still be connected to, and the base fixture
        // is torn down last.
        clients.clear();
        gameServer.reset();
        RoomClientTest::TearDown();
    }

    // A phone at the master server; with `login` it authenticates first.
    NetworkingClient& AtMaster(CallbackRecorder& recorder, bool login = false, bool wait = true)
    {
        NetworkingClient& client = NewClient(ServerMode::Client);
        driver->SetClient(&client);
        recorder.Attach(client);
        client.AddCallbackTarget(&lobby);
        // Short, so that a request left unanswered fails within the test instead of stalling it.
        client.OwnMasterServer().AnswerTimeoutSeconds = 0.4;
        if (login)
        {
            client.AuthValues = std::make_shared<AuthenticationValues>("u1");
            client.AuthValues->AuthType = CustomAuthenticationType::Custom;
            client.AuthValues->AuthGetParameters = "token=abc";
        }
        client.MasterServerIp = "127.0.0.1";
        client.MasterServerPort = peer.port;
        EXPECT_TRUE(client.ConnectToMasterServer());
        // A caller that expects the connection or log-in to fail passes false and waits for its
        // own condition.
        if (wait)
        {
            EXPECT_TRUE(PumpUntil(
                [&] {
                    // The state and the callback are both awaited, so the recorder already holds
                    // OnConnectedToMaster when the test goes on.
                    return client.State() == State::ConnectedToMasterServer &&
                           recorder.Has("OnConnectedToMaster");
                }));
        }
        return client;
    }

    // Operations 4, 5 and 6 are the create, join and random-join requests. They name the same room
    // but different allocation ids, so the id seen at the game server tells which answer the
    // client followed.
    void ScriptAllocations(const std::string& address, const std::string& port)
    {
        peer.Script(4, Peer::Reply::Answer(Allocation("r1", "alloc-4", address, port)));
        peer.Script(5, Peer::Reply::Answer(Allocation("r1", "alloc-5", address, port)));
        peer.Script(6, Peer::Reply::Answer(Allocation("r1", "alloc-6", address, port)));
    }

    // MaxPlayers is 4 here, and a random join built beside this entry must expect the same number
    // or the client refuses it.
    static EnterRoomParams Entry(const std::string& room, const std::string& user)
    {
        EnterRoomParams entry;
        entry.SetRoomName(room);
        entry.SetUserId(user);
        entry.RoomOptions.GameId = "QuickstartGame";
        entry.RoomOptions.MaxPlayers = 4;
        return entry;
    }

    Peer peer;
    std::uint16_t gamePort = 0;
    std::unique_ptr<Server::EmbeddedGameServer> gameServer;
    LobbyRecorder lobby;
};

TEST_F(MasterRoadTest, LogInPublishesTheUserAndARefusedLogInDisconnects)
{
    // Operation 7 is the log-in. The answer fills the three fields that the client copies into
    // tokenUserInfoCache.
    peer.Script(7, Peer::Reply::Answer(
                       R"({"tokenInfo":{"access_token":"secret","sub":"u1"},"userInfo":{"userName":"Ann",)"
                       R"("Name":{"fullName":"Ann Lee"},"gender":"female"}})"));
    ScriptAllocations("127.0.0.1", std::to_string(gamePort));
    CallbackRecorder events;
    NetworkingClient& client = AtMaster(events, true);
    ASSERT_TRUE(client.tokenUserInfoCache);
    EXPECT_EQ(client.tokenUserInfoCache->userName, "Ann");
    EXPECT_EQ(client.tokenUserInfoCache->fullName, "Ann Lee");
    EXPECT_EQ(client.tokenUserInfoCache->gender, "female");
    const auto requests = peer.Requests();
    // Exactly two requests: the encryption request, operation 8, goes out first and the log-in
    // follows once it is answered.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].operation, 8);
    EXPECT_EQ(requests[0].body, R"({"publicKey":null})");
    EXPECT_EQ(requests[1].operation, 7);
    EXPECT_EQ(requests[1].body, R"({"authType":0,"userId":"u1","params":"token=abc","token":null})");
    EXPECT_EQ(events.Index("OnConnected"), 0);

    // The logged-in user reaches the game server with the entry.
    EnterRoomParams entry = Entry("r1", "u1");
    ASSERT_TRUE(client.OpCreateRoom(&entry));
    ASSERT_TRUE(PumpUntil([&] { return client.InRoom(); }));
    // The gender was learned from the master server and set by nobody in this test, so finding it
    // on the local player shows that the cached user is carried into the room.
    const Value* gender = client.LocalPlayer->CustomProperties().Find(Value("corvid_gd"));
    ASSERT_NE(gender, nullptr);
    ASSERT_NE(gender->Get<std::string>(), nullptr);
    EXPECT_EQ(*gender->Get<std::string>(), "female");

    // Another phone whose log-in the master server refuses.
    peer.Script(7, Peer::Reply::Fail("unknown user"));
    CallbackRecorder refusedEvents;
    // No waiting for the master server here, since this client is expected never to get there.
    NetworkingClient& refused = AtMaster(refusedEvents, true, false);
    ASSERT_TRUE(PumpUntil([&] { return refused.State() == State::Disconnected; }));
    EXPECT_TRUE(refusedEvents.Has("OnCustomAuthenticationFailed 'unknown user'"));
    EXPECT_TRUE(refusedEvents.Has("OnDisconnected CustomAuthenticationFailed"));
    // The order matters to a game that shows the reason: the refusal must come before the
    // disconnect.
    EXPECT_LT(refusedEvents.Index("OnCustomAuthenticationFailed 'unknown user'"),
              refusedEvents.Index("OnDisconnected CustomAuthenticationFailed"));
    EXPECT_FALSE(refused.tokenUserInfoCache);
}

TEST_F(MasterRoadTest, LobbyJoinRoomListAndLeave)
{
    CallbackRecorder events;
    NetworkingClient& client = AtMaster(events);
    const TypedLobby sql("games", LobbyType::SqlLobby);
    ASSERT_TRUE(client.OpJoinLobby("QuickstartGame", &sql));
    // The state changes inside the call, before anything is pumped. The peer's answer then moves
    // it on to JoinedLobby.
    EXPECT_EQ(client.State(), State::JoiningLobby);
    ASSERT_TRUE(PumpUntil([&] { return client.State() == State::JoinedLobby; }));
    EXPECT_EQ(lobby.events, std::vector<std::string>{"OnJoinedLobby"});
    EXPECT_EQ(peer.Requests().back().body, R"({"gameId":"QuickstartGame","name":"games","type":2})");

    // No room-list request exists: the checks run, then it refuses.
    EXPECT_FALSE(client.OpGetRoomList(sql, ""));
    // The three calls fail for different reasons: an empty filter, a lobby that is not an
    // SqlLobby, and finally the lack of such a request in the protocol.
    EXPECT_FALSE(client.OpGetRoomList(TypedLobby::Default, "a = 1"));
    EXPECT_FALSE(client.OpGetRoomList(sql, "a = 1"));
    // The lobby join is the one request so far. This client did not log in, so there is no
    // encryption or log-in request before it.
    EXPECT_EQ(peer.Requests().size(), 1u);

    // Sent without being asked for, the way room lists arrive. The second room carries one
    // property of each JSON kind that the conversion treats differently.
    peer.SendToAll(Peer::Frame(
        12, 0, 0,
        R"({"roomInfoList":[{"name":"gone","removedFromList":true,"isOpen":true,"maxPlayers":8},)"
        R"({"name":"open","isOpen":true,"isVisible":true,"maxPlayers":8,"playerCount":3,)"
        R"("customProperties":{"map":"beach","ranked":true,"level":2,"big":5000000000,"ratio":0.5,)"
        R"("list":[1],"nested":{"a":1}}}]})"));
    ASSERT_TRUE(PumpUntil([&] { return lobby.rooms.size() == 2; }));
    const RoomInfo& gone = lobby.rooms[0];
    EXPECT_EQ(gone.Name(), "gone");
    EXPECT_TRUE(gone.RemovedFromList());
    // The list said 8, yet a room marked as removed reports 0: its other values are not taken
    // over.
    EXPECT_EQ(gone.MaxPlayers(), 0);
    const RoomInfo& open = lobby.rooms[1];
    EXPECT_EQ(open.PlayerCount(), 3);
    EXPECT_EQ(open.MaxPlayers(), 8);
    const Utilities::Hashtable& custom = open.CustomProperties();
    EXPECT_EQ(*custom.Find(Value("map"))->Get<std::string>(), "beach");
    EXPECT_EQ(*custom.Find(Value("ranked"))->Get<bool>(), true);
    EXPECT_EQ(*custom.Find(Value("level"))->Get<std::int32_t>(), 2);
    // 5000000000 is beyond the 32-bit range, so it arrives as a double, while the level above, 2,
    // stays an int.
    EXPECT_EQ(*custom.Find(Value("big"))->Get<double>(), 5000000000.0);
    EXPECT_EQ(*custom.Find(Value("ratio"))->Get<double>(), 0.5);
    // The array and the object are dropped one by one, without losing the room or its other
    // properties.
    EXPECT_EQ(custom.Find(Value("list")), nullptr);
    EXPECT_EQ(custom.Find(Value("nested")), nullptr);

    ASSERT_TRUE(client.OpLeaveLobby());
    ASSERT_TRUE(PumpUntil([&] { return client.State() == State::ConnectedToMasterServer; }));
    // The state is set just before the callback in the same call, so the event is already there
    // once the wait ends.
    EXPECT_EQ(lobby.events.back(), "OnLeftLobby");
    EXPECT_EQ(peer.Requests().back().body, "{}");
}

TEST_F(MasterRoadTest, EachRoomRequestEndsInTheAllocatedRoomWithTheAllocationId)
{
    // One row per request kind: how to ask, what the master server must receive, and what the game
    // server must then see.
    struct Case
    {
        const char* name;
        std::function<bool(NetworkingClient&)> request;
        std::uint8_t operation;
        std::string body;
        std::uint8_t tag;
        // Empty means that the mode is not checked, as for a create.
        std::optional<std::uint8_t> joinMode;
        std::string hgsId;
    };
    const std::vector<Case> cases = {
        {"create",
         [](NetworkingClient& c)
         {
             // The peer answers with room "r1", so this row also shows that the allocated name
             // replaces the requested one.
             EnterRoomParams entry = Entry("wish", "u1");
             entry.RoomOptions.CustomRoomProperties.emplace();
             entry.RoomOptions.CustomRoomProperties->Set(Value("slug"), Value("snowball"));
             return c.OpCreateRoom(&entry);
         },
         4,
         R"({"userId":"u1","gameId":"QuickstartGame","gameVersion":null,"gameScene":null,"roomName":"wish",)"
         R"("slug":"snowball","lobbyName":"","lobbyType":0})",
         OperationCode::CreateRoom, std::nullopt, "alloc-4"},
        {"random",
         [](NetworkingClient& c)
         {
             OpJoinRandomRoomParams random;
             random.ExpectedGameId = "QuickstartGame";
             random.ExpectedMaxPlayers = 4;
             random.ExpectedMinPlayers = 2;
             // Above the limit on purpose: the expected body shows it reduced to 3600.
             random.SecondsToWait = 5000;
             // A random join names no room; the name comes with the allocation.
             const EnterRoomParams entry = Entry("", "u1");
             return c.OpJoinRandomOrCreateRoom(&random, &entry);
         },
         6,
         R"({"maxPlayers":4,"minPlayers":2,"stringArgs":null,"scope":null,"userId":"u1",)"
         R"("gameId":"QuickstartGame","gameScene":null,"extensions":null,"secondsToWait":3600,"lobbyName":"",)"
         R"("lobbyType":0})",
         OperationCode::JoinRoom, Server::ForwardManager::JoinModeConstants::CreateIfNotExists, "alloc-6"},
        {"join or create",
         [](NetworkingClient& c)
         {
             EnterRoomParams entry = Entry("r1", "u1");
             entry.SetPassword("pw");
             // The mode does not appear in the body sent to the master server. It shows up later,
             // in the entry at the game server.
             entry.JoinMode = JoinMode::CreateIfNotExists;
             return c.OpJoinRoom(&entry);
         },
         5,
         R"({"roomName":"r1","roomPassword":"pw","userId":"u1","gameId":null,"gameVersion":null,)"
         R"("gameScene":null})",
         OperationCode::JoinRoom, Server::ForwardManager::JoinModeConstants::CreateIfNotExists, "alloc-5"},
    };
    ScriptAllocations("127.0.0.1", std::to_string(gamePort));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard guard(EntryRecorder::Lock());
            // Cleared for each row because the count below must be exactly one, and the game
            // server is shared by the rows.
            EntryRecorder::Entries().clear();
        }
        CallbackRecorder events;
        NetworkingClient& client = AtMaster(events);
        ASSERT_TRUE(c.request(client));
        EXPECT_EQ(client.State(), State::Joining);
        // Being in the room proves the whole road: request, allocation, leaving the master server,
        // connecting to the game server and entering.
        ASSERT_TRUE(PumpUntil([&] { return client.InRoom(); }));
        EXPECT_EQ(peer.Requests().back().operation, c.operation);
        EXPECT_EQ(peer.Requests().back().body, c.body);
        const auto entries = EntryRecorder::Taken();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].tag, c.tag);
        // The id was handed out by the master server and is seen here at the game server, so the
        // client carried it across the reconnect.
        EXPECT_EQ(entries[0].hgsId, c.hgsId);
        EXPECT_EQ(entries[0].roomName, "r1");
        if (c.joinMode)
        {
            EXPECT_EQ(entries[0].joinMode, c.joinMode);
        }
        EXPECT_TRUE(events.Has("OnJoinedRoom"));
        EXPECT_EQ(client.GameServerPort, gamePort);
        EXPECT_EQ(client.CurrentRoom->Name(), "r1");
        // The client leaves and disconnects before the next row, which uses the same room name
        // with a new client. The results of these waits are not checked, as they only tidy up.
        client.OpLeaveRoom(false);
        PumpUntil([&] { return !client.InRoom(); });
        client.Disconnect(DisconnectCause::DisconnectByClientLogic);
        PumpUntil([&] { return client.State() == State::Disconnected; });
    }
}

TEST_F(MasterRoadTest, AJoinRefusedAtTheGameServerReturnsToTheMasterServer)
{
    ScriptAllocations("127.0.0.1", std::to_string(gamePort));
    CallbackRecorder events;
    NetworkingClient& client = AtMaster(events);
    const EnterRoomParams entry = Entry("r1", "u1");
    // The join keeps its default mode, and no room "r1" exists on the freshly started game server,
    // so the allocation succeeds and the entry is what fails.
    ASSERT_TRUE(client.OpJoinRoom(&entry));
    // Code 22 comes with the refused entry. Failures of the master-server request itself are
    // reported with 24.
    ASSERT_TRUE(PumpUntil([&] { return events.Has("OnJoinRoomFailed 22 ''"); }));
    EXPECT_EQ(client.State(), State::ConnectedToMasterServer);
    EXPECT_EQ(client.Server(), ServerConnection::MasterServer);
    // Shows that the client did reach the game server, so the failure was not decided earlier.
    EXPECT_EQ(EntryRecorder::Taken().at(0).tag, OperationCode::JoinRoom);
}

TEST_F(MasterRoadTest, RoomRequestChecksAndTwoRequestsInARow)
{
    CallbackRecorder events;
    NetworkingClient& client = AtMaster(events);
    OpJoinRandomRoomParams random;
    random.ExpectedGameId = "QuickstartGame";
    random.ExpectedMaxPlayers = 4;
    // Zero is refused outright, unlike too large a value, which is reduced.
    random.SecondsToWait = 0;
    const EnterRoomParams entry = Entry("", "u1");
    EXPECT_FALSE(client.OpJoinRandomOrCreateRoom(&random, &entry));
    random.SecondsToWait = 5;
    // The wait is now valid, but 3 differs from the entry's 4, so the call fails on the player
    // count alone.
    random.ExpectedMaxPlayers = 3;
    EXPECT_FALSE(client.OpJoinRandomOrCreateRoom(&random, &entry));
    EXPECT_EQ(client.State(), State::ConnectedToMasterServer);
    // Refused before anything was queued: nothing reaches the master server.
    for (int i = 0; i < 20; ++i)
    {
        Pump();
    }
    EXPECT_TRUE(peer.Requests().empty());

    // The first answer carries a number that is no longer the last request's.
    peer.Script(4, Peer::Reply::Answer(Allocation("r1", "a", "127.0.0.1", std::to_string(gamePort)), 100));
    const EnterRoomParams first = Entry("one", "u1");
    const EnterRoomParams second = Entry("two", "u1");
    ASSERT_TRUE(client.OpCreateRoom(&first));
    // The second call is accepted although the client is already Joining. Its number, 1, replaces
    // 0 as the one the client waits for.
    ASSERT_TRUE(client.OpCreateRoom(&second));
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return events.Has("OnJoinRoomFailed 24 'Request Nr from master server does not "
                              "match with the last request Nr: 0 != 1'");
        }));
    EXPECT_EQ(client.State(), State::ConnectedToMasterServer);
    // The second answer finds the client no longer joining and is ignored.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // Nothing happening cannot be awaited as a condition, so the test pumps for a fixed time and
    // then checks that the state has held.
    while (std::chrono::steady_clock::now() < until)
    {
        Pump();
    }
    EXPECT_EQ(client.State(), State::ConnectedToMasterServer);
}

TEST_F(MasterRoadTest, AHostileMasterServerNeverStrandsTheClient)
{
    const std::string port = std::to_string(gamePort);
    // One row per kind of bad answer or silence. The client must end in the given state with the
    // given event, and then stay there.
    struct Case
    {
        const char* name;
        bool login;
        // The client's packet limit; 0 keeps the default.
        int packetLimit;
        // Empty leaves the peer with its default answers.
        std::function<void(Peer&)> script;
        // What the client asks (after reaching the master server); none when it only connects.
        std::function<void(NetworkingClient&, Peer&)> act;
        State state;
        // Compared as a prefix, so a row may leave out a variable tail such as the quoted address.
        std::string event;
    };
    auto create = [](NetworkingClient& c, Peer&)
    {
        const EnterRoomParams entry = Entry("r", "u1");
        c.OpCreateRoom(&entry);
    };
    auto failedRoom = [](const std::string& text) { return "OnJoinRoomFailed 24 '" + text + "'"; };
    // Rows with unreadable answers expect this text too: the answer is discarded, the request
    // stays open, and the time-out ends it.
    const std::string timedOut = failedRoom("No answer from the master server in time");
    // Stops before the address, so that one prefix serves the rows with a bad address and those
    // with a bad port.
    const std::string badServer =
        "OnJoinRoomFailed 24 'The master server's allocation names no usable game server";
    const std::vector<Case> cases = {
        {"short packets",
         false,
         0,
         {},
         [](NetworkingClient&, Peer& p)
         {
             // Lengths 0 to 4, so the shortest packets are all tried, the empty one included.
             for (std::size_t n = 0; n <= 4; ++n)
             {
                 p.SendToAll(std::vector<std::uint8_t>(n, 0x04));
             }
             // A well-formed frame with an operation that the client does not handle; it must be
             // ignored without closing the link.
             p.SendToAll(Peer::Frame(0x7777, 0, 0, "{}"));
         },
         State::ConnectedToMasterServer,
         "OnConnectedToMaster"},
        {"non-object JSON", false, 0, [](Peer& p) { p.Script(4, Peer::Reply::Answer("[1,2]")); }, create,
         State::ConnectedToMasterServer, timedOut},
        {"deep nesting", false, 0,
         [](Peer& p)
         { p.Script(4, Peer::Reply::Answer(std::string(100000, '[') + std::string(100000, ']'))); },
         create, State::ConnectedToMasterServer, timedOut},
        {"wrong member types", false, 0,
         [](Peer& p) { p.Script(4, Peer::Reply::Answer(R"({"gameServer":{"port":5}})")); }, create,
         State::ConnectedToMasterServer, timedOut},
        {"a room list of 100000 rooms",
         false,
         0,
         {},
         [](NetworkingClient&, Peer& p)
         {
             std::string list = R"({"roomInfoList":[)";
             for (int i = 0; i < 100000; ++i)
             {
                 // Each room takes 12 characters plus a comma, so the list comes to about 1.3
                 // million bytes. The check at the end of the loop expects that no room of it
                 // reaches the lobby callback.
                 list += i ? R"(,{"name":"r"})" : R"({"name":"r"})";
             }
             p.SendToAll(Peer::Frame(12, 0, 0, list + "]}"));
         },
         State::ConnectedToMasterServer,
         "OnConnectedToMaster"},
        {"address no IP literal", false, 0,
         [&](Peer& p) { p.Script(4, Peer::Reply::Answer(Allocation("r", "a", "game.example", port))); },
         create, State::ConnectedToMasterServer, badServer},
        {"port 0", false, 0,
         [&](Peer& p) { p.Script(4, Peer::Reply::Answer(Allocation("r", "a", "127.0.0.1", "0"))); }, create,
         State::ConnectedToMasterServer, badServer},
        {"port 70000", false, 0,
         [&](Peer& p) { p.Script(4, Peer::Reply::Answer(Allocation("r", "a", "127.0.0.1", "70000"))); },
         create, State::ConnectedToMasterServer, badServer},
        {"port not decimal", false, 0,
         [&](Peer& p) { p.Script(4, Peer::Reply::Answer(Allocation("r", "a", "127.0.0.1", "80a"))); }, create,
         State::ConnectedToMasterServer, badServer},
        {"unsolicited allocation",
         false,
         0,
         {},
         [&](NetworkingClient&, Peer& p)
         { p.SendToAll(Peer::Frame(4, 900, 0, Allocation("r", "a", "127.0.0.1", port))); },
         State::ConnectedToMasterServer,
         "OnConnectedToMaster"},
        {"silence after the room request", false, 0, [](Peer& p) { p.Script(4, Peer::Reply::Silence()); },
         create, State::ConnectedToMasterServer, timedOut},
        {"silence after the random join", false, 0, [](Peer& p) { p.Script(6, Peer::Reply::Silence()); },
         [](NetworkingClient& c, Peer&)
         {
             OpJoinRandomRoomParams random;
             random.ExpectedGameId = "QuickstartGame";
             random.ExpectedMaxPlayers = 4;
             // The client-side wait must end even though the ticket itself is valid and is simply
             // not answered.
             random.SecondsToWait = 1;
             const EnterRoomParams entry = Entry("", "u1");
             c.OpJoinRandomOrCreateRoom(&random, &entry);
         },
         State::ConnectedToMasterServer, timedOut},
        {"silence after the lobby request", false, 0, [](Peer& p) { p.Script(10, Peer::Reply::Silence()); },
         [](NetworkingClient& c, Peer&) { c.OpJoinLobby("g", nullptr); }, State::ConnectedToMasterServer,
         "OnConnectedToMaster"},
        {"silence after the encryption request",
         true,
         0,
         [](Peer& p) { p.Script(8, Peer::Reply::Silence()); },
         {},
         State::Disconnected,
         "OnDisconnected ServerTimeout"},
        {"silence after the log-in",
         true,
         0,
         [](Peer& p) { p.Script(7, Peer::Reply::Silence()); },
         {},
         State::Disconnected,
         "OnDisconnected ServerTimeout"},
        {"a failed encryption",
         true,
         0,
         [](Peer& p) { p.Script(8, Peer::Reply::Fail("no")); },
         {},
         State::Disconnected,
         "OnDisconnected ExceptionOnConnect"},
        {"an over-limit answer", false, 64 * 1024,
         [](Peer& p)
         { p.Script(4, Peer::Reply::Answer("{\"pad\":\"" + std::string(200 * 1024, 'x') + "\"}")); },
         create, State::ConnectedToMasterServer, timedOut},
        {"disconnect while joining", false, 0, [](Peer& p) { p.Script(4, Peer::Reply::Disconnect()); },
         create, State::Disconnected, "OnDisconnected DisconnectByServerLogic"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new peer for each row, so neither a scripted answer nor a connection carries over. It
        // is scripted before the client connects, because the log-in rows are answered during the
        // connection.
        Peer hostile;
        if (c.script)
        {
            c.script(hostile);
        }
        CallbackRecorder events;
        NetworkingClient& client = NewClient(ServerMode::Client);
        driver->SetClient(&client);
        events.Attach(client);
        client.AddCallbackTarget(&lobby);
        client.OwnMasterServer().AnswerTimeoutSeconds = 0.3;
        if (c.packetLimit > 0)
        {
            client.OwnMasterServer().MaxAllowedPacketSize = c.packetLimit;
        }
        if (c.login)
        {
            client.AuthValues = std::make_shared<AuthenticationValues>("u1");
            client.AuthValues->AuthType = CustomAuthenticationType::Custom;
        }
        client.MasterServerIp = "127.0.0.1";
        client.MasterServerPort = hostile.port;
        ASSERT_TRUE(client.ConnectToMasterServer());
        // Rows without an action are those whose connection is meant to fail, so waiting for the
        // master server would never succeed there.
        if (c.act)
        {
            ASSERT_TRUE(PumpUntil([&] { return client.State() == State::ConnectedToMasterServer; }));
            // The client can see itself as connected before the peer has registered the
            // connection, and a packet sent to all at that moment would reach nobody.
            ASSERT_TRUE(hostile.WaitForConnections(1));
            // The lobby recorder is shared by the rows, so it is emptied before the action whose
            // effect is checked below.
            lobby.rooms.clear();
            c.act(client, hostile);
        }
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test. The event and the state must hold together, since an event
                // such as OnConnectedToMaster may have been recorded long before.
                return std::any_of(events.events.begin(), events.events.end(),
                                   [&](const std::string& e) { return e.rfind(c.event, 0) == 0; }) &&
                       client.State() == c.state;
            }))
            << ClientStateName(client.State());
        // The pump goes on: a little later nothing else has happened.
        for (int i = 0; i < 20; ++i)
        {
            Pump();
        }
        EXPECT_EQ(client.State(), c.state);
        // Holds for all rows: none of them may deliver a room list, the oversized one included.
        EXPECT_TRUE(lobby.rooms.empty());
        client.Disconnect(DisconnectCause::DisconnectByClientLogic);
        PumpUntil([&] { return client.State() == State::Disconnected; });
        // The driver lets go of this client before the row's peer is destroyed and the next client
        // takes its place.
        driver->SetClient(nullptr);
    }
}

} // namespace
} // namespace Corvid::Network::Testing
