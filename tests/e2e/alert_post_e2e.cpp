// An alert post reaches a real HTTP endpoint (a local Python sink) and its three fields decode. The
// sender runs with its test-only override that admits http://127.0.0.1; the server itself posts only
// over HTTPS.
#include "match/AlertService.h"
#include "match/CurlAlertSender.h"
#include "tests/e2e/E2eProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

std::string WaitForFile(const fs::path& path)
{
    for (int attempt = 0; attempt < 200 && !fs::exists(path); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AlertPost, ASinkReceivesTheDecodedForm)
{
    Engine::Log::SetEchoToStderr(false);
    const fs::path folder = E2e::Scratch("alert");
    const std::string script = std::string(std::getenv("CORVID_SOURCE_DIR")) + "/tests/e2e/alert_sink.py";
    E2e::Child sink(
        {"/usr/bin/python3", script, (folder / "port").string(), (folder / "fields.json").string()}, {},
        (folder / "sink.txt").string());
    ASSERT_TRUE(sink.Started());
    const std::string port = WaitForFile(folder / "port");
    ASSERT_FALSE(port.empty()) << WaitForFile(folder / "sink.txt");

    Wobbly::AppConfigModel config;
    config.server_id = 9;
    config.profile_id = 4;
    config.machine_ip = "10.0.0.8";
    config.port = 7777;
    config.lobbyServiceConfig.Alert_Url = "http://127.0.0.1:" + port + "/halberd/outcombat/s/battle/alarm";
    config.lobbyServiceConfig.Alert_AppID = "alert-app-7";
    config.matchMakingConfig.SECRET_KEY = "fedcba9876543210fedcba9876543210";
    {
        Wobbly::CurlAlertSender sender(Wobbly::CurlAlertSender::Options{true});
        Wobbly::AlertService alerts(config, sender,
                                    []
                                    {
                                        return Wobbly::AlertService::MatchFacts{Wobbly::GameMode::Relax,
                                                                                "level_1_art", "0.0.1.0",
                                                                                "9-4-20240309-130507-042"};
                                    });
        alerts.Register();
        Engine::Log::Exception("key fedcba9876543210fedcba9876543210 & more = trouble", "at Level.OnFrame");
        alerts.Unregister();
        sender.Stop(); // finishes the post
    }
    const auto fields = nlohmann::json::parse(WaitForFile(folder / "fields.json"));
    EXPECT_EQ(fields["_path"], "/halberd/outcombat/s/battle/alarm");
    EXPECT_EQ(fields["_content_type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(fields["appId"], "alert-app-7");
    EXPECT_EQ(fields["title"], "BattleServer [Exception]:9,4,10.0.0.8:7777,Relax,level_1_art,0.0.1.0 "
                               "9-4-20240309-130507-042");
    EXPECT_EQ(fields["msg"], "key *** & more = trouble\nat Level.OnFrame");
    EXPECT_EQ(sink.Wait(200), 0);
    fs::remove_all(folder);
}

TEST(AlertPost, PlainHttpIsRefusedWithoutTheTestOverride)
{
    Engine::Log::SetEchoToStderr(false);
    Wobbly::CurlAlertSender sender;
    EXPECT_FALSE(sender.Accepts("http://127.0.0.1:9/alarm"));
}

} // namespace
