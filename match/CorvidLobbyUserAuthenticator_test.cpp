/*
 * Runs the authenticator on a server peer and on client peers in one process, against a scripted
 * backend and a counting admission. A test usually goes through NewPhone, Authenticate,
 * UntilRequested and AnswerBackend, then pumps until the phone is answered; the backend's replies
 * are held back so that the state in between can be checked. The runtime role, GameMediator and
 * AppConfig are static and shared by the peers, so the helpers set the role before acting for a
 * peer and put serverRole back afterwards. Nothing moves between peers unless Pump is called.
 */
#include "match/CorvidLobbyUserAuthenticator.h"

#include "engine/scene/SceneObject.h"
#include "framework/config/AppConfig.h"
#include "match/GameMediator.h"
#include "match/ScriptedLobbyService.h"
#include "net/objects/facade/FacadeHarnessTest.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using Corvid::Network::AuthResult;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::CustomEvent;
using Corvid::Network::NetworkBehaviorAdapter;
using Corvid::Network::Value;
using Corvid::Network::Testing::NetworkPeer;

// Stands in for the battle: it answers as the test sets it and records what it was asked.
class Admission : public IMatchAdmission
{
public:
    bool PrepareAddRealUser() override
    {
        // Counted before comparing, so prepareYesCalls is the number of leading calls that
        // succeed. With 0 the first call fails; with 1 the check before the backend passes and the
        // one after the reply fails.
        ++prepareCalls;
        return prepareCalls <= prepareYesCalls;
    }
    bool VerifyMatchedTicketUid(uint64_t uid, const std::string& ticketId) override
    {
        // Recorded whatever the answer, so a test can see the uid and ticket of a refused request
        // too.
        tickets.emplace_back(uid, ticketId);
        return ticketValid;
    }
    // Two different numbers, so a join request with the two ids swapped would fail the test.
    uint64_t BattleId() const override { return 77; }
    uint64_t ConferenceId() const override { return 88; }

    // How many of the calls answer yes.
    int prepareYesCalls = 1000;
    int prepareCalls = 0;
    // Has an effect only while matchmaking is enabled, as the ticket isn't verified otherwise.
    bool ticketValid = true;
    std::vector<std::pair<uint64_t, std::string>> tickets;
};

// A player for the roster whose number the test can set.
class Human : public PlayerBase
{
public:
    int32_t GetPlayerNr() const override { return nr; }
    int32_t nr = 0;
};

// One phone: a client peer with its own authenticator and what it heard.
struct Phone
{
    // Not owned: the peers are held by the harness, and TearDown destroys the scene object with
    // the authenticator.
    NetworkPeer* peer = nullptr;
    CorvidLobbyUserAuthenticator* authenticator = nullptr;
    // A count and a list rather than flags, so a second answer to the same phone would show.
    int successes = 0;
    std::vector<int32_t> refusals;

    bool Answered() const { return successes > 0 || !refusals.empty(); }
    // A kick from the server participant makes the phone leave the room.
    bool InRoom() const { return peer->InRoom(); }
};

class AuthenticatorTest : public Corvid::Network::Testing::HarnessRoomTest
{
protected:
    void SetUp() override
    {
        // The configuration is installed before the base SetUp runs, and TearDown removes it
        // again.
        auto config = std::make_unique<AppConfig>();
        config->SetPlatform(RuntimeType::server);
        AppConfig::SetInstance(std::move(config));
        GameMediator::Reset();
        HarnessRoomTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches server.
        if (HasFatalFailure())
            return;
        // Replies wait for AnswerPending; with automatic answers the pending state couldn't be
        // observed.
        lobby.autoAnswer = false;
        // CorvidNetwork calls made inside Run act for that peer, so whatever works for the server
        // is wrapped in server->Run.
        server->Run(
            [&]
            {
                serverObject = Engine::SceneObject::Create("GameFlowController");
                authenticator = serverObject->AddComponent<CorvidLobbyUserAuthenticator>();
                roster = serverObject->AddComponent<PlayerManager>();
            });
        authenticator->SetLobbyService(&lobby);
        authenticator->SetMatchAdmission(&admission);
        authenticator->OnServerAuthenticated.Add([this] { ++serverSuccesses; });
    }

    void TearDown() override
    {
        // The authenticators go before the base TearDown takes the harness away.
        for (auto& phone : phones)
            Engine::Object::DestroyImmediate(phone->authenticator->GetSceneObject());
        // Still null if SetUp stopped early.
        if (serverObject != nullptr)
            Engine::Object::DestroyImmediate(serverObject);
        // The role is static, so a host role left by one test would carry over to the next.
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        GameMediator::Reset();
        AppConfig::SetInstance(nullptr);
        HarnessRoomTest::TearDown();
    }

    AppConfigModel& Config() { return AppConfig::Instance()->Config(); }

    // Each peer handles its messages in its own role.
    void Pump()
    {
        Engine::Runtime::Get().Frame(0.02f);
        for (auto& peer : harness->peers)
        {
            // Set anew for each peer, because OnMessageEvent decides by role. With the client role
            // in place the server would pass over requests, and the other way round.
            NetworkBehaviorAdapter::RuntimeType = peer.get() == server ? serverRole : RuntimeType::client;
            peer->Drain();
        }
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Pumps before testing, for at most ten seconds, and tests once more at the end. The condition
    // runs many times, so it must not change anything it checks.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            Pump();
            if (condition())
                return true;
        }
        return condition();
    }
    // For tests that expect nothing to happen and so have no condition to wait for. Forty rounds
    // make 0.8 seconds of frame time and at least 8 milliseconds of real pauses.
    void Settle()
    {
        for (int i = 0; i < 40; ++i)
            Pump();
    }

    // Returns once phone and server know of each other. The reference stays valid when more phones
    // join, since the vector moves the unique_ptrs and not the Phone objects.
    Phone& NewPhone()
    {
        auto phone = std::make_unique<Phone>();
        phone->peer = &Join("phone" + std::to_string(phones.size()));
        // OnClientAuthenticate needs the server's number to address its request. EXPECT is used
        // since ASSERT can't stand in a function that returns a value.
        EXPECT_TRUE(PumpUntil(
            [&] {
                return phone->peer->Run([] { return CorvidNetwork::ServerPlayerNr(); }) ==
                       server->ActorNumber();
            }));
        // The server's own client hears of the join on its in-memory link, not necessarily before
        // the phone has its answer.
        const std::int32_t actorNr = phone->peer->ActorNumber();
        EXPECT_TRUE(PumpUntil(
            [&] {
                return server->Run([&]
                                   { return CorvidNetwork::CurrentRoom()->GetPlayer(actorNr) != nullptr; });
            }));
        // The callbacks below outlive the local unique_ptr, which is moved into phones, so they
        // capture the plain pointer.
        Phone* raw = phone.get();
        phone->peer->Run(
            [&]
            {
                Engine::SceneObject* object = Engine::SceneObject::Create("Authenticator");
                raw->authenticator = object->AddComponent<CorvidLobbyUserAuthenticator>();
            });
        raw->authenticator->OnClientAuthenticated.Add([raw] { ++raw->successes; });
        raw->authenticator->OnAuthResponseError = [raw](int32_t code) { raw->refusals.push_back(code); };
        phones.push_back(std::move(phone));
        return *raw;
    }

    // The phone sends its request as the given session (none: without session context).
    void Authenticate(Phone& phone, std::optional<uint64_t> uid, const std::string& token = "token-abc",
                      const std::string& ticket = "ticket-xyz")
    {
        // The session is shared by the phones; without the reset, one without a session would send
        // the uid of the phone before it. It is read during OnClientAuthenticate, so the next call
        // may replace it at once.
        GameMediator::Reset();
        if (uid)
        {
            GameMediator::SetUserId(*uid);
            GameMediator::SetUserToken(token);
            GameMediator::SetTicketId(ticket);
            GameMediator::SetIsInit(true);
        }
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
        phone.peer->Run([&] { phone.authenticator->OnClientAuthenticate(); });
        NetworkBehaviorAdapter::RuntimeType = serverRole;
    }

    // Waits until the server has the request (answered at once, or waiting for the backend).
    void UntilRequested(size_t requests)
    {
        // A failed ASSERT ends this helper, not the test that called it.
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                // Zero means the log line alone counts. For other numbers the pending count
                // decides, because the line may be left from an earlier phone in the same test.
                return log.ContainsAnyKind("Authentication Request: ") &&
                       (authenticator->PendingRequests() == requests || requests == 0);
            }));
    }

    void AnswerBackend()
    {
        NetworkBehaviorAdapter::RuntimeType = serverRole;
        // The reply callback runs inside AnswerPending and sends responses, so it needs the
        // server's role and peer.
        server->Run([&] { lobby.AnswerPending(); });
    }

    // What the server's room shows of a phone's property.
    const std::string* ServerSeen(Phone& phone, const char* key)
    {
        // Null when the actor has left, the key isn't set or the value is no string. The pointer
        // leads into the player's properties, so tests fetch it again after pumping.
        Corvid::Network::Player* seen =
            server->Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(phone.peer->ActorNumber()); });
        const Value* value = seen ? seen->CustomProperties().Find(Value(key)) : nullptr;
        return value ? value->Get<std::string>() : nullptr;
    }

    // An answer the authenticator can accept: it needs both records, as a missing one is refused
    // with Auth_ParseFailed.
    static ScriptedLobbyService::Answer Known(uint64_t uid, const std::string& nick)
    {
        ScriptedLobbyService::Answer answer;
        answer.basicInfo.emplace();
        answer.basicInfo->UID = uid;
        answer.basicInfo->NickName = nick;
        answer.basicInfo->State = PlayerState::Playing;
        answer.deviceInfo.emplace();
        answer.deviceInfo->Platform = "android";
        return answer;
    }

    // What Pump, Authenticate and AnswerBackend restore as the server's role; a test may change it
    // to host.
    RuntimeType serverRole = RuntimeType::server;
    ScriptedLobbyService lobby;
    Admission admission;
    Engine::SceneObject* serverObject = nullptr;
    CorvidLobbyUserAuthenticator* authenticator = nullptr;
    PlayerManager* roster = nullptr;
    int serverSuccesses = 0;
    std::vector<std::unique_ptr<Phone>> phones;
};

TEST_F(AuthenticatorTest, HostOrIndependentServerAcceptsAtOnceWithoutProfileProperties)
{
    for (const bool host : {false, true})
    {
        SCOPED_TRACE(host ? "host" : "independent server");
        serverRole = host ? RuntimeType::host : RuntimeType::server;
        // The host round runs with isIndependent off, which shows that the role alone is enough.
        Config().isIndependent = !host;
        Phone& phone = NewPhone();
        Authenticate(phone, 4242);
        ASSERT_TRUE(PumpUntil([&] { return phone.Answered(); }));
        EXPECT_EQ(phone.successes, 1);
        EXPECT_TRUE(phone.refusals.empty());
        EXPECT_EQ(ServerSeen(phone, "basicInfo"), nullptr);
        EXPECT_EQ(ServerSeen(phone, "deviceInfo"), nullptr);
        EXPECT_EQ(authenticator->FindAuthenticated(phone.peer->ActorNumber()), nullptr);
        EXPECT_TRUE(phone.InRoom());
    }
    // One success from each of the two rounds.
    EXPECT_EQ(serverSuccesses, 2);
    EXPECT_TRUE(lobby.joins.empty()) << "no backend call, the claimed uid is not checked";
    EXPECT_EQ(admission.prepareCalls, 0);
}

// Each refusal in the order the server checks; the leave is posted only once the backend has answered.
TEST_F(AuthenticatorTest, RefusalCodesInOrderAgainstTheBackend)
{
    struct Row
    {
        const char* name;
        AuthResult code;
        bool backendCall;
        bool leave;
    };
    const Row rows[] = {
        {"no room for another user", AuthResult::Auth_PrepareFailed, false, false},
        {"ticket does not match", AuthResult::Auth_InvalideMatcheId, false, false},
        {"backend unreachable", AuthResult::Auth_LobbyUnreachable, true, false},
        {"backend result code", AuthResult::Auth_LobbyFailed, true, false},
        {"user record unreadable", AuthResult::Auth_ParseFailed, true, true},
        {"no room any more after the answer", AuthResult::Auth_PrepareFailed, true, true},
        {"uid already in the roster", AuthResult::Auth_DuplicateUid, true, true},
    };
    // uid 900 already plays.
    Human* playing = nullptr;
    server->Run([&] { playing = Engine::SceneObject::Create("Player")->AddComponent<Human>(); });
    playing->nr = 40;
    auto profile = std::make_shared<PlayerBasicInfo>();
    profile->UID = 900;
    playing->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
    ASSERT_TRUE(roster->OnScenePlayerStart(*playing));

    uint64_t uid = 800;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // UntilRequested looks for the request's log line; one left from the row before would end
        // the wait too early in rows without a backend call.
        log.Clear();
        lobby.joins.clear();
        lobby.leaves.clear();
        admission = Admission();
        // Matchmaking is on in the ticket row alone. The ticket is invalid in all rows, so the
        // others also show that it isn't looked at while matchmaking is off.
        Config().matchMakingConfig.enableMatchMaking = row.code == AuthResult::Auth_InvalideMatcheId;
        admission.ticketValid = false;
        // A fresh uid for each row, 801 to 806, so no scripted answer carries over. The last row
        // replaces its 807 with the 900 that is already playing. The unreachable row, 803, gets no
        // answer at all.
        ++uid;
        if (row.code == AuthResult::Auth_PrepareFailed)
            admission.prepareYesCalls = row.backendCall ? 1 : 0;
        if (row.code == AuthResult::Auth_LobbyFailed)
        {
            ScriptedLobbyService::Answer answer = Known(uid, "x");
            answer.retCode = 7;
            lobby.SetAnswer(uid, answer);
        }
        if (row.code == AuthResult::Auth_ParseFailed)
            lobby.SetAnswer(uid, ScriptedLobbyService::Answer{});
        if ((row.code == AuthResult::Auth_PrepareFailed && row.backendCall))
            lobby.SetAnswer(uid, Known(uid, "x"));
        if (row.code == AuthResult::Auth_DuplicateUid)
        {
            uid = 900;
            lobby.SetAnswer(uid, Known(uid, "x"));
        }

        Phone& phone = NewPhone();
        Authenticate(phone, uid);
        UntilRequested(row.backendCall ? 1 : 0);
        EXPECT_EQ(lobby.joins.size(), row.backendCall ? 1u : 0u);
        EXPECT_TRUE(lobby.leaves.empty()) << "not before the backend answered";
        if (row.backendCall)
        {
            EXPECT_FALSE(phone.Answered());
            AnswerBackend();
        }
        ASSERT_TRUE(PumpUntil([&] { return phone.Answered(); }));
        // Comparing the whole list also proves that the phone was refused once and not twice.
        EXPECT_EQ(phone.refusals, std::vector<int32_t>{static_cast<int32_t>(row.code)});
        EXPECT_EQ(phone.successes, 0);
        // The leave names the phone's uid even in the unreadable row, where it comes from the
        // request.
        EXPECT_EQ(lobby.leaves, row.leave ? std::vector<uint64_t>{uid} : std::vector<uint64_t>{});
        EXPECT_TRUE(PumpUntil([&] { return !phone.InRoom(); })) << "the phone is kicked";
        EXPECT_EQ(ServerSeen(phone, "basicInfo"), nullptr);
        if (row.backendCall)
        {
            const UserJoinRequest& join = lobby.joins.front();
            EXPECT_EQ(join.uid, uid);
            EXPECT_EQ(join.battleId, 77u);
            EXPECT_EQ(join.userToken, "token-abc");
            // HandleRequest doesn't set the flag, so this is the default of UserJoinRequest.
            EXPECT_EQ(join.flag, 0xFFFFu);
            EXPECT_EQ(join.conferenceId, 88u);
        }
        EXPECT_FALSE(log.ContainsAnyKind("token-abc"));
        EXPECT_FALSE(log.ContainsAnyKind("ticket-xyz"));
    }
    EXPECT_EQ(serverSuccesses, 0);
}

TEST_F(AuthenticatorTest, SuccessKeepsTheBackendProfileAndAForgedWriteChangesNothing)
{
    lobby.SetAnswer(10001, Known(10001, "Ann"));
    Phone& phone = NewPhone();
    Authenticate(phone, 10001, "secret-token", "T-9");
    UntilRequested(1);
    AnswerBackend();
    ASSERT_TRUE(PumpUntil([&] { return phone.Answered(); }));
    EXPECT_EQ(phone.successes, 1);
    EXPECT_EQ(serverSuccesses, 1);

    const auto* kept = authenticator->FindAuthenticated(phone.peer->ActorNumber());
    ASSERT_NE(kept, nullptr);
    // Parsing the kept text shows that it can be read back, not just that it was stored.
    const std::optional<PlayerBasicInfo> profile = PlayerBasicInfo::Parse(kept->basicInfo);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->UID, 10001u);
    EXPECT_EQ(profile->Name(), "Ann");
    // The ticket comes from the phone's request; name and uid come from the backend's answer.
    EXPECT_EQ(profile->TicketId, "T-9");
    EXPECT_EQ(UserDeviceInfo::Parse(kept->deviceInfo)->Platform, "android");
    // The record is kept at once, but the property may need more pumping before the server's room
    // shows it.
    ASSERT_TRUE(PumpUntil([&] { return ServerSeen(phone, "basicInfo") != nullptr; }));
    EXPECT_EQ(*ServerSeen(phone, "basicInfo"), kept->basicInfo);
    EXPECT_EQ(*ServerSeen(phone, "deviceInfo"), kept->deviceInfo);
    // A copy, because kept points at the authenticator's own record and would change along with
    // it.
    const std::string authenticated = kept->basicInfo;

    // The phone writes a profile of its own.
    PlayerBasicInfo forged;
    forged.UID = 1;
    forged.NickName = "Forged";
    forged.Rank = 1;
    // Written straight from the phone's peer under the same key the server publishes, without any
    // authentication message.
    phone.peer->Run(
        [&]
        {
            Corvid::Network::Utilities::Hashtable properties;
            properties.Set(Value("basicInfo"), Value(forged.ToString()));
            CorvidNetwork::LocalPlayer()->SetCustomProperties(properties);
        });
    // Waits for the server to have seen the write; comparing the profile earlier would prove
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return authenticator->RefusedPropertyWrites() == 1; }));
    EXPECT_EQ(authenticator->FindAuthenticated(phone.peer->ActorNumber())->basicInfo, authenticated);
    EXPECT_TRUE(PumpUntil(
        [&] { return ServerSeen(phone, "basicInfo") && *ServerSeen(phone, "basicInfo") == authenticated; }))
        << "the authenticated profile is published again";
    EXPECT_TRUE(log.Contains("refused, the authenticated profile of uid 10001 stays"));

    // A second request of the same phone changes nothing either.
    lobby.joins.clear();
    // Another uid makes no difference: the request is dropped because its actor is already
    // authenticated, so no join follows.
    Authenticate(phone, 20002);
    ASSERT_TRUE(PumpUntil([&] { return authenticator->IgnoredMessages() == 1; }));
    EXPECT_TRUE(lobby.joins.empty());
    EXPECT_FALSE(log.ContainsAnyKind("secret-token"));
    EXPECT_FALSE(log.ContainsAnyKind("T-9"));

    // The kept profile goes with the phone.
    const int32_t actor = phone.peer->ActorNumber();
    phone.peer->Run([&] { phone.peer->Client().OpLeaveRoom(false); });
    ASSERT_TRUE(PumpUntil([&] { return authenticator->FindAuthenticated(actor) == nullptr; }));
}

TEST_F(AuthenticatorTest, TwoPhonesWithOneUidGetItOnce)
{
    lobby.SetAnswer(10001, Known(10001, "Ann"));
    Phone& first = NewPhone();
    Phone& second = NewPhone();
    Authenticate(first, 10001);
    Authenticate(second, 10001);
    // Both joins are pending before either is answered, so the duplicate can be found only when
    // the second reply is handled. The roster is empty here, which leaves IsAuthenticatedElsewhere
    // to find it.
    UntilRequested(2);
    AnswerBackend();
    ASSERT_TRUE(PumpUntil([&] { return first.Answered() && second.Answered(); }));
    // Whichever request reached the server first is answered first.
    const bool firstWon = first.successes == 1;
    Phone& winner = firstWon ? first : second;
    Phone& loser = firstWon ? second : first;
    EXPECT_EQ(winner.successes, 1);
    EXPECT_TRUE(winner.refusals.empty());
    EXPECT_EQ(loser.successes, 0);
    EXPECT_EQ(loser.refusals, std::vector<int32_t>{static_cast<int32_t>(AuthResult::Auth_DuplicateUid)});
    EXPECT_NE(authenticator->FindAuthenticated(winner.peer->ActorNumber()), nullptr);
    EXPECT_EQ(authenticator->FindAuthenticated(loser.peer->ActorNumber()), nullptr);
    EXPECT_EQ(lobby.leaves, std::vector<uint64_t>{10001});
}

TEST_F(AuthenticatorTest, ARequesterWhoLeftGetsNoAnswerAndItsLeaveIsPosted)
{
    lobby.SetAnswer(10001, Known(10001, "Ann"));
    Phone& phone = NewPhone();
    const int32_t actor = phone.peer->ActorNumber();
    Authenticate(phone, 10001);
    UntilRequested(1);
    phone.peer->Run([&] { phone.peer->Client().OpLeaveRoom(false); });
    // Without this wait the server could still find the participant when the answer comes, and
    // would accept it.
    ASSERT_TRUE(PumpUntil(
        [&]
        { return server->Run([&] { return CorvidNetwork::CurrentRoom()->GetPlayer(actor); }) == nullptr; }));
    AnswerBackend();
    // No answer is expected, so there is no condition to wait for.
    Settle();
    EXPECT_FALSE(phone.Answered());
    EXPECT_EQ(serverSuccesses, 0);
    // The backend had granted the join, so it is told of the leave although nobody was refused.
    EXPECT_EQ(lobby.leaves, std::vector<uint64_t>{10001});
    EXPECT_EQ(authenticator->FindAuthenticated(actor), nullptr);
}

TEST_F(AuthenticatorTest, ARequestForAnotherActorIsIgnored)
{
    Phone& phone = NewPhone();
    Phone& other = NewPhone();
    // The message is built by hand, since OnClientAuthenticate puts in the phone's own number.
    phone.peer->Run(
        [&]
        {
            AuthRequestMessage request;
            request.authUID = 10001;
            request.fromPlayerAr = other.peer->ActorNumber();
            CustomEvent event;
            event.EventCode = Corvid::Network::EventCodeType::ClientAuthRequest;
            event.EventContent = Value(Corvid::Network::CustomObject{std::any(request)});
            event.RaiseEventOptions.TargetActors = {server->ActorNumber()};
            CorvidNetwork::RaiseEvent(event);
        });
    ASSERT_TRUE(PumpUntil([&] { return authenticator->IgnoredMessages() == 1; }));
    Settle();
    // The request is logged after the sender check, so the missing line shows that it stopped
    // there.
    EXPECT_FALSE(log.ContainsAnyKind("Authentication Request"));
    EXPECT_TRUE(lobby.joins.empty());
    EXPECT_FALSE(phone.Answered());
    EXPECT_FALSE(other.Answered());
    // An ignored message costs the sender nothing; a refusal would have closed its connection.
    EXPECT_TRUE(phone.InRoom());
}

TEST_F(AuthenticatorTest, AResponseFromAnotherPhoneIsIgnored)
{
    Phone& victim = NewPhone();
    Phone& liar = NewPhone();
    liar.peer->Run(
        [&]
        {
            AuthResponseMessage response;
            response.code = 0;
            response.message = "Success";
            // Addressed to the victim with a proper message type, so the sender check is the one
            // that has to drop it.
            response.toPlayerAr = victim.peer->ActorNumber();
            CustomEvent event;
            event.EventCode = Corvid::Network::EventCodeType::ServerAuthResponse;
            event.EventContent = Value(Corvid::Network::CustomObject{std::any(response)});
            event.RaiseEventOptions.TargetActors = {victim.peer->ActorNumber()};
            CorvidNetwork::RaiseEvent(event);
        });
    ASSERT_TRUE(PumpUntil([&] { return victim.authenticator->IgnoredMessages() == 1; }));
    EXPECT_FALSE(victim.Answered());
}

TEST_F(AuthenticatorTest, TheRequestCarriesTheSessionOr10001WithEmptyTokenAndTicket)
{
    // Needed for the ticket to reach VerifyMatchedTicketUid, where the test reads it.
    Config().matchMakingConfig.enableMatchMaking = true;
    struct Row
    {
        std::optional<uint64_t> session;
        uint64_t uid;
        const char* token;
        const char* ticket;
    };
    for (const Row& row : {Row{std::nullopt, 10001, "", ""}, Row{555, 555, "tok", "tic"}})
    {
        lobby.joins.clear();
        admission.tickets.clear();
        Phone& phone = NewPhone();
        Authenticate(phone, row.session, row.token, row.ticket);
        // In the second round the first phone's log line is still there, so the wait rests on the
        // pending count. That count is back at 0 by then, because the first reply was handled.
        UntilRequested(1);
        ASSERT_EQ(lobby.joins.size(), 1u);
        EXPECT_EQ(lobby.joins[0].uid, row.uid);
        EXPECT_EQ(lobby.joins[0].userToken, row.token);
        ASSERT_EQ(admission.tickets.size(), 1u);
        EXPECT_EQ(admission.tickets[0], std::make_pair(row.uid, std::string(row.ticket)));
        AnswerBackend();
        // No answer is scripted for these uids, and any answer will do, as the test is about what
        // was sent.
        ASSERT_TRUE(PumpUntil([&] { return phone.Answered(); }));
    }
}

TEST_F(AuthenticatorTest, KickUserAnswersTheCodeAndClosesTheConnection)
{
    Phone& phone = NewPhone();
    // Calls KickUser directly, with no request before it, so it has to work for an actor that is
    // not pending.
    server->Run(
        [&]
        {
            authenticator->KickUser(CorvidNetwork::CurrentRoom()->GetPlayer(phone.peer->ActorNumber()),
                                    AuthResult::Auth_InvalideBasicInfo);
        });
    ASSERT_TRUE(PumpUntil([&] { return phone.Answered(); }));
    // Given as a number to pin the value a client receives for Auth_InvalideBasicInfo.
    EXPECT_EQ(phone.refusals, std::vector<int32_t>{7});
    EXPECT_TRUE(PumpUntil([&] { return !phone.InRoom(); }));
}

} // namespace
} // namespace Wobbly
