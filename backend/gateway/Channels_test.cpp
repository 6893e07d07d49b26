/*
 * Drives both channels against a fake transport and host, with time moved by hand. Tests send
 * through SendPackage, decode the recorded frames to check routes and numbers, and feed replies
 * straight into OnDataReceived. The registry and the process state are shared by both channels and
 * outlive them, so the fixture resets them before it builds the channels. Covered are numbering,
 * pending routes, time-outs, heartbeats, the watchdog, route filtering, kicks, user data and the
 * re-login state machine, including what it logs.
 */
#include "backend/gateway/AnonymousEntity.h"
#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/RealNameEntity.h"
#include "backend/gateway/TransportMsgDic.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace HalberdTransport
{
namespace
{
using FrameworkHotfix::MsgHelper;
using Halberd::Packet::LGCMessage;
using State = RealNameEntity::EReloginState;
using Testing::FakeHost;
using Testing::FakeTransport;
using Testing::ReadFrame;

// Holds one channel of each kind on the same transport and host, so a test can compare how they
// treat the same route.
class ChannelsTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Outgoing frames are scrambled with the current key, so it has to be in place before the
        // first send.
        ASSERT_TRUE(ChannelEntity::SetEncrptKey(Testing::TestKey));
        // The registry is reset before MakeChannels because the channel constructors register the
        // heartbeat and kick handlers; a reset afterwards would lose them.
        TransportMsgDic::ResetForTests();
        ChannelEntity::ResetProcessStateForTests();
        host.userId = 42;
        host.key = "key-42";
        host.token = "token-42";
        MakeChannels();
    }
    void TearDown() override
    {
        anonymous.reset();
        realName.reset();
        TransportMsgDic::ResetForTests();
        EngineTest::TearDown();
    }

    // Calling this again replaces both channels as a restart would: pending entries start empty,
    // while the sequence number and tick count run on. Each new channel is built before the old
    // one is destroyed, and the old one's handlers go dead through its cleared _life cell.
    void MakeChannels()
    {
        anonymous = std::make_unique<AnonymousEntity>(transport, host);
        realName = std::make_unique<RealNameEntity>(transport, host);
    }

    // The route and number of every frame sent so far.
    std::vector<std::pair<std::string, uint32_t>> Sent() const
    {
        std::vector<std::pair<std::string, uint32_t>> out;
        for (const auto& frame : transport.sent)
        {
            // A frame that does not decode is listed as "<bad>" with number 0, so it shows up in a
            // comparison instead of being skipped.
            auto envelope = ReadFrame(frame);
            out.emplace_back(envelope ? envelope->CmdId() : "<bad>", envelope ? envelope->SeqId() : 0);
        }
        return out;
    }

    size_t Count(const std::string& route) const
    {
        size_t count = 0;
        for (const auto& [sentRoute, seq] : Sent())
            count += sentRoute == route ? 1 : 0;
        return count;
    }

    // Hands over a decoded envelope directly, bypassing the frame codec. Number 0 makes it a push;
    // another number must match the pending request of that route.
    static void Receive(ChannelEntity& channel, const std::string& route, uint32_t seqId,
                        const std::string& payload)
    {
        LGCMessage envelope;
        envelope.SetCmdId(route);
        envelope.SetSeqId(seqId);
        envelope.SetPayload(payload);
        channel.OnDataReceived(envelope);
    }

    // Builds the serialised reply to a re-login. The state table expects result 0 to be a success
    // and 1 a refusal.
    static std::string ReloginReply(uint32_t result)
    {
        Halberd::Packet::G2CReloginResp reply;
        reply.SetUid(42);
        reply.SetResult(result);
        const auto bytes = reply.ToByteArray();
        return std::string(bytes.begin(), bytes.end());
    }

    // Records every call of a route's handler: "none" for a time-out, else the payload.
    std::vector<std::string>& Record(const std::string& route)
    {
        // The handler keeps a reference into the map. That holds while other routes are recorded,
        // because inserting into a std::map does not move existing elements.
        auto& calls = handled[route];
        TransportMsgDic::Register(
            route, [&calls](std::optional<std::span<const uint8_t>> payload)
            { calls.push_back(payload ? std::string(payload->begin(), payload->end()) : "none"); });
        return calls;
    }

    // Moves the clock without ticking a channel; a test calls TickPerSecond itself to let the
    // elapsed time take effect.
    void Advance(double seconds) { Engine::Time::AdvanceRealtime(seconds); }

    // The transport and host are declared before the channels, which hold references to them, so
    // they are also destroyed after them.
    FakeTransport transport;
    FakeHost host;
    std::unique_ptr<AnonymousEntity> anonymous;
    std::unique_ptr<RealNameEntity> realName;
    std::map<std::string, std::vector<std::string>> handled;
};

TEST_F(ChannelsTest, RequestNumbersRunOnAcrossChannelsAndRestartsAndOneWaySendsCarryNone)
{
    anonymous->SendPackage(CmdDefine::LOGIN, nullptr, nullptr, false);
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    realName->SendPackage("halberd.b", nullptr, nullptr, true);
    // The new channel has no pending entry for halberd.a, so the route may be sent again at once.
    // It takes number 3, as LOGIN took 1, the first halberd.a took 2 and the one-way send took
    // none.
    MakeChannels(); // a restarted manager's channels
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    const std::vector<std::pair<std::string, uint32_t>> expected{
        {CmdDefine::LOGIN, 1}, {"halberd.a", 2}, {"halberd.b", 0}, {"halberd.a", 3}};
    EXPECT_EQ(Sent(), expected);
}

TEST_F(ChannelsTest, ASecondRequestOnAPendingRouteIsDroppedAndGoesOutAfterTheFirstExpires)
{
    auto& calls = Record("halberd.a");
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    EXPECT_EQ(Count("halberd.a"), 1u);
    // The sweep removes the entry at 10 s or more, on the tick that sees it.
    Advance(9.9);
    realName->TickPerSecond();
    EXPECT_TRUE(calls.empty());
    Advance(0.1);
    realName->TickPerSecond();
    EXPECT_EQ(calls, std::vector<std::string>{"none"});
    // Just one error is expected: the heartbeat sent on the tick at 9.9 s is only 0.1 s old and
    // stays pending.
    EXPECT_EQ(host.errors, std::vector<int32_t>({101}));
    // A reply after the expiry matches nothing.
    Receive(*realName, "halberd.a", 1, "late");
    EXPECT_EQ(calls.size(), 1u);
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    ASSERT_EQ(Count("halberd.a"), 2u);
    EXPECT_EQ(Sent().back(), std::make_pair(std::string("halberd.a"), 3u))
        << "2 went to the heartbeat of tick 0";
    // The pending entry for halberd.a carries number 3, so 2 is dropped although the route is
    // right. The answer with 3 ends the entry, which leaves the repeated 3 with nothing to match.
    Receive(*realName, "halberd.a", 2, "wrong number");
    Receive(*realName, "halberd.a", 3, "answer");
    Receive(*realName, "halberd.a", 3, "duplicate");
    EXPECT_EQ(calls, std::vector<std::string>({"none", "answer"}));
    // The answered route is free again without waiting for a time-out.
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    EXPECT_EQ(Count("halberd.a"), 3u);
}

TEST_F(ChannelsTest, AThrowingTimeOutHandlerStillRaises101AndTheSweepGoesOn)
{
    TransportMsgDic::Register("halberd.a", [](std::optional<std::span<const uint8_t>>)
                              { throw std::runtime_error("boom"); });
    auto& other = Record("halberd.b");
    Engine::LogCapture capture;
    realName->SendPackage("halberd.a", nullptr, nullptr, false);
    realName->SendPackage("halberd.b", nullptr, nullptr, false);
    // Both requests expire in the same sweep. If the exception escaped the first handler,
    // halberd.b would never hear of its time-out.
    Advance(10.0);
    realName->TickPerSecond();
    EXPECT_EQ(other, std::vector<std::string>{"none"});
    EXPECT_EQ(std::count(host.errors.begin(), host.errors.end(), 101), 2);
    EXPECT_TRUE(capture.Contains(Engine::LogKind::Exception, "boom"));
    // The count is raised at the very end of TickPerSecond, so 1 shows that the tick ran to its
    // end despite the exception.
    EXPECT_EQ(ChannelEntity::TickCount(), 1u);
}

TEST_F(ChannelsTest, HeartbeatsGoOutEveryTenTicksAndTheWatchdogDropsASilentGatewayAtTick120)
{
    // Starts the watchdog's age at zero. No reply is ever fed in, so the age on tick 60 is exactly
    // 60 s, which the strict comparison lets pass, and on tick 120 it is 120 s.
    anonymous->Initialize();
    std::vector<uint32_t> heartbeatTicks;
    for (uint32_t tick = 0; tick <= 130; ++tick)
    {
        // Totals taken before the tick show what that tick alone caused.
        const size_t before = transport.sent.size();
        const int disconnects = transport.disconnects;
        anonymous->TickPerSecond();
        if (transport.sent.size() > before)
            heartbeatTicks.push_back(tick);
        if (transport.disconnects > disconnects)
        {
            EXPECT_EQ(tick, 120u);
        }
        Advance(1.0);
    }
    EXPECT_EQ(transport.disconnects, 1);
    ASSERT_GE(heartbeatTicks.size(), 3u);
    EXPECT_EQ(std::vector<uint32_t>(heartbeatTicks.begin(), heartbeatTicks.begin() + 3),
              std::vector<uint32_t>({0, 10, 20}));
    // Ticks 0 to 130 in steps of 10 make 14. The last one also shows that the fake transport still
    // reports a connection after the disconnect on tick 120.
    EXPECT_EQ(heartbeatTicks.size(), 14u);
    for (const auto& [route, seq] : Sent())
        EXPECT_EQ(route, CmdDefine::HEART_BEAT);
}

TEST_F(ChannelsTest, AnsweredHeartbeatsKeepTheWatchdogQuietOnTicks60And120)
{
    anonymous->Initialize();
    for (uint32_t tick = 0; tick <= 125; ++tick)
    {
        const size_t before = transport.sent.size();
        anonymous->TickPerSecond();
        if (transport.sent.size() > before)
        {
            auto envelope = ReadFrame(transport.sent.back());
            // Answers with the number read from the frame, so the pending entry ends and no
            // time-out follows. The check on tick 60 then sees the reply of tick 50, an age of 10
            // s, and the one on tick 120 that of tick 110.
            Receive(*anonymous, CmdDefine::HEART_BEAT, envelope->SeqId(), "");
        }
        Advance(1.0);
    }
    EXPECT_EQ(transport.disconnects, 0);
    EXPECT_TRUE(host.errors.empty());
    // Ticks 0 to 125 inclusive are 126 calls.
    EXPECT_EQ(ChannelEntity::TickCount(), 126u);
}

TEST_F(ChannelsTest, TheAnonymousChannelPassesOnlyItsFourRoutesAndLocksDuringALogin)
{
    // Both channels look handlers up in the same registry, so the push dropped by the anonymous
    // channel was stopped by its route filter, not by a lack of a handler.
    auto& other = Record("halberd.user.info");
    Receive(*anonymous, "halberd.user.info", 0, "push");
    EXPECT_TRUE(other.empty());
    Receive(*realName, "halberd.user.info", 0, "push");
    EXPECT_EQ(other, std::vector<std::string>{"push"});
    Receive(*anonymous, "halberd.unregistered", 0, "push"); // no handler: dropped

    anonymous->SendPackage("halberd.user.info", nullptr, nullptr, false);
    EXPECT_TRUE(transport.sent.empty());
    // Only this request leaves. The pending LOGIN then blocks the other login route and even a
    // one-way heartbeat, which leaves one frame in total.
    anonymous->SendPackage(CmdDefine::LOGIN, nullptr, nullptr, false);
    anonymous->SendPackage(CmdDefine::LOGIN_TEST, nullptr, nullptr, false);
    anonymous->SendPackage(CmdDefine::HEART_BEAT, nullptr, nullptr, true);
    EXPECT_EQ(transport.sent.size(), 1u);
    // LOGIN holds number 1 because the refused send before it used none. Its reply ends the
    // pending entry and lifts the lock, so LOGIN_TEST goes out as the second frame.
    Receive(*anonymous, CmdDefine::LOGIN, 1, "ok");
    anonymous->SendPackage(CmdDefine::LOGIN_TEST, nullptr, nullptr, false);
    EXPECT_EQ(transport.sent.size(), 2u);
    // The real name channel refuses the login routes.
    realName->SendPackage(CmdDefine::LOGIN, nullptr, nullptr, false);
    EXPECT_EQ(transport.sent.size(), 2u);
    transport.connected = false;
    realName->SendPackage("halberd.x", nullptr, nullptr, false);
    EXPECT_EQ(transport.sent.size(), 2u);
}

TEST_F(ChannelsTest, AKickPushDisconnectsThenRaisesKicked)
{
    // The kick is one of the routes accepted before a login, and number 0 spares it the match
    // against a pending request.
    Receive(*anonymous, CmdDefine::User_Kicked, 0, "");
    EXPECT_EQ(transport.disconnects, 1);
    EXPECT_EQ(host.events, std::vector<std::string>{"Kicked"});
}

TEST_F(ChannelsTest, UserDataOfTheFirstSendOfARouteStays)
{
    // Both sends are one-way, so no pending entry holds the second back: two frames go out
    // although the stored user data remains that of the first.
    const std::vector<uint8_t> first{1, 2}, second{3};
    realName->SendPackage("halberd.chat", nullptr, &first, true);
    realName->SendPackage("halberd.chat", nullptr, &second, true);
    ASSERT_NE(TransportMsgDic::GetUserData("halberd.chat"), nullptr);
    EXPECT_EQ(*TransportMsgDic::GetUserData("halberd.chat"), first);
    EXPECT_EQ(transport.sent.size(), 2u);
}

// Each row of the re-login state table: the state before, the event, then the state, the count, the
// re-login requests on the wire and the session events.
TEST_F(ChannelsTest, ReloginStateTable)
{
    // The host's reset clears the channel, as the refusal row relies on: it ends in E_Success with
    // count 0 after ResetConnect and Expired.
    host.onReset = [this] { realName->Clear(); };
    enum class Event
    {
        Connected,
        Reply0,
        Reply1,
        Unparsable,
        TimeOut,
        Send,
        Clear
    };
    struct Row
    {
        const char* name;
        State before;
        int countBefore;
        Event event;
        State after;
        int countAfter;
        // Counts only re-login frames caused by the event itself, since the frames of the
        // preparation are cleared before it.
        size_t requests;
        std::vector<std::string> events;
    };
    // Three tries are the limit: a time-out at count 2 sends the third request, one at count 3
    // ends in E_Failed with Expired. Connecting again at count 1 raises the count to 2 but sends
    // nothing, because the first request is still pending.
    const Row rows[] = {
        {"success, connected", State::E_Success, 0, Event::Connected, State::E_Trying, 1, 1, {}},
        {"trying, result 0", State::E_Trying, 1, Event::Reply0, State::E_Success, 0, 0, {"ReConnected"}},
        {"trying, result 1",
         State::E_Trying,
         1,
         Event::Reply1,
         State::E_Success,
         0,
         0,
         {"ResetConnect", "Expired"}},
        {"trying, unparsable, 1", State::E_Trying, 1, Event::Unparsable, State::E_Trying, 2, 1, {}},
        {"trying, time-out, 2", State::E_Trying, 2, Event::TimeOut, State::E_Trying, 3, 1, {}},
        {"trying, time-out, 3", State::E_Trying, 3, Event::TimeOut, State::E_Failed, 0, 0, {"Expired"}},
        {"trying, connected again", State::E_Trying, 1, Event::Connected, State::E_Trying, 2, 0, {}},
        {"trying, connected again at 3",
         State::E_Trying,
         3,
         Event::Connected,
         State::E_Failed,
         0,
         0,
         {"Expired"}},
        {"failed, a send", State::E_Failed, 0, Event::Send, State::E_Trying, 1, 1, {}},
        {"failed, connected", State::E_Failed, 0, Event::Connected, State::E_Trying, 1, 1, {}},
        {"trying, clear", State::E_Trying, 2, Event::Clear, State::E_Success, 0, 0, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows share one channel, so each starts from E_Success with count 0. Ticks and
        // sequence numbers run on from row to row.
        realName->Clear();
        host.events.clear();
        // Bring the channel to the row's state: re-login requests answered by nothing.
        for (int n = 0; n < row.countBefore; ++n)
        {
            // The first try comes from connecting, later ones from time-outs: count 3 takes one
            // OnConnected and two expiries of 10 s.
            if (n > 0)
            {
                Advance(10.0);
                realName->TickPerSecond();
            }
            else
            {
                realName->OnConnected();
            }
        }
        if (row.before == State::E_Failed)
        {
            // Connecting starts try 1, and three expiries take the count through 2 and 3 to
            // E_Failed. These rows have a countBefore of 0, so the loop above did nothing.
            for (int n = 0; n < 3; ++n)
            {
                if (n == 0)
                    realName->OnConnected();
                Advance(10.0);
                realName->TickPerSecond();
            }
        }
        ASSERT_EQ(realName->ReloginState(), row.before);
        ASSERT_EQ(realName->RetryTimes(), row.countBefore);
        // The preparation can raise events itself, such as the Expired on the way to E_Failed;
        // they must not count for the row.
        host.events.clear();
        transport.sent.clear();
        // The last number belongs to the pending re-login in the rows that reply. They have a
        // countBefore of 1, reached without a tick, so no heartbeat has taken a later number.
        uint32_t pendingSeq = ChannelEntity::LastSeqId();
        switch (row.event)
        {
        case Event::Connected:
            realName->OnConnected();
            break;
        case Event::Reply0:
            Receive(*realName, CmdDefine::User_Relogin, pendingSeq, ReloginReply(0));
            break;
        case Event::Reply1:
            Receive(*realName, CmdDefine::User_Relogin, pendingSeq, ReloginReply(1));
            break;
        case Event::Unparsable:
            // The reply ends the pending entry, so the next try goes out.
            Receive(*realName, CmdDefine::User_Relogin, pendingSeq, std::string("\xFF\xFF", 2));
            break;
        case Event::TimeOut:
            Advance(10.0);
            realName->TickPerSecond();
            break;
        case Event::Send:
            // The package itself does not go out from E_Failed; the send starts a new re-login
            // instead, the one request the row expects.
            realName->SendPackage("halberd.a", nullptr, nullptr, false);
            break;
        case Event::Clear:
            realName->Clear();
            EXPECT_EQ(realName->PendingCount(), 0u);
            break;
        }
        EXPECT_EQ(realName->ReloginState(), row.after);
        EXPECT_EQ(realName->RetryTimes(), row.countAfter);
        size_t requests = 0;
        for (const auto& frame : transport.sent)
        {
            auto envelope = ReadFrame(frame);
            ASSERT_TRUE(envelope);
            // Ticks run on across rows, so a time-out event may fall on a multiple of 10 and send
            // a heartbeat as well.
            if (envelope->CmdId() == CmdDefine::HEART_BEAT)
                continue;
            ASSERT_EQ(envelope->CmdId(), CmdDefine::User_Relogin) << "only the re-login goes out";
            Halberd::Packet::C2GRelogin request;
            ASSERT_EQ(request.MergeFrom(Testing::Bytes(envelope->Payload())),
                      Quillo::Google::Protobuf::ParseError::None);
            EXPECT_EQ(request.Uid(), 42u);
            EXPECT_EQ(request.SecurityKey(), "key-42");
            EXPECT_EQ(request.ServiceToken(), "token-42");
            ++requests;
        }
        EXPECT_EQ(requests, row.requests);
        EXPECT_EQ(host.events, row.events);
    }
}

TEST_F(ChannelsTest, ARefusedReloginLogsWhetherExpiredIsHeardAndNoCredential)
{
    Engine::LogCapture capture;
    host.onReset = [this] { realName->Clear(); };
    // Each refusal clears the channel through onReset, so the second pass connects from E_Success
    // again and sends a fresh request.
    for (const bool subscribed : {false, true})
    {
        host.expiredSubscribed = subscribed;
        realName->OnConnected();
        Receive(*realName, CmdDefine::User_Relogin, ChannelEntity::LastSeqId(), ReloginReply(1));
    }
    EXPECT_TRUE(capture.Contains("TransportManager relogin failed"));
    EXPECT_TRUE(capture.Contains("TransportManager call Expired True"));
    EXPECT_TRUE(capture.Contains("TransportManager call Expired False"));
    // Searches the whole captured log, not just the re-login lines, for either credential.
    for (const auto& line : capture.Lines())
    {
        EXPECT_EQ(line.text.find("key-42"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("token-42"), std::string::npos) << line.text;
    }
}

TEST_F(ChannelsTest, ReloginRequestsPrintTheirKeyAndTokenMasked)
{
    // Only the printed text is masked: the state table reads the same fields unmasked from the
    // sent payload.
    Halberd::Packet::C2GRelogin request;
    request.SetUid(42);
    request.SetSecurityKey("key-42");
    request.SetServiceToken("token-42");
    const std::string text = request.ToString();
    EXPECT_EQ(text.find("key-42"), std::string::npos) << text;
    EXPECT_EQ(text.find("token-42"), std::string::npos) << text;
}

} // namespace
} // namespace HalberdTransport
