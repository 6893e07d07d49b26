// The battle server against the test backend over HTTPS: it takes its bots from battle init, checks each
// phone with a user join (a good token is admitted, a refused token and an unusable user record are
// refused, the latter with a leave posted), and with the backend down it stops with the cause after its
// tries. No token reaches the server's output or its process log.
#include "tests/e2e/E2eProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

const std::string Prefix = "/halberd/outcombat/s/battle/";

using E2e::Env;
using E2e::Read;
using E2e::WaitFor;

std::string LogText(const fs::path& folder)
{
    std::string text;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            text += Read(entry.path());
    return text;
}

// The value after "<key> " on its own line of the backend's output.
std::string Field(const std::string& text, const std::string& key)
{
    const size_t start = text.find(key + " ");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find('\n', start);
    return text.substr(start + key.size() + 1, end - start - key.size() - 1);
}

std::string ServerJson(const std::string& base)
{
    std::string urls;
    for (const auto& [key, path] :
         std::vector<std::pair<std::string, std::string>>{{"Battle_Init", "init"},
                                                          {"User_Join", "join"},
                                                          {"User_Leave", "leave"},
                                                          {"Battle_Finsh", "finish"},
                                                          {"Level_Init", "level/init"},
                                                          {"Level_Finsh", "level/finish"}})
        urls += (urls.empty() ? "" : ", ") + std::string("\"") + key + "\": \"" + base + Prefix + path + "\"";
    return R"({"isIndependent": false, "finsh_waittime": 0, "lobbyServiceConfig": {)" + urls + "}}";
}

struct Backend
{
    explicit Backend(const fs::path& folder, const std::string& scenario)
    {
        std::ofstream(folder / "scenario.json") << scenario;
        out = folder / "backend.txt";
        child = std::make_unique<E2e::Child>(
            std::vector<std::string>{Env("CORVID_TEST_BACKEND"), (folder / "scenario.json").string()},
            std::vector<std::string>{}, out.string());
    }
    bool Ready()
    {
        if (!child->Started() || !WaitFor(out, "\nca "))
            return false;
        const std::string text = Read(out);
        port = Field(text, "port");
        ca = Field(text, "ca");
        return !port.empty() && !ca.empty();
    }
    std::string Base() const { return "https://127.0.0.1:" + port; }

    fs::path out;
    std::unique_ptr<E2e::Child> child;
    std::string port;
    std::string ca;
};

TEST(BackendProcess, TheServerTakesItsBotsFromTheBackendAndChecksEveryPhone)
{
    const std::string server = Env("CORVID_BATTLE_SERVER");
    const std::string client = Env("CORVID_CLIENT");
    ASSERT_TRUE(fs::exists(server)) << "CORVID_BATTLE_SERVER must name the built battle_server";
    ASSERT_TRUE(fs::exists(client)) << "CORVID_CLIENT must name the built client";
    ASSERT_TRUE(fs::exists(Env("CORVID_TEST_BACKEND")))
        << "CORVID_TEST_BACKEND must name test_backend_server";
    const fs::path folder = E2e::Scratch("backend");
    std::string bots;
    for (int i = 0; i < 40; ++i)
        bots += (i == 0 ? "" : ", ") + std::string("{\"uid\": ") + std::to_string(900 + i) +
                ", \"nickname\": \"bot" + std::to_string(i) + "\", \"roleId\": 1}";
    Backend backend(folder, R"({"conferenceId": 6060, "bots": [)" + bots + R"(],
        "tokens": {"tok-good-5521": {"uid": 10001, "nickname": "Ann", "roleId": 1},
                   "tok-noname-8812": {"uid": 10002, "nickname": "", "roleId": 1}}})");
    ASSERT_TRUE(backend.Ready()) << Read(backend.out);

    std::ofstream(folder / "server.json") << ServerJson(backend.Base());
    const uint16_t gamePort = E2e::FreePort(SOCK_DGRAM);
    const fs::path out = folder / "server.txt";
    E2e::Child battle({server, "-serverjson", (folder / "server.json").string(), "-PORT",
                       std::to_string(gamePort), "-QueryPort", std::to_string(E2e::FreePort(SOCK_DGRAM)),
                       "-log", (folder / "log").string()},
                      {"CORVID_CONTENT_DIR=" + Env("CORVID_SOURCE_DIR") + "/content",
                       "CORVID_BACKEND_CA_FILE=" + backend.ca},
                      out.string());
    ASSERT_TRUE(battle.Started());
    ASSERT_TRUE(WaitFor(out, "open to phones")) << Read(out) << Read(backend.out);
    EXPECT_NE(Read(backend.out).find("request POST " + Prefix + "init"), std::string::npos);

    const auto phone = [&](const std::string& name, const std::string& uid, const std::string& token)
    {
        const fs::path phoneOut = folder / (name + ".txt");
        auto child = std::make_unique<E2e::Child>(
            std::vector<std::string>{client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(gamePort),
                                     "--seconds", "30", "--authenticate", "on", "--uid", uid, "--token",
                                     token},
            std::vector<std::string>{}, phoneOut.string());
        return std::make_pair(std::move(child), phoneOut);
    };
    auto [good, goodOut] = phone("good", "10001", "tok-good-5521");
    ASSERT_TRUE(WaitFor(goodOut, "AUTH code=0")) << Read(goodOut) << Read(out);
    EXPECT_TRUE(WaitFor(goodOut, "PROFILE UID=10001 NickName=Ann")) << Read(goodOut);

    auto [refused, refusedOut] = phone("refused", "10003", "tok-bad-0042");
    EXPECT_TRUE(WaitFor(refusedOut, "AUTH code=2")) << Read(refusedOut) << Read(out);

    auto [unusable, unusableOut] = phone("unusable", "10002", "tok-noname-8812");
    EXPECT_TRUE(WaitFor(unusableOut, "AUTH code=3")) << Read(unusableOut) << Read(out);
    EXPECT_TRUE(WaitFor(backend.out, "request POST " + Prefix + "leave")) << Read(backend.out);

    for (auto* child : {good.get(), refused.get(), unusable.get()})
    {
        child->Signal(SIGTERM);
        child->Wait(200);
    }
    battle.Signal(SIGTERM);
    EXPECT_EQ(battle.Wait(800), 0) << Read(out);
    const std::string everything = Read(out) + LogText(folder / "log");
    for (const char* secret : {"tok-good-5521", "tok-bad-0042", "tok-noname-8812"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    backend.child->Signal(SIGTERM);
    backend.child->Wait(200);
    fs::remove_all(folder);
}

TEST(BackendProcess, WithMatchmakingTheServerTakesItsMatchFromTheSessionStoreAndBackfills)
{
    const std::string server = Env("CORVID_BATTLE_SERVER");
    ASSERT_TRUE(fs::exists(server));
    const fs::path folder = E2e::Scratch("backend_matchmaking");
    const std::string project = "5d2a9c47-31fe-4b80-a6d3-9e17c0f25b84";
    const std::string access = "0123456789abcdef0123456789abcdef";
    const std::string secret = "fedcba9876543210fedcba9876543210";
    std::string bots;
    for (int i = 0; i < 40; ++i)
        bots += (i == 0 ? "" : ", ") + std::string("{\"uid\": ") + std::to_string(900 + i) +
                ", \"nickname\": \"bot" + std::to_string(i) + "\", \"roleId\": 1}";
    Backend backend(folder, R"({"bots": [)" + bots + R"(], "accessKey": ")" + access +
                                R"(", "secretKey": ")" + secret + R"(", "issuedToken": "mm-token-3141",
        "matchProperties": {"GameMode": 1, "Level": 3, "BasisPoint": 1234, "PlayersCount": 1}})");
    ASSERT_TRUE(backend.Ready()) << Read(backend.out);
    const std::string base = backend.Base();
    std::string json = ServerJson(base);
    json.pop_back();
    json +=
        R"(, "hosting_uuid": "alloc-e2e", "relaxConfig": {"useFixLevel": false}, "matchMakingConfig": {"enableMatchMaking": true,
        "enableSessionStore": true, "backfill_timeout": 60, "HostingAuthUrl": ")" +
        base + "/auth/v1/projects/" + project + R"(/token", "MatchmakerBackFillUrl": ")" + base + "/" +
        project + R"(/matchmaker/v1/backfill", "SessionStoreUrl": ")" + base + R"(/v1/session"}})";
    std::ofstream(folder / "server.json") << json;
    const fs::path out = folder / "server.txt";
    const uint16_t queryPort = E2e::FreePort(SOCK_DGRAM);
    E2e::Child battle({server, "-serverjson", (folder / "server.json").string(), "-PORT",
                       std::to_string(E2e::FreePort(SOCK_DGRAM)), "-QueryPort", std::to_string(queryPort),
                       "-log", (folder / "log").string()},
                      {"CORVID_CONTENT_DIR=" + Env("CORVID_SOURCE_DIR") + "/content",
                       "CORVID_BACKEND_CA_FILE=" + backend.ca, "CORVID_MATCHMAKING_ACCESS_KEY=" + access,
                       "CORVID_MATCHMAKING_SECRET_KEY=" + secret},
                      out.string());
    ASSERT_TRUE(battle.Started());
    ASSERT_TRUE(WaitFor(out, "open to phones")) << Read(out) << Read(backend.out);
    const std::string backfill = "/" + project + "/matchmaker/v1/backfill";
    EXPECT_TRUE(WaitFor(backend.out, "request POST " + backfill + "/ticket-1/approvals"))
        << Read(backend.out);
    const std::string requests = Read(backend.out);
    EXPECT_NE(requests.find("request GET /auth/v1/projects/" + project + "/token"), std::string::npos);
    EXPECT_NE(requests.find("request GET /v1/session/alloc-e2e"), std::string::npos);
    EXPECT_NE(requests.find("request POST " + Prefix + "init"), std::string::npos);
    // The server answers queries with the session store's level.
    std::string query;
    for (int attempt = 0; attempt < 50 && query.find("level_3_art") == std::string::npos; ++attempt)
    {
        query = E2e::Output("quakestat -raw , -a2s 127.0.0.1:" + std::to_string(queryPort) + " 2>&1");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(query.find("Wobbly,level_3_art,"), std::string::npos) << query;

    // A stop while waiting closes the open ticket.
    battle.Signal(SIGTERM);
    EXPECT_EQ(battle.Wait(800), 0) << Read(out);
    EXPECT_TRUE(WaitFor(backend.out, "request DELETE " + backfill + "/ticket-1")) << Read(backend.out);
    const std::string everything = Read(out) + LogText(folder / "log");
    for (const std::string& hidden : {secret, std::string("mm-token-3141")})
        EXPECT_EQ(everything.find(hidden), std::string::npos) << hidden;
    backend.child->Signal(SIGTERM);
    backend.child->Wait(200);
    fs::remove_all(folder);
}

// A whole race with the backend: the result is posted at game over (the backend takes 8 s to answer) and
// the server quits only once that post has ended.
TEST(BackendProcess, TheServerPostsTheResultAtGameOverAndQuitsOnlyAfterThePostEnded)
{
    const std::string server = Env("CORVID_BATTLE_SERVER");
    const std::string client = Env("CORVID_CLIENT");
    const std::string source = Env("CORVID_SOURCE_DIR");
    ASSERT_TRUE(fs::exists(server));
    ASSERT_TRUE(fs::exists(client));
    const fs::path folder = E2e::Scratch("backend_race");
    constexpr int kPlaces = 20;
    std::string bots;
    for (int i = 0; i < kPlaces; ++i)
        bots += (i == 0 ? "" : ", ") + std::string("{\"uid\": ") + std::to_string(900 + i) +
                ", \"nickname\": \"bot" + std::to_string(i) + "\", \"roleId\": 1}";
    Backend backend(folder, R"({"bots": [)" + bots + R"(],
        "tokens": {"tok-race-a1": {"uid": 10001, "nickname": "Ann", "roleId": 1},
                   "tok-race-b2": {"uid": 10002, "nickname": "Ben", "roleId": 1}},
        "faults": {")" + Prefix +
                                R"(finish": "Delay:8"}})");
    ASSERT_TRUE(backend.Ready()) << Read(backend.out);

    nlohmann::json config = nlohmann::json::parse(std::ifstream(source + "/content/config/server.json"));
    config.update(nlohmann::json::parse(ServerJson(backend.Base())));
    config["relaxConfig"]["useFixLevel"] = true;
    config["relaxConfig"]["fixLevel"] = 1;
    for (nlohmann::json& level : config["relaxConfig"]["relaxLevels"])
    {
        if (level["levelId"] == 1)
        {
            level["playerNum"] = kPlaces;
            level["winnerNum"] = 10;
        }
    }
    std::ofstream(folder / "server.json") << config.dump(2);
    const uint16_t port = E2e::FreePort(SOCK_DGRAM);
    const fs::path logs = folder / "log";
    const fs::path out = folder / "server.txt";
    E2e::Child battle(
        {server, "-serverjson", (folder / "server.json").string(), "-PORT", std::to_string(port),
         "-QueryPort", std::to_string(E2e::FreePort(SOCK_DGRAM)), "-log", logs.string()},
        {"CORVID_CONTENT_DIR=" + source + "/content", "CORVID_BACKEND_CA_FILE=" + backend.ca}, out.string());
    ASSERT_TRUE(battle.Started());
    ASSERT_TRUE(WaitFor(out, "open to phones", 120)) << Read(out) << Read(backend.out);
    std::vector<std::unique_ptr<E2e::Child>> phones;
    for (const auto& [uid, token] :
         std::vector<std::pair<std::string, std::string>>{{"10001", "tok-race-a1"}, {"10002", "tok-race-b2"}})
        phones.push_back(std::make_unique<E2e::Child>(
            std::vector<std::string>{client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(port),
                                     "--uid", uid, "--token", token, "--seconds", "240"},
            std::vector<std::string>{"CORVID_CONTENT_DIR=" + source + "/content"},
            (folder / ("client" + uid + ".txt")).string()));

    ASSERT_EQ(battle.Wait(240 * 20), 0) << Read(out);
    for (auto& phone : phones)
        phone->Wait(200);
    const std::string log = LogText(logs);
    const size_t over = log.find("GameFlowController: the battle is over");
    const size_t report = log.find("GameFlowController: the battle report was sent");
    const size_t quit = log.find("GameFlowController: quitting after game over");
    ASSERT_NE(over, std::string::npos) << log;
    ASSERT_NE(report, std::string::npos) << log;
    ASSERT_NE(quit, std::string::npos) << log;
    EXPECT_LT(over, report);
    EXPECT_LT(report, quit);
    const std::string requests = Read(backend.out);
    EXPECT_NE(requests.find("request POST " + Prefix + "join"), std::string::npos) << requests;
    EXPECT_NE(requests.find("request POST " + Prefix + "leave"), std::string::npos) << requests;
    const size_t first = requests.find("request POST " + Prefix + "finish");
    ASSERT_NE(first, std::string::npos) << requests;
    EXPECT_EQ(requests.find("request POST " + Prefix + "finish", first + 1), std::string::npos) << requests;
    for (const char* secret : {"tok-race-a1", "tok-race-b2"})
        EXPECT_EQ((Read(out) + log).find(secret), std::string::npos) << secret;
    backend.child->Signal(SIGTERM);
    backend.child->Wait(200);
    fs::remove_all(folder);
}

TEST(BackendProcess, AServerWhoseBackendIsDownStopsWithTheCauseAfterFiveTries)
{
    const std::string server = Env("CORVID_BATTLE_SERVER");
    ASSERT_TRUE(fs::exists(server));
    const fs::path folder = E2e::Scratch("backend_down");
    std::ofstream(folder / "server.json")
        << ServerJson("https://127.0.0.1:" + std::to_string(E2e::FreePort(SOCK_STREAM)));
    const fs::path out = folder / "server.txt";
    E2e::Child battle({server, "-serverjson", (folder / "server.json").string(), "-PORT",
                       std::to_string(E2e::FreePort(SOCK_DGRAM)), "-QueryPort",
                       std::to_string(E2e::FreePort(SOCK_DGRAM)), "-log", (folder / "log").string()},
                      {"CORVID_CONTENT_DIR=" + Env("CORVID_SOURCE_DIR") + "/content"}, out.string());
    ASSERT_TRUE(battle.Started());
    EXPECT_EQ(battle.Wait(600), 0) << Read(out);
    const std::string text = Read(out);
    EXPECT_NE(text.find("got no answer after 5 tries"), std::string::npos) << text;
    EXPECT_NE(text.find("InitServerFromLobby, can't connet lobby server"), std::string::npos) << text;
    EXPECT_EQ(text.find("open to phones"), std::string::npos) << text;
    fs::remove_all(folder);
}

} // namespace
