/*
 * Drives TextChatManager against a fake chat service and checks which calls it makes, in what
 * order, and what reaches the listener. The fake and the RecordingListener write into one call
 * log, so a single list of strings shows both sides in sequence. Received messages come in on
 * another thread, so the tests flush the fake before they read results. The manager is one shared
 * instance, which the fixture recycles before and after each test. The JSON test at the end needs
 * no service.
 */
#include "backend/msgsdk/MsgSdkTestSupport.h"
#include "backend/msgsdk/NetworkAdapter.h"
#include "backend/msgsdk/TextChatManager.h"
#include "engine/loop/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace QuilloMsgSDK
{
namespace
{

// Writes every report into the fake's call log, so that the order against the service's calls shows.
class RecordingListener final : public IMXMsgCallback
{
public:
    explicit RecordingListener(Testing::CallLog& log) : _log(log) {}

    std::vector<QuilloMessage> messages;
    std::vector<std::thread::id> threads;

    void OnInitResult(const RetValue&) override {}
    bool OnReceiveMessage(int32_t channel, const QuilloMessage& message) override
    {
        _log.Add("Listener " + std::to_string(channel) + " " + message.from + "->" + message.to);
        // Received messages arrive on a thread other than the test's. Both vectors grow under the
        // same lock, so entry i of threads belongs to entry i of messages.
        std::lock_guard guard(_lock);
        messages.push_back(message);
        threads.push_back(std::this_thread::get_id());
        return true;
    }
    bool OnReceiveMessage(int32_t, const std::vector<QuilloMessage>*) override { return true; }
    void OnConnectionStateChanged(ConnectionStatus) override {}
    bool OnReceiveOldUserMessage(const std::vector<QuilloMessage>&) override { return true; }
    bool OnReceiveOldGroupMessage(const std::string&, const std::vector<QuilloMessage>&) override
    {
        return true;
    }
    void OnReceivePushMessage(const MsgPacketData&) override {}
    void OnDataSendResponse(int32_t, const RetValue&, const QuilloMessage&) override {}
    void OnKicked() override {}
    void OnExpired() override {}

private:
    Testing::CallLog& _log;
    std::mutex _lock;
};

class TextChatTest : public ::testing::Test
{
protected:
    void SetUp() override { TextChatManager::Recycle(); }
    void TearDown() override
    {
        TextChatManager::GetInstance().Destroy();
        chat.Flush();
        TextChatManager::Recycle();
    }

    TextChatManager& Chat() { return TextChatManager::GetInstance(); }
    // Clears the log at the end, so the test that follows sees just its own calls. The flush has
    // to come first, because the world channel is joined once the login has succeeded.
    void LogIn()
    {
        Chat().Init("42", "A", "voiceApp", "tok", &listener);
        chat.Flush();
        chat.log.Clear();
    }
    static TextChatMsg Message(int32_t channel, const std::string& to)
    {
        TextChatMsg m;
        m.msgId = 1;
        m.sentTime = 1700000000;
        m.from = "42";
        m.to = to;
        m.text = "hi";
        m.content = std::vector<uint8_t>{1, 255};
        m.bodyType = 1;
        m.channel = channel;
        return m;
    }
    // Spelled out by hand and not through ToJson, so a change of member order or format fails the
    // send tests. The values must match those set in Message().
    static std::string Json(int32_t channel, const std::string& to)
    {
        return R"({"msgId":1,"msgSeq":0,"sentTime":1700000000,"from":"42","to":")" + to +
               R"(","text":"hi","content":[1,255],"bodyType":1,"channel":)" + std::to_string(channel) + "}";
    }

    // The order matters: the listener binds to chat.log when it is built, and members are
    // destroyed in reverse, so the log outlives it.
    Testing::FakeTextChat chat;
    RecordingListener listener{chat.log};
};

// A failed login stops the sequence at the Login call, with no channel created or joined. Ids are
// prefix, underscore, id: "A" and "42" give "A_42".
TEST_F(TextChatTest, LogsInWithPrefixedIdsAndJoinsTheWorldChannelAfterTheLogin)
{
    chat.loginSucceeds = false;
    Chat().Init("42", "A", "voiceApp", "tok", &listener);
    chat.Flush();
    EXPECT_EQ(chat.Calls(),
              (std::vector<std::string>{"CreateClient voiceApp", "GetRtmCallManager", "Login A_42 tok"}));
    EXPECT_EQ(Chat().UserChatId(), "A_42");
    Chat().Destroy();
    chat.log.Clear();
    chat.loginSucceeds = true;
    LogIn();
    EXPECT_TRUE(Chat().HasChannel("A_1002"));
}

TEST_F(TextChatTest, SendsEchoFirstAndGoOnlyToJoinedChannelsAndPrefixedPeers)
{
    LogIn();
    ASSERT_TRUE(Chat().JoinChannel("room9"));
    EXPECT_FALSE(Chat().JoinChannel("room9")) << "a joined channel is refused";
    chat.log.Clear();
    struct Case
    {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> calls;
    };
    // The cases share one session and run in order: the last one leaves room9, which the first one
    // needs joined. An empty list means that neither the service nor the listener is called.
    const Case cases[] = {
        {"joined channel",
         [&] { Chat().SendMessageToChannel("room9", Message(2, "room9")); },
         {"Listener 2 42->room9", "ChannelSend A_room9 offline,history " + Json(2, "room9")}},
        {"never joined", [&] { Chat().SendMessageToChannel("elsewhere", Message(2, "elsewhere")); }, {}},
        {"peer",
         [&] { Chat().SendPeerMessage("7", Message(1, "7")); },
         {"Listener 1 42->7", "PeerSend A_7 offline,history " + Json(1, "7")}},
        {"left channel",
         [&]
         {
             Chat().LeaveChannel("room9");
             Chat().SendMessageToChannel("room9", Message(2, "room9"));
         },
         {"Leave A_room9"}},
    };
    for (const Case& c : cases)
    {
        chat.log.Clear();
        c.send();
        EXPECT_EQ(chat.Calls(), c.calls) << c.name;
    }
}

// Sender and time are taken from the service's report, not from the JSON. "A_9" loses its prefix
// and becomes "9"; 1700000300999 milliseconds become 1700000300 seconds, cut and not rounded, as
// rounding would give 1700000301.
TEST_F(TextChatTest, ReceivedMessagesCarryTheServiceSenderAndTimeAndComeFromTheServiceThread)
{
    LogIn();
    TextChatMsg forged = Message(4, "1002");
    forged.from = "999"; // what the sending phone wrote
    forged.sentTime = 5;
    chat.RaiseChannelMessage("A_1002", "A_9", forged.ToJson(), 1700000123456);
    chat.RaisePeerMessage("A_8", Message(1, "42").ToJson(), 1700000200999, true); // kept offline: dropped
    chat.RaisePeerMessage("A_7", Message(1, "42").ToJson(), 1700000300999, false);
    std::mutex linesLock;
    std::vector<std::string> lines;
    // Messages are handled off the test's thread, so the log listener must accept lines from any
    // thread and guard them with a lock.
    const int handle = Engine::Log::AddAnyThreadListener(
        [&](std::string_view message, std::string_view, Engine::LogKind)
        {
            std::lock_guard guard(linesLock);
            lines.emplace_back(message);
        });
    chat.RaiseChannelMessage("A_1002", "A_9", "{not json", 1);
    chat.RaiseChannelMessage("A_1002", "A_9", R"({"msgId":"one"})", 1);
    chat.Flush();
    ASSERT_EQ(listener.messages.size(), 2u);
    EXPECT_EQ(listener.messages[0].from, "9");
    EXPECT_EQ(listener.messages[0].sentTime, 1700000123);
    EXPECT_EQ(listener.messages[1].from, "7");
    EXPECT_EQ(listener.messages[1].sentTime, 1700000300);
    for (const std::thread::id id : listener.threads)
        EXPECT_NE(id, std::this_thread::get_id());
    Engine::Log::RemoveListener(handle);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            { return line.find("a received chat message is dropped") != std::string::npos; }),
              2);
}

// bodyType is carried over as given but does not choose the class of the body: 0 to 3 all give a
// TextBody. The sequence of the source message is discarded, so 99 becomes 0.
TEST_F(TextChatTest, ABuiltMessageAlwaysHasATextBodyAndSequenceZero)
{
    for (const int32_t bodyType : {0, 1, 2, 3})
    {
        TextChatMsg m = Message(2, "room");
        m.bodyType = bodyType;
        m.msgSeq = 99;
        const QuilloMessage built = TextChatManager::GenMessage(m);
        const auto* body = dynamic_cast<const TextBody*>(built.body.get());
        ASSERT_NE(body, nullptr) << bodyType;
        EXPECT_EQ(body->getText(), "hi");
        EXPECT_EQ(body->getContent(), (std::vector<uint8_t>{1, 255}));
        EXPECT_EQ(built.msgSeq, 0);
        EXPECT_EQ(built.bodyType, bodyType);
    }
}

// The order of the teardown counts: the world channel is left before the logout, room9 is disposed
// of after it without a Leave of its own, and the client goes last.
TEST_F(TextChatTest, DestroyWithoutInitCallsNothingAndAfterInitTearsEverythingDown)
{
    Chat().Destroy();
    EXPECT_TRUE(chat.Calls().empty());
    LogIn();
    Chat().JoinChannel("room9");
    chat.log.Clear();
    Chat().Destroy();
    EXPECT_EQ(chat.Calls(), (std::vector<std::string>{"Leave A_1002", "Logout", "DisposeChannel A_room9",
                                                      "DisposeClient"}));
    EXPECT_FALSE(Chat().HasClient());
    EXPECT_FALSE(Chat().HasChannel("A_room9"));
}

// LogIn has cleared the log, so the list begins with the teardown that the second Init does
// itself: the old client is disposed of before the new one is created.
TEST_F(TextChatTest, ASecondInitEndsTheFirstSessionAndJoinsTheWorldChannelAgain)
{
    LogIn();
    Chat().Init("43", "A", "voiceApp", "tok2", &listener);
    chat.Flush();
    EXPECT_EQ(chat.Calls(),
              (std::vector<std::string>{"Leave A_1002", "Logout", "DisposeClient", "CreateClient voiceApp",
                                        "GetRtmCallManager", "Login A_43 tok2", "CreateChannel A_1002",
                                        "Join A_1002"}));
}

TEST(TextChatMsgJson, NullsStayNullAndWrongMembersAreRefused)
{
    TextChatMsg empty;
    EXPECT_EQ(
        empty.ToJson(),
        R"({"msgId":0,"msgSeq":0,"sentTime":0,"from":null,"to":null,"text":null,"content":null,"bodyType":0,"channel":0})");
    const auto read = TextChatMsg::FromJson(empty.ToJson());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->from);
    EXPECT_FALSE(read->content);
    // One reason for refusal each: not an object, a byte above 255, a string for the byte array, a
    // number for a text, 4294967296, which does not fit int32_t (cut to 32 bits it would pass as
    // 0), a fraction, and empty input.
    const char* refused[] = {"[]",
                             "{\"content\":[256]}",
                             "{\"content\":\"abc\"}",
                             "{\"from\":5}",
                             "{\"msgId\":4294967296}",
                             "{\"channel\":1.5}",
                             ""};
    for (const char* text : refused)
        EXPECT_FALSE(TextChatMsg::FromJson(text)) << text;
    const auto extra = TextChatMsg::FromJson(R"({"msgId":3,"unknown":true})");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->msgId, 3);
}

} // namespace
} // namespace QuilloMsgSDK
