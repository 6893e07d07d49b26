#include "backend/http/HttpTransport.h"
#include "backend/msgsdk/HistoryChat.h"
#include "backend/msgsdk/QuilloMessage.h"
#include "backend/msgsdk/TextChatMsg.h"
#include "engine/loop/EngineTest.h"
#include "tests/backend/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace QuilloMsgSDK
{
namespace
{
using Corvid::Testing::TestBackend;

constexpr std::time_t kMarch8 = 1709885109; // 2024-03-08 08:05:09 UTC

TEST(HistoryChatRecords, TheQueryAsksForTheLastSevenDaysWithItsMembersInOrder)
{
    EXPECT_EQ(HistoryChat::QueryBody("42", "7", 0, 20, kMarch8),
              R"({"filter":{"source":"42","destination":"7","start_time":"2024-03-01T08:05:09Z",)"
              R"("end_time":"2024-03-08T08:05:09Z"},"offset":0,"limit":20,"order":"asc"})");
    EXPECT_EQ(HistoryChat::ResultUrl("https://h/q", "https://x/y/abc"),
              std::optional<std::string>("https://h/q/abc"));
    EXPECT_EQ(HistoryChat::ResultUrl("https://h/q", "abc"), std::nullopt);
}

class HistoryChatTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::string error;
        ASSERT_TRUE(backend.Start(&error)) << error;
        FrameworkHotfix::HttpTransport::Instance().SetCaFile(backend.CaFile());
        HistoryChat::SetRestHost(backend.BaseUrl());
        HistoryChat::SetClock([] { return kMarch8; });
    }
    void TearDown() override
    {
        RunUntil([] { return FrameworkHotfix::HttpTransport::Instance().InFlight() == 0; });
        backend.Stop();
        HistoryChat::SetClock(nullptr);
        HistoryChat::SetRestHost("https://chat.backend.invalid");
        EngineTest::TearDown();
    }
    template <class P> bool RunUntil(P done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        return true;
    }
    // Runs until the transfers started so far have answered.
    void Settle()
    {
        ASSERT_TRUE(RunUntil([] { return FrameworkHotfix::HttpTransport::Instance().InFlight() == 0; }));
        Frames(2);
    }
    static nlohmann::json Stored(const std::string& src, const std::string& text, int64_t ms)
    {
        TextChatMsg m;
        m.from = "forged";
        m.to = "7";
        m.text = text;
        m.sentTime = 1;
        m.channel = 1;
        m.bodyType = 1;
        return {{"src", src}, {"dst", "A_7"}, {"message_type", "text"}, {"payload", m.ToJson()}, {"ms", ms}};
    }

    const HistoryChat::Identity identity{"42", "tok", "voiceApp", "A"};
    TestBackend backend;
};

TEST_F(HistoryChatTest, AQueryAndItsFetchGoToTheChatServiceAndDeliverEachStoredMessageInOrder)
{
    backend.scenario.chatHistory = {Stored("A_7", "first", 1709800000123),
                                    Stored("A_42", "second", 1709800001999)};
    std::vector<std::string> urls;
    HistoryChat::Query(identity, "42", "7", 0, 20, [&](const std::string& url) { urls.push_back(url); });
    Settle();
    const std::string queryPath = "/v2/project/voiceApp/chat/message/history/query";
    ASSERT_EQ(urls, std::vector<std::string>{backend.BaseUrl() + queryPath + "/history-1"});
    const auto queries = backend.Requests(queryPath);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].method, "POST");
    EXPECT_EQ(queries[0].headers.at("x-voice-uid"), "42");
    EXPECT_EQ(queries[0].headers.at("x-voice-token"), "tok");
    EXPECT_EQ(queries[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(queries[0].body, HistoryChat::QueryBody("42", "7", 0, 20, kMarch8));

    std::vector<QuilloMessage> got;
    HistoryChat::Fetch(identity, urls[0], [&](const QuilloMessage& message) { got.push_back(message); });
    Settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(dynamic_cast<const TextBody&>(*got[0].body).getText(), "first");
    EXPECT_EQ(got[0].sentTime, 1709800000);
    EXPECT_EQ(got[0].from, "7") << "the stored sender, not the payload's";
    EXPECT_EQ(dynamic_cast<const TextBody&>(*got[1].body).getText(), "second");
    EXPECT_EQ(got[1].sentTime, 1709800001);
    const auto fetches = backend.Requests(queryPath + "/history-1");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].method, "GET");
    EXPECT_EQ(fetches[0].headers.at("x-voice-token"), "tok");
}

TEST_F(HistoryChatTest, FailuresCallNothing)
{
    const std::string queryPath = "/v2/project/voiceApp/chat/message/history/query";
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"not success", [&] { backend.scenario.historyResult = "failed"; }},
        {"server error", [&] { backend.SetFault(queryPath, TestBackend::Fault::Html500); }},
        {"no reply body", [&] { backend.SetFault(queryPath, TestBackend::Fault::Empty200); }},
        {"location without a slash",
         [&]
         {
             backend.SetHandler(queryPath,
                                [](const TestBackend::Recorded&) {
                                    return TestBackend::Reply{200, "application/json",
                                                              R"({"result":"success","location":"abc"})"};
                                });
         }},
    };
    for (const Case& c : cases)
    {
        backend.scenario.historyResult = "success";
        backend.ClearFaults();
        c.arrange();
        int calls = 0;
        HistoryChat::Query(identity, "42", "7", 0, 20, [&](const std::string&) { ++calls; });
        HistoryChat::Fetch(identity, backend.BaseUrl() + queryPath + "/history-1",
                           [&](const QuilloMessage&) { ++calls; });
        Settle();
        EXPECT_EQ(calls, 0) << c.name;
    }
}

} // namespace
} // namespace QuilloMsgSDK
