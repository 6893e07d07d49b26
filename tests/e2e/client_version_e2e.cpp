// The client on its phone road as a process, with its backend links against the test backend: status 0
// passes the version check and the front end takes the phone into a battle of battle_server (its
// character is placed); status 1 keeps it at the update prompt, and nothing is entered.
#include "tests/e2e/E2eProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>

namespace
{
namespace fs = std::filesystem;
using E2e::Env;
using E2e::Read;
using E2e::WaitFor;

// Returns what follows the first "key " up to the end of that line, or "" when the key does not
// occur. For "port 4711\nca /tmp/x" and the key "port", start is 0 and end is 9, so the length is
// 9 - 0 - 4 - 1 = 4 and the result is "4711".
std::string Field(const std::string& text, const std::string& key)
{
    const size_t start = text.find(key + " ");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find('\n', start);
    // On a last line without a newline, end is npos; the length then stays far beyond the text,
    // and substr cuts it at the end.
    return text.substr(start + key.size() + 1, end - start - key.size() - 1);
}

// StartBackend must come before Phone, which builds the phone's environment from backendPort and
// ca. The helpers keep both servers in members so that they outlive the call, while the phone
// belongs to the test that starts it.
class ClientVersionProcess : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so no process is started from a path
    // that does not exist.
    void SetUp() override
    {
        client = Env("CORVID_CLIENT");
        server = Env("CORVID_BATTLE_SERVER");
        source = Env("CORVID_SOURCE_DIR");
        ASSERT_TRUE(fs::exists(client)) << "CORVID_CLIENT must name the built client";
        ASSERT_TRUE(fs::exists(server)) << "CORVID_BATTLE_SERVER must name the built battle_server";
        ASSERT_TRUE(fs::exists(Env("CORVID_TEST_BACKEND"))) << "CORVID_TEST_BACKEND must name test_backend_server";
        // Named after the running test, so the tests of this fixture do not share scenario,
        // configuration or output files.
        folder = E2e::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The outputs go with the folder, which is why the checks print the files' contents into their
    // failure messages.
    void TearDown() override { fs::remove_all(folder); }

    // The test backend answering the version check with `status`; false when it does not come up. Its
    // gate refuses connections, or is the fake gateway.
    bool StartBackend(int status, bool withGateway = false)
    {
        nlohmann::json scenario = {
            {"versionStatusCode", status},
            {"updateUrl", "https://update.backend.invalid/"},
            {"gateUrls", {"wss://127.0.0.1:" + std::to_string(E2e::FreePort(SOCK_STREAM)) + "/gate"}}};
        // Phone passes the same key in CORVID_GATEWAY_KEY, and the tests search the output for it;
        // change all of them together.
        if (withGateway)
            scenario["fakeGateway"] = {{"key", "e2e#Key"}};
        // The temporary stream closes at the end of this statement, so the scenario is completely
        // written before the backend starts and reads it.
        std::ofstream(folder / "scenario.json") << scenario.dump();
        backendOut = folder / "backend.txt";
        backend = std::make_unique<E2e::Child>(
            std::vector<std::string>{Env("CORVID_TEST_BACKEND"), (folder / "scenario.json").string()},
            std::vector<std::string>{}, backendOut.string());
        // The leading newline accepts only a line that begins with "ca ", not the same letters
        // inside another line.
        if (!backend->Started() || !WaitFor(backendOut, "\nca "))
            return false;
        const std::string text = Read(backendOut);
        backendPort = Field(text, "port");
        ca = Field(text, "ca");
        return !backendPort.empty() && !ca.empty();
    }

    // A battle server on a fixed relaxed level, open to phones; its game port in `port`.
    bool StartBattle()
    {
        // Starts from the content folder's configuration and overrides only the level choice. A
        // missing or malformed file makes parse throw, so the test fails here instead of getting
        // false back.
        nlohmann::json config = nlohmann::json::parse(std::ifstream(source + "/content/config/server.json"));
        config["relaxConfig"]["useFixLevel"] = true;
        config["relaxConfig"]["fixLevel"] = 1;
        std::ofstream(folder / "server.json") << config.dump(2);
        port = E2e::FreePort(SOCK_DGRAM);
        serverOut = folder / "server.txt";
        battleServer = std::make_unique<E2e::Child>(
            std::vector<std::string>{server, "-serverjson", (folder / "server.json").string(), "-PORT",
                                     std::to_string(port), "-QueryPort", std::to_string(E2e::FreePort(SOCK_DGRAM)),
                                     "-log", (folder / "log").string()},
            std::vector<std::string>{"CORVID_CONTENT_DIR=" + source + "/content"}, serverOut.string());
        return battleServer->Started() && WaitFor(serverOut, "open to phones", 120);
    }

    // The battle port is a parameter so that a test can name one where no server runs. phoneOut is
    // set anew on each call, so it names the latest phone's output.
    std::unique_ptr<E2e::Child> Phone(uint16_t battlePort, int seconds)
    {
        // All three backend host variables get this address, so whichever of them the client uses
        // leads to the test backend.
        const std::string host = "127.0.0.1:" + backendPort;
        phoneOut = folder / "client.txt";
        return std::make_unique<E2e::Child>(
            std::vector<std::string>{client, "--address", "127.0.0.1", "--port", std::to_string(battlePort), "--user",
                                     "1001", "--seconds", std::to_string(seconds)},
            std::vector<std::string>{"CORVID_CONTENT_DIR=" + source + "/content", "CORVID_BACKEND_CA_FILE=" + ca,
                                     "CORVID_BACKEND_HOST_STAGING=" + host, "CORVID_BACKEND_HOST_PREVIEW=" + host,
                                     "CORVID_BACKEND_HOST_PRODUCTION=" + host, "CORVID_GATEWAY_KEY=e2e#Key"},
            phoneOut.string());
    }

    std::string client, server, source;
    fs::path folder, backendOut, phoneOut, serverOut;
    std::unique_ptr<E2e::Child> battleServer;
    uint16_t port = 0;
    std::unique_ptr<E2e::Child> backend;
    // Empty until StartBackend has read them from the backend's output.
    std::string backendPort, ca;
};

TEST_F(ClientVersionProcess, StatusZeroPassesTheCheckAndThePhoneIsPlacedInTheBattle)
{
    ASSERT_TRUE(StartBackend(0)) << Read(backendOut);
    ASSERT_TRUE(StartBattle()) << Read(serverOut);
    E2e::Child& battle = *battleServer;

    // The phone's 120 seconds exceed the limit of 100 given to the placement wait, so its own time
    // limit does not end it first.
    std::unique_ptr<E2e::Child> phone = Phone(port, 120);
    ASSERT_TRUE(phone->Started());
    // EXPECT, not ASSERT: after a timeout the processes are still stopped in order and the logs
    // still checked.
    EXPECT_TRUE(WaitFor(phoneOut, "client 1001: character placed", 100)) << Read(phoneOut) << Read(serverOut);
    phone->Signal(SIGTERM);
    phone->Wait(200);
    battle.Signal(SIGTERM);
    battle.Wait(200);
    backend->Signal(SIGTERM);
    backend->Wait(100);

    const std::string said = Read(phoneOut);
    EXPECT_NE(Read(backendOut).find("request POST /access/versioncheck"), std::string::npos) << Read(backendOut);
    const size_t entered = said.find("front end: entered");
    ASSERT_NE(entered, std::string::npos) << said;
    // Both are first positions in the output. A missing placement line would give npos, the
    // largest value, and pass this comparison; the wait above reports that case.
    EXPECT_LT(entered, said.find("client 1001: character placed")) << said;
    EXPECT_EQ(said.find("version check failed"), std::string::npos) << said;
    EXPECT_EQ(said.find("dialog shown: UI_POPUP_UPDATE_Desc"), std::string::npos) << said;
    EXPECT_EQ(said.find("e2e#Key"), std::string::npos) << "the gateway key is never logged";
}

TEST_F(ClientVersionProcess, TheMessageSdkOpensTheGatewayMakesItsAgentAndTearsDownAtTheEnd)
{
    ASSERT_TRUE(StartBackend(0, true)) << Read(backendOut);
    ASSERT_TRUE(StartBattle()) << Read(serverOut);
    E2e::Child& battle = *battleServer;

    std::unique_ptr<E2e::Child> phone = Phone(port, 120);
    ASSERT_TRUE(phone->Started());
    // Two separate signs are awaited: the backend reports the opened gateway, and the phone
    // reports its character.
    EXPECT_TRUE(WaitFor(backendOut, "gateway open 1", 60)) << Read(backendOut) << Read(phoneOut);
    EXPECT_TRUE(WaitFor(phoneOut, "client 1001: character placed", 100)) << Read(phoneOut) << Read(serverOut);
    phone->Signal(SIGTERM);
    phone->Wait(200);
    // Must stand between the phone's end and the backend's: the phone's exit closes the gateway,
    // and the backend has to be alive to report it.
    EXPECT_TRUE(WaitFor(backendOut, "gateway open 0", 30)) << Read(backendOut);
    battle.Signal(SIGTERM);
    battle.Wait(200);
    backend->Signal(SIGTERM);
    backend->Wait(100);

    const std::string said = Read(phoneOut);
    // The text stops before the port, which is picked anew in each run.
    EXPECT_NE(said.find("TransportManager host wss://127.0.0.1:"), std::string::npos) << said;
    EXPECT_NE(said.find("RiravavevE8Vidur: analytics events go to the account bridge"), std::string::npos) << said;
    EXPECT_EQ(said.find("not exist"), std::string::npos) << "the agent is made by its name: " << said;
    EXPECT_NE(said.find("MessageSdkLinks: gateway, chat and voice torn down"), std::string::npos) << said;
    EXPECT_EQ(said.find("e2e#Key"), std::string::npos) << "the gateway key is never logged";
}

TEST_F(ClientVersionProcess, StatusOneKeepsThePhoneAtTheUpdatePrompt)
{
    ASSERT_TRUE(StartBackend(1)) << Read(backendOut);
    // No battle server: the phone must never get that far.
    std::unique_ptr<E2e::Child> phone = Phone(E2e::FreePort(SOCK_DGRAM), 8);
    ASSERT_TRUE(phone->Started());
    // No signal is sent: the phone ends by its own limit of 8 seconds, with status 1, so this wait
    // has to last longer than that.
    EXPECT_EQ(phone->Wait(400), 1) << Read(phoneOut);
    backend->Signal(SIGTERM);
    backend->Wait(100);

    const std::string said = Read(phoneOut);
    EXPECT_NE(said.find("ROOM dialog shown: UI_POPUP_UPDATE_Desc"), std::string::npos) << said;
    EXPECT_NE(said.find("ROOM time limit"), std::string::npos) << said;
    EXPECT_EQ(said.find("dialog hidden"), std::string::npos) << "the prompt stays up: " << said;
    EXPECT_EQ(said.find("version check failed"), std::string::npos) << said;
    EXPECT_EQ(said.find("front end: entered"), std::string::npos) << "no hand-over at the update prompt";
    // The comparison is false exactly when the request is in the output, so this demands that the
    // backend was really asked.
    EXPECT_EQ(Read(backendOut).find("request POST /access/versioncheck") == std::string::npos, false);
}

} // namespace
