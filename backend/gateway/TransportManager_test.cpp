/*
 * Tests address parsing, the manager without a gateway, and the real client against a fake gateway
 * over loopback. Game time moves only by the frames a test runs, while the network moves in real
 * time, so RunUntil steps both until a condition holds. Subscribe records the session events in
 * order and the error codes apart from them. LogIn brings a test to the real-name channel, from
 * where it drops connections, withholds answers or sends bad frames.
 */
#include "backend/gateway/CmdDefine.h"
#include "backend/gateway/GateAddress.h"
#include "backend/gateway/GatewayTestSupport.h"
#include "backend/gateway/TransportManager.h"
#include "backend/gateway/TransportMsgDic.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "tests/backend/FakeGateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace HalberdTransport
{
namespace
{
using Corvid::Testing::FakeGateway;
using Clock = std::chrono::steady_clock;

// The accepted rows show the defaults: port 80 for ws and 443 for wss, "/" for a missing path,
// scheme and host matched without regard to case, and an IPv6 host given without its brackets. The
// refused rows include a missing scheme or host, ports 0 and 65536, a fragment, and a user name in
// the address.
TEST(GateAddressTest, AbsoluteWsAndWssAddressesWithTheirPortsAndEverythingElseRefused)
{
    const struct
    {
        const char* text;
        bool ok;
        bool secure;
        const char* host;
        uint16_t port;
        const char* target;
    } cases[] = {
        {"ws://gate.example/gate", true, false, "gate.example", 80, "/gate"},
        {"wss://gate.example/gate?v=2", true, true, "gate.example", 443, "/gate?v=2"},
        {"wss://127.0.0.1:7777/gate", true, true, "127.0.0.1", 7777, "/gate"},
        {"WS://Gate.Example:8080", true, false, "gate.example", 8080, "/"},
        {"wss://[::1]:9000/gate", true, true, "::1", 9000, "/gate"},
        {"127.0.0.1:7777", false, false, "", 0, ""},
        {"localhost:7777", false, false, "", 0, ""},
        {"/gate", false, false, "", 0, ""},
        {"http://gate.example/gate", false, false, "", 0, ""},
        {"ws://gate.example:0/gate", false, false, "", 0, ""},
        {"ws://gate.example:65536/gate", false, false, "", 0, ""},
        {"ws://gate.example/gate#top", false, false, "", 0, ""},
        {"ws:gate.example/gate", false, false, "", 0, ""},
        {"ws://user:pw@gate.example/gate", false, false, "", 0, ""},
        {"ws:///gate", false, false, "", 0, ""},
        {"", false, false, "", 0, ""},
    };
    for (const auto& c : cases)
    {
        const auto address = GateAddress::Parse(c.text);
        ASSERT_EQ(address.has_value(), c.ok) << c.text;
        // A refused row has no parts to compare, and its remaining columns are only filler.
        if (!address)
            continue;
        EXPECT_EQ(address->secure, c.secure) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->target, c.target) << c.text;
    }
}

// Gives each test a manager of its own setup: key set, message table and quitting flag reset, no
// reachability query.
class TransportManagerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // StartUp refuses to run without a key, and one of the tests removes it, so it is set
        // again each time.
        ASSERT_TRUE(ChannelEntity::SetEncrptKey(Testing::TestKey));
        // Reset before Instance(), because constructing the manager registers the relogin handler
        // in this table.
        TransportMsgDic::ResetForTests();
        ChannelEntity::ResetProcessStateForTests();
        TransportManager::ResetQuittingForTests();
        TransportManager::SetReachabilityQuery(nullptr);
        // Tests step up to 0.5 game seconds a frame, and this cap lets such a step count in full.
        Engine::Time::SetMaximumDeltaTime(1.0f);
        manager = TransportManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override
    {
        // Runs first: if it destroys the manager, OnDestroyed sets the quitting flag, which the
        // next call clears again.
        EngineTest::TearDown();
        TransportManager::ResetQuittingForTests();
        TransportManager::SetReachabilityQuery(nullptr);
        TransportMsgDic::ResetForTests();
        WebSocketClient::SetCaFile("");
    }

    // Frames of `step` game seconds each, a little real time apart, until the predicate holds or the
    // game-time limit passes.
    template <class P> bool RunUntil(P done, double gameSeconds = 30.0, float step = 0.05f)
    {
        // Two limits: the game-time one is what a test means to measure, and the 20 real seconds
        // end a wait in which game time gets nowhere.
        const double end = Engine::Time::TimeSinceStartAsDouble() + gameSeconds;
        const Clock::time_point realEnd = Clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (Engine::Time::TimeSinceStartAsDouble() > end || Clock::now() > realEnd)
                return false;
            // Gives the network threads real time to work between frames. At the default step, 30
            // game seconds are 600 frames and so take at least 1.2 real seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1, step);
        }
        return true;
    }
    void RunFor(double gameSeconds, float step = 0.05f)
    {
        // The condition never holds, so the frames run until the time limit; the false result is
        // expected and ignored.
        RunUntil([] { return false; }, gameSeconds, step);
    }

    void Subscribe()
    {
        manager->Kicked.Add([this] { events.push_back("Kicked"); });
        manager->Expired.Add([this] { events.push_back("Expired"); });
        manager->Disconnect.Add([this] { events.push_back("Disconnect"); });
        manager->ReConnected.Add([this] { events.push_back("ReConnected"); });
        // Codes are kept apart from the events, so that tests can compare the exact order of
        // session events whatever errors occur between them.
        manager->OnNetworkError.Add([this](int32_t code, const std::string&) { errors.push_back(code); });
    }

    bool Has(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    TransportManager* manager = nullptr;
    std::vector<std::string> events;
    std::vector<int32_t> errors;
};

// StartUp marks the manager as running even though this address has no scheme and cannot be
// opened. The 20 game seconds go well past the first reconnection wait of 5, so an attempt or
// event caused by a supposed loss would show.
TEST_F(TransportManagerTest, ARelativeAddressOpensNothingAndRaisesNoEvent)
{
    Subscribe();
    manager->StartUp("127.0.0.1:7777", WebSocketClient::LogLevel::Error);
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_FALSE(manager->Client().IsConnected());
    RunFor(20.0, 0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager->Client().IsConnected());
    // Sends are dropped without a word.
    manager->SendAnonymous(CmdDefine::LOGIN, nullptr, false);
    // SendAnonymous stops at its connection check, before the channel could record the route as
    // pending.
    EXPECT_EQ(manager->Anonymous().PendingCount(), 0u);
}

TEST_F(TransportManagerTest, OfflineReconnectionChecksComeAt5_11_18_26_35_45_55Seconds)
{
    std::vector<double> checks;
    TransportManager::SetReachabilityQuery(
        [&checks]
        {
            // Records the game time of each check. Reporting no network keeps the routine in its
            // loop, so the growing waits can be seen.
            checks.push_back(Engine::Time::TimeSinceStartAsDouble());
            return NetworkReachability::NotReachable;
        });
    manager->StartUp("127.0.0.1:7777", WebSocketClient::LogLevel::None);
    const double start = Engine::Time::TimeSinceStartAsDouble();
    // Called directly, because a connection that was never opened cannot be lost. It starts the
    // reconnection routine just as a real loss would.
    manager->OnDisconnected();
    // 56 seconds take in the check at 55 and end before the next one, due at 65.
    RunFor(56.0, 0.1f);
    const double expected[] = {5, 11, 18, 26, 35, 45, 55};
    ASSERT_EQ(checks.size(), std::size(expected));
    // A wait can end only on a frame, so the tolerance is a little over one step of 0.1 seconds.
    for (size_t i = 0; i < checks.size(); ++i)
        EXPECT_NEAR(checks[i] - start, expected[i], 0.11) << i;
    // Dispose: the waiting routine ends at its next check.
    manager->Dispose();
    // Passes the check due at 65 seconds. The routine reads _isRunning before it asks for
    // reachability, so the count must not grow.
    RunFor(30.0, 0.5f);
    EXPECT_EQ(checks.size(), std::size(expected));
}

TEST_F(TransportManagerTest, StartUpWhileRunningClearsBothChannelsAndTheCredentials)
{
    manager->StartUp("ws://127.0.0.1:1/gate", WebSocketClient::LogLevel::None);
    manager->RealNameInit(42, "key-42", "token-42");
    // Bypasses the manager's SendPackage, which would drop the message without a connection. This
    // leaves one pending packet for the restart to clear.
    manager->RealName().PacketC2SMsgAndSend("halberd.a", nullptr, false);
    ASSERT_EQ(manager->RealName().PendingCount(), 1u);
    // The shutdown inside this call clears both channels, and the switch to the anonymous channel
    // that follows wipes the user id, key and token.
    manager->StartUp("ws://127.0.0.1:2/gate", WebSocketClient::LogLevel::None);
    EXPECT_EQ(manager->RealName().PendingCount(), 0u);
    EXPECT_EQ(manager->CurrentChannel(), &manager->Anonymous());
    EXPECT_EQ(manager->UserId(), 0u);
    EXPECT_EQ(manager->SecurityKey(), "");
    EXPECT_EQ(manager->SecurityToken(), "");
    EXPECT_EQ(manager->Host(), "ws://127.0.0.1:2/gate");
}

TEST_F(TransportManagerTest, ASecondRealNameInitKeepsTheFirstCredentials)
{
    manager->StartUp("ws://127.0.0.1:1/gate", WebSocketClient::LogLevel::None);
    manager->RealNameInit(42, "key-42", "token-42");
    // The real-name channel is already current, so the call returns before it touches the
    // credentials.
    manager->RealNameInit(7, "other-key", "other-token");
    EXPECT_EQ(manager->UserId(), 42u);
    EXPECT_EQ(manager->SecurityKey(), "key-42");
    EXPECT_EQ(manager->SecurityToken(), "token-42");
}

TEST_F(TransportManagerTest, DisposeDropsTheSessionSubscribersButNotTheErrorOnes)
{
    // Without listeners on all five events the checks below would prove nothing.
    Subscribe();
    manager->StartUp("ws://127.0.0.1:1/gate", WebSocketClient::LogLevel::None);
    manager->Dispose();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(manager->Kicked.HasListeners());
    EXPECT_FALSE(manager->Expired.HasListeners());
    EXPECT_FALSE(manager->Disconnect.HasListeners());
    EXPECT_FALSE(manager->ReConnected.HasListeners());
    EXPECT_TRUE(manager->OnNetworkError.HasListeners());
}

TEST_F(TransportManagerTest, WithoutAGatewayKeyNothingStarts)
{
    // The key is a deployment setting; a process without one must not send clear frames.
    ChannelEntity::ResetKeyForTests();
    // Must exist before StartUp, which logs the refusal.
    Engine::LogCapture capture;
    manager->StartUp("ws://127.0.0.1:1/gate", WebSocketClient::LogLevel::None);
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_TRUE(capture.Contains("no gateway key"));
}

TEST_F(TransportManagerTest, AfterTheObjectIsDestroyedThereIsNoInstance)
{
    // OnDestroyed runs before this returns and sets the quitting flag, so Instance() gives null
    // instead of creating a new manager. From here on the manager pointer must not be used.
    Engine::Object::DestroyImmediate(manager->GetSceneObject());
    EXPECT_EQ(TransportManager::Instance(), nullptr);
}

// The real client over loopback against the fake gateway.
class GatewayEndToEndTest : public TransportManagerTest
{
protected:
    // Starts a gateway with TLS and points the client at its authority file, since the connection
    // is accepted only if the certificate can be verified.
    void SetUp() override
    {
        TransportManagerTest::SetUp();
        gateway = std::make_unique<FakeGateway>(Testing::TestKey);
        std::string error;
        ASSERT_TRUE(gateway->Start(true, &error)) << error;
        WebSocketClient::SetCaFile(gateway->CaFile());
        Subscribe();
    }
    void TearDown() override
    {
        // Compares the pointers without using the object, because a test may have destroyed the
        // manager. The client is shut down before the gateway it is connected to goes away.
        if (manager != nullptr && TransportManager::Instance() == manager)
            manager->Shutdown();
        gateway.reset();
        TransportManagerTest::TearDown();
    }

    // Started, logged in on the anonymous channel and switched to the real-name channel.
    void LogIn()
    {
        std::vector<std::string> logins;
        TransportMsgDic::Register(
            CmdDefine::LOGIN, [&logins](std::optional<std::span<const uint8_t>> payload)
            { logins.push_back(payload ? std::string(payload->begin(), payload->end()) : "none"); });
        manager->StartUp(gateway->Url(), WebSocketClient::LogLevel::Error);
        // SendAnonymous drops what is sent before the connection is up, so the login has to wait
        // for it.
        ASSERT_TRUE(RunUntil([&] { return gateway->OpenConnections() == 1; }));
        manager->SendAnonymous(CmdDefine::LOGIN, nullptr, false);
        ASSERT_TRUE(RunUntil([&] { return !logins.empty(); }));
        EXPECT_EQ(logins, std::vector<std::string>{"login-ok"});
        // Switches the channel without sending a relogin. In the tests below, the relogins counted
        // therefore come from later connections or tries.
        manager->RealNameInit(42, "key-42", "token-42");
    }

    std::unique_ptr<FakeGateway> gateway;
};

TEST_F(GatewayEndToEndTest, AnAcceptedReloginAfterAReconnectionGivesReConnected)
{
    LogIn();
    manager->RealNameInit(7, "other-key", "other-token"); // ignored
    // The manager keeps running, so it reconnects after the first 5-second wait. The new
    // connection makes the real-name channel send its relogin.
    manager->ClientDisconnect();
    ASSERT_TRUE(RunUntil([&] { return Has("ReConnected"); }));
    EXPECT_EQ(events, std::vector<std::string>({"Disconnect", "ReConnected"}));
    EXPECT_EQ(gateway->Connections(), 2);
    const auto relogins = gateway->Requests(CmdDefine::User_Relogin);
    ASSERT_EQ(relogins.size(), 1u);
    // One relogin, and on the second connection: switching channels on the first one sent none.
    EXPECT_EQ(relogins[0].connection, 2);
    Halberd::Packet::C2GRelogin request;
    ASSERT_EQ(request.MergeFrom(Testing::Bytes(relogins[0].payload)),
              Quillo::Google::Protobuf::ParseError::None);
    // The credentials of the first RealNameInit, not those of the ignored second call.
    EXPECT_EQ(request.Uid(), 42u);
    EXPECT_EQ(request.SecurityKey(), "key-42");
    EXPECT_EQ(request.ServiceToken(), "token-42");
    // Routes go out on the real-name channel now and their replies come back.
    std::vector<std::string> echoes;
    TransportMsgDic::Register(
        "halberd.echo", [&echoes](std::optional<std::span<const uint8_t>> payload)
        { echoes.push_back(payload ? std::string(payload->begin(), payload->end()) : "none"); });
    Halberd::Packet::G2CReloginResp body;
    body.SetUid(5);
    manager->SendPackage("halberd.echo", &body, nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return !echoes.empty(); }));
    // The echoed body is the encoded message: 0x08 is the tag of field 1 as a varint and 0x05 its
    // value. The length is given so that the string is built from exactly these two bytes.
    EXPECT_EQ(echoes[0], std::string("\x08\x05", 2));
}

TEST_F(GatewayEndToEndTest, ARefusedReloginGivesExpiredAndTheAnonymousChannelAgain)
{
    LogIn();
    gateway->SetRelogin(FakeGateway::Relogin::Refuse);
    gateway->DropConnection();
    ASSERT_TRUE(RunUntil([&] { return Has("Expired"); }));
    EXPECT_EQ(events, std::vector<std::string>({"Disconnect", "Expired"}));
    // The refusal makes the manager reset itself before it raises Expired, so the channel and user
    // id have changed by the time the wait ends.
    EXPECT_EQ(manager->CurrentChannel(), &manager->Anonymous());
    EXPECT_EQ(manager->UserId(), 0u);
    // The login made the first connection, the loss led to the second, and the reset after the
    // refusal opens the third without a wait.
    ASSERT_TRUE(RunUntil([&] { return gateway->Connections() == 3 && gateway->OpenConnections() == 1; }));
}

TEST_F(GatewayEndToEndTest, AnUnansweredReloginExpiresAfterThreeTries)
{
    LogIn();
    gateway->SetRelogin(FakeGateway::Relogin::Silent);
    gateway->DropConnection();
    // Needs more than the default 30 game seconds: 5 for the reconnection wait and three time-outs
    // of 10 or a little more.
    ASSERT_TRUE(RunUntil([&] { return Has("Expired"); }, 60.0, 0.1f));
    EXPECT_EQ(events, std::vector<std::string>({"Disconnect", "Expired"}));
    // The third time-out calls TryRelogin a fourth time, which sends nothing and raises Expired.
    EXPECT_EQ(gateway->Requests(CmdDefine::User_Relogin).size(), 3u);
    EXPECT_GE(std::count(errors.begin(), errors.end(), 101), 3);
    // Unlike a refusal, running out of tries keeps the connection and the real-name channel, and
    // the state stays at failed.
    EXPECT_EQ(manager->RealName().ReloginState(), RealNameEntity::EReloginState::E_Failed);
    // The next send starts a new cycle instead of going out.
    manager->SendPackage("halberd.echo", nullptr, nullptr, false);
    // The try count went back to 0 with the failure, so this send leads to a fourth relogin
    // request while its own message is dropped.
    ASSERT_TRUE(RunUntil([&] { return gateway->Requests(CmdDefine::User_Relogin).size() == 4; }));
    EXPECT_TRUE(gateway->Requests("halberd.echo").empty());
}

TEST_F(GatewayEndToEndTest, AnUnansweredLoginTimesOutWithNoPayloadAndLocksTheOtherLoginMeanwhile)
{
    gateway->SetAnswerLogin(false);
    std::vector<std::string> logins;
    TransportMsgDic::Register(CmdDefine::LOGIN, [&logins](std::optional<std::span<const uint8_t>> payload)
                              { logins.push_back(payload ? "payload" : "none"); });
    manager->StartUp(gateway->Url(), WebSocketClient::LogLevel::Error);
    ASSERT_TRUE(RunUntil([&] { return gateway->OpenConnections() == 1; }));
    manager->SendAnonymous(CmdDefine::LOGIN, nullptr, false);
    const double sent = Engine::Time::TimeSinceStartAsDouble();
    // Dropped while the first login is unanswered, as the empty request list at the end shows.
    manager->SendAnonymous(CmdDefine::LOGIN_TEST, nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return !logins.empty(); }, 20.0));
    const double waited = Engine::Time::TimeSinceStartAsDouble() - sent;
    // The time-out is 10 seconds, but it is noticed by the once-a-second tick, so it may come up
    // to a second late, plus a frame or two.
    EXPECT_GE(waited, 10.0);
    EXPECT_LE(waited, 11.1);
    // The handler is called for a time-out as well, with no payload, which is how it tells one
    // from an answer.
    EXPECT_EQ(logins, std::vector<std::string>{"none"});
    EXPECT_EQ(std::count(errors.begin(), errors.end(), 101), 1);
    EXPECT_EQ(gateway->Requests(CmdDefine::LOGIN).size(), 1u);
    EXPECT_TRUE(gateway->Requests(CmdDefine::LOGIN_TEST).empty());
}

TEST_F(GatewayEndToEndTest, AKickGivesKickedThenDisconnectAndNoReconnection)
{
    LogIn();
    gateway->PushKick();
    // Waits for the second of the two events, so that the comparison below sees both and their
    // order.
    ASSERT_TRUE(RunUntil([&] { return Has("Disconnect"); }));
    EXPECT_EQ(events, std::vector<std::string>({"Kicked", "Disconnect"}));
    // Far beyond the 5-second first wait, so a reconnection started in spite of the kick would
    // show as a second connection.
    RunFor(40.0, 0.25f);
    EXPECT_EQ(gateway->Connections(), 1);
    EXPECT_FALSE(manager->Client().IsConnected());
    EXPECT_EQ(WebSocketClient::LiveConnections(), 0) << "a closed connection is freed";
    // Started again, it connects.
    manager->StartUp(gateway->Url(), WebSocketClient::LogLevel::Error);
    // StartUp cleared the kicked flag, and this is the gateway's second connection in all.
    ASSERT_TRUE(RunUntil([&] { return gateway->OpenConnections() == 1 && gateway->Connections() == 2; }));
    manager->Shutdown();
    EXPECT_EQ(WebSocketClient::LiveConnections(), 0) << "a shut-down connection is freed";
}

// A connection shut down before its thread has begun must not begin afterwards: it would connect to
// the (silent) gate and hold the shutdown until the receive time-out.
TEST_F(GatewayEndToEndTest, AShutdownRightAfterTheStartWaitsForNoConnection)
{
    // Whether the thread has begun when the shutdown comes depends on scheduling, so the case is
    // tried repeatedly.
    for (int i = 0; i < 20; ++i)
    {
        manager->StartUp(gateway->Url(), WebSocketClient::LogLevel::Error);
        const Clock::time_point before = Clock::now();
        manager->Shutdown();
        const double seconds = std::chrono::duration<double>(Clock::now() - before).count();
        // Dividing milliseconds by 4000 gives a quarter of the receive time-out in seconds; a
        // shutdown that waited for the receive would take longer.
        ASSERT_LT(seconds, WebSocketClient::ReceiveTimeoutMs / 4000.0) << "try " << i;
        EXPECT_EQ(WebSocketClient::LiveConnections(), 0);
    }
}

TEST_F(GatewayEndToEndTest, AGatewayThatAnswersNoHeartbeatIsDroppedWithin120Seconds)
{
    // Set before the login, so that no heartbeat of the session is answered.
    gateway->SetAnswerHeartbeat(false);
    LogIn();
    const double switched = Engine::Time::TimeSinceStartAsDouble();
    ASSERT_TRUE(RunUntil([&] { return Has("Disconnect"); }, 130.0, 0.25f));
    const double after = Engine::Time::TimeSinceStartAsDouble() - switched;
    EXPECT_GT(after, 60.0);
    // One second of slack over the 120 in the test's name.
    EXPECT_LE(after, 121.0);
    EXPECT_GE(gateway->Requests(CmdDefine::HEART_BEAT).size(), 6u);
    EXPECT_TRUE(std::count(errors.begin(), errors.end(), 101) >= 5) << "each unanswered heartbeat times out";
}

TEST_F(GatewayEndToEndTest, BadFramesAreReportedOrLoggedAndTheFramesQueuedBehindThemStillArrive)
{
    LogIn();
    std::vector<std::string> pushes;
    TransportMsgDic::Register(
        "halberd.push", [&pushes](std::optional<std::span<const uint8_t>> payload)
        { pushes.push_back(payload ? std::string(payload->begin(), payload->end()) : "none"); });
    TransportMsgDic::Register("halberd.throws", [](std::optional<std::span<const uint8_t>>)
                              { throw std::runtime_error("handler fault"); });
    Engine::LogCapture capture;
    // Everything in one burst, so that most of it reaches the client in one frame's events.
    std::vector<uint8_t> damaged =
        FakeGateway::Frame(Testing::TestKey, "halberd.push", 0, std::string(400, 'd'), true);
    // Changes one byte in the middle, so the frame still arrives whole but its content no longer
    // inflates.
    damaged[damaged.size() / 2] ^= 0x5A;
    gateway->SendUnparsable();
    gateway->SendRaw(damaged);
    // Its handler throws, and the frames queued behind it must still be delivered.
    gateway->Push("halberd.throws", "");
    gateway->SendBomb();
    gateway->Push("halberd.push", std::string(600, 'g'), true);
    gateway->Push("halberd.push", "plain");
    // Two, not three: the damaged frame was for this route as well and must not reach the handler.
    ASSERT_TRUE(RunUntil([&] { return pushes.size() == 2; }));
    EXPECT_EQ(pushes, std::vector<std::string>({std::string(600, 'g'), "plain"}));
    // These two raise a network error. The damaged frame is only logged, and the failing handler
    // is logged as an exception.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), 102), 2) << "the unparsable frame and the bomb";
    EXPECT_TRUE(capture.Contains("did not inflate"));
    EXPECT_TRUE(capture.Contains(Engine::LogKind::Exception, "handler fault"));
    // An oversized frame ends the connection with an error; the manager reconnects.
    gateway->SendOversized();
    ASSERT_TRUE(RunUntil([&] { return gateway->Connections() == 2 && gateway->OpenConnections() == 1; }));
    // Neither the session key nor the token may appear in a log line, even with all these
    // failures.
    for (const auto& line : capture.Lines())
    {
        EXPECT_EQ(line.text.find("key-42"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("token-42"), std::string::npos) << line.text;
    }
}

TEST_F(GatewayEndToEndTest, EventsWaitWhileTheClientIsDisabledAndAtMostAThousandArriveAFrame)
{
    gateway->SetAnswerHeartbeat(false); // only the pushes arrive
    LogIn();
    int pushes = 0;
    TransportMsgDic::Register("halberd.push",
                              [&pushes](std::optional<std::span<const uint8_t>>) { ++pushes; });
    // A disabled client delivers nothing, so the pushes collect in its queue.
    manager->Client().SetEnabled(false);
    for (int n = 0; n < 1200; ++n)
        gateway->Push("halberd.push", "p");
    // A real-time limit, because the pushes arrive through the network and not by game time. The
    // small frames show that running frames does not drain the queue either.
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    while (manager->Client().QueuedEvents() < 1200 && Clock::now() < limit)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Frames(1, 0.01f);
    }
    ASSERT_EQ(manager->Client().QueuedEvents(), 1200u);
    EXPECT_EQ(pushes, 0);
    manager->Client().SetEnabled(true);
    Frames(1, 0.01f);
    // The first frame takes 1000 of the 1200 queued events and the next one the remaining 200.
    EXPECT_EQ(pushes, 1000);
    Frames(1, 0.01f);
    EXPECT_EQ(pushes, 1200);
}

TEST_F(GatewayEndToEndTest, APlainWsGateWorksToo)
{
    // Replaces the TLS gateway of the fixture with one started without TLS; LogIn then uses the
    // new gateway's address.
    gateway = std::make_unique<FakeGateway>(Testing::TestKey);
    std::string error;
    ASSERT_TRUE(gateway->Start(false, &error)) << error;
    LogIn();
    ASSERT_EQ(gateway->Requests(CmdDefine::LOGIN).size(), 1u);
    EXPECT_EQ(gateway->Requests(CmdDefine::LOGIN)[0].flag, 2);
}

TEST_F(GatewayEndToEndTest, ACertificateForAnotherAuthorityIsRefused)
{
    // Has a certificate authority of its own, while the client still uses the file of the
    // fixture's gateway.
    FakeGateway other(Testing::TestKey);
    std::string error;
    ASSERT_TRUE(other.Start(true, &error)) << error;
    // Trusts the first gateway's authority only.
    manager->StartUp(other.Url(), WebSocketClient::LogLevel::None);
    // Shorter than the first reconnection wait of 5 seconds, so only the first attempt is judged.
    RunFor(3.0);
    EXPECT_EQ(other.OpenConnections(), 0);
    EXPECT_TRUE(other.Requests().empty());
    // Stops the client before the local gateway is destroyed at the end of the test.
    manager->Shutdown();
}

} // namespace
} // namespace HalberdTransport
