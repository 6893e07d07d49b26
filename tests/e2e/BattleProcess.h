#pragma once
// The fixture of the battle tests on the real processes: the battle server and the headless client
// that CTest names, a scratch folder per test, the battle server started on a written configuration
// and the phones joined to it directly.
#include "tests/e2e/BattleLogs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace E2e
{

// `Base` is ::testing::Test or a ::testing::TestWithParam.
template <class Base = ::testing::Test> class BattleProcessTest : public Base
{
protected:
    void SetUp() override
    {
        server = Env("CORVID_BATTLE_SERVER");
        client = Env("CORVID_CLIENT");
        source = Env("CORVID_SOURCE_DIR");
        if (server.empty() || client.empty() || source.empty())
            GTEST_SKIP() << "CORVID_BATTLE_SERVER, CORVID_CLIENT and CORVID_SOURCE_DIR are set by CTest";
        folder = Scratch(ScratchName());
        logs = folder / "log";
        serverOut = folder / "server.txt";
    }
    void TearDown() override
    {
        // Processes still running (a check that stopped the test early) end before their folder goes.
        phones.clear();
        battleServer.reset();
        // CORVID_KEEP_SCRATCH keeps it (the logs of a run to study).
        if (!folder.empty() && std::getenv("CORVID_KEEP_SCRATCH") == nullptr)
            std::filesystem::remove_all(folder);
    }
    // The scratch folder's name, for the tests that run side by side.
    virtual std::string ScratchName() const = 0;

    // A shipped configuration of the battle server.
    nlohmann::json Configuration(const std::string& file = "server.json") const
    {
        return nlohmann::json::parse(std::ifstream(source + "/content/config/" + file));
    }
    // Writes the configuration and starts the battle server on it on a free port, its logs in `logs`;
    // waits (bounded) until it is open to phones. Call under ASSERT_NO_FATAL_FAILURE.
    void StartBattle(const nlohmann::json& config, int openSeconds = 120)
    {
        const std::filesystem::path json = folder / "server.json";
        std::ofstream(json) << config.dump(2);
        port = FreePort(SOCK_DGRAM);
        battleServer = std::make_unique<Child>(
            std::vector<std::string>{server, "-serverjson", json.string(), "-PORT", std::to_string(port),
                                     "-QueryPort", std::to_string(FreePort(SOCK_DGRAM)), "-log",
                                     logs.string()},
            std::vector<std::string>{ContentEnv()}, serverOut.string());
        ASSERT_TRUE(battleServer->Started());
        ASSERT_TRUE(WaitFor(serverOut, "open to phones", openSeconds)) << Read(serverOut);
    }
    // Headless clients of the users 1001 upwards joined directly, each quitting after `seconds` at the
    // latest, with `extra` arguments; phone i writes to outputs[i]. Call under ASSERT_NO_FATAL_FAILURE.
    void StartPhones(int count, int seconds, const std::vector<std::string>& extra = {})
    {
        for (int i = 0; i < count; ++i)
        {
            const int index = static_cast<int>(phones.size());
            outputs.push_back(folder / ("client" + std::to_string(index) + ".txt"));
            std::vector<std::string> arguments{client,      "--direct",
                                               "--address", "127.0.0.1",
                                               "--port",    std::to_string(port),
                                               "--user",    std::to_string(1001 + index),
                                               "--seconds", std::to_string(seconds)};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            phones.push_back(std::make_unique<Child>(arguments, std::vector<std::string>{ContentEnv()},
                                                     outputs.back().string()));
            ASSERT_TRUE(phones.back()->Started());
        }
    }
    // Phone i's output once it ended, which it did with 0 within `attempts` polls.
    std::string PhoneSaid(int i, int attempts)
    {
        EXPECT_EQ(phones[i]->Wait(attempts), 0) << Read(outputs[i]);
        return Read(outputs[i]);
    }
    // The prefix of phone i's lines.
    static std::string Who(int i) { return "client " + std::to_string(1001 + i) + ": "; }
    // A phone's output holds its level over, and its game over after it. Under ASSERT_NO_FATAL_FAILURE.
    static void ExpectLevelOverThenGameOver(const std::string& said, const std::string& who)
    {
        const size_t levelOver = said.find(who + "level over");
        const size_t gameOver = said.find(who + "game over");
        ASSERT_NE(levelOver, std::string::npos) << said;
        ASSERT_NE(gameOver, std::string::npos) << said;
        EXPECT_LT(levelOver, gameOver) << said;
    }
    // The relax battle on the one level; with `places`, the level's places and winners.
    static void FixRelaxLevel(nlohmann::json& config, int levelId, int places = 0, int winners = 0)
    {
        config["relaxConfig"]["useFixLevel"] = true;
        config["relaxConfig"]["fixLevel"] = levelId;
        if (places == 0)
            return;
        for (nlohmann::json& level : config["relaxConfig"]["relaxLevels"])
        {
            if (level["levelId"] == levelId)
            {
                level["playerNum"] = places;
                level["winnerNum"] = winners;
            }
        }
    }
    std::string ContentEnv() const { return "CORVID_CONTENT_DIR=" + source + "/content"; }

    std::string server, client, source;
    std::filesystem::path folder;
    // The battle server's process log folder and its printed output.
    std::filesystem::path logs;
    std::filesystem::path serverOut;
    uint16_t port = 0;
    std::unique_ptr<Child> battleServer;
    std::vector<std::unique_ptr<Child>> phones;
    std::vector<std::filesystem::path> outputs;
};

} // namespace E2e
