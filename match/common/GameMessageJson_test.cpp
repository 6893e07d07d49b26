/*
 * Checks the JSON text of battle messages against an independent implementation, against itself,
 * and against bad input. The first test has Python's json module verify written files and produce
 * a differently arranged one for Read, so it needs /usr/bin/python3 and a writable temporary
 * directory. The second compares a message with its own round trip and pins what missing and empty
 * lists become. The third runs a table of texts that must each be refused with a reason.
 */
#include "match/common/GameMessageJson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

using namespace Wobbly;

namespace
{
// The fixed team, group and colour differ from both zero and the struct's defaults, so a field
// lost on the way shows up in the comparison; -1 also covers a negative number.
GamePlayerInfoStruct Player(uint64_t uid, uint32_t role, uint64_t lobby, std::string name)
{
    GamePlayerInfoStruct p;
    p.UID = uid;
    p.RoleId = role;
    p.LobbyTeamId = lobby;
    p.BattleTeamId = -1;
    p.BattleGroupId = 3;
    p.GroupColor = 5;
    p.NickName = std::move(name);
    return p;
}

// Values chosen to break a careless encoding: 2^64 - 1 and 2^53 + 1 cannot be held exactly by a
// double, the first name needs escaped quotes, the next is not ASCII, and the last target has role
// 0 and so is not valid.
GameMessageStruct ItemEffect()
{
    GameMessageStruct m;
    m.MessageType = GameMessageType::PropEffect;
    m.TriggerPlayerInfo = Player(std::numeric_limits<uint64_t>::max(), 10, (uint64_t{1} << 53) + 1, "Ana \"A\"");
    m.TargetPlayerInfoList = std::vector<GamePlayerInfoStruct>{Player(7, 20, 0, "小明"), Player(8, 0, 0, "")};
    m.EffectValue = 1005;
    m.TriggerTime = 1.1f;
    return m;
}

// A file that cannot be opened gives an empty string, which Read then refuses.
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns what the command printed. If the pipe cannot be opened the result is empty, which the
// caller's comparison with the expected keys catches.
std::string RunPython(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // Zero means the script exited normally with code 0; a failed Python assert exits
        // non-zero, and the collected output becomes the failure message.
        EXPECT_EQ(::pclose(pipe), 0) << out;
    }
    return out;
}
} // namespace

TEST(GameMessageJson, PythonReadsTheWrittenFormAndItsTextReadsBack)
{
    GameMessageStruct absent;
    absent.MessageType = GameMessageType::PlayerDrop;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("game_message_oracle_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string written = GameMessageJson::Write(ItemEffect());
    EXPECT_NE(written.find("\"TriggerTime\":1.1,"), std::string::npos) << "the float's text, not the double's";
    // Each temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(folder / "full.json", std::ios::binary) << written;
    std::ofstream(folder / "absent.json", std::ios::binary) << GameMessageJson::Write(absent);
    // Besides checking, the script writes a text that Write would not: keys in reverse order, an
    // unknown key nested to exactly the allowed depth of 3, a null name, missing player keys, and
    // IsValid flags that contradict the ids.
    std::ofstream(folder / "oracle.py") << R"(import json, sys
full = json.load(open(sys.argv[1], encoding="utf-8"))
absent = json.load(open(sys.argv[2], encoding="utf-8"))
assert full["MessageType"] == 20 and type(full["MessageType"]) is int
t = full["TriggerPlayerInfo"]
assert t["UID"] == 2**64 - 1 and type(t["UID"]) is int, t["UID"]
assert t["LobbyTeamId"] == 2**53 + 1, t["LobbyTeamId"]
assert t["NickName"] == 'Ana "A"' and t["IsValid"] is True and t["BattleTeamId"] == -1
assert [p["NickName"] for p in full["TargetPlayerInfoList"]] == ["小明", ""]
assert full["TargetPlayerInfoList"][1]["IsValid"] is False
assert full["TriggerTime"] == 1.1 and full["IsCombineMessage"] is False and full["EffectValue"] == 1005
assert absent["TargetPlayerInfoList"] is None
print(",".join(full.keys()) + "|" + ",".join(t.keys()))
out = {"Extra": [1, {"x": None}], "IsCombineMessage": True, "TriggerTime": 2.5, "EffectValue": 1006,
       "TargetPlayerInfoList": [{"IsValid": True, "NickName": None, "UID": 2**64 - 2, "RoleId": 0}],
       "TriggerPlayerInfo": {"IsValid": False, "UID": 2**53 + 3, "RoleId": 40, "GroupColor": 6},
       "MessageType": 20}
json.dump(out, open(sys.argv[3], "w", encoding="utf-8"), ensure_ascii=False)
)";
    // Error output is merged in so that a Python traceback reaches the failure message.
    const std::string keys =
        RunPython("/usr/bin/python3 " + (folder / "oracle.py").string() + " " + (folder / "full.json").string() +
                  " " + (folder / "absent.json").string() + " " + (folder / "back.json").string() + " 2>&1");
    // Python dictionaries keep the order of the document, so this pins the key order of the
    // message and of a player.
    EXPECT_EQ(keys, "MessageType,TriggerPlayerInfo,TargetPlayerInfoList,EffectValue,TriggerTime,IsCombineMessage|"
                    "UID,RoleId,LobbyTeamId,BattleTeamId,BattleGroupId,GroupColor,NickName,IsValid\n");

    std::string why;
    const std::optional<GameMessageStruct> back = GameMessageJson::Read(Slurp(folder / "back.json"), &why);
    // Removed before the first ASSERT, which would return from the test and leave the folder
    // behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->MessageType, GameMessageType::PropEffect);
    EXPECT_EQ(back->TriggerPlayerInfo.UID, (uint64_t{1} << 53) + 3);
    EXPECT_TRUE(back->TriggerPlayerInfo.IsValid()) << "the ids decide, not the written flag";
    EXPECT_EQ(back->TriggerPlayerInfo.GroupColor, 6);
    EXPECT_EQ(back->TriggerPlayerInfo.BattleTeamId, 0) << "a missing key stays zero";
    ASSERT_TRUE(back->TargetPlayerInfoList);
    ASSERT_EQ(back->TargetPlayerInfoList->size(), 1u);
    EXPECT_EQ(back->TargetPlayerInfoList->front().UID, std::numeric_limits<uint64_t>::max() - 1);
    // Role 0 makes it invalid although the text said true.
    EXPECT_FALSE(back->TargetPlayerInfoList->front().IsValid());
    EXPECT_EQ(back->TargetPlayerInfoList->front().NickName, "");
    EXPECT_EQ(back->EffectValue, 1006);
    EXPECT_FLOAT_EQ(back->TriggerTime, 2.5f);
    EXPECT_TRUE(back->IsCombineMessage);
}

TEST(GameMessageJson, WriteThenReadGivesTheMessageAndAnEmptyObjectGivesZeros)
{
    const std::optional<GameMessageStruct> same = GameMessageJson::Read(GameMessageJson::Write(ItemEffect()));
    ASSERT_TRUE(same);
    // Exact equality holds for the time too, because the shortest text of a float parses back to
    // the same float.
    EXPECT_EQ(*same, ItemEffect());

    const std::optional<GameMessageStruct> zeros = GameMessageJson::Read("{}");
    ASSERT_TRUE(zeros);
    EXPECT_EQ(static_cast<int32_t>(zeros->MessageType), 0);
    // Would fail if the reader started from a default record, whose GroupColor is 2.
    EXPECT_EQ(zeros->TriggerPlayerInfo, EmptyPlayerInfo());
    EXPECT_FALSE(zeros->TargetPlayerInfoList) << "missing is absent, not empty";
    const std::optional<GameMessageStruct> empty = GameMessageJson::Read(R"({"TargetPlayerInfoList": []})");
    ASSERT_TRUE(empty && empty->TargetPlayerInfoList);
    EXPECT_TRUE(empty->TargetPlayerInfoList->empty());
}

TEST(GameMessageJson, TheReaderRefusesWithoutThrowing)
{
    std::string sixtyOne = R"({"TargetPlayerInfoList": [)";
    for (int i = 0; i < 61; ++i)
        sixtyOne += std::string(i ? "," : "") + R"({"UID": 1})";
    sixtyOne += "]}";
    std::string sixty = sixtyOne;
    // Cuts one separator and entry, 11 characters, which leaves 60 targets and shows that the
    // limit itself is accepted.
    sixty.erase(sixty.find(R"(,{"UID": 1})"), 11);
    ASSERT_TRUE(GameMessageJson::Read(sixty)) << "sixty targets are allowed";
    // The name alone fills the 65536 bytes, so the surrounding keys push an otherwise valid text
    // over the limit.
    const std::string longText = R"({"TriggerPlayerInfo": {"NickName": ")" + std::string(64 * 1024, 'a') + "\"}}";

    // Several entries sit one step past a limit: 2147483648 for a signed 32-bit field, 4294967296
    // for an unsigned one, 61 targets, a fourth nesting level. The final 100000 brackets exceed
    // the byte limit and are refused before the depth scan.
    const std::string cases[] = {
        longText,
        "",
        "{",
        "not json",
        "[]",
        "20",
        R"({"MessageType": "PropEffect"})",
        R"({"MessageType": 1.5})",
        R"({"MessageType": 2147483648})",
        R"({"EffectValue": null})",
        R"({"TriggerPlayerInfo": []})",
        R"({"TriggerPlayerInfo": {"UID": "1"}})",
        R"({"TriggerPlayerInfo": {"UID": -1}})",
        R"({"TriggerPlayerInfo": {"UID": 18446744073709551616}})",
        R"({"TriggerPlayerInfo": {"RoleId": 4294967296}})",
        R"({"TriggerPlayerInfo": {"BattleTeamId": -2147483649}})",
        R"({"TriggerPlayerInfo": {"NickName": 5}})",
        R"({"TargetPlayerInfoList": {}})",
        R"({"TargetPlayerInfoList": [1]})",
        R"({"TargetPlayerInfoList": [{"UID": 1, "x": [[1]]}]})",
        sixtyOne,
        R"({"TriggerTime": "1"})",
        R"({"TriggerTime": 1e39})",
        R"({"IsCombineMessage": 1})",
        "{\"TriggerPlayerInfo\": {\"NickName\": \"\xff\"}}",
        std::string(100000, '['),
    };
    for (const std::string& text : cases)
    {
        // Fresh for each text, so an earlier reason cannot satisfy the check below.
        std::string why;
        EXPECT_FALSE(GameMessageJson::Read(text, &why)) << text.substr(0, 80);
        EXPECT_FALSE(why.empty()) << text.substr(0, 80);
    }
}
