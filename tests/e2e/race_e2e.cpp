// One whole relax race on the real processes: the battle server on race level 1 (20 places, 10 winners),
// four headless clients and bots in the other places. Every client sees the level end and the game over
// and exits; the winners in the server's result table are the first arrivals in order; every client's
// battle-message feed shows each winner's arrival and the pilots' hits; the bots use the items of the
// course's boxes; the process log and the battle event log hold the battle; the server quits by itself
// after its battle report.
#include "tests/e2e/BattleProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using E2e::Read;

using E2e::Files;
using E2e::ResultRow;
using E2e::ResultTable;

class RaceProcess : public E2e::BattleProcessTest<>
{
protected:
    std::string ScratchName() const override { return "race"; }
};

TEST_F(RaceProcess, FourClientsAndBotsRaceToGameOverAndTheServerQuitsAfterItsReport)
{
    constexpr int kClients = 4;
    constexpr int kPlaces = 20;
    constexpr int kWinners = 10;
    nlohmann::json config = Configuration();
    FixRelaxLevel(config, 1, kPlaces, kWinners);
    ASSERT_NO_FATAL_FAILURE(StartBattle(config, 30));
    ASSERT_NO_FATAL_FAILURE(StartPhones(kClients, 240));

    // The whole battle: waiting, the race, the level end, the game over and the quit, in well under
    // four minutes (about one in practice).
    const int status = battleServer->Wait(240 * 20);
    const std::string printed = Read(serverOut);
    ASSERT_EQ(status, 0) << printed;
    for (int i = 0; i < kClients; ++i)
    {
        const std::string said = PhoneSaid(i, 200);
        EXPECT_NE(said.find(Who(i) + "character placed"), std::string::npos) << said;
        ASSERT_NO_FATAL_FAILURE(ExpectLevelOverThenGameOver(said, Who(i)));
    }

    // The process log: the level's result table, the battle's end, the report, then the quit.
    const std::vector<fs::path> logFiles = Files(logs, ".log");
    ASSERT_EQ(logFiles.size(), 1u);
    const std::string log = Read(logFiles[0]);
    const std::vector<ResultRow> rows = ResultTable(log);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPlaces)) << log;
    int humans = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].rank, static_cast<int>(i) + 1);
        humans += rows[i].kind == "human" ? 1 : 0;
    }
    EXPECT_EQ(humans, kClients) << log;
    // Winners are the first arrivals in order: each arrived, no later than the next, and nobody ranked
    // below them arrived before the last of them.
    for (int i = 0; i < kWinners; ++i)
    {
        ASSERT_GE(rows[i].finish, 0.0) << log;
        if (i > 0)
        {
            EXPECT_LE(rows[i - 1].finish, rows[i].finish) << log;
        }
    }
    for (size_t i = kWinners; i < rows.size(); ++i)
    {
        EXPECT_TRUE(rows[i].finish < 0.0 || rows[i].finish >= rows[kWinners - 1].finish) << log;
    }
    // The phones' battle-message feeds: each shows every winner's arrival; the pilots attack the
    // characters they run into, and every phone sees such hits.
    int hits = 0;
    for (int i = 0; i < kClients; ++i)
    {
        const std::string said = Read(outputs[i]);
        const std::string feed = "client " + std::to_string(1001 + i) + ": battle message ";
        for (int w = 0; w < kWinners; ++w)
        {
            EXPECT_NE(said.find(feed + "ReachGoal trigger=- targets=" + rows[w].name + " effect=-1"),
                      std::string::npos)
                << rows[w].name << "\n"
                << said;
        }
        for (size_t at = said.find(feed + "Attack trigger="); at != std::string::npos;
             at = said.find(feed + "Attack trigger=", at + 1))
            ++hits;
    }
    EXPECT_GT(hits, 0) << Read(outputs[0]);

    const size_t over = log.find("GameFlowController: the battle is over");
    const size_t report = log.find("GameFlowController: the battle report was sent");
    const size_t quit = log.find("GameFlowController: quitting after game over");
    ASSERT_NE(over, std::string::npos) << log;
    ASSERT_NE(report, std::string::npos) << log;
    ASSERT_NE(quit, std::string::npos) << log;
    EXPECT_LT(log.find("level result: scene "), over);
    EXPECT_LT(over, report);
    EXPECT_LT(report, quit);
    EXPECT_NE(log.find("battle server stopped"), std::string::npos) << log;
    // The item boxes: a bot uses what it takes at once, and every use is a line of the log.
    EXPECT_NE(log.find(" used item 10"), std::string::npos) << log;

    // The battle event log: one JSON record per line, the battle's start, each human's level start
    // and result, the level's end.
    const std::vector<fs::path> eventFiles = Files(logs / "urt_log", ".log");
    ASSERT_FALSE(eventFiles.empty());
    std::map<std::string, int> events;
    for (const fs::path& file : eventFiles)
    {
        std::istringstream lines(Read(file));
        std::string line;
        while (std::getline(lines, line))
        {
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(record.is_discarded()) << line;
            ++events[record["H"]["event"].get<std::string>()];
        }
    }
    EXPECT_EQ(events["GameStart"], 1);
    EXPECT_EQ(events["Level_start"], kClients);
    EXPECT_EQ(events["ResultBattle"], kClients);
    EXPECT_EQ(events["GoalLevel_finish"], 1);
}

} // namespace
