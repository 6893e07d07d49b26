#include "match/Main.h"

#include "match/MatchTestSupport.h"
#include "match/logs/BattleLogger.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{
using Testing::LogRecorder;
using Testing::ScratchFolder;

struct ScanCase
{
    const char* name;
    std::vector<std::string> args; // "FILE" stands for a configuration file with port 8000
    uint16_t port;
    uint16_t query_port;
    std::string logPath;
    size_t errors;
};

class ArgumentScan : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(ArgumentScan, SetsTheConfigurationInCommandLineOrder)
{
    const ScanCase& c = GetParam();
    ScratchFolder folder("scan");
    const std::string file = (folder.Path() / "server.json").string();
    std::ofstream(file) << R"({"port": 8000, "battleLogConfig": {"logPath": "/from/file"}})";

    std::vector<std::string> args{"/opt/battle_server"};
    for (const std::string& a : c.args)
        args.push_back(a == "FILE" ? file : a);
    AppConfig config;
    LogRecorder errors(Engine::LogKind::Error);
    Main::ScanArguments(args, config);

    EXPECT_EQ(config.Config().port, c.port);
    EXPECT_EQ(config.Config().query_port, c.query_port);
    EXPECT_EQ(config.Config().battleLogConfig.logPath, c.logPath);
    EXPECT_EQ(errors.Lines().size(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Main, ArgumentScan,
    ::testing::Values(
        ScanCase{"NoArguments", {}, 7777, 7778, "./log", 0},
        ScanCase{
            "PortBeforeFileIsLost", {"-PORT", "9000", "-serverjson", "FILE"}, 8000, 7778, "/from/file", 0},
        ScanCase{"PortAfterFileWins", {"-serverjson", "FILE", "-PORT", "9000"}, 9000, 7778, "/from/file", 0},
        ScanCase{
            "LogBeforeFileIsLost", {"-log", "/mine", "-serverjson", "FILE"}, 8000, 7778, "/from/file", 0},
        ScanCase{"BothSpellings", {"-Port", "1234", "-LogPath", "/x", "-QueryPort", "5"}, 1234, 5, "/x", 0},
        ScanCase{"LogAsLastArgumentChangesNothing", {"-log"}, 7777, 7778, "./log", 0},
        ScanCase{
            "KeysAreCaseSensitive", {"-port", "1", "-queryport", "2", "-LOG", "/y"}, 7777, 7778, "./log", 0},
        // The value of "-QueryPort" is "-PORT": reported and kept; "-PORT" is still tried as a key.
        ScanCase{"KeyTakenAsValue", {"-QueryPort", "-PORT", "7000"}, 7000, 7778, "./log", 1},
        ScanCase{"PortNotANumber", {"-PORT", "abc"}, 7777, 7778, "./log", 1},
        ScanCase{"PortTooLarge", {"-PORT", "65536", "-QueryPort", "65535"}, 7777, 65535, "./log", 1},
        ScanCase{"PortNegative", {"-PORT", "-1"}, 7777, 7778, "./log", 1},
        ScanCase{"PortWithTrailingText", {"-QueryPort", "80x"}, 7777, 7778, "./log", 1},
        ScanCase{"PortZero", {"-PORT", "0"}, 0, 7778, "./log", 0},
        ScanCase{
            "BadPortKeepsTheFileValue", {"-serverjson", "FILE", "-PORT", "x"}, 8000, 7778, "/from/file", 1},
        ScanCase{"MissingFileKeepsTheRecord",
                 {"-PORT", "9000", "-serverjson", "/no/such.json"},
                 9000,
                 7778,
                 "./log",
                 0},
        ScanCase{"CacheOptionsAreNotOurs",
                 {"-CNCacheType", ".MutexObjectPool", "-CNCacheSize", "500"},
                 7777,
                 7778,
                 "./log",
                 0}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(Main, AFileThatDoesNotDecodeIsReportedAndKeepsTheRecord)
{
    ScratchFolder folder("badjson");
    const std::string file = (folder.Path() / "server.json").string();
    std::ofstream(file) << R"({"port": )";
    AppConfig config;
    config.Config().port = 1111;
    LogRecorder errors(Engine::LogKind::Error);
    Main::ScanArguments({"x", "-serverjson", file}, config);
    EXPECT_EQ(config.Config().port, 1111);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find(file), std::string::npos);
}

} // namespace
} // namespace Wobbly

namespace Wobbly
{
namespace
{
TEST(Main, StartSetsTheServerRoleOpensTheLogAndAlwaysArmsTheWatchdog)
{
    Testing::ScratchFolder folder("start");
    AppConfig::SetInstance(std::make_unique<AppConfig>());
    AppConfig& config = *AppConfig::Instance();
    int kills = 0;
    Watchdog::Actions actions;
    actions.requestQuit = [] {};
    actions.kill = [&kills](int) { ++kills; };
    Main entry(actions);
    Testing::LogRecorder errors(Engine::LogKind::Error);

    entry.Start(config, {"battle_server", "-PORT", "bad", "-log", folder.Str()});

    EXPECT_EQ(config.Platform(), RuntimeType::server);
    EXPECT_EQ(config.Config().port, 7777);
    EXPECT_EQ(errors.Lines().size(), 1u);
    EXPECT_TRUE(entry.GetWatchdog().Armed());
    BattleLogger& logger = BattleLogger::Instance();
    EXPECT_TRUE(logger.CanWriteFile());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / (logger.CurrentLogName() + ".log")));

    logger.Shutdown();
    entry.GetWatchdog().Disarm();
    EXPECT_EQ(kills, 0);
    AppConfig::SetInstance(nullptr);
}
} // namespace
} // namespace Wobbly
