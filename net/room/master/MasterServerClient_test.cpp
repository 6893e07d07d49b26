/*
 * Pins the JSON text of the link's records, then runs a MasterServerClient against a scripted peer
 * on the loopback address. The record tests call Serialize and Deserialize directly and need no
 * link. In the link tests the client turns answers, timeouts and link ends into callbacks,
 * Recorder flattens those into text lines, and PumpUntil keeps the client processing on the test's
 * own thread until a condition holds. A test therefore scripts the peer before it sends, and pumps
 * before it looks at the lines.
 */
#include "net/room/master/MasterServerClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "net/room/master/MasterServerTestPeer.h"

namespace Corvid::Network::Testing
{
namespace
{

using namespace Models;
using Peer = MasterServerTestPeer;

// Every callback as one line.
class Recorder final : public IMasterServerCallbacks
{
public:
    // Kept in order of arrival. No lock guards it, so the callbacks have to run on the thread that
    // reads it.
    std::vector<std::string> lines;

    // Compares whole lines, so the outcome has to be spelled out: "op9 #0" does not match "op9 #0
    // ok".
    bool Has(const std::string& line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int Count(const std::string& line) const
    {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    void OnMasterServerConnected() override { lines.push_back("connected"); }
    void OnMasterServerDisconnected(std::uint8_t cause) override
    {
        lines.push_back("disconnected " + std::to_string(cause));
    }
    // An error decides the line before the record is looked at, and a timeout hides the error's
    // message. Operation 7, number 0 and the message "bad token" give "op7 #0 failed 'bad token'";
    // the same call without an error gives "op7 #0 ok", or "op7 #0 no record" for a null record.
    void Answer(int operation, std::uint16_t nr, const void* record, const MasterServerError* e)
    {
        std::string line = "op" + std::to_string(operation) + " #" + std::to_string(nr);
        if (e)
        {
            line += (e->timedOut ? " timed out" : " failed '" + e->message + "'");
        }
        else
        {
            line += record ? " ok" : " no record";
        }
        lines.push_back(line);
    }
    void OnAuthenticateResp(const TokenUserInfo* r, std::uint16_t n, const MasterServerError* e) override
    {
        // The user line comes before the op7 line, and a user without a name is written as "user
        // ?".
        if (r && r->UserInfo)
        {
            lines.push_back("user " + r->UserInfo->UserName.value_or("?"));
        }
        // The operation is a constant in each callback, so the line shows which callback ran and
        // not just what number the packet carried.
        Answer(7, n, r, e);
    }
    void OnEstablishEncryptionResp(const EstablishEncryptionResp* r, std::uint16_t n,
                                   const MasterServerError* e) override
    {
        Answer(8, n, r, e);
    }
    void OnTicketJoinGameResp(const RoomAllocationExtended* r, std::uint16_t n,
                              const MasterServerError* e) override
    {
        Answer(1, n, r, e);
    }
    void OnRoomJoinGameResp(const RoomAllocationExtended* r, std::uint16_t n,
                            const MasterServerError* e) override
    {
        Answer(5, n, r, e);
    }
    void OnCreateGameResp(const RoomAllocationExtended* r, std::uint16_t n,
                          const MasterServerError* e) override
    {
        Answer(4, n, r, e);
    }
    void OnGetTicketResp(const Ticket* r, std::uint16_t n, const MasterServerError* e) override
    {
        Answer(3, n, r, e);
    }
    void OnCreateTicketResp(const Ticket* r, std::uint16_t n, const MasterServerError* e) override
    {
        Answer(2, n, r, e);
    }
    void OnCreateTicketAndJoinGameResp(const RoomAllocationExtended* r, std::uint16_t n,
                                       const MasterServerError* e) override
    {
        Answer(6, n, r, e);
    }
    void OnStopMatchMakingResp(const StopMatchMakingResponse* r, std::uint16_t n,
                               const MasterServerError* e) override
    {
        Answer(9, n, r, e);
    }
    void OnJoinedLobbyResp(const JoinLobbyResponse* r, std::uint16_t n, const MasterServerError* e) override
    {
        Answer(10, n, r, e);
    }
    void OnLeftLobbyResp(const LeaveLobbyResponse* r, std::uint16_t n, const MasterServerError* e) override
    {
        Answer(11, n, r, e);
    }
    void OnUpdateRoomListResp(const RoomInfoListResponse* r, std::uint16_t n,
                              const MasterServerError* e) override
    {
        Answer(12, n, r, e);
    }
};

// Checks the condition after each pass and returns true as soon as it holds. With a condition that
// stays false it is a plain timed pump, and callers then ignore the result. A limit of zero
// returns false without pumping or asking once.
bool PumpUntil(MasterServerClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    // The steady clock keeps the limit right when the system time is changed during a run.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        client.ProcessAndExecuteAllPackets();
        if (done())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Compares complete texts, so a reordered, renamed or dropped key in a record's Fields fails here.
TEST(MasterServerRecords, WriteEveryMemberWithItsKeyInOrder)
{
    CreateTicketRequest ticket;
    ticket.MaxPlayers = 4;
    ticket.UserId = "u1";
    ticket.SecondsToWait = 30;
    // An empty text is a set value and is written as "", unlike an unset one, which becomes null.
    ticket.LobbyName = "";
    CreateGameRequest create;
    create.GameId = "g";
    create.RoomName = "r";
    create.LobbyType = 2;
    RoomInfoResp room;
    room.Name = "r";
    room.CustomProperties = Json::object({{"a", 1}});
    EstablishEncryptionRequest key;
    // Four bytes are one full group of three and one byte left over, which brings both padding
    // characters into play.
    key.PublicKey = std::vector<std::uint8_t>{1, 2, 3, 4};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Serialize(StopMatchMakingRequest{}), R"({"mmTicketId":"ANY"})"},
        {Serialize(LeaveLobbyRequest{}), "{}"},
        {Serialize(EstablishEncryptionRequest{}), R"({"publicKey":null})"},
        {Serialize(key), R"({"publicKey":"AQIDBA=="})"},
        {Serialize(ticket),
         R"({"maxPlayers":4,"minPlayers":0,"stringArgs":null,"scope":null,"userId":"u1","gameId":null,)"
         R"("gameScene":null,"extensions":null,"secondsToWait":30,"lobbyName":"","lobbyType":0})"},
        {Serialize(create),
         R"({"userId":null,"gameId":"g","gameVersion":null,"gameScene":null,"roomName":"r","slug":null,)"
         R"("lobbyName":null,"lobbyType":2})"},
        {Serialize(AuthenticateRequest{}), R"({"authType":0,"userId":null,"params":null,"token":null})"},
        {Serialize(JoinLobbyRequest{"g", "l", 2}), R"({"gameId":"g","name":"l","type":2})"},
        {Serialize(GameServer{}),
         R"({"id":null,"networkAddress":null,"port":null,"maxConnection":null,"gameId":null,"gameVersion":null,)"
         R"("gameName":null,"GameScene":null,"status":null,"mmTicketId":null,"schedulerRefId":null,)"
         R"("players":null,"lastActiveTime":null})"},
        {Serialize(room),
         R"({"name":"r","removedFromList":false,"isOpen":false,"isVisible":false,"maxPlayers":0,)"
         R"("playerCount":0,"customProperties":{"a":1}})"},
        {Serialize(TokenInfo{"secret", "sub"}), R"({"access_token":"secret","sub":"sub"})"},
    };
    for (const auto& [written, expected] : cases)
    {
        EXPECT_EQ(written, expected);
    }
}

TEST(MasterServerRecords, ReadKeysExactlyThenIgnoringCaseAndRefuseWrongTypes)
{
    std::string error;
    GameServer server;
    // "gameScene" reaches the key "GameScene" only through the pass that ignores case, as does
    // "PORT". "maxConnections" has one letter more than the key "maxConnection", so it counts as
    // unknown, just like "extra".
    ASSERT_TRUE(
        Deserialize(R"({"gameScene":"s","maxConnections":"9","PORT":"7","extra":[1]})", server, error))
        << error;
    EXPECT_EQ(server.GameScene, "s");
    EXPECT_FALSE(server.MaxConnections.has_value());
    EXPECT_EQ(server.Port, "7");
    ASSERT_TRUE(Deserialize(R"({"maxConnection":"9"})", server, error));
    EXPECT_EQ(server.MaxConnections, "9");

    RoomInfoResp room;
    ASSERT_TRUE(Deserialize(R"({"name":"r","maxPlayers":8})", room, error));
    EXPECT_FALSE(room.CustomProperties.has_value());
    EXPECT_EQ(room.MaxPlayers, 8);

    StopMatchMakingRequest stop;
    ASSERT_TRUE(Deserialize(R"({})", stop, error));
    // The default outlives an absent key, because the reader does not touch members it finds no
    // key for.
    EXPECT_EQ(stop.MMTicketId, "ANY");

    struct Refused
    {
        std::string text;
        std::string reason;
    };
    // Each reason is searched for as a part of the error, so the parser may add detail around it.
    // 300 is refused because the member is an 8-bit number that ends at 255, and the 100000 nested
    // arrays have to be stopped by the depth bound.
    const std::vector<Refused> refused = {
        {R"({"name":7})", "name: expected text"},
        {R"({"maxPlayers":300})", "maxPlayers: expected a number in range"},
        {R"({"isOpen":"yes"})", "isOpen: expected true or false"},
        {R"({"customProperties":[1]})", "customProperties: expected an object"},
        {R"([])", "expected an object"},
        {R"("text")", "expected an object"},
        {R"({"name":)", "not JSON"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 32"},
        {"\xff", "not JSON"},
    };
    for (const Refused& c : refused)
    {
        EXPECT_FALSE(Deserialize(c.text, room, error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    RoomInfoListResponse list;
    // Builds 100000 empty objects, ten times the bound named in the message. Each element would be
    // a valid room, so only the count can make the read fail.
    std::string many = R"({"roomInfoList":[)";
    for (int i = 0; i < 100000; ++i)
    {
        many += (i ? ",{}" : "{}");
    }
    many += "]}";
    EXPECT_FALSE(Deserialize(many, list, error));
    EXPECT_NE(error.find("more than 10000 elements"), std::string::npos) << error;
}

class MasterServerLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.AddCallbackTarget(&recorder);
        // Kept well below the ten seconds PumpUntil allows, within which one test waits for the
        // client to give up on a port where nobody answers.
        client.PeerTimeoutMs = 1000;
    }

    // A failed ASSERT_TRUE leaves this helper only; the calling test is marked as failed but goes
    // on with its next line.
    void Connect()
    {
        client.ClientConnect("127.0.0.1", peer.port);
        ASSERT_TRUE(PumpUntil(client, [&] { return client.ClientConnected(); }));
    }

    Peer peer;
    MasterServerClient client;
    Recorder recorder;
};

TEST_F(MasterServerLinkTest, NumbersRequestsFromZeroAndWrapsAfter65536AcrossAReconnect)
{
    Connect();
    EXPECT_EQ(client.JoinLobby(JoinLobbyRequest{"g", "", 0}), 0);
    EXPECT_EQ(client.LeaveLobby(LeaveLobbyRequest{}), 1);
    // Waiting for the second answer is enough for the check of the first below, as long as answers
    // come back in the order of the requests.
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Has("op11 #1 ok"); }));
    EXPECT_TRUE(recorder.Has("op10 #0 ok"));
    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].operation, 10);
    EXPECT_EQ(requests[0].body, R"({"gameId":"g","name":"","type":0})");
    EXPECT_EQ(requests[1].body, "{}");

    client.ClientDisconnect();
    // Waits until the end of the link is reported, because a connect made while a worker still
    // runs starts nothing.
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Has("disconnected 0"); }));
    // Requests made without a link are lost with the next start, but still counted.
    for (int i = 2; i < 65535; ++i)
    {
        client.StopMatchMaking(StopMatchMakingRequest{});
    }
    Connect();
    // The loop used up 2 to 65534, so this request gets 65535, the last value of the 16-bit
    // counter, and the next one wraps to 0. A counter reset by the reconnect would give 0 here.
    EXPECT_EQ(client.StopMatchMaking(StopMatchMakingRequest{}), 65535);
    EXPECT_EQ(client.StopMatchMaking(StopMatchMakingRequest{}), 0);
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Has("op9 #0 ok"); }));
    EXPECT_TRUE(recorder.Has("op9 #65535 ok"));
    // Two requests from the first link and two from the second: none of the 65533 made in between
    // reached the peer.
    EXPECT_EQ(peer.Requests().size(), 4u);
    EXPECT_EQ(recorder.Count("disconnected 0"), 1);
}

TEST_F(MasterServerLinkTest, FailureTextSilenceAndLateAnswersReachTheRightCallbacks)
{
    Connect();
    client.AnswerTimeoutSeconds = 0.3;
    peer.Script(7, Peer::Reply::Fail("bad token"));
    peer.Script(10, Peer::Reply::Silence());
    // The delay of 800 ms is longer than the 0.3 s timeout, so request 2 is given up first and its
    // answer arrives afterwards.
    peer.Script(11, Peer::Reply::Answer("{}", 800));
    // An answer that cannot be parsed is not handed on as a failure; its request runs into the
    // timeout like an unanswered one.
    peer.Script(8, Peer::Reply::Answer("not json"));
    client.SendAuthenticate(AuthenticateRequest{});
    client.JoinLobby(JoinLobbyRequest{});
    client.LeaveLobby(LeaveLobbyRequest{});
    client.EstablishEncryption();
    ASSERT_TRUE(PumpUntil(client, [&]
                          { return recorder.Has("op11 #2 timed out") && recorder.Has("op8 #3 timed out"); }));
    EXPECT_TRUE(recorder.Has("op7 #0 failed 'bad token'"));
    EXPECT_TRUE(recorder.Has("op10 #1 timed out"));
    // The late answer to request 2 finds nothing waiting for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // At least 0.3 s went by before the timeouts and 0.7 s of sleep followed, so the answer due
    // after 0.8 s has had time to arrive. This pump gives the client the chance to deliver it.
    PumpUntil(
        client, [] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(recorder.Has("op11 #2 ok"));
    // Unsolicited and short packets are dropped, and the pump goes on.
    peer.SendToAll(Peer::Frame(5, 77, 0, "{}"));
    peer.SendToAll({0, 1});
    peer.SendToAll(Peer::Frame(99, 0, 0, "{}"));
    // No request of this test has number 5, yet a room list is delivered without one. Being sent
    // last, it also marks the point where the packets before it have been dealt with, which gives
    // the check for "op5 #77 ok" its meaning.
    peer.SendToAll(Peer::Frame(12, 5, 0, R"({"roomInfoList":[]})"));
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Has("op12 #5 ok"); }));
    EXPECT_FALSE(recorder.Has("op5 #77 ok"));
    EXPECT_TRUE(client.ClientConnected());
}

TEST_F(MasterServerLinkTest, EndsOfTheLinkAreReportedOnceWithTheirCause)
{
    // Never connected: nothing to report.
    PumpUntil(
        client, [] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(recorder.lines.empty());

    // Nobody at the port: ENet gives up, cause 4.
    client.ClientConnect("127.0.0.1", FreeTestPort(SOCK_DGRAM));
    ASSERT_TRUE(PumpUntil(client, [&] { return !recorder.lines.empty(); }));
    // Goes on pumping after the first line, so that a second report of the same end would show up
    // in the comparison.
    PumpUntil(
        client, [] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"disconnected 4"});

    // The server closes the link: cause 5.
    recorder.lines.clear();
    Connect();
    // The client can see the link before the peer has noted it, and DisconnectAll needs it there
    // to have something to close.
    ASSERT_TRUE(peer.WaitForConnections(1));
    peer.DisconnectAll();
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.lines.size() == 2; }));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"connected", "disconnected 5"}));

    // A second connect while a worker runs starts nothing.
    recorder.lines.clear();
    Connect();
    client.ClientConnect("127.0.0.1", 1);
    EXPECT_TRUE(client.ClientConnected());
    EXPECT_THROW(client.ClientConnectUri("http://127.0.0.1:5"), std::invalid_argument);
    client.ClientDisconnect();
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.lines.size() == 2; }));
    // The exact list shows that neither the second connect nor the refused URI added a line or
    // ended the running link.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"connected", "disconnected 0"}));

    // The port of a URI replaces the stored one.
    client.ClientConnectUri("enet://127.0.0.1:" + std::to_string(peer.port));
    ASSERT_TRUE(PumpUntil(client, [&] { return client.ClientConnected(); }));
    EXPECT_EQ(client.port, peer.port);
}

TEST_F(MasterServerLinkTest, ATargetAddedAndRemovedBeforeTheNextCallHearsNothing)
{
    // Destroyed at the end of the test body, before the fixture's client, so the client must have
    // let go of it by then.
    Recorder other;
    client.AddCallbackTarget(&other);
    client.RemoveCallbackTarget(&other);
    Connect();
    // Shows that callbacks did go out, so the empty list of the other target is not just a lack of
    // events.
    EXPECT_TRUE(recorder.Has("connected"));
    EXPECT_TRUE(other.lines.empty());
}

TEST_F(MasterServerLinkTest, AnOversizedAnswerIsNeverAssembledAndItsRequestTimesOut)
{
    client.MaxAllowedPacketSize = 64 * 1024;
    client.AnswerTimeoutSeconds = 0.5;
    Connect();
    // The body is valid JSON, and at a little over 200 KiB more than three times the limit, so its
    // size is the one thing that can keep it from being delivered.
    peer.Script(10, Peer::Reply::Answer("{\"pad\":\"" + std::string(200 * 1024, 'x') + "\"}"));
    client.JoinLobby(JoinLobbyRequest{});
    ASSERT_TRUE(PumpUntil(client, [&] { return recorder.Has("op10 #0 timed out"); }));
    EXPECT_FALSE(recorder.Has("op10 #0 ok"));
}

} // namespace
} // namespace Corvid::Network::Testing
