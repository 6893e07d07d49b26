/*
 * Runs HttpClient against a local test backend and checks both what the callback receives and what
 * the backend recorded. Each test sets a fault or handler for a path, starts a call and then runs
 * frames until the callback has come, since no reply is delivered without frames. Request counts
 * show how many tries were made, and RequestTimes, observed once per frame, shows whether a pause
 * lay between them.
 */
#include "backend/http/HttpClient.h"

#include "backend/http/HttpTestSupport.h"
#include "engine/loop/EngineTest.h"
#include "protocol/proto/battle.msg.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>

namespace FrameworkHotfix
{
namespace
{
using Corvid::Testing::TestBackend;
using Halberd::Battle::BattleLevelInitReq;
using Halberd::Battle::BattleLevelInitRsp;

const std::string LevelInitPath = std::string(TestBackend::BattlePrefix) + "level/init";

class HttpClientTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure inside a helper returns only from that helper; the macro makes it end
        // the set-up as well, so no test runs without a backend.
        ASSERT_NO_FATAL_FAILURE(backend.StartTrusted());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the backend stops while the engine is still
        // up.
        backend.Stop();
        EngineTest::TearDown();
    }

    // Real time passes only inside the transfers; the pauses between tries run on the engine's clock.
    template <class P> bool RunUntil(P done, double limitSeconds = 20.0)
    {
        return Testing::RunHttpFramesUntil(done, limitSeconds);
    }

    // Filled by the callback through a reference, so it must outlive the call. `calls` is kept
    // beside `called` because a flag alone would hide a second callback.
    struct Outcome
    {
        bool called = false;
        int calls = 0;
        bool success = false;
        MsgPtr<BattleLevelInitRsp> reply;
    };

    // Posts a small level-init request; an empty path means LevelInitPath. The request is a local
    // that dies on return, which works because the client encodes it before SendPostPacket
    // returns.
    void PostLevelInit(Outcome& outcome, int32_t tryTimes, int32_t timeout,
                       HttpClient::Resend resend = HttpClient::Resend::UntilDecoded,
                       const std::string& path = "")
    {
        BattleLevelInitReq request;
        request.SetBattleId(77);
        auto camp = MsgHelper::Acquire<Halberd::Battle::BattleCamp>();
        camp->SetCampId(2);
        request.Camps().push_back(std::move(camp));
        HttpClient::Instance()->SendPostPacket<BattleLevelInitReq, BattleLevelInitRsp>(
            request, backend.BaseUrl() + (path.empty() ? LevelInitPath : path), tryTimes, timeout,
            [&outcome](MsgPtr<BattleLevelInitRsp> reply, bool success)
            {
                outcome.called = true;
                ++outcome.calls;
                outcome.success = success;
                outcome.reply = std::move(reply);
            },
            resend);
    }

    // Seconds of real time between two requests as the backend received them, unlike RequestTimes,
    // which follows the engine's clock.
    static double Gap(const TestBackend::Recorded& a, const TestBackend::Recorded& b)
    {
        return std::chrono::duration<double>(b.at - a.at).count();
    }

    Testing::HttpTestServer backend;
};

TEST_F(HttpClientTest, ProtobufPostDecodesTheReplyAndSendsTheBodyAsJsonContent)
{
    Outcome outcome;
    PostLevelInit(outcome, 3, 5);
    ASSERT_TRUE(RunUntil([&] { return outcome.called; }));
    EXPECT_TRUE(outcome.success);
    ASSERT_TRUE(outcome.reply);
    ASSERT_EQ(outcome.reply->CampInfos().size(), 1u);
    EXPECT_EQ(outcome.reply->CampInfos()[0]->ConferenceId(), 8002u);
    const auto requests = backend.Requests(LevelInitPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    // Decoding the recorded body again shows that the bytes are still protobuf, although the
    // content type says JSON.
    BattleLevelInitReq sent;
    ASSERT_EQ(sent.MergeFrom(std::span(reinterpret_cast<const uint8_t*>(requests[0].body.data()),
                                       requests[0].body.size())),
              Quillo::Google::Protobuf::ParseError::None);
    EXPECT_EQ(sent.BattleId(), 77u);
    // The finished call must have given back its count, or a stop would wait for it until its
    // limit.
    EXPECT_EQ(HttpClient::ActiveCalls(), 0);
}

// Each fault with 3 tries of 1 s: how many requests go out, whether the call succeeds, and that the
// next try starts one pause after a failed one ends. Only a silent endpoint's tries take real time.
TEST_F(HttpClientTest, FaultsCountAsFailedTriesOnePauseApart)
{
    struct Case
    {
        TestBackend::Fault fault;
        bool success;
        size_t requests;
        // Whether a try lasts its whole time-out.
        bool timesOut;
    };
    const Case cases[] = {
        {TestBackend::Fault::Silence, false, 3, true},
        {TestBackend::Fault::Html500, false, 3, false},
        {TestBackend::Fault::CloseMidReply, false, 3, false},
        {TestBackend::Fault::Oversized, false, 3, false},
        // An empty 2xx body is the all-default reply.
        {TestBackend::Fault::Empty200, true, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // The cases share one backend and path, so the requests of the case before must go first
        // or the counts would add up.
        backend.ClearRequests();
        backend.SetFault(LevelInitPath, c.fault);
        Testing::RequestTimes started(backend, LevelInitPath);
        Outcome outcome;
        PostLevelInit(outcome, 3, 1);
        ASSERT_TRUE(RunUntil(
            [&]
            {
                // Runs in every frame, so a request is noted within about a frame of its start;
                // looking only at the end would lose the times.
                started.Observe();
                return outcome.called;
            }));
        // Failed tries must not reach the caller: three failures still give a single callback.
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.success, c.success);
        // A failed call hands over a null reply, while the empty 2xx body gives a real message
        // with nothing in it.
        EXPECT_EQ(outcome.reply != nullptr, c.success);
        if (c.success)
        {
            EXPECT_EQ(outcome.reply->CampInfos().size(), 0u);
        }
        const auto requests = backend.Requests(LevelInitPath);
        ASSERT_EQ(requests.size(), c.requests);
        ASSERT_EQ(started.Times().size(), c.requests);
        // Starts at 1 because each request is compared with the one before it; the single-request
        // case skips the loop.
        for (size_t i = 1; i < requests.size(); ++i)
        {
            // The pause, on the engine's real-time clock, give or take the frames around it.
            const double pause = started.Times()[i] - started.Times()[i - 1];
            EXPECT_GE(pause, HttpClient::RetryPause - Testing::IdleFrameSeconds);
            EXPECT_LE(pause, HttpClient::RetryPause + 3 * Testing::IdleFrameSeconds);
            // A silent try ends at its time-out of 1 s, not at the transport's default of 30 s. Only the
            // upper bound is read off the backend's receive times: its thread may note a request late on
            // a loaded machine, so the lower bound is the pause on the engine's clock above.
            if (c.timesOut)
            {
                EXPECT_LT(Gap(requests[i - 1], requests[i]), 10.0);
            }
        }
    }
}

// With zero tries the failure callback must still come, and soon: the limit is 1 s, and the
// backend must have seen nothing.
TEST_F(HttpClientTest, NoTriesFailsWithoutARequest)
{
    Outcome outcome;
    PostLevelInit(outcome, 0, 5);
    ASSERT_TRUE(RunUntil([&] { return outcome.called; }, 1.0));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(backend.Count(LevelInitPath), 0u);
}

TEST_F(HttpClientTest, AnUndecodableReplyIsResentAtOnceUnlessTheCallWasDelivered)
{
    const std::string path = "/garbage";
    // The status is 200 but the body does not parse as the reply message, so only the decoding
    // step can fail the try.
    backend.SetHandler(path,
                       [](const TestBackend::Recorded&) {
                           return TestBackend::Reply{200, "application/json", "\x0a\xff\xff"};
                       });
    Outcome resent;
    Testing::RequestTimes started(backend, path);
    PostLevelInit(resent, 3, 5, HttpClient::Resend::UntilDecoded, path);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            started.Observe();
            return resent.called;
        }));
    EXPECT_FALSE(resent.success);
    ASSERT_EQ(backend.Count(path), 3u);
    ASSERT_EQ(started.Times().size(), 3u);
    // Two pauses would put the first and third request about 2 s apart; the limit is half a pause,
    // 0.5 s, so even one pause would show.
    EXPECT_LT(started.Times().back() - started.Times().front(), HttpClient::RetryPause / 2) << "no pause";

    backend.ClearRequests();
    Outcome delivered;
    // Three tries are allowed again, yet the single recorded request shows that delivery ended the
    // call, not the try limit.
    PostLevelInit(delivered, 3, 5, HttpClient::Resend::NeverAfterDelivery, path);
    ASSERT_TRUE(RunUntil([&] { return delivered.called; }));
    EXPECT_FALSE(delivered.success);
    EXPECT_EQ(backend.Count(path), 1u);
}

// Both calls start before any frame runs, the delayed one first. Its 0.5 s delay fits well within
// the 5 s time-out, so the expected order "fast", "slow" shows that an open call does not hold up
// a later one.
TEST_F(HttpClientTest, TwoCallsOfOneFrameEndInEitherOrder)
{
    const std::string slow = std::string(TestBackend::BattlePrefix) + "level/init";
    backend.SetFault(slow, TestBackend::Fault::Delay, 0.5);
    std::vector<std::string> order;
    BattleLevelInitReq request;
    HttpClient::Instance()->SendPostPacket<BattleLevelInitReq, BattleLevelInitRsp>(
        request, backend.BaseUrl() + slow, 1, 5,
        [&order](MsgPtr<BattleLevelInitRsp>, bool success)
        { order.push_back(success ? "slow" : "slow failed"); });
    HttpClient::Instance()->SendPostPacket<BattleLevelInitReq, Halberd::Battle::BattleLevelFinishRsp>(
        request, backend.BaseUrl() + TestBackend::BattlePrefix + "level/finish", 1, 5,
        [&order](MsgPtr<Halberd::Battle::BattleLevelFinishRsp>, bool success)
        { order.push_back(success ? "fast" : "fast failed"); });
    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpClientTest, FormPostsAreUrlEncodedAndNonSuccessIsAFailedTry)
{
    const std::string path = "/form";
    int answered = 0;
    backend.SetHandler(path,
                       [&answered](const TestBackend::Recorded&) {
                           // The first request gets 503 and later ones 200, all with the same
                           // text, so the second try is the one that succeeds and the failed reply
                           // must not end the call.
                           return TestBackend::Reply{++answered == 1 ? 503 : 200, "text/plain", "fine"};
                       });
    WWWForm form;
    form.AddField("appId", "abc_0123");
    form.AddField("msg", "a b&c");
    std::optional<std::string> text;
    bool called = false;
    bool success = false;
    HttpClient::Instance()->SendPostForm(form, backend.BaseUrl() + path, 3, 5,
                                         [&](std::optional<std::string> reply, bool ok)
                                         {
                                             called = true;
                                             success = ok;
                                             text = std::move(reply);
                                         });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_TRUE(success);
    EXPECT_EQ(text, "fine");
    const auto requests = backend.Requests(path);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].headers.at("content-type"), "application/x-www-form-urlencoded");
    // Read from the second request, so it also shows that a resend carries the whole body again.
    // The fields keep the order in which they were added.
    EXPECT_EQ(requests[1].body, "appId=abc_0123&msg=a%20b%26c");
}

TEST_F(HttpClientTest, RecursionVariantsRetryWithoutPause)
{
    // The fault covers two requests, so of the three allowed tries the last one gets a normal
    // reply.
    backend.SetFault(LevelInitPath, TestBackend::Fault::Html500, 0.0, 2);
    BattleLevelInitReq request;
    bool called = false;
    bool success = false;
    HttpClient::Instance()->SendPostPacketRecursion<BattleLevelInitReq, BattleLevelInitRsp>(
        request, backend.BaseUrl() + LevelInitPath, 3, 5,
        [&](MsgPtr<BattleLevelInitRsp> reply, bool ok)
        {
            called = true;
            success = ok && reply != nullptr;
        });
    Testing::RequestTimes started(backend, LevelInitPath);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            started.Observe();
            return called;
        }));
    EXPECT_TRUE(success);
    ASSERT_EQ(backend.Count(LevelInitPath), 3u);
    ASSERT_EQ(started.Times().size(), 3u);
    // The same schedule sent by a routine would hold two pauses, about 2 s in all, against the 0.5
    // s allowed here.
    EXPECT_LT(started.Times().back() - started.Times().front(), HttpClient::RetryPause / 2) << "no pause";

    backend.ClearRequests();
    backend.SetFault("/form", TestBackend::Fault::Silence);
    // Reset because the first half left it true, and RunUntil would otherwise return before the
    // form call had ended.
    called = false;
    WWWForm form;
    HttpClient::Instance()->SendPostFormRecursion(form, backend.BaseUrl() + "/form", 2, 1,
                                                  [&](std::optional<std::string> text, bool ok)
                                                  {
                                                      called = true;
                                                      // Becomes true if either the flag or a text arrives,
                                                      // so the one check below proves that a failed call
                                                      // brings neither.
                                                      success = ok || text.has_value();
                                                  });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_FALSE(success);
    EXPECT_EQ(backend.Count("/form"), 2u);
}

// Uses the backend's own host and port with "http" in place of "https". The call must end in an
// ordinary failure callback after its tries, with no request recorded.
TEST_F(HttpClientTest, OnlyHttpsAddressesAreContacted)
{
    Outcome outcome;
    BattleLevelInitReq request;
    HttpClient::Instance()->SendPostPacket<BattleLevelInitReq, BattleLevelInitRsp>(
        request, "http://127.0.0.1:" + std::to_string(backend.Port()) + LevelInitPath, 2, 1,
        [&outcome](MsgPtr<BattleLevelInitRsp>, bool success)
        {
            outcome.called = true;
            outcome.success = success;
        });
    ASSERT_TRUE(RunUntil([&] { return outcome.called; }));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(backend.Count(LevelInitPath), 0u);
}

TEST_F(HttpClientTest, CallsInFlightFinishAtAStop)
{
    backend.SetFault(LevelInitPath, TestBackend::Fault::Delay, 0.3);
    Outcome outcome;
    PostLevelInit(outcome, 2, 5);
    // Counted before any frame has run, which shows that the routine begins inside SendPostPacket
    // and not in the next frame.
    EXPECT_EQ(HttpClient::ActiveCalls(), 1);
    // No RunUntil is needed: this call runs the frames itself. The reply comes after 0.3 s, far
    // inside the 10 s limit, so true here means the call ended and not that time ran out.
    EXPECT_TRUE(HttpClient::FinishCallsInFlight(10.0));
    EXPECT_TRUE(outcome.called);
    EXPECT_TRUE(outcome.success);
}

} // namespace
} // namespace FrameworkHotfix
