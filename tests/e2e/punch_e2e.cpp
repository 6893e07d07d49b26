// Direct links between two phones on loopback: the battle server and two headless phones with
// punching on. Both publish their records (standard JSON, read back by Python's json), one asks the
// other through the server, the answer carries a non-zero secret, both ends get the direct link, and
// one unreliable event sent to the other phone arrives exactly once, over the direct link.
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

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The JSON after "ROOM <prefix>" on its line; empty when there is none.
std::string JsonAfter(const std::string& text, const std::string& prefix)
{
    const size_t at = text.find("ROOM " + prefix);
    if (at == std::string::npos)
        return "";
    const size_t start = text.find('{', at);
    const size_t end = text.find('\n', at);
    return start < end ? text.substr(start, end - start) : "";
}

// What Python's json makes of a record: the named members, printed "k=v" in order.
std::string PythonReads(const fs::path& folder, const std::string& json, const std::string& members)
{
    const fs::path file = folder / "record.json";
    std::ofstream(file) << json;
    return E2e::Output("python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); "
                       "print(\",\".join(k+\"=\"+str(r[k]) for k in sys.argv[2].split(\",\")))' " +
                       file.string() + " " + members + " 2>&1");
}

TEST(PunchProcess, TwoPhonesOpenADirectLinkAndAnEventToTheOtherTakesIt)
{
    const std::string server = Env("CORVID_BATTLE_SERVER");
    const std::string client = Env("CORVID_CLIENT");
    ASSERT_TRUE(fs::exists(server)) << "CORVID_BATTLE_SERVER must name the built battle_server";
    ASSERT_TRUE(fs::exists(client)) << "CORVID_CLIENT must name the built client";
    const fs::path folder = E2e::Scratch("punch");
    std::ofstream(folder / "server.json") << R"({"server_id": 5, "profile_id": 2, "isIndependent": true})";
    const uint16_t gamePort = E2e::FreePort(SOCK_DGRAM);
    const fs::path out = folder / "server.txt";
    E2e::Child battle({server, "-serverjson", (folder / "server.json").string(), "-PORT",
                       std::to_string(gamePort), "-QueryPort", std::to_string(E2e::FreePort(SOCK_DGRAM)),
                       "-log", (folder / "log").string()},
                      {"CORVID_CONTENT_DIR=" + Env("CORVID_SOURCE_DIR") + "/content"}, out.string());
    ASSERT_TRUE(battle.Started());
    ASSERT_TRUE(WaitFor(out, "open to phones")) << Read(out);

    const std::string firstPort = std::to_string(E2e::FreePort(SOCK_DGRAM));
    const fs::path firstOut = folder / "first.txt";
    E2e::Child first({client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(gamePort), "--user", "1001",
                      "--battle", "off", "--seconds", "40", "--punch", "on", "--punch-ports", firstPort},
                     {}, firstOut.string());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitFor(firstOut, "ROOM joined room=WobblyRoom actor=2")) << Read(firstOut);

    const std::string secondPort = std::to_string(E2e::FreePort(SOCK_DGRAM));
    const fs::path secondOut = folder / "second.txt";
    E2e::Child second({client, "--direct", "--address", "127.0.0.1", "--port", std::to_string(gamePort), "--user", "1002",
                       "--battle", "off", "--seconds", "40", "--punch", "on", "--punch-ports", secondPort,
                       "--send-event-to", "2"},
                      {}, secondOut.string());
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitFor(secondOut, "ROOM joined room=WobblyRoom actor=3")) << Read(secondOut);

    ASSERT_TRUE(WaitFor(firstOut, "ROOM direct link actor=3")) << Read(firstOut) << Read(secondOut);
    ASSERT_TRUE(WaitFor(secondOut, "ROOM direct link actor=2")) << Read(firstOut) << Read(secondOut);
    ASSERT_TRUE(WaitFor(secondOut, "ROOM sent event to 2 direct")) << Read(secondOut);
    ASSERT_TRUE(WaitFor(firstOut, "ROOM event code=1 sender=3 content=direct hello")) << Read(firstOut);
    // Time for a copy through the server to arrive, if one had been sent.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    first.Signal(SIGTERM);
    second.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(200), 0) << Read(firstOut);
    EXPECT_EQ(second.Wait(200), 0) << Read(secondOut);
    battle.Signal(SIGTERM);
    battle.Wait(200);

    const std::string firstText = Read(firstOut);
    const std::string secondText = Read(secondOut);
    // Both records, as each phone sees them, are JSON a standard reader takes.
    for (const std::string* text : {&firstText, &secondText})
    {
        for (const auto& [actor, port] : {std::pair{"2", firstPort}, std::pair{"3", secondPort}})
        {
            const std::string record = JsonAfter(*text, std::string("punch-info actor=") + actor);
            ASSERT_FALSE(record.empty()) << actor << "\n" << *text;
            EXPECT_EQ(PythonReads(folder, record, "GoodToPunch,IsValid,STUNFinished,ExternalIp,InternalPort"),
                      "GoodToPunch=True,IsValid=True,STUNFinished=True,ExternalIp=127.0.0.1,InternalPort=" +
                          port + "\n");
        }
    }
    // The second phone asked, the first answered with a secret that is not 0.
    EXPECT_NE(firstText.find("ROOM event code=216 sender=3 content={\"IsRequest\":true,\"Secret\":0}"),
              std::string::npos)
        << firstText;
    const std::string answer = JsonAfter(secondText, "event code=216 sender=2 content={\"IsRequest\":false");
    ASSERT_FALSE(answer.empty()) << secondText;
    EXPECT_EQ(PythonReads(folder, answer, "IsRequest").substr(0, 15), "IsRequest=False");
    EXPECT_EQ(PythonReads(folder, answer, "Secret").find("Secret=0\n"), std::string::npos) << answer;
    // Exactly once, and over the direct link.
    EXPECT_EQ(Count(firstText, "ROOM event code=1 "), 1u) << firstText;
    EXPECT_NE(firstText.find("ROOM direct frames received=1\n"), std::string::npos) << firstText;
    fs::remove_all(folder);
}

} // namespace
