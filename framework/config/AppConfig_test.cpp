#include "framework/config/AppConfig.h"
#include "framework/config/ServerCommandLine.h"

#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace Wobbly;

namespace
{
std::string Fixture(const char* name)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::string(root ? root : ".") + "/content/config_test/" + name;
}

TEST(AppConfigModel, AFileWithOnlyAPortGivesEveryOtherDefault)
{
    AppConfig config;
    std::string error;
    ASSERT_TRUE(config.ReadConfig(Fixture("port_only.json"), error)) << error;
    const AppConfigModel& m = config.Config();
    EXPECT_EQ(m.port, 9000);
    EXPECT_EQ(m.query_port, 7778);
    EXPECT_EQ(m.max_gametime, 10);
    EXPECT_EQ(m.finsh_waittime, 15);
    EXPECT_EQ(m.warningFPS, 58);
    EXPECT_FALSE(m.isIndependent);
    EXPECT_EQ(m.gameMode, GameMode::Relax);
    EXPECT_TRUE(m.relaxConfig.useFixLevel);
    EXPECT_EQ(m.relaxConfig.fixLevel, 1);
    EXPECT_EQ(m.relaxConfig.aiNum, 2);
    ASSERT_EQ(m.relaxConfig.relaxLevels.size(), 5u);
    EXPECT_EQ(m.relaxConfig.relaxLevels[2].sceneName, "level_3_art");
    EXPECT_EQ(m.relaxConfig.relaxLevels[2].playerNum, 4);
    EXPECT_EQ(m.relaxConfig.newGuideLevel.levelId, 20);
    EXPECT_EQ(m.relaxConfig.newGuideLevel.sceneName, "Level_20_art");
    EXPECT_FALSE(m.eliminationConfig.has_value());
    EXPECT_EQ(m.competitionConfig.fixList, (std::vector<uint16_t>{4, 4, 4, 4}));
    EXPECT_EQ(m.competitionConfig.randomList.Cmpt3, (std::vector<uint16_t>{4}));
    ASSERT_EQ(m.competitionConfig.ScoreConfig.size(), 4u);
    EXPECT_EQ(m.competitionConfig.ScoreConfig[3].GroupType, GroupType::UnBalance);
    EXPECT_EQ(m.competitionConfig.ScoreConfig[3].Scores, (std::vector<int32_t>{25, 25, 25, 9}));
    EXPECT_EQ(m.battleLogConfig.logPath, "./log");
    EXPECT_EQ(m.battleLogConfig.logMaxLength, 100000000);
    EXPECT_EQ(m.battleLogConfig.logTotalMaxFileSize, 1000000000);
    EXPECT_EQ(m.matchMakingConfig.AUTH_REGION, "eu-west-1");
    EXPECT_EQ(m.matchMakingConfig.HostingAuthUrl,
              "https://hosting.invalid/auth/v1/projects/5d2a9c47-31fe-4b80-a6d3-9e17c0f25b84/token");
    EXPECT_EQ(m.lobbyServiceConfig.AlertUrl(),
              "https://backend.staging.invalid/halberd/outcombat/s/battle/alarm");
    EXPECT_EQ(m.acLogConfig.GameId, "524190386715209861");
    EXPECT_EQ(m.acLogConfig.BeaconryUrl, "https://collector.invalid/track/v4/o");
}

TEST(AppConfigModel, UnknownKeysAreIgnoredAndListsReplaceTheDefaultWhole)
{
    AppConfig config;
    std::string error;
    ASSERT_TRUE(config.ReadConfig(Fixture("elimination.json"), error)) << error;
    const AppConfigModel& m = config.Config();
    EXPECT_EQ(m.gameMode, GameMode::Elimination);
    ASSERT_TRUE(m.eliminationConfig.has_value());
    // Given keys, then the sub-record's own defaults.
    ASSERT_TRUE(m.eliminationConfig->bucketARange.has_value());
    EXPECT_EQ(m.eliminationConfig->bucketARange->upperBound, 32);
    EXPECT_FALSE(m.eliminationConfig->bucketBRange.has_value());
    EXPECT_EQ(m.eliminationConfig->levelSwitchWaiting, 15);
    EXPECT_FLOAT_EQ(m.eliminationConfig->waitingTimePerPlayer, 0.4f);
    EXPECT_EQ(m.eliminationConfig->bucketALevels.at(0).SceneName(), "Level_6_art");
    EXPECT_EQ(m.competitionConfig.fixList, (std::vector<uint16_t>{5}));
    EXPECT_EQ(m.competitionConfig.playerNum, 16);
    EXPECT_FALSE(m.StartProblem().has_value());
}

TEST(AppConfigModel, FaultyFilesNameTheFileAndKeepTheRecord)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"malformed.json", {"malformed.json:5:", "not valid JSON"}},
        {"port_out_of_range.json", {"port_out_of_range.json", "port: out of range"}},
        {"no_such_file.json", {"no_such_file.json", "does not exist"}},
    };
    for (const Case& c : cases)
    {
        AppConfig config;
        config.Config().port = 1234;
        std::string error;
        EXPECT_FALSE(config.ReadConfig(Fixture(c.file), error)) << c.file;
        for (const auto& part : c.expected)
            EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(config.Config().port, 1234);
    }
}

TEST(AppConfigModel, AnEliminationBattleNeedsItsConfiguration)
{
    AppConfigModel m;
    m.gameMode = GameMode::Elimination;
    ASSERT_TRUE(m.StartProblem().has_value());
    EXPECT_NE(m.StartProblem()->find("eliminationConfig"), std::string::npos);
    m.eliminationConfig.emplace();
    EXPECT_FALSE(m.StartProblem().has_value());
    m.gameMode = static_cast<GameMode>(2);
    EXPECT_TRUE(m.StartProblem().has_value());
}

TEST(AppConfigModel, SecretsHaveNoBuiltInValueAndComeFromTheEnvironment)
{
    AppConfigModel m;
    EXPECT_TRUE(m.matchMakingConfig.ACCESS_KEY.empty());
    EXPECT_TRUE(m.matchMakingConfig.SECRET_KEY.empty());
    EXPECT_TRUE(m.lobbyServiceConfig.Alert_AppID.empty());
    ::setenv("CORVID_MATCHMAKING_SECRET_KEY", "0123456789abcdef0123456789abcdef", 1);
    ::setenv("CORVID_ALERT_APPID", "from-env", 1);
    AppConfig config;
    std::string error;
    ASSERT_TRUE(config.ReadConfig(Fixture("port_only.json"), error));
    ::unsetenv("CORVID_MATCHMAKING_SECRET_KEY");
    ::unsetenv("CORVID_ALERT_APPID");
    EXPECT_EQ(config.Config().matchMakingConfig.SECRET_KEY, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(config.Config().lobbyServiceConfig.Alert_AppID, "from-env");
    EXPECT_TRUE(config.Config().matchMakingConfig.ACCESS_KEY.empty());
}

TEST(ServerCommandLine, OptionsApplyInOrderAndTheFileReplacesTheWholeRecord)
{
    const std::string file = Fixture("port_only.json");
    struct Case
    {
        std::vector<std::string> args;
        uint16_t port;
        std::string logPath;
    };
    const Case cases[] = {
        {{"-PORT", "8000", "-serverjson", file}, 9000, "./log"},
        {{"-serverjson", file, "-Port", "8001", "-log", "/tmp/l"}, 8001, "/tmp/l"},
        {{"-LogPath", "x", "-QueryPort", "1"}, 7777, "x"},
        {{"-PORT"}, 7777, "./log"},
    };
    for (const Case& c : cases)
    {
        AppConfig config;
        std::string error;
        ASSERT_TRUE(ServerCommandLine::Apply(c.args, config, error)) << error;
        EXPECT_EQ(config.Config().port, c.port);
        EXPECT_EQ(config.Config().battleLogConfig.logPath, c.logPath);
    }
}

TEST(ServerCommandLine, AMissingFileOrABadPortStopsStartUp)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-serverjson", "/no/such/server.json"},
          {"-PORT", "65536"},
          {"-Port", "12a"},
          {"-QueryPort", "-1"},
          {"-PORT", ""}})
    {
        AppConfig config;
        std::string error;
        EXPECT_FALSE(ServerCommandLine::Apply(args, config, error)) << args[1];
        EXPECT_NE(error.find(args[1]), std::string::npos) << error;
    }
}

TEST(AppConfig, TheShippedFilesReadAndRunWithoutBackend)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    AppConfig config;
    std::string error;
    ASSERT_TRUE(config.ReadConfig(std::string(root ? root : ".") + "/content/config/server.json", error))
        << error;
    EXPECT_TRUE(config.Config().isIndependent);
    EXPECT_FALSE(config.Config().matchMakingConfig.enableMatchMaking);
    EXPECT_FALSE(config.Config().StartProblem().has_value());

    AppConfig::SetInstance(nullptr);
    AppConfig* asset = AppConfig::Instance();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Platform(), RuntimeType::host);
    EXPECT_EQ(asset->Config().lobbyServiceConfig.Alert_AppID, "key_9f3b7d20e58c14a6");
    AppConfig::SetInstance(nullptr);
}

TEST(AppConfig, LifetimeAndCharacterDraws)
{
    AppConfig config;
    for (float minutes : {0.0f, -5.0f})
    {
        config.maxServerRunningTime = minutes;
        EXPECT_EQ(config.ServerLifetimeMinutes(), 30.0f);
    }
    config.maxServerRunningTime = 12.0f;
    EXPECT_EQ(config.ServerLifetimeMinutes(), 12.0f);
    config.SetCharacterId(CharacterInEditor::Random);
    // The draws come from the shared generator: a fixed seed makes a failure repeatable.
    Engine::Random::SetSeed(20240815);
    std::set<uint32_t> drawn;
    for (int i = 0; i < 200; ++i)
    {
        const auto id = static_cast<uint32_t>(config.CharacterId());
        EXPECT_GE(id, 1u);
        EXPECT_LE(id, 5u);
        drawn.insert(id);
    }
    EXPECT_EQ(drawn.size(), 5u) << "every character can be drawn";
    EXPECT_EQ(AppConfig::AppId().size(), 18u);
}

TEST(CompetitionRandomList, DrawsAvoidRepeatsWhereTheyCan)
{
    Engine::Random::SetSeed(20240814);
    CompetitionRandomList list;
    for (int i = 0; i < 50; ++i)
    {
        const auto ids = list.Random();
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_EQ(ids[2], 4);
        EXPECT_EQ(ids[3], 5);
        EXPECT_TRUE(ids[0] == 4 || ids[0] == 5);
        EXPECT_NE(ids[1], ids[0]);
    }
    EXPECT_EQ(CompetitionRandomList::GetRandomValue({}, {}), 0);
    const uint16_t repeat = CompetitionRandomList::GetRandomValue({4, 5}, {4, 5});
    EXPECT_TRUE(repeat == 4 || repeat == 5);
    // A pick of 0 is replaced by a random candidate, which may be 0 again.
    int sevens = 0;
    for (int i = 0; i < 400; ++i)
        sevens += CompetitionRandomList::GetRandomValue({0, 7}, {}) == 7;
    EXPECT_GT(sevens, 240);
    EXPECT_LT(sevens, 360);
}

} // namespace

namespace Wobbly
{
namespace
{
// Four buckets whose ranges cover every winner count from 2 to 12: A 20 players, B 9-12, C 5-8, D 2-4.
EliminationConfig PlayableElimination()
{
    EliminationConfig e;
    e.bucketARange = BucketPlayerRange{20, 13};
    e.bucketALevels = {EliminationLevel(1, "level_1_art")};
    e.bucketBRange = BucketPlayerRange{12, 9};
    e.bucketBLevels = {EliminationLevel(24, "Level_24_art")};
    e.bucketCRange = BucketPlayerRange{8, 5};
    e.bucketCLevels = {EliminationLevel(11, "Level_11_art")};
    e.bucketDRange = BucketPlayerRange{4, 2};
    e.bucketDLevels = {EliminationLevel(8, "Level_8_art")};
    return e;
}
} // namespace

TEST(AppConfigModel, TheModeSettingsThatCannotPlayAWholeBattleAreNamed)
{
    struct Case
    {
        const char* what;
        void (*edit)(AppConfigModel&);
        const char* problem; // nullptr: playable
    };
    const Case cases[] = {
        {"playable", [](AppConfigModel&) {}, nullptr},
        {"a bucket without level", [](AppConfigModel& m) { m.eliminationConfig->bucketCLevels.clear(); },
         "bucket C has no level"},
        {"a bucket without range", [](AppConfigModel& m) { m.eliminationConfig->bucketDRange.reset(); },
         "bucket D has no player range"},
        {"a range upside down", [](AppConfigModel& m) { m.eliminationConfig->bucketBRange = BucketPlayerRange{9, 12}; },
         "upside down"},
        {"a gap between C and D", [](AppConfigModel& m) { m.eliminationConfig->bucketCRange->lowerBound = 6; },
         "leave 5 players uncovered"},
        {"level A eliminates nobody", [](AppConfigModel& m) { m.eliminationConfig->bucketBRange->upperBound = 20; },
         "nobody would be eliminated"},
        {"level B may eliminate nobody", [](AppConfigModel& m) { m.eliminationConfig->bucketCRange->upperBound = 9; },
         "may eliminate nobody"},
        {"no elimination settings", [](AppConfigModel& m) { m.eliminationConfig.reset(); }, "no eliminationConfig"},
        {"a competition id without level",
         [](AppConfigModel& m)
         {
             m.gameMode = GameMode::GroupCompetition;
             m.competitionConfig.fixList = {4, 7};
         },
         "fixList names level 7"},
        {"a competition of the known levels",
         [](AppConfigModel& m)
         {
             m.gameMode = GameMode::GroupCompetition;
             m.competitionConfig.fixList = {5, 4};
         },
         nullptr},
        {"an empty random draw",
         [](AppConfigModel& m)
         {
             m.gameMode = GameMode::GroupCompetition;
             m.competitionConfig.useFixList = false;
             m.competitionConfig.randomList = CompetitionRandomList();
             m.competitionConfig.randomList.Cmpt1.clear();
             m.competitionConfig.randomList.Cmpt2.clear();
             m.competitionConfig.randomList.Cmpt3.clear();
             m.competitionConfig.randomList.Cmpt4.clear();
         },
         "randomList names no level"},
    };
    for (const Case& c : cases)
    {
        AppConfigModel m;
        m.gameMode = GameMode::Elimination;
        m.eliminationConfig = PlayableElimination();
        c.edit(m);
        const std::optional<std::string> problem = m.ModeSettingsProblem();
        if (c.problem == nullptr)
        {
            EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem.value_or("");
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << c.what << ": " << *problem;
    }
}

} // namespace Wobbly
