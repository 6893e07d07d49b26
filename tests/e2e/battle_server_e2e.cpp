// The battle server as a process: it starts on free ports from its command line and configuration
// file, creates the battle room before it opens the game port, takes a headless phone into the room,
// answers quakestat's info query (challenge included), writes its process log, and stops cleanly on
// SIGTERM, on an empty room and on its watchdog, closing the link and the game server.
#include "tests/e2e/E2eProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using E2e::Env;
using E2e::Read;
using E2e::WaitFor;

// A missing folder gives an empty list, since directory_iterator would throw on it. The order of
// the entries is unspecified, so callers first assert that there is exactly one file and then read
// files[0].
std::vector<fs::path> LogFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
    {
        for (const auto& entry : fs::directory_iterator(folder))
        {
            if (entry.path().extension() == ".log")
                files.push_back(entry.path());
        }
    }
    return files;
}

// '#' stands for one digit, every other character for itself.
bool MatchesAt(const std::string& text, size_t at, const std::string& pattern)
{
    // This test keeps text[at + i] in range below. A pattern that ends exactly at the end of the
    // text still fits; text beyond the pattern is ignored, so a caller who wants a whole match
    // must check the length too.
    if (at + pattern.size() > text.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = text[at + i];
        if (pattern[i] == '#' ? (c < '0' || c > '9') : c != pattern[i])
            return false;
    }
    return true;
}

// Tries the pattern at each offset, because std::string::find cannot search for "some digit".
// Offsets too close to the end are turned down by MatchesAt's length test.
bool Contains(const std::string& text, const std::string& pattern)
{
    for (size_t at = 0; at < text.size(); ++at)
    {
        if (MatchesAt(text, at, pattern))
            return true;
    }
    return false;
}

// quakestat's answer, asked again until the server is up (bounded).
std::string Query(uint16_t queryPort, const std::string& options)
{
    std::string text;
    // At most 100 tries with 100 ms between them, so about 10 s of pauses plus the time quakestat
    // itself takes. The last output is returned even when no try succeeded, which lets the
    // caller's assertion print it.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // 2>&1 adds quakestat's error output to the text, so a failed query shows its reason in
        // the test's message.
        text = E2e::Output("quakestat " + options + " -a2s 127.0.0.1:" + std::to_string(queryPort) + " 2>&1");
        if (text.find("Wobbly") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return text;
}

class BattleServerProcess : public ::testing::Test
{
protected:
    // A failed assertion here skips the test body, but TearDown still runs; folder is then an
    // empty path and there is nothing to remove.
    void SetUp() override
    {
        server = Env("CORVID_BATTLE_SERVER");
        client = Env("CORVID_CLIENT");
        content = Env("CORVID_SOURCE_DIR") + "/content";
        ASSERT_TRUE(fs::exists(server)) << "CORVID_BATTLE_SERVER must name the built battle_server";
        ASSERT_FALSE(E2e::Output("command -v quakestat").empty())
            << "quakestat missing: run scripts/setup.sh";
        // The running test's name goes into the scratch folder's, so the tests of this fixture ask
        // for different folders.
        folder = E2e::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string server;
    std::string client;
    std::string content;
    fs::path folder;
};

TEST_F(BattleServerProcess, OpensItsGamePortOnlyWithTheRoomTakesAPhoneAnswersQuakestatAndStopsOnSigterm)
{
    ASSERT_TRUE(fs::exists(client)) << "CORVID_CLIENT must name the built client";
    // Both are datagram ports: ENet and the A2S query run over UDP.
    const uint16_t gamePort = E2e::FreePort(SOCK_DGRAM);
    const uint16_t queryPort = E2e::FreePort(SOCK_DGRAM);
    const fs::path json = folder / "server.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server starts. The ids 5 and 2 come back as the start of the log file's name, "5-2-".
    std::ofstream(json) << R"({"server_id": 5, "profile_id": 2, "isIndependent": true})";
    const fs::path log = folder / "log";
    const fs::path out = folder / "out.txt";

    // -PORT is given twice on purpose: the first value is no number and must only be reported, the
    // second must take effect. Both are checked in the output after the stop.
    E2e::Child child({server, "-PORT", "not-a-port", "-serverjson", json.string(), "-PORT",
                      std::to_string(gamePort), "-QueryPort", std::to_string(queryPort), "-log",
                      log.string()},
                     {"CORVID_CONTENT_DIR=" + content}, out.string());
    ASSERT_TRUE(child.Started());
    const std::string opened = "game port " + std::to_string(gamePort) + " open to phones";
    ASSERT_TRUE(WaitFor(out, opened)) << Read(out);
    {
        const std::string text = Read(out);
        // The order of these lines is the point: port closed, then the server's own join, then
        // ENet's start. A phone must not get in before the room exists.
        const size_t closed =
            text.find("game port " + std::to_string(gamePort) + " closed while the battle room is created");
        const size_t joined = text.find("HandleJoinRoomEvent,roomName:WobblyRoom,actorNr:1");
        ASSERT_NE(closed, std::string::npos) << text;
        ASSERT_NE(joined, std::string::npos) << text;
        EXPECT_LT(closed, joined);
        EXPECT_LT(joined, text.find("Server thread has begun startup.")) << "ENet opens after the own join";
        // The server itself takes actor number 1, which is why the phone below joins as actor 2
        // and the server then counts 1 player, not 2.
        EXPECT_NE(text.find("room WobblyRoom joined as actor 1; " + opened), std::string::npos) << text;
    }

    const fs::path phoneOut = folder / "phone.txt";
    E2e::Child phone({client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(gamePort), "--user", "1001",
                      "--seconds", "20"},
                     {}, phoneOut.string());
    ASSERT_TRUE(phone.Started());
    ASSERT_TRUE(WaitFor(phoneOut, "ROOM joined room=WobblyRoom actor=2 master=1")) << Read(phoneOut);
    EXPECT_TRUE(WaitFor(out, "battle server: 1 player(s) in the room")) << Read(out);

    const std::string shown = Query(queryPort, "");
    EXPECT_NE(shown.find("Wobbly"), std::string::npos) << shown;
    EXPECT_NE(shown.find("level_1_art"), std::string::npos) << shown;
    // The query is expected to report 0 of 4 even though the phone has already joined the room.
    EXPECT_NE(shown.find("0/4"), std::string::npos) << shown;
    // Raw form: type, address, name, map, maximum, players.
    const std::string raw = Query(queryPort, "-raw ,");
    EXPECT_NE(raw.find("A2S,127.0.0.1:" + std::to_string(queryPort) + ",Wobbly,level_1_art,4,0,"),
              std::string::npos)
        << raw;

    // The signal comes after the queries, which need a running server. Exit status 0 shows that
    // the process handled SIGTERM and ended by itself; the log names it by its number, 15.
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(200), 0);
    // The quit closed the phone's link: it sees the disconnect and ends by itself.
    EXPECT_EQ(phone.Wait(200), 0) << Read(phoneOut);
    EXPECT_NE(Read(phoneOut).find("ROOM disconnected"), std::string::npos) << Read(phoneOut);

    const std::string text = Read(out);
    EXPECT_NE(text.find("-PORT not-a-port: not a port number"), std::string::npos) << text;
    EXPECT_NE(text.find("game port " + std::to_string(gamePort)), std::string::npos) << text;
    EXPECT_NE(text.find("battle server: link closed, game server stopped"), std::string::npos) << text;

    const auto files = LogFiles(log);
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    // The pattern is 27 characters long: "5-2-" (4), 8 digits, a dash, 6 digits, a dash, 3 digits
    // and ".log" (4). Only the length test rules out a longer name.
    EXPECT_TRUE(name.size() == 27 && MatchesAt(name, 0, "5-2-########-######-###.log")) << name;
    const std::string logged = Read(files[0]);
    EXPECT_TRUE(Contains(logged, "[Log]####-##-## ##:##:##.###   query port ")) << logged;
    EXPECT_NE(logged.find("battle server: signal 15, stopping \n\n"), std::string::npos) << logged;
    EXPECT_NE(logged.find("battle server stopped \n\n"), std::string::npos) << logged;
}

TEST_F(BattleServerProcess, StopsOnAnEmptyRoomClosingTheRoomTheLinkAndTheGameServer)
{
    const fs::path json = folder / "server.json";
    // A finsh_waittime of 0 is what the expected "quitting in 0 s" below reflects.
    std::ofstream(json) << R"({"isIndependent": true, "finsh_waittime": 0})";
    const fs::path out = folder / "out.txt";
    // No phone is started, so the room stays empty. With CORVID_TEST_EMPTY_ROOM_CHECKS at 1 the
    // expected line speaks of 2 checks; change the two together.
    E2e::Child child({server, "-serverjson", json.string(), "-PORT",
                      std::to_string(E2e::FreePort(SOCK_DGRAM)), "-QueryPort",
                      std::to_string(E2e::FreePort(SOCK_DGRAM)), "-log", (folder / "log").string()},
                     {"CORVID_CONTENT_DIR=" + content, "CORVID_TEST_EMPTY_ROOM_CHECKS=1"}, out.string());
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(300), 0) << Read(out);
    const std::string text = Read(out);
    const size_t empty =
        text.find("waiting: no player for 2 checks, closing the room and stopping the server");
    ASSERT_NE(empty, std::string::npos) << text;
    // The port had opened before the room was given up. If that line were missing, find would
    // return npos, the largest size_t, and the comparison would fail as well.
    EXPECT_LT(text.find("open to phones"), empty) << text;
    EXPECT_NE(text.find("NetworkStart.StopServer: no cause; quitting in 0 s"), std::string::npos) << text;
    EXPECT_NE(text.find("Destroying NetworkHandler with OnApplicationQuit"), std::string::npos) << text;
    EXPECT_NE(text.find("battle server: link closed, game server stopped"), std::string::npos) << text;
    EXPECT_NE(text.find("battle server stopped"), std::string::npos) << text;
}

TEST_F(BattleServerProcess, StopsOnItsWatchdog)
{
    // A content folder whose application configuration gives the server 0.6 s (0.01 minutes).
    const fs::path ownContent = folder / "content";
    // An ofstream does not create folders, so both levels must exist before the file is written.
    fs::create_directories(ownContent / "AppConfig");
    std::ofstream(ownContent / "AppConfig" / "app_config.json")
        << R"({"_platform": 2, "maxServerRunningTime": 0.01, "_appConfig": {"isIndependent": true}})";
    const fs::path log = folder / "log";

    // There is no -serverjson here: isIndependent comes from the application configuration, found
    // through CORVID_CONTENT_DIR.
    E2e::Child child({server, "-PORT", std::to_string(E2e::FreePort(SOCK_DGRAM)), "-QueryPort",
                      std::to_string(E2e::FreePort(SOCK_DGRAM)), "-log", log.string()},
                     {"CORVID_CONTENT_DIR=" + ownContent.string()}, (folder / "out.txt").string());
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(400), 0) << Read(folder / "out.txt");
    const auto files = LogFiles(log);
    ASSERT_EQ(files.size(), 1u);
    // Unlike the empty-room test, this one looks for the closing lines in the process log, not in
    // the standard output.
    const std::string text = Read(files[0]);
    EXPECT_NE(text.find("watchdog: maximum running time reached"), std::string::npos) << text;
    EXPECT_NE(text.find("battle server: link closed, game server stopped"), std::string::npos) << text;
    EXPECT_NE(text.find("battle server stopped"), std::string::npos) << text;
}

} // namespace
