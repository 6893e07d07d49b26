/*
 * Runs MatchMaking against a test backend and checks both its results and the requests the backend
 * recorded. Nothing advances by itself: RunUntil steps the engine's frames, sleeping briefly
 * between them so that real transfers can finish while game time runs fast. Tests adjust the
 * configuration and the backend's scenario first, then call Make, which hands both configuration
 * and mode to the shared instance. Those that need a token go through StartUp before they start
 * the backfill.
 */
#include "match/MatchMaking.h"

#include "backend/http/AwsSignatureV4.h"
#include "backend/http/HttpClient.h"
#include "engine/loop/EngineTest.h"
#include "framework/config/AppConfig.h"
#include "match/GameModeController.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Wobbly
{
namespace
{
using Corvid::Testing::TestBackend;
using FrameworkHotfix::HttpClient;
using FrameworkHotfix::HttpTransport;
using Clock = std::chrono::steady_clock;

// SetUp does not set ProjectDomainId, so the token test, which expects this id in the query, also
// pins the configuration's default.
const std::string Project = "5d2a9c47-31fe-4b80-a6d3-9e17c0f25b84";
const std::string TokenPath = "/auth/v1/projects/" + Project + "/token";
const std::string BackfillPath = "/" + Project + "/matchmaker/v1/backfill";
const std::string TicketPath = BackfillPath + "/ticket-1";
// 2015-08-30 12:36:00 UTC.
constexpr std::time_t SigningTime = 1440938160;

class MatchMakingTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        // Set before the first request, so the transport can verify the certificate the backend
        // presents.
        HttpTransport::Instance().SetCaFile(backend.CaFile());
        backend.scenario.accessKey = "0123456789abcdef0123456789abcdef";
        backend.scenario.secretKey = "fedcba9876543210fedcba9876543210";
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        AppConfigModel& config = AppConfig::Instance()->Config();
        config.hosting_uuid = "alloc-77";
        config.machine_ip = "10.0.0.5";
        config.port = 7777;
        MatchMakingConfig& mm = config.matchMakingConfig;
        mm.enableMatchMaking = true;
        mm.matched_wait = 0;
        // Copied from the scenario so that both sides hold the same pair; a keyed signature
        // matches only then.
        mm.ACCESS_KEY = backend.scenario.accessKey;
        mm.SECRET_KEY = backend.scenario.secretKey;
        mm.HostingAuthUrl = backend.BaseUrl() + TokenPath;
        mm.MatchmakerBackFillUrl = backend.BaseUrl() + BackfillPath;
        mm.SessionStoreUrl = backend.BaseUrl() + "/v1/session";
        // These values come back in the create body of the backfill test as 12.0, 1500.0, 1.0 for
        // Relax and 3.0.
        mode.SceneId = 12;
        mode.BasisPoint = 1500;
        mode.GameMode = GameMode::Relax;
        mode.Version = 3;
    }
    void TearDown() override
    {
        backend.Stop();
        AppConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    // Configure copies the settings, so a test must edit AppConfig before this call. Calling it
    // again reconfigures the same instance. The fixed clock makes the date in the signature
    // predictable.
    MatchMaking* Make()
    {
        MatchMaking* mm = MatchMaking::Instance();
        mm->Configure(
            AppConfig::Instance()->Config(), [this] { return &mode; }, [] { return SigningTime; });
        return mm;
    }

    // Frames of `delta` game seconds each 2 ms of real time: a fast clock for the pauses.
    template <class P> bool RunUntil(P done, float delta = 0.1f, double limitSeconds = 20.0)
    {
        // The limit counts real time while the pauses count game time: at the default step a pause
        // of one second takes 10 frames, or roughly 20 ms. A condition that never comes true
        // returns false and does not hang the run.
        const Clock::time_point start = Clock::now();
        while (!done())
        {
            if (std::chrono::duration<double>(Clock::now() - start).count() > limitSeconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::Runtime::Get().Frame(delta);
        }
        return true;
    }

    bool StartUp(MatchMaking& mm)
    {
        // An optional, so that "not called yet" differs from "called with false". The result is
        // false for a time-out as well as for a reported failure.
        std::optional<bool> ok;
        mm.InitAndGetMatchProps([&](bool success) { ok = success; });
        return RunUntil([&] { return ok.has_value(); }) && *ok;
    }

    // The ticket configuration inside a create or update body.
    static ThornwickBackfillTicketConfig ConfigOf(const std::string& body)
    {
        // In the bodies MatchMaking sends, the property is an array of byte values; in the
        // approvals these tests serve, it is Base64 text.
        const nlohmann::json json = nlohmann::json::parse(body);
        const std::vector<uint8_t> bytes = json.at("properties")
                                               .at(MatchMaking::BackfillTicketConfigPropertyName)
                                               .get<std::vector<uint8_t>>();
        return ThornwickBackfillTicketConfig::Parse(std::string(bytes.begin(), bytes.end())).value();
    }

    // GoogleTest destroys the members after TearDown, so the pointer to mode that Make lends out
    // stays valid while the engine is taken down.
    TestBackend backend;
    GameModeController mode;
};

TEST_F(MatchMakingTest, WithoutAHostingUuidTheStartUpFailsWithoutARequest)
{
    AppConfig::Instance()->Config().hosting_uuid.clear();
    EXPECT_FALSE(StartUp(*Make()));
    // Shows that the failure came from the check at the start of the job and not from a refused
    // request.
    EXPECT_TRUE(backend.Requests().empty());
}

TEST_F(MatchMakingTest, TheTokenRequestIsSignedOnceAndTheSessionGivesTheMatch)
{
    AppConfig::Instance()->Config().matchMakingConfig.enableSessionStore = true;
    // The basis point and version differ from those of the fixture's mode, so the values checked
    // below can only come from the session store.
    backend.scenario.matchProperties = {{"Level", 4},
                                        {"GameMode", 3},
                                        {"BasisPoint", 1800},
                                        {"SequentWins", 2},
                                        {"Version", 9},
                                        {"PlayersCount", 4},
                                        {"TicketIdPlayerIdsMap", {{"t-1", {"501", "502"}}}}};
    MatchMaking* mm = Make();
    ASSERT_TRUE(StartUp(*mm));
    const auto tokens = backend.Requests(TokenPath);
    ASSERT_EQ(tokens.size(), 1u);
    const TestBackend::Recorded& token = tokens[0];
    EXPECT_EQ(token.method, "GET");
    EXPECT_EQ(token.query, "exp=2147483647&ProjectGUID=" + Project);
    // The SHA-256 of an empty payload, since a GET has no body.
    EXPECT_EQ(token.headers.at("x-amz-content-sha256"),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(token.headers.at("x-amz-date"), "20150830T123600Z");
    // rfind from position 0 is a test for a prefix. It covers the key, the date and scope and the
    // signed headers; the signature's own value is not compared here.
    EXPECT_EQ(token.headers.at("authorization")
                  .rfind("AWS4-HMAC-SHA256 Credential=" + backend.scenario.accessKey +
                             "/20150830/eu-west-1/s3/aws4_request, "
                             "SignedHeaders=host;x-amz-content-sha256;x-amz-date, "
                             "Signature=",
                         0),
              0u);
    const auto sessions = backend.Requests("/v1/session/alloc-77");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].headers.at("authorization"), "Bearer test-backfill-token");
    const BackFillMatchProp props = mm->backFillmatchProp();
    EXPECT_EQ(props.Level, 4);
    EXPECT_EQ(props.GameMode, GameMode::Elimination);
    EXPECT_EQ(props.BasisPoint, 1800);
    EXPECT_EQ(props.Version, 9);
    // The ticket map must also reach the mode, not just the stored properties.
    EXPECT_TRUE(mode.MatchedTickets().contains("t-1"));
}

TEST_F(MatchMakingTest, ATokenIssuerThatAnswersNoJsonIsAskedThreeTimesHalfASecondApart)
{
    backend.SetHandler(TokenPath,
                       [](const TestBackend::Recorded&) {
                           // The status is 200, so the retries can only come from the body that
                           // does not parse.
                           return TestBackend::Reply{200, "text/html", "<html>maintenance</html>"};
                       });
    MatchMaking* mm = Make();
    std::optional<bool> ok;
    const double before = Engine::Time::UnscaledTimeAsDouble();
    mm->InitAndGetMatchProps([&](bool success) { ok = success; });
    ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }, 0.05f));
    EXPECT_FALSE(*ok);
    EXPECT_EQ(backend.Count(TokenPath), 3u);
    // Three attempts have two pauses of 0.5 seconds between them, hence at least 1.0 second of
    // game time.
    EXPECT_GE(Engine::Time::UnscaledTimeAsDouble() - before, 1.0);
}

TEST_F(MatchMakingTest, ABackfillAsksForThePlayersStillNeededAndAStopRightAfterDeletesTheTicket)
{
    struct Case
    {
        bool sessionStore;
        int32_t playersCount;
        int32_t needed;
    };
    // With 6 players wanted: the store is off, so the 4 are ignored and 6 are asked for; 6 - 4
    // gives 2; 6 - 9 is held at 0.
    for (const Case c : {Case{false, 4, 6}, Case{true, 4, 2}, Case{true, 9, 0}})
    {
        SCOPED_TRACE(c.needed);
        backend.ClearRequests();
        AppConfig::Instance()->Config().matchMakingConfig.enableSessionStore = c.sessionStore;
        backend.scenario.matchProperties = {{"PlayersCount", c.playersCount}, {"Region", "eu"}};
        MatchMaking* mm = Make();
        // The start-up also lowers the stop flag that the previous case left raised on the shared
        // instance.
        ASSERT_TRUE(StartUp(*mm));
        std::optional<bool> ok;
        mm->StartPollBackFill(6, [&](bool success) { ok = success; });
        // Asked for before any frame has run. The job still creates its ticket, then finds the
        // flag raised, so no approval is requested and the DELETE follows.
        mm->StopPollBackFill();
        ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
        EXPECT_TRUE(*ok);
        const auto creates = backend.Requests(BackfillPath);
        ASSERT_EQ(creates.size(), 1u);
        EXPECT_EQ(ConfigOf(creates[0].body).PlayersNeeded, c.needed);
        // In the order written.
        const nlohmann::ordered_json body = nlohmann::ordered_json::parse(creates[0].body);
        EXPECT_EQ(body.at("connection"), "10.0.0.5:7777");
        // Compared as text, which checks the order and the decimal form; parsed numbers would
        // treat 12 and 12.0 as equal.
        EXPECT_EQ(body.at("attributes").dump(),
                  R"({"level":12.0,"basisPoint":1500.0,"sequentWins":0.0,"gameMode":1.0,"version":3.0})");
        EXPECT_EQ(backend.Count(TicketPath + "/approvals"), 0u);
        const auto deletes = backend.Requests(TicketPath);
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_EQ(deletes[0].method, "DELETE");
    }
}

// The parameter is true when the backend refuses the ticket update.
class NoShowTest : public MatchMakingTest, public ::testing::WithParamInterface<bool>
{
};

// Two matched players who never arrive: the next update asks for two more; a refused update leaves the
// two counted and the job fails without deleting its ticket.
TEST_P(NoShowTest, MissingPlayersRaiseThePlayersNeeded)
{
    const bool refused = GetParam();
    backend.scenario.refuseUpdate = refused;
    ThornwickBackfillTicketConfig config;
    config.PlayersNeeded = 3;
    // Neither player ever joins in this test, so both end up in the mode's UserLeaveCount.
    config.TicketIdPlayerIdsMap = TicketIdPlayerIds{{"t-9", {"501", "502"}}};
    backend.scenario.approvals = {
        {{"id", "ticket-1"},
         {"created", 1700000000000},
         {"recordVersion", 4},
         {"connection", "10.0.0.5:7777"},
         {"properties", {{"thornwickbackfillticketconfig", EncodeBase64(config.ToJson())}}}}};
    MatchMaking* mm = Make();
    ASSERT_TRUE(StartUp(*mm));
    std::optional<bool> ok;
    mm->StartPollBackFill(6, [&](bool success) { ok = success; });
    // A refused update is tried three times, so the stop waits until the third has arrived; an
    // accepted one needs a single PUT.
    ASSERT_TRUE(RunUntil([&] { return backend.Count(TicketPath) >= (refused ? 3u : 1u); }));
    mm->StopPollBackFill();
    ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
    EXPECT_EQ(*ok, !refused);
    const auto calls = backend.Requests(TicketPath);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].method, "PUT");
    const nlohmann::json update = nlohmann::json::parse(calls[0].body);
    EXPECT_EQ(update.at("id"), "ticket-1");
    EXPECT_EQ(update.at("recordVersion"), 4);
    EXPECT_EQ(update.at("created"), 1700000000000);
    const ThornwickBackfillTicketConfig sent = ConfigOf(calls[0].body);
    // The 3 from the approval plus the 2 who did not arrive.
    EXPECT_EQ(sent.PlayersNeeded, 5);
    EXPECT_FALSE(sent.TicketIdPlayerIdsMap.has_value());
    if (refused)
    {
        // The job takes the two out of the counter before the update and puts them back once it
        // gives up. The stop already asked for keeps another round from taking them again.
        EXPECT_EQ(mode.UserLeaveCount, 2);
        for (const auto& call : calls)
            EXPECT_NE(call.method, "DELETE");
    }
    else
    {
        // The accepted update has used the count up, so a later round would not ask for the same
        // two again.
        EXPECT_EQ(mode.UserLeaveCount, 0);
        EXPECT_EQ(calls.back().method, "DELETE");
    }
}

INSTANTIATE_TEST_SUITE_P(Update, NoShowTest, ::testing::Values(false, true));

TEST_F(MatchMakingTest, AnApprovalWithoutAReadablePropertyKeepsTheEarlierConfiguration)
{
    ThornwickBackfillTicketConfig config;
    config.PlayersNeeded = 3;
    config.TicketIdPlayerIdsMap = TicketIdPlayerIds{{"t-9", {"501", "502"}}};
    const nlohmann::json good = {
        {"id", "ticket-1"},
        {"properties", {{"thornwickbackfillticketconfig", EncodeBase64(config.ToJson())}}}};
    // The percent sign is not in the Base64 alphabet, so this property cannot be decoded.
    const nlohmann::json bad = {{"id", "ticket-1"},
                                {"properties", {{"thornwickbackfillticketconfig", "%%%"}}}};
    backend.scenario.approvals = {good, bad};
    MatchMaking* mm = Make();
    ASSERT_TRUE(StartUp(*mm));
    std::optional<bool> ok;
    mm->StartPollBackFill(6, [&](bool success) { ok = success; });
    ASSERT_TRUE(RunUntil([&] { return backend.Count(TicketPath) >= 1u; }));
    mm->StopPollBackFill();
    ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
    const auto calls = backend.Requests(TicketPath);
    ASSERT_EQ(calls[0].method, "PUT");
    // 3 + 2 again: the 3 can only come from the readable approval, as the other one carries no
    // count.
    EXPECT_EQ(ConfigOf(calls[0].body).PlayersNeeded, 5);
}

TEST_F(MatchMakingTest, AStopWhileTheTicketIsOpenDeletesItOnce)
{
    MatchMaking* mm = Make();
    ASSERT_TRUE(StartUp(*mm));
    // An empty callback is allowed; the job tests it before calling.
    mm->StartPollBackFill(6, {});
    // An approval request proves that the ticket is open. Before that point OnApplicationQuit
    // would have nothing to delete.
    ASSERT_TRUE(RunUntil([&] { return backend.Count(TicketPath + "/approvals") >= 1u; }));
    mm->OnApplicationQuit();
    // No frame runs after the quit, so the DELETE has to finish without the engine's loop.
    EXPECT_TRUE(HttpClient::FinishCallsInFlight(10.0));
    const auto calls = backend.Requests(TicketPath);
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "DELETE");
}

TEST_F(MatchMakingTest, ThePhonePollsItsTicketUntilItIsAssigned)
{
    const std::string path = "/tickets";
    int reads = 0;
    backend.SetHandler(path,
                       [&reads](const TestBackend::Recorded&)
                       {
                           nlohmann::json ticket = {{"id", "mm-1"}};
                           // The first two answers have no assignment and must keep the polling
                           // going; the third ends it. The match properties are a string that
                           // contains JSON, not a nested object.
                           if (++reads >= 3)
                               ticket["assignment"] = {{"connection", "1.2.3.4:7777"},
                                                       {"matchProperties", R"({"Level": 5, "GameMode": 1})"}};
                           return TestBackend::Reply{200, "application/json", ticket.dump()};
                       });
    MatchMaking* mm = Make();
    int completed = 0;
    mm->RequestMatch("mm-1", "phone-token", backend.BaseUrl() + path, [&] { ++completed; });
    ASSERT_TRUE(RunUntil([&] { return completed == 1; }));
    EXPECT_EQ(reads, 3);
    ASSERT_TRUE(mm->TicketRollResponse());
    ASSERT_TRUE(mm->TicketRollResponse()->assignment->MatchProperties());
    EXPECT_EQ(mm->TicketRollResponse()->assignment->MatchProperties()->Level, 5);
    const auto requests = backend.Requests(path);
    EXPECT_EQ(requests[0].query, "id=mm-1");
    EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer phone-token");

    // Never assigned: reads go on until StopMatch.
    reads = -1000;
    mm->RequestMatch("mm-1", "phone-token", backend.BaseUrl() + path, [&] { ++completed; });
    // Passing -995 takes six reads, enough to show that the polling repeats.
    ASSERT_TRUE(RunUntil([&] { return reads > -995; }));
    mm->StopMatch();
    const int stoppedAt = reads;
    // The condition is never true, so this simply runs frames for 0.3 seconds of real time. That
    // is many poll pauses of game time, in which a routine still alive would read again.
    RunUntil([] { return false; }, 0.1f, 0.3);
    // One more read is allowed, because a request already on its way when StopMatch ran can still
    // reach the backend.
    EXPECT_LE(reads, stoppedAt + 1);
    // Still the one from the first request: stopping does not run the callback.
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace Wobbly
