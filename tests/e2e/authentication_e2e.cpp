// Authentication over ENet between processes: the battle server runs with the backend (answered from a
// file of user records), a headless phone authenticates with its session and gets code 0, the server
// keeps the backend's profile, and the phone's forged "basicInfo" written afterwards is refused and
// replaced by the authenticated one. A phone the backend does not know is refused with code 1 and kicked.
// Neither the token nor the ticket reaches the server's output or its process log.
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

std::string LogText(const fs::path& folder)
{
    std::string text;
    if (fs::is_directory(folder))
    {
        for (const auto& entry : fs::directory_iterator(folder))
            text += Read(entry.path());
    }
    return text;
}

TEST(AuthenticationProcess, APhoneAuthenticatesOverEnetAndItsForgedProfileIsRefused)
{
    const std::string server = Env("CORVID_BATTLE_SERVER");
    const std::string client = Env("CORVID_CLIENT");
    ASSERT_TRUE(fs::exists(server)) << "CORVID_BATTLE_SERVER must name the built battle_server";
    ASSERT_TRUE(fs::exists(client)) << "CORVID_CLIENT must name the built client";
    const fs::path folder = E2e::Scratch("authentication");
    std::ofstream(folder / "server.json") << R"({"isIndependent": false, "finsh_waittime": 0})";
    std::ofstream(folder / "users.json") << R"({"users": [{"uid": 10001, "retCode": 0,
        "basicInfo": {"UID": 10001, "NickName": "Ann", "State": 1, "DanScore": 120, "RoleId": 20},
        "deviceInfo": {"UdId": "u-1", "Platform": "android"}}]})";
    const uint16_t gamePort = E2e::FreePort(SOCK_DGRAM);
    const fs::path out = folder / "server.txt";
    E2e::Child battle({server, "-serverjson", (folder / "server.json").string(), "-PORT",
                       std::to_string(gamePort), "-QueryPort", std::to_string(E2e::FreePort(SOCK_DGRAM)),
                       "-log", (folder / "log").string()},
                      {"CORVID_CONTENT_DIR=" + Env("CORVID_SOURCE_DIR") + "/content",
                       "CORVID_TEST_LOBBY_USERS=" + (folder / "users.json").string()},
                      out.string());
    ASSERT_TRUE(battle.Started());
    ASSERT_TRUE(WaitFor(out, "open to phones")) << Read(out);

    const fs::path phoneOut = folder / "phone.txt";
    E2e::Child phone({client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(gamePort), "--seconds", "30",
                      "--authenticate", "on", "--uid", "10001", "--token", "tok-7f3a91", "--ticket",
                      "tkt-55c2", "--forge-basic-info", "on"},
                     {}, phoneOut.string());
    ASSERT_TRUE(phone.Started());
    ASSERT_TRUE(WaitFor(phoneOut, "AUTH code=0")) << Read(phoneOut) << Read(out);
    ASSERT_TRUE(WaitFor(phoneOut, "AUTH forging basicInfo")) << Read(phoneOut);
    ASSERT_TRUE(WaitFor(out, "refused, the authenticated profile of uid 10001 stays")) << Read(out);
    {
        // The phone sees the backend's profile, then perhaps its own forgery, and the backend's profile
        // last. It reads its profile once a frame, so on a slow machine the forgery and the server's
        // restoring write can land in one frame and the forgery never shows. The server may log its
        // refusal before the phone prints anything.
        ASSERT_TRUE(WaitFor(phoneOut, "PROFILE UID=10001 NickName=Ann")) << Read(phoneOut);
        const bool sawForgery = WaitFor(phoneOut, "PROFILE UID=1 NickName=Forged", 3);
        const std::string text = Read(phoneOut);
        const size_t kept = text.find("PROFILE UID=10001 NickName=Ann");
        ASSERT_NE(kept, std::string::npos) << text;
        if (sawForgery)
        {
            EXPECT_GT(text.find("PROFILE UID=1 NickName=Forged"), kept) << text;
            EXPECT_TRUE(WaitFor(phoneOut, "NickName=Forged\nPROFILE UID=10001 NickName=Ann"))
                << Read(phoneOut);
        }
        const std::string last = Read(phoneOut);
        EXPECT_EQ(last.rfind("PROFILE "), last.rfind("PROFILE UID=10001 NickName=Ann"))
            << "the phone ends with the authenticated profile: " << last;
    }
    EXPECT_NE(Read(out).find("Authentication Request: 10001"), std::string::npos);
    EXPECT_NE(Read(out).find("Authentication accepted: uid 10001 of actor 2, profile kept"),
              std::string::npos);

    const fs::path strangerOut = folder / "stranger.txt";
    E2e::Child stranger({client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(gamePort), "--seconds",
                         "30", "--authenticate", "on", "--uid", "424242", "--token", "tok-other"},
                        {}, strangerOut.string());
    ASSERT_TRUE(stranger.Started());
    EXPECT_TRUE(WaitFor(strangerOut, "AUTH code=1")) << Read(strangerOut) << Read(out);
    EXPECT_TRUE(WaitFor(strangerOut, "ROOM left room")) << "kicked: " << Read(strangerOut);

    phone.Signal(SIGTERM);
    EXPECT_EQ(phone.Wait(200), 0) << Read(phoneOut);
    stranger.Signal(SIGTERM);
    stranger.Wait(200);
    battle.Signal(SIGTERM);
    EXPECT_EQ(battle.Wait(200), 0) << Read(out);

    const std::string everything = Read(out) + LogText(folder / "log");
    for (const char* secret : {"tok-7f3a91", "tkt-55c2", "tok-other"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    fs::remove_all(folder);
}

} // namespace
