/*
 * Checks the profile's JSON text, its life as a custom type, the device record and the wrapper
 * that carries both. The round trip is compared with Python's json, so a mistake shared by this
 * writer and reader still shows. Most comparisons go through ToString, which covers the written
 * fields at once. The fixture registers the custom type before each of its tests and feeds the
 * reader payloads on both sides of the size limit.
 */
#include "player/roster/PlayerBasicInfo.h"

#include "engine/loop/LogCapture.h"
#include "net/room/wire/Protocol.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace Wobbly
{
namespace
{
using Corvid::Network::CustomObject;
using Corvid::Network::Protocol;
using Corvid::Network::Value;

PlayerBasicInfo FullProfile()
{
    // The values sit at the edges of the format: quotes that need escaping, a three-byte UTF-8
    // character, negative numbers and the largest unsigned ones. HeadImgUrl is left unset so that
    // one text is written as null.
    PlayerBasicInfo p;
    p.NickName = "Ann \"the\" \xE5\xB0\x8F";
    p.Gender = 2;
    p.IsAI = false;
    // 2^64 - 1 has no exact double, so a reader that went through floating point would return
    // another number.
    p.UID = std::numeric_limits<uint64_t>::max();
    p.TicketId = "T-1";
    p.EnterTime = 12.25;
    p.QuitTime = -5;
    p.HeadImgId = 4294967295u;
    p.Location = "Shanghai";
    p.RoleId = 20;
    p.UserLevel = 31;
    p.Clothes = std::vector<uint32_t>{1, 2, 4294967295u};
    // Present but empty, which has to be written as [] and not as null.
    p.Behaviors = std::vector<uint32_t>{};
    p.State = PlayerState::Finished;
    p.LobbyTeamId = std::numeric_limits<uint64_t>::max() - 1;
    p.BattleGroupId = 3;
    p.BattleTeamId = -1;
    p.DanScore = 1200;
    p.Rank = 7;
    p.OpenBigDevilEffect = true;
    p.IsTeamLeader = true;
    p.InnerScore = -3;
    p.IsMvpOrSvp = true;
    p.GameAppraise = "S+";
    // Written as [5,2,0,4]; the points of these grades add up to the 9 that the tests expect.
    p.GameAppraises = {Appraise::SS, Appraise::A, Appraise::None, Appraise::C};
    p.MedalList = {5, 1};
    p.GroupRank = 2;
    p.EnliminationLevelCount = 3;
    return p;
}

// A file that cannot be opened gives an empty string, which Parse refuses, so a script that wrote
// nothing still fails the test.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a Python script on the profile's text: it checks the integers and the key order as Python's
// json sees them and writes the profile back with its keys reversed, FinalScore wrong and unknown keys.
TEST(PlayerBasicInfo, JsonRoundTripWithTheLargestUidAgainstPythonsJson)
{
    const PlayerBasicInfo profile = FullProfile();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("profile_oracle_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the script opens it.
    std::ofstream(folder / "in.json", std::ios::binary) << profile.ToString();
    std::ofstream(folder / "oracle.py") << R"(import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    d = json.load(f)
assert d["UID"] == 2**64 - 1 and type(d["UID"]) is int, d["UID"]
assert d["LobbyTeamId"] == 2**64 - 2
assert d["QuitTime"] == -5 and d["EnterTime"] == 12.25
assert d["Medals"] == {} and d["FinalScore"] == 9, d["FinalScore"]
assert d["Behaviors"] == [] and d["TicketId"] == "T-1" and d["GameAppraises"] == [5, 2, 0, 4]
print(",".join(d.keys()))
out = {"SomethingNew": {"nested": [1, 2, {"x": None}]}}
for key in reversed(list(d.keys())):
    out[key] = d[key]
out["FinalScore"] = 999
out["Later"] = 2**70
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(out, f, ensure_ascii=False)
)";
    // Joining stderr to the pipe puts the text of a failed Python assert into keys, and so into
    // the failure message.
    const std::string command = "/usr/bin/python3 " + (folder / "oracle.py").string() + " " +
                                (folder / "in.json").string() + " " + (folder / "out.json").string() +
                                " 2>&1";
    std::string keys;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[512];
        size_t n = 0;
        // Reads to the end before pclose waits for the script. If popen fails, keys stays empty
        // and the comparison below fails.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            keys.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << keys;
    }
    // Pins the key order of ToJson, the two keys that Fields does not read included. The newline
    // comes from Python's print.
    EXPECT_EQ(keys,
              "NickName,Gender,IsAI,UID,TicketId,EnterTime,QuitTime,HeadImgUrl,HeadImgId,Location,RoleId,"
              "UserLevel,Clothes,Behaviors,State,LobbyTeamId,BattleGroupId,BattleTeamId,DanScore,Rank,"
              "OpenBigDevilEffect,Medals,IsTeamLeader,InnerScore,IsMvpOrSvp,GameAppraise,GameAppraises,"
              "FinalScore,MedalList,GroupRank,EnliminationLevelCount\n");

    std::string error;
    const std::optional<PlayerBasicInfo> back = PlayerBasicInfo::Parse(ReadFile(folder / "out.json"), &error);
    // Removed before the ASSERT, which leaves the test at once when it fails.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(back) << error;
    // The text read had its keys reversed, a FinalScore of 999 and a number of 2^70 under an
    // unknown key; none of that may show in the text written again.
    EXPECT_EQ(back->ToString(), profile.ToString());
    EXPECT_EQ(back->UID, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(back->FinalScore(), 9) << "computed, not read";
    EXPECT_FALSE(back->HeadImgUrl) << "null stays null";
    ASSERT_TRUE(back->Behaviors);
    EXPECT_TRUE(back->Behaviors->empty()) << "an empty list is not null";
}

TEST(PlayerBasicInfo, ANewProfile)
{
    const PlayerBasicInfo profile;
    EXPECT_EQ(profile.BattleGroupId, -1);
    EXPECT_EQ(profile.BattleTeamId, -1);
    EXPECT_EQ(profile.State, PlayerState::Login);
    EXPECT_EQ(profile.GameAppraises, std::vector<Appraise>(4, Appraise::None));
    EXPECT_TRUE(profile.MedalList.empty());
    EXPECT_FALSE(profile.Clothes);
    EXPECT_FALSE(profile.Behaviors);
    EXPECT_EQ(profile.FinalScore(), 0);
    // An object without keys is valid input and must equal a default-constructed profile.
    const std::optional<PlayerBasicInfo> read = PlayerBasicInfo::Parse("{}");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToString(), profile.ToString()) << "absent keys keep the new profile's values";
}

TEST(PlayerBasicInfo, TextsTheReaderRefuses)
{
    // Many entries are one step past a limit: 18446744073709551616 is 2^64, 4294967296 is 2^32,
    // 2147483648 is 2^31, state 4 follows Disconnect and grade 6 follows SS. 1e400 is too large
    // for a double. The others hold the wrong JSON type, or are no JSON object.
    const char* refused[] = {
        "",
        "not json",
        "[]",
        "5",
        R"({"UID": -1})",
        R"({"UID": "5"})",
        R"({"UID": 18446744073709551616})",
        R"({"UID": 1.5})",
        R"({"Gender": 4294967296})",
        R"({"State": 4})",
        R"({"State": -1})",
        R"({"GameAppraises": [0, 6]})",
        R"({"NickName": 3})",
        R"({"Clothes": [1, -2]})",
        R"({"Clothes": {"a": 1}})",
        R"({"IsAI": 1})",
        R"({"BattleTeamId": 2147483648})",
        R"({"EnterTime": 1e400})",
    };
    for (const char* text : refused)
    {
        std::string error;
        EXPECT_FALSE(PlayerBasicInfo::Parse(text, &error)) << text;
        // A refusal without a reason counts as a failure too.
        EXPECT_FALSE(error.empty()) << text;
    }
    // Null is accepted for optional members. Medals and FinalScore may hold anything, because the
    // reader never asks for them.
    const std::optional<PlayerBasicInfo> nulls = PlayerBasicInfo::Parse(
        R"({"NickName": null, "Clothes": null, "Medals": {"x": 1}, "FinalScore": "x"})");
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->NickName);
    EXPECT_FALSE(nulls->Clothes);
}

TEST(PlayerBasicInfo, TextThatIsNoUtf8IsWrittenWithoutThrowing)
{
    PlayerBasicInfo profile;
    // FF cannot occur in UTF-8, and C3 opens a two-byte character that never ends. Both are
    // replaced on writing, so only the A can be compared afterwards.
    profile.NickName = std::string("A\xFF\xC3", 3);
    const std::string text = profile.ToString();
    const std::optional<PlayerBasicInfo> back = PlayerBasicInfo::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name().substr(0, 1), "A");
}

class ProfileCustomType : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Log::SetEchoToStderr(false);
        // The result is ignored: a registration outlives a test, so when several fixture tests
        // share a process, the later calls return false.
        PlayerBasicInfo::RegisterCustomType();
    }

    // A profile whose text is exactly `bytes` long.
    static PlayerBasicInfo ProfileOfSize(size_t bytes)
    {
        PlayerBasicInfo profile;
        // Set to empty before measuring, because null takes four bytes and a pair of quotes two.
        // From there each n adds exactly one byte. The wanted size must not be below the base, as
        // the unsigned difference would wrap.
        profile.NickName = "";
        const size_t base = profile.ToString().size();
        profile.NickName = std::string(bytes - base, 'n');
        EXPECT_EQ(profile.ToString().size(), bytes);
        return profile;
    }

    // Calls the registered reader directly on raw text, so a payload can be tried that the writer
    // would refuse to produce.
    static std::optional<PlayerBasicInfo> Read(const std::string& payload)
    {
        const Corvid::Network::CustomType* type = Protocol::FindByCode(PlayerBasicInfo::CustomTypeCode);
        Value value;
        if (type == nullptr ||
            !type->deserialize({reinterpret_cast<const uint8_t*>(payload.data()), payload.size()}, value))
            return std::nullopt;
        const CustomObject* custom = value.Get<CustomObject>();
        const PlayerBasicInfo* profile = custom ? std::any_cast<PlayerBasicInfo>(&custom->object) : nullptr;
        return profile ? std::optional<PlayerBasicInfo>(*profile) : std::nullopt;
    }
};

TEST_F(ProfileCustomType, RegistersOnceAsCodeZero)
{
    EXPECT_FALSE(PlayerBasicInfo::RegisterCustomType()) << "already registered by SetUp";
    const Corvid::Network::CustomType* type = Protocol::FindByCode(0);
    ASSERT_NE(type, nullptr);
    // Looking up by value and by code must lead to the same registration, hence the pointer
    // comparison.
    EXPECT_EQ(Protocol::FindFor(Value(CustomObject{std::any(PlayerBasicInfo())})), type);
}

TEST_F(ProfileCustomType, ATypedValueRoundTripKeepsTheProfile)
{
    const PlayerBasicInfo profile = FullProfile();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Protocol::Serialize(Value(CustomObject{std::any(profile)}), bytes));
    Value back;
    ASSERT_TRUE(Protocol::Deserialize(bytes, back));
    const CustomObject* custom = back.Get<CustomObject>();
    ASSERT_NE(custom, nullptr);
    const PlayerBasicInfo* read = std::any_cast<PlayerBasicInfo>(&custom->object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ToString(), profile.ToString());
}

TEST_F(ProfileCustomType, FourThousandNinetySixBytesAreReadOneMoreIsRefused)
{
    const PlayerBasicInfo largest = ProfileOfSize(PlayerBasicInfo::MaxTextBytes);
    const std::string text = largest.ToString();
    const std::optional<PlayerBasicInfo> read = Read(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name(), largest.Name());
    // Whitespace after the object is legal JSON, so only the length check can refuse this text.
    EXPECT_FALSE(Read(text + " ")) << "valid JSON, one byte too long";

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Protocol::Serialize(Value(CustomObject{std::any(largest)}), bytes));
    Value back;
    EXPECT_TRUE(Protocol::Deserialize(bytes, back));

    // Captures the log from here on, since the reason for a refused write appears only there.
    Engine::LogCapture log;
    const PlayerBasicInfo tooLong = ProfileOfSize(PlayerBasicInfo::MaxTextBytes + 1);
    EXPECT_FALSE(Protocol::Serialize(Value(CustomObject{std::any(tooLong)}), bytes))
        << "the writer refuses too";
    EXPECT_TRUE(log.Contains("more than the 4096 a reader takes"));
}

TEST(UserDeviceInfo, RoundTripKeepsNullsAndTexts)
{
    UserDeviceInfo device;
    device.UdId = "u-1";
    device.Platform = "android";
    // Empty, not unset: the expected text shows "" for Display and null for the members never
    // touched.
    device.Display = "";
    const std::string text = device.ToString();
    EXPECT_EQ(text, R"({"UdId":"u-1","ChannelId":null,"SubChannelId":null,"Platform":"android","OS":null,)"
                    R"("Model":null,"Network":null,"Display":""})");
    const std::optional<UserDeviceInfo> back = UserDeviceInfo::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToString(), text);
    EXPECT_FALSE(UserDeviceInfo::Parse(R"({"OS": 1})"));
}

TEST(PlayerWrapper, TextFormIsTheProfileThenTheDeviceRecord)
{
    PlayerWrapper bot(nullptr);
    auto profile = std::make_shared<PlayerBasicInfo>();
    profile->IsAI = true;
    profile->UID = 200;
    // A bot has no device record, so its text is the profile alone.
    bot.UpdateUserPlayerInfo(profile, nullptr);
    EXPECT_EQ(bot.ToString(), profile->ToString());

    PlayerWrapper human(nullptr);
    auto device = std::make_shared<UserDeviceInfo>();
    device->OS = "ios";
    human.UpdateUserPlayerInfo(profile, device);
    EXPECT_EQ(human.ToString(), profile->ToString() + device->ToString());

    human.UpdatePlayerState(PlayerState::Disconnect);
    // Larger than 32 bits can hold, so a narrowed quit time would show.
    human.UpdateQuitTime(1700000000000);
    human.SetBattleTeamId(4);
    // Read through the test's own pointer: the wrapper writes into the shared profile, not into a
    // copy.
    EXPECT_EQ(profile->State, PlayerState::Disconnect);
    EXPECT_EQ(human.QuitTime(), 1700000000000);
    EXPECT_EQ(human.BattleTeamId(), 4);

    // Getters have to work on a wrapper that was never given a profile.
    const PlayerWrapper empty(nullptr);
    EXPECT_EQ(empty.UID(), 0u);
    EXPECT_EQ(empty.BattleGroupId(), -1) << "without a profile it reads as a new one";
    EXPECT_EQ(empty.InnerPlayer(), nullptr);
}

} // namespace
} // namespace Wobbly
