// Ten phone processes against one room server over ENet on loopback: the server's own client
// creates the room first, every phone sees every other participant and receives the room's cache,
// and a phone that leaves is seen leaving by all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eProcess.h"

namespace
{

constexpr int PhoneCount = 10;
constexpr auto StepLimit = std::chrono::seconds(15);

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + StepLimit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// The value after "key=" on the first line that starts with `prefix`; empty when none.
std::string Field(const std::string& text, const std::string& prefix, const std::string& key)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const auto at = line.find(" " + key + "=");
        if (at == std::string::npos)
            return "";
        const auto start = at + key.size() + 2;
        return line.substr(start, line.find(' ', start) - start);
    }
    return "";
}

// Actor numbers present at the own join and announced entering afterwards.
std::set<int> SeenActors(const std::string& text)
{
    std::set<int> seen;
    std::stringstream players(Field(text, "ROOM joined", "players"));
    std::string item;
    while (std::getline(players, item, ','))
        seen.insert(std::atoi(item.c_str()));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind("ROOM entered actor=", 0) == 0)
            seen.insert(std::atoi(line.c_str() + 19));
    }
    return seen;
}

std::string Program(const char* variable)
{
    const char* path = std::getenv(variable);
    return path ? path : "";
}

TEST(RoomClientsE2e, PhonesJoinTheServersRoomSeeEachOtherGetTheCacheAndSeeALeave)
{
    const std::string serverProgram = Program("CORVID_ROOM_SERVER");
    const std::string clientProgram = Program("CORVID_CLIENT");
    ASSERT_FALSE(serverProgram.empty());
    ASSERT_FALSE(clientProgram.empty());
    const std::string port = std::to_string(E2e::FreePort(SOCK_DGRAM));
    const auto dir = E2e::Scratch("room_clients");

    const auto serverLog = dir / "server.log";
    E2e::Child server({serverProgram, "--port", port, "--seconds", "40"}, {}, serverLog.string());
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(
        WaitFor([&] { return ReadAll(serverLog).find("ROOM cached event sent") != std::string::npos; }))
        << ReadAll(serverLog);
    {
        const std::string text = ReadAll(serverLog);
        const auto created = text.find("ROOM created WobblyRoom");
        const auto joined = text.find("ROOM joined room=WobblyRoom actor=1 master=1");
        ASSERT_NE(created, std::string::npos) << text;
        ASSERT_NE(joined, std::string::npos) << text;
        EXPECT_LT(created, joined);
        // The game port opened only after the own join was answered.
        EXPECT_NE(text.find("ROOM listening port=" + port + " joined=yes"), std::string::npos) << text;
    }

    std::vector<std::unique_ptr<E2e::Child>> phones;
    std::vector<std::filesystem::path> logs;
    for (int i = 0; i < PhoneCount; ++i)
    {
        logs.push_back(dir / ("phone" + std::to_string(i) + ".log"));
        phones.push_back(std::make_unique<E2e::Child>(
            std::vector<std::string>{clientProgram, "--direct", "--address", "127.0.0.1", "--port", port, "--user",
                                     std::to_string(1001 + i), "--seconds", "40"},
            std::vector<std::string>{}, logs.back().string()));
        ASSERT_TRUE(phones.back()->Started());
    }

    std::vector<int> actors(PhoneCount, 0);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (int i = 0; i < PhoneCount; ++i)
            {
                const std::string text = ReadAll(logs[i]);
                actors[i] = std::atoi(Field(text, "ROOM joined", "actor").c_str());
                if (actors[i] == 0 ||
                    text.find("ROOM event code=7 sender=1 content=hello cache") == std::string::npos)
                    return false;
            }
            return true;
        }))
        << ReadAll(logs[0]);

    std::set<int> everyone{1};
    everyone.insert(actors.begin(), actors.end());
    ASSERT_EQ(everyone.size(), static_cast<std::size_t>(PhoneCount + 1));
    EXPECT_TRUE(WaitFor(
        [&]
        {
            for (const auto& log : logs)
            {
                const std::set<int> seen = SeenActors(ReadAll(log));
                if (!std::includes(seen.begin(), seen.end(), everyone.begin(), everyone.end()))
                    return false;
            }
            return true;
        }));
    for (int i = 0; i < PhoneCount; ++i)
    {
        const std::string text = ReadAll(logs[i]);
        EXPECT_EQ(Field(text, "ROOM joined", "master"), "1") << text;
        // Each phone is told of every phone that came after it.
        for (int later = i + 1; later < PhoneCount; ++later)
        {
            if (actors[later] > actors[i])
            {
                EXPECT_NE(text.find("ROOM entered actor=" + std::to_string(actors[later])), std::string::npos)
                    << "phone " << i << " did not see actor " << actors[later] << " enter\n"
                    << text;
            }
        }
    }

    // The first phone leaves; everybody else, the server included, sees it go.
    phones[0]->Signal(SIGUSR1);
    const std::string leftLine = "ROOM left actor=" + std::to_string(actors[0]);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            if (ReadAll(serverLog).find(leftLine) == std::string::npos)
                return false;
            for (int i = 1; i < PhoneCount; ++i)
            {
                if (ReadAll(logs[i]).find(leftLine) == std::string::npos)
                    return false;
            }
            return true;
        }))
        << ReadAll(serverLog);
    EXPECT_EQ(phones[0]->Wait(200), 0) << ReadAll(logs[0]);
    EXPECT_NE(ReadAll(logs[0]).find("ROOM left room"), std::string::npos);

    for (int i = 1; i < PhoneCount; ++i)
        phones[i]->Signal(SIGTERM);
    for (int i = 1; i < PhoneCount; ++i)
        EXPECT_EQ(phones[i]->Wait(200), 0) << ReadAll(logs[i]);
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(200), 0) << ReadAll(serverLog);
    if (!std::getenv("CORVID_KEEP_E2E"))
        std::filesystem::remove_all(dir);
}

} // namespace
