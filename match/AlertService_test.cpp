#include "match/AlertService.h"

#include "match/CurlAlertSender.h"

#include <gtest/gtest.h>
#include <vector>

namespace Wobbly
{
namespace
{
class RecordingSender : public IAlertSender
{
public:
    void SendPostForm(AlertForm form) override { posts.push_back(std::move(form)); }
    std::vector<AlertForm> posts;
};

AppConfigModel AlertingConfig()
{
    AppConfigModel config;
    config.server_id = 12;
    config.profile_id = 3;
    config.machine_ip = "10.1.2.3";
    config.port = 7777;
    config.lobbyServiceConfig.Alert_Url = "https://alerts.example/alarm";
    config.lobbyServiceConfig.Alert_AppID = "app-secret-1";
    config.matchMakingConfig.SECRET_KEY = "0123456789abcdef0123456789abcdef";
    return config;
}

AlertService::MatchFacts Facts()
{
    return {GameMode::Elimination, "level_3_art", "1.2.3.45", "12-3-20240309-130507-042"};
}

class AlertServiceTest : public ::testing::Test
{
protected:
    RecordingSender sender;
};

TEST_F(AlertServiceTest, AnExceptionPostsTheThreeFields)
{
    AlertService alerts(AlertingConfig(), sender, Facts);
    alerts.OnLog("null reference", "at Gear.OnFrame", Engine::LogKind::Exception);
    ASSERT_EQ(sender.posts.size(), 1u);
    const AlertForm& post = sender.posts[0];
    EXPECT_EQ(post.url, "https://alerts.example/alarm");
    EXPECT_EQ(post.appId, "app-secret-1");
    EXPECT_EQ(post.title, "BattleServer [Exception]:12,3,10.1.2.3:7777,Elimination,level_3_art,1.2.3.45 "
                          "12-3-20240309-130507-042");
    EXPECT_EQ(post.msg, "null reference\nat Gear.OnFrame");
}

TEST_F(AlertServiceTest, OncePerDistinctStackTrace)
{
    AlertService alerts(AlertingConfig(), sender, Facts);
    alerts.OnLog("boom", "at A", Engine::LogKind::Exception);
    alerts.OnLog("boom again", "at A", Engine::LogKind::Exception);
    alerts.OnLog("boom", "at B", Engine::LogKind::Exception);
    alerts.OnLog("failed", "at A", Engine::LogKind::Assert); // same trace: already posted
    alerts.OnLog("no trace", "", Engine::LogKind::Assert);
    alerts.OnLog("no trace", "", Engine::LogKind::Exception);
    alerts.OnLog("other, no trace", "", Engine::LogKind::Exception);
    ASSERT_EQ(sender.posts.size(), 4u);
    EXPECT_EQ(sender.posts[2].title.substr(0, 21), "BattleServer [Assert]");
}

TEST_F(AlertServiceTest, OnlyExceptionsAndAssertsOfAServerWithAnIdAndAnEndpoint)
{
    AlertService alerts(AlertingConfig(), sender, Facts);
    alerts.OnLog("w", "t1", Engine::LogKind::Warning);
    alerts.OnLog("e", "t2", Engine::LogKind::Error);
    alerts.OnLog("l", "t3", Engine::LogKind::Log);
    EXPECT_TRUE(sender.posts.empty());

    AppConfigModel noId = AlertingConfig();
    noId.server_id = 0;
    AlertService silent(noId, sender, Facts);
    silent.OnLog("x", "t", Engine::LogKind::Exception);
    AppConfigModel noUrl = AlertingConfig();
    noUrl.lobbyServiceConfig.Alert_Url.clear();
    AlertService nowhere(noUrl, sender, Facts);
    nowhere.OnLog("x", "t", Engine::LogKind::Exception);
    EXPECT_TRUE(sender.posts.empty());
}

TEST_F(AlertServiceTest, CredentialsAreMaskedInTitleAndMessage)
{
    AlertService alerts(AlertingConfig(), sender, Facts);
    alerts.OnLog("signing with 0123456789abcdef0123456789abcdef failed for app-secret-1", "at Sign",
                 Engine::LogKind::Exception);
    ASSERT_EQ(sender.posts.size(), 1u);
    EXPECT_EQ(sender.posts[0].msg, "signing with *** failed for ***\nat Sign");
}

TEST_F(AlertServiceTest, MainThreadExceptionsReachItThroughTheEngineLog)
{
    Engine::Log::SetEchoToStderr(false);
    AlertService alerts(AlertingConfig(), sender, Facts);
    alerts.Register();
    Engine::Log::Exception("from the log", "at Log");
    std::thread([] { Engine::Log::Exception("other thread", "at Thread"); }).join();
    alerts.Unregister();
    Engine::Log::Exception("after", "at After");
    ASSERT_EQ(sender.posts.size(), 1u);
    EXPECT_EQ(sender.posts[0].msg, "from the log\nat Log");
}

TEST(CurlAlertSender, OnlyHttpsUnlessTheTestOverrideAllowsLoopback)
{
    Engine::Log::SetEchoToStderr(false);
    CurlAlertSender strict;
    CurlAlertSender loopback(CurlAlertSender::Options{true});
    const struct
    {
        const char* url;
        bool strict;
        bool loopback;
    } cases[] = {
        {"https://alerts.example/alarm", true, true},
        {"http://alerts.example/alarm", false, false},
        {"http://127.0.0.1:8080/alarm", false, true},
        {"http://127.0.0.1/alarm", false, true},
        {"http://127.0.0.1.evil.example/alarm", false, false},
        {"ftp://127.0.0.1/alarm", false, false},
        {"", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(strict.Accepts(c.url), c.strict) << c.url;
        EXPECT_EQ(loopback.Accepts(c.url), c.loopback) << c.url;
    }
}

TEST(CurlAlertSender, FormFieldsAreUrlEncoded)
{
    EXPECT_EQ(CurlAlertSender::EncodeForm({"https://x", "a&b", "T [1]:2", "line\nnext=é"}),
              "appId=a%26b&title=T%20%5B1%5D%3A2&msg=line%0Anext%3D%C3%A9");
}

} // namespace
} // namespace Wobbly
