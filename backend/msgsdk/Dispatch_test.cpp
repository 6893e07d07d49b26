#include "backend/msgsdk/AsyncSystem.h"
#include "backend/msgsdk/CRoutine.h"
#include "backend/msgsdk/EventBus.h"
#include "backend/msgsdk/MsgListenerEntity.h"
#include "backend/msgsdk/QuilloMsgDic.h"
#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace QuilloMsgSDK
{
namespace
{
using FrameWork::AsyncSystem;

class DispatchTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AsyncSystem::ResetForTests();
        QuilloMsgDic::ResetForTests();
        queue = Engine::SceneObject::Create("GameStart")->AddComponent<AsyncSystem>();
        listener.OnReceiveMsg = [this](int32_t channel, const QuilloMessage& message)
        { received.push_back(std::to_string(channel) + ":" + message.from); };
    }
    void TearDown() override
    {
        AsyncSystem::ResetForTests();
        QuilloMsgDic::ResetForTests();
        EngineTest::TearDown();
    }

    static QuilloMessage From(const std::string& from)
    {
        QuilloMessage message;
        message.from = from;
        return message;
    }

    AsyncSystem* queue = nullptr;
    MsgListenerEntity listener;
    std::vector<std::string> received;
    std::vector<std::string> events;
};

TEST_F(DispatchTest, FiveReportsOfOneFrameArriveOnePerFrameInOrder)
{
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(listener.OnReceiveMessage(2, From("u" + std::to_string(i))));
    EXPECT_TRUE(received.empty()) << "nothing runs on the reporting call";
    for (size_t frame = 1; frame <= 5; ++frame)
    {
        Frames(1);
        ASSERT_EQ(received.size(), frame);
    }
    EXPECT_EQ(received, (std::vector<std::string>{"2:u1", "2:u2", "2:u3", "2:u4", "2:u5"}));
}

TEST_F(DispatchTest, ReportsFromFourThreadsArriveOnTheMainThreadInEachThreadsOrder)
{
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    listener.OnReceiveMsg = [&](int32_t, const QuilloMessage& message)
    {
        threads.push_back(std::this_thread::get_id());
        received.push_back(message.from);
    };
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back(
            [this, p]
            {
                for (int i = 0; i < 50; ++i)
                    listener.OnReceiveMessage(2, From(std::to_string(p) + "." + std::to_string(i)));
            });
    for (std::thread& t : producers)
        t.join();
    Frames(200);
    ASSERT_EQ(received.size(), 200u);
    for (const std::thread::id id : threads)
        EXPECT_EQ(id, main);
    for (int p = 0; p < 4; ++p)
    {
        int next = 0;
        for (const std::string& from : received)
        {
            if (from.rfind(std::to_string(p) + ".", 0) == 0)
            {
                EXPECT_EQ(from, std::to_string(p) + "." + std::to_string(next++));
            }
        }
        EXPECT_EQ(next, 50);
    }
}

TEST_F(DispatchTest, AnActionThatHandsOverAnotherRunsItOnTheNextFrame)
{
    AsyncSystem::AddCall(
        [this]
        {
            events.push_back("first");
            AsyncSystem::AddCall([this] { events.push_back("second"); });
        });
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DispatchTest, AFullQueueDropsTheOldestChatMessageFirstAndCountsIt)
{
    AsyncSystem::AddCall([this] { events.push_back("kicked"); });
    for (size_t i = 0; i < AsyncSystem::kMaxQueued; ++i)
        listener.OnReceiveMessage(2, From("m" + std::to_string(i)));
    EXPECT_EQ(AsyncSystem::Queued(), AsyncSystem::kMaxQueued);
    EXPECT_EQ(AsyncSystem::Dropped(), 1u);
    Engine::LogCapture capture;
    Frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"kicked"}) << "the session event stays";
    EXPECT_EQ(received, std::vector<std::string>{"2:m1"}) << "m0 was the oldest chat message";
    EXPECT_TRUE(capture.Contains("1 entries dropped"));
}

TEST_F(DispatchTest, ConnectionStatesAndInitResultsRaiseWhatTheyName)
{
    listener.Kicked = [this] { events.push_back("Kicked"); };
    listener.Expired = [this] { events.push_back("Expired"); };
    listener.Disconnected = [this] { events.push_back("Disconnected"); };
    listener.Connected = [this] { events.push_back("Connected"); };
    struct Case
    {
        ConnectionStatus status;
        std::vector<std::string> raised;
    };
    const Case cases[] = {{ConnectionStatus::Disconnected, {"Disconnected"}},
                          {ConnectionStatus::Connecting, {}},
                          {ConnectionStatus::Connected, {"Connected"}},
                          {ConnectionStatus::Logining, {}},
                          {ConnectionStatus::Logined, {}},
                          {ConnectionStatus::Expired, {}},
                          {ConnectionStatus::Kick, {"Kicked"}}};
    for (const Case& c : cases)
    {
        events.clear();
        listener.OnConnectionStateChanged(c.status);
        EXPECT_TRUE(events.empty());
        Frames(2);
        EXPECT_EQ(events, c.raised) << static_cast<int>(c.status);
    }
    for (const int32_t code : {103, 0, 104, 1})
    {
        events.clear();
        listener.OnInitResult(RetValue{code, "x"});
        Frames(2);
        EXPECT_EQ(events, code == 103 ? std::vector<std::string>{"Expired"} : std::vector<std::string>{})
            << code;
    }
    // A callback is read when its turn comes: set after the report, it is still raised.
    listener.Kicked = nullptr;
    events.clear();
    listener.OnKicked();
    listener.Kicked = [this] { events.push_back("late"); };
    Frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"late"});
}

TEST_F(DispatchTest, AnEmptyListReportReturnsFalseAndQueuesNothing)
{
    std::vector<QuilloMessage> none;
    EXPECT_FALSE(listener.OnReceiveMessage(1, &none));
    EXPECT_FALSE(listener.OnReceiveMessage(1, nullptr));
    EXPECT_EQ(AsyncSystem::Queued(), 0u);
    std::vector<QuilloMessage> two{From("a"), From("b")};
    size_t got = 0;
    listener.OnReceiveListedMsg = [&](int32_t, const std::vector<QuilloMessage>& list) { got = list.size(); };
    EXPECT_TRUE(listener.OnReceiveMessage(1, &two));
    Frames(1);
    EXPECT_EQ(got, 2u);
}

TEST_F(DispatchTest, APushReachesItsFirstHandlerWithTheBytesAsReported)
{
    std::vector<std::string> got;
    QuilloMsgDic::Register("push.cmd", [&](const std::optional<std::vector<uint8_t>>& data)
                           { got.push_back(data ? std::string(data->begin(), data->end()) : "none"); });
    QuilloMsgDic::Register("push.cmd",
                           [&](const std::optional<std::vector<uint8_t>>&) { got.push_back("second"); });
    MsgPacketData packet;
    packet.command = "push.cmd";
    packet.data = {'a', 'b', 'c'};
    packet.hasData = true;
    listener.OnReceivePushMessage(packet);
    packet.data[0] = 'z'; // the sender reuses its buffer
    MsgPacketData empty;
    empty.command = "push.cmd";
    listener.OnReceivePushMessage(empty);
    MsgPacketData unknown;
    unknown.command = "other";
    listener.OnReceivePushMessage(unknown);
    Frames(3);
    EXPECT_EQ(got, (std::vector<std::string>{"abc", "none"}));
    QuilloMsgDic::RegisterUserData("push.cmd", {1});
    QuilloMsgDic::RegisterUserData("push.cmd", {2});
    ASSERT_NE(QuilloMsgDic::GetUserData("push.cmd"), nullptr);
    EXPECT_EQ(*QuilloMsgDic::GetUserData("push.cmd"), std::vector<uint8_t>{1});
}

TEST_F(DispatchTest, VoiceCallbacksGoToTheMainThreadAndSpeakersAreLoggedAndPassedAtOnce)
{
    QuilloVoipCallbackEntity voice;
    voice.OnJoinConference = [this] { events.push_back("join"); };
    voice.OnLevelConference = [this] { events.push_back("leave"); };
    voice.onUserJoin("5");
    voice.onUserLeave("");
    EXPECT_TRUE(events.empty());
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"join", "leave"}));
    SpeakerList speakers(3);
    size_t passed = 0;
    Engine::LogCapture capture;
    voice.onSpeakers(speakers, [&](const SpeakerList& list) { passed = list.size(); });
    EXPECT_EQ(passed, 3u);
    EXPECT_TRUE(
        capture.ContainsAnyKind("ShowSpeakerUid  QuilloVoipCallbackEntity onSpeakers speakers count 3"));
}

TEST(SdkListeners, SendAndInitListenersCallWhatIsSet)
{
    std::vector<std::string> calls;
    SendListener onlyFailure;
    onlyFailure.onFailure = [&](int32_t code, const std::string& text)
    { calls.push_back(std::to_string(code) + text); };
    onlyFailure.onRsponse(MsgPacketData{});
    onlyFailure.onFailed(7, "x");
    EXPECT_EQ(calls, std::vector<std::string>{"7x"});
    VoipMsgListenerEntity voip;
    voip.OnInitResult(RetValue{0, ""}); // unset: nothing
    voip.setInitDelegate([&](bool ok, const std::string& text)
                         { calls.push_back((ok ? "ok:" : "failed:") + text); });
    voip.OnInitResult(RetValue{3, "no"});
    voip.OnInitResult(RetValue{0, "ignored"});
    EXPECT_EQ(calls, (std::vector<std::string>{"7x", "failed:no", "ok:"}));
}

// The worker's pass rule, one pass at a time on the test's thread.
class CRoutineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CRoutine::Destroy();
        CRoutine::ClearAll();
    }
    void TearDown() override
    {
        CRoutine::Destroy();
        CRoutine::ClearAll();
    }
};

int ranIn[4];
int currentPass = 0;
void RunA()
{
    ranIn[0] = currentPass;
}
void RunB()
{
    ranIn[1] = currentPass;
}

TEST_F(CRoutineTest, DelaysRunInThePassesTheirHundredsGive)
{
    const float delays[] = {0.0f, 50.0f, 100.0f, 250.0f};
    int passOf[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        CRoutine::Exec([&passOf, i] { passOf[i] = currentPass; }, delays[i]);
    for (currentPass = 1; currentPass <= 5; ++currentPass)
        CRoutine::RunPass();
    EXPECT_EQ(passOf[0], 1);
    EXPECT_EQ(passOf[1], 2);
    EXPECT_EQ(passOf[2], 2);
    EXPECT_EQ(passOf[3], 4);
    EXPECT_EQ(CRoutine::Count(), 0u);
}

TEST_F(CRoutineTest, RemoveTakesEveryCopyOfTheSameMethod)
{
    CRoutine::Exec(&RunA, 100.0f);
    CRoutine::Exec(&RunB, 100.0f);
    CRoutine::Exec(&RunA, 300.0f);
    EXPECT_TRUE(CRoutine::remove(&RunA));
    EXPECT_EQ(CRoutine::Count(), 1u);
    EXPECT_TRUE(CRoutine::remove(&RunA)) << "true also when nothing matched";
    EXPECT_FALSE(CRoutine::remove(nullptr));
    struct Target
    {
        int runs = 0;
        void Run() { ++runs; }
    } one, other;
    CRoutine::Exec(CRoutine::Runnable(&one, &Target::Run));
    CRoutine::Exec(CRoutine::Runnable(&other, &Target::Run));
    CRoutine::remove(CRoutine::Runnable(&one, &Target::Run));
    CRoutine::RunPass();
    EXPECT_EQ(one.runs, 0);
    EXPECT_EQ(other.runs, 1);
}

TEST_F(CRoutineTest, TheWorkerRunsActionsThatQueueOthersAndDestroyJoinsIt)
{
    std::promise<std::thread::id> second;
    const std::thread::id main = std::this_thread::get_id();
    CRoutine::Exec([] {}); // dropped: Init starts with an empty list
    CRoutine::Init();
    EXPECT_EQ(CRoutine::Count(), 0u);
    CRoutine::Exec([&second]
                   { CRoutine::Exec([&second] { second.set_value(std::this_thread::get_id()); }); });
    std::future<std::thread::id> done = second.get_future();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "an action may queue another";
    EXPECT_NE(done.get(), main);
    std::atomic<bool> late{false};
    CRoutine::Exec([&late] { late = true; }, 10000.0f);
    CRoutine::Destroy();
    EXPECT_FALSE(CRoutine::Inited());
    EXPECT_EQ(CRoutine::Count(), 1u) << "Destroy keeps the list";
    EXPECT_FALSE(late) << "the thread has ended";
}

struct Named final : Event
{
    std::string getName() const override { return EventType::ON_RECEIVE_MESSAGE; }
};
std::vector<std::string> busCalls;
void First(const Event& e)
{
    busCalls.push_back("first " + e.getName());
}
void Second(const Event&)
{
    busCalls.push_back("second");
}

TEST(SdkEventBus, HandlersRunInOrderAndUnRegisterRemovesTheFirstCopy)
{
    EventBus::ResetForTests();
    busCalls.clear();
    EventBus::Register(&First);
    EventBus::Register(&Second);
    EventBus::Register(&First);
    EventBus::UnRegister(&First);
    EventBus::Send(Named());
    EXPECT_EQ(busCalls, (std::vector<std::string>{"second", "first on.receive.message"}));
    EventBus::ResetForTests();
}

} // namespace
} // namespace QuilloMsgSDK
