// Whole battles of several levels on the real processes: the battle server on the shipped elimination
// and group-competition configurations (places cut to 20 and 12, the waits and the play time shortened),
// four headless clients and bots in the other places. The server plays level after level to game over
// and quits; every client hears each level's result, follows the server to each next level and the game
// over; a client once eliminated is never given a character again and watches the others; the process
// log holds each level's table and the final standings.
#include "tests/e2e/BattleProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{
namespace fs = std::filesystem;
using E2e::Read;

constexpr int kClients = 4;

struct Battle
{
    const char* name;
    const char* configuration;
    // Edits of the shipped configuration for a quick battle.
    void (*shorten)(nlohmann::json& config);
    int minLevels;
    int maxLevels;
};

void ShortElimination(nlohmann::json& config)
{
    // Race level 1 for 20, race level 2 for up to 8, the capture level for 4 and the bumper final for 2
    // (the shipped final is race level 1, which a quick battle already plays first).
    nlohmann::json& e = config["eliminationConfig"];
    e["levelSwitchWaiting"] = 1;
    e["waitingTimePerPlayer"] = 0;
    e["aiNum"] = 20;
    e["bucketARange"] = {{"upperBound", 20}, {"lowerBound", 9}};
    e["bucketALevels"] = {{{"levelId", 1}, {"sceneName", "level_1_art"}}};
    e["bucketBRange"] = {{"upperBound", 8}, {"lowerBound", 5}};
    e["bucketBLevels"] = {{{"levelId", 2}, {"sceneName", "level_2_art"}}};
    e["bucketCRange"] = {{"upperBound", 4}, {"lowerBound", 3}};
    e["bucketDRange"] = {{"upperBound", 2}, {"lowerBound", 2}};
    e["bucketDLevels"] = {{{"levelId", 8}, {"sceneName", "Level_8_art"}}};
}

void ShortCompetition(nlohmann::json& config)
{
    nlohmann::json& c = config["competitionConfig"];
    c["levelSwitchWaiting"] = 1;
    c["battleSettlementSingleDisplayTime"] = 1;
    c["teammatesPreviewTime"] = 1;
    c["teammatesPreviewLoadingTime"] = 0;
}

class BattleChainProcess : public E2e::BattleProcessTest<::testing::TestWithParam<Battle>>
{
protected:
    std::string ScratchName() const override { return std::string("chain_") + GetParam().name; }
};

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

TEST_P(BattleChainProcess, FourClientsAndBotsPlayEveryLevelToGameOver)
{
    const Battle& battle = GetParam();
    nlohmann::json config = Configuration(battle.configuration);
    config["finsh_waittime"] = 0;
    // Levels without their own play time run the configuration's; short here.
    config["max_gametime"] = 20;
    battle.shorten(config);
    ASSERT_NO_FATAL_FAILURE(StartBattle(config));
    ASSERT_NO_FATAL_FAILURE(StartPhones(kClients, 420));

    // The whole battle ends by itself: a few levels of well under a minute each.
    const int status = battleServer->Wait(420 * 20);
    ASSERT_EQ(status, 0) << Read(serverOut);

    const std::vector<fs::path> logFiles = E2e::Files(logs, ".log");
    ASSERT_EQ(logFiles.size(), 1u);
    const std::string log = Read(logFiles[0]);
    const int levels = Count(log, "level result: scene ");
    EXPECT_GE(levels, battle.minLevels) << log;
    EXPECT_LE(levels, battle.maxLevels) << log;
    EXPECT_EQ(Count(log, "final standings: " + std::to_string(levels) + " levels"), 1) << log;
    EXPECT_NE(log.find("GameFlowController: the battle is over after " + std::to_string(levels)), std::string::npos)
        << log;
    EXPECT_NE(log.find("battle server stopped"), std::string::npos) << log;
    // Each level's table lists its players with their result; the first lists every place.
    const std::vector<E2e::ResultRow> first = E2e::ResultTable(log);
    EXPECT_EQ(first.size(), static_cast<size_t>(config["gameMode"] == 3 ? 20 : 12)) << log;

    for (int i = 0; i < kClients; ++i)
    {
        const std::string said = PhoneSaid(i, 400);
        const std::string who = Who(i);
        // One result per level, the next level loaded after each but the last, then the game over.
        EXPECT_EQ(Count(said, who + "level over"), levels) << said;
        EXPECT_EQ(Count(said, who + "loading level "), levels - 1) << said;
        EXPECT_EQ(Count(said, who + "level loaded "), levels) << said;
        const size_t lastResult = said.rfind(who + "level over");
        const size_t gameOver = said.find(who + "game over");
        ASSERT_NE(gameOver, std::string::npos) << said;
        EXPECT_LT(lastResult, gameOver) << said;
        EXPECT_NE(said.find(who + "level over " + (battle.maxLevels > 3 ? "elimination" : "competition")),
                  std::string::npos)
            << said;
        // Eliminated once, out for good: no new character and no result that has it back in.
        const size_t out = said.find("self=eliminated");
        if (out != std::string::npos)
        {
            const std::string after = said.substr(out);
            EXPECT_EQ(after.find(who + "character placed"), std::string::npos) << said;
            EXPECT_EQ(after.find("self=in"), std::string::npos) << said;
            if (said.find(who + "loading level ", out) != std::string::npos)
            {
                EXPECT_NE(said.find(who + "spectating", out), std::string::npos) << said;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleChainProcess,
                         ::testing::Values(Battle{"elimination", "elimination.json", ShortElimination, 3, 6},
                                           Battle{"competition", "competition.json", ShortCompetition, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
