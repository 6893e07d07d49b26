/*
 * Writes event records through a real Aclogger into a scratch folder, then reads the files back
 * and compares them with expected JSON. The fixture holds the settings, the stubbed battle and the
 * clock. Settings are filled in before Make builds the logger, while the battle may change between
 * calls to steer the next record. Record calls come from the test thread and a separate writer
 * thread puts the lines in the file, so a test calls Flush, or ends the logger, before it reads.
 * One table of cases pairs each record operation with the exact members it must write, and two
 * tests run through it.
 */
#include "match/logs/Aclogger.h"

#include "engine/loop/EngineTest.h"
#include "match/MatchTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace Wobbly
{
namespace
{
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Testing::ScratchFolder;

// Turns a calendar date and time into milliseconds since the Unix epoch. sys_days counts in UTC,
// so the time zone of the machine has no effect. For example, Utc(1970, 1, 1, 0, 0, 1, 5) gives
// 1005.
int64_t Utc(int year, unsigned month, unsigned day, int hour, int minute, int second, int ms)
{
    using namespace std::chrono;
    const sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return duration_cast<milliseconds>(
               (date + hours(hour) + minutes(minute) + seconds(second) + milliseconds(ms)).time_since_epoch())
        .count();
}

// The frozen time of the default clock. Its hour gives the "20261218-09" part of MorningFile(), so
// the two must change together.
const int64_t kMorning = Utc(2026, 12, 18, 9, 30, 0, 0);
// It is 2^63 + 12345. A signed 64-bit integer would show it as negative, and a double, whose steps
// are 2048 wide at this size, would round it to 9223372036854788096.
constexpr uint64_t kBattleId = 9223372036854788153ull; // above 2^63: must stay exact
// The largest uint64_t. As a double it would round up to 2^64, so a uid that passes through a
// floating-point number shows up as a wrong last digit.
constexpr uint64_t kBigUid = 18446744073709551615ull;

// Stands in for the running battle with fixed answers that reappear in the expected record bodies.
// The data members at the end are public so that a test can move the battle to another level, time
// or line-up between two records.
class FakeBattle : public IAcLogBattle
{
public:
    uint64_t BattleId() const override { return battleId; }
    uint16_t SceneId() const override { return sceneId; }
    GameMode CurrentGameMode() const override { return GameMode::GroupCompetition; }
    int32_t WaitTime() const override { return 12; }
    // Six at the start against UserCount() of four matches the LostPlayer value of 2 expected in
    // BattleLost. Changing either number changes that case.
    int32_t UserCountAtStart() const override { return 6; }
    int32_t GetMultiLevelSteps() const override { return 2; }
    float GameTimeTick() const override { return gameTimeTick; }
    int32_t UserCount() const override { return 4; }
    int32_t TotalCount() const override { return 8; }
    int32_t AverageDanScore() const override { return 1500; }
    std::vector<AcLogProfile> PlayerInfosInScene() const override { return inScene; }
    // Reports a device for two uids only. For others it returns false and leaves info as it was,
    // which is how the tests reach records whose device members are null.
    bool TryGetDeviceInfo(uint64_t uid, AcLogDeviceInfo& info) const override
    {
        if (uid != 1001 && uid != kBigUid)
            return false;
        // The values are positional. The user record checks them back as udid, channelid,
        // subchannelid, platform, os, model, network and display, so reordering the struct's
        // fields breaks this line without a compile error.
        info = {"udid-" + std::to_string(uid), "ch", "sub", "android", "os13", "pixel", "wifi", "1080x2400"};
        return true;
    }

    uint64_t battleId = kBattleId;
    uint16_t sceneId = 21;
    // Records carry whole seconds, and 37.9 must come out as GameTime 37. The fraction is this
    // high so that rounding instead of cutting off would give 38 and fail.
    float gameTimeTick = 37.9f;
    std::vector<AcLogProfile> inScene;
};

// Gives a participant whose numbers differ from one another, so a record that takes the wrong
// field is noticed: group 3, for instance, appears as GroupId "3" and team 2 as TeamId 2. IsAI
// keeps its default, which the level-start test counts as human.
AcLogProfile Human(uint64_t uid)
{
    AcLogProfile p;
    p.UID = uid;
    p.RoleId = 20;
    p.UserLevel = 7;
    p.BattleGroupId = 3;
    p.BattleTeamId = 2;
    return p;
}

// Differs from Human in the IsAI flag alone, so any difference in how the two are logged comes
// from that flag.
AcLogProfile Bot(uint64_t uid)
{
    AcLogProfile p = Human(uid);
    p.IsAI = true;
    return p;
}

// Returns the lines without their newline, and an empty list if the file can't be opened, so a
// missing log shows up as a wrong count. A carriage return would stay in the line and fail the
// exact comparison with the dumped JSON.
std::vector<std::string> ReadLines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lists the .log files directly inside the folder. The error_code overloads make a missing folder
// an empty list instead of an exception.
std::vector<fs::path> LogFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->path().extension() == ".log")
            files.push_back(it->path());
    }
    // Directory iteration has no defined order, so the sort makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Gives each test its own folder, settings and battle, so files and counters from one test don't
// reach another.
class AcloggerTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        settings.logPath = folder.Str();
        settings.machine_ip = "10.1.2.3";
        settings.server_id = 7;
        settings.processId = 4242;
        // Separate from server_id above: this text becomes the serverid member of the body, while
        // the number 7 goes into the file name.
        settings.acLogConfig.ServerId = "55";
    }

    // Creates the logger as a component on a new scene object and then hands it the battle, which
    // has to happen before the first record. The battle is passed by address, so later changes to
    // the fixture's battle show in later records. The clock is called from the test thread and
    // from the writer thread, so a clock that reads changing values must be thread-safe.
    Aclogger* Make(Aclogger::Clock clock = [] { return kMorning; })
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("GameFlowController");
        Aclogger* logger = object->AddComponent<Aclogger>(settings, std::move(clock));
        logger->SetBattle(&battle);
        return logger;
    }
    fs::path EventFolder() const { return folder.Path() / "urt_log"; }
    // Spells out the name that kMorning, server_id 7 and processId 4242 must produce, instead of
    // calling FileName, so that a wrong name can't agree with itself.
    fs::path MorningFile() const { return EventFolder() / "urt_20261218-09-7-4242.log"; }
    // Parses each line on its own. Json::parse throws on a line that isn't valid JSON, which fails
    // the test, and the ordered JSON type keeps the members in file order for the order checks.
    std::vector<Json> Records(const fs::path& path) const
    {
        std::vector<Json> records;
        for (const std::string& line : ReadLines(path))
            records.push_back(Json::parse(line));
        return records;
    }

    ScratchFolder folder{"aclogger"};
    Aclogger::Settings settings;
    FakeBattle battle;
};

// The second case takes the last millisecond of an hour: 00:59:59.999 still belongs to hour 00.
// Month, day and hour are padded to two digits, the server and process numbers are not.
TEST_F(AcloggerTest, FileNameCarriesTheUtcHourTheServerAndTheProcess)
{
    EXPECT_EQ(Aclogger::FileName(kMorning, 7, 4242), "urt_20261218-09-7-4242");
    EXPECT_EQ(Aclogger::FileName(Utc(2027, 1, 2, 0, 59, 59, 999), 0, 1), "urt_20270102-00-0-1");
}

// Writes one record for each way of finishing, plus a user without a device report, and checks
// first what the five lines share and then what sets them apart.
TEST_F(AcloggerTest, CommonMembersHeaderAndFinishesOfTheFourKinds)
{
    Aclogger* logger = Make();
    const AcLogProfile big = Human(kBigUid);
    logger->AcLogGameStart();                         // general
    logger->AcLogResultBattle(big, "Win", "S+");      // user
    logger->AcLogMidResult("r", {});                  // bare
    logger->AcLogLevel14Light(kBigUid, 2, {1, 2, 3}); // character, with device information
    logger->AcLogResultBattle(Human(77), "Lose", ""); // user without device information
    ASSERT_TRUE(logger->Flush());

    const std::vector<std::string> lines = ReadLines(MorningFile());
    // Has to be an ASSERT, because the checks further down index r[0] to r[4].
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines)
    {
        const Json record = Json::parse(line);
        // Stops here on a wrong member count, since the std::next below would otherwise step past
        // the end of a shorter object.
        ASSERT_EQ(record.size(), 2u);
        EXPECT_EQ(record.begin().key(), "H");
        EXPECT_EQ(std::next(record.begin()).key(), "B");
        // Dumping the parsed record gives the line back only if it was written without extra
        // blanks, and the ordered type keeps the keys where they were.
        EXPECT_EQ(record.dump(), line) << "compact";
        const Json& h = record["H"];
        const Json& b = record["B"];
        EXPECT_EQ(h["event"], b["action"]);
        EXPECT_EQ(h["app_id"], "72815946481");
        EXPECT_EQ(h["instance_id_type"], "other");
        EXPECT_EQ(h["uid_type"], "other");
        EXPECT_EQ(h["e_ts"], b["time"]);
        // Also holds where there is no device report, as both sides are then null.
        EXPECT_EQ(h["instance_id"], b["udid"]);
        EXPECT_EQ(b["ac"], "publishgame_server_log");
        EXPECT_EQ(b["time"], std::to_string(kMorning));
        EXPECT_EQ(b["gameid"], "524190386715209861");
        EXPECT_EQ(b["gamever"], "1.0.0");
        EXPECT_EQ(b["region"], "CN");
        EXPECT_EQ(b["tz"], "UTC+8");
        EXPECT_EQ(b["channelconfigdescid"], "0");
        EXPECT_EQ(b["ip"], "10.1.2.3");
        EXPECT_EQ(b["normver"], "200");
        EXPECT_EQ(b["serverid"], "55");
    }
    const std::vector<Json> r = Records(MorningFile());
    // General: default channel, no user, no device.
    EXPECT_EQ(r[0]["H"]["uid"], nullptr);
    EXPECT_EQ(r[0]["H"]["instance_id"], nullptr);
    // A record about no one in particular still gets the default channel, while its user and
    // device members stay null.
    EXPECT_EQ(r[0]["B"]["channelid"], "10000");
    EXPECT_EQ(r[0]["B"]["subchannelid"], "0");
    EXPECT_EQ(r[0]["B"]["userid"], nullptr);
    // The id is written as text, which keeps its digits exact for readers that hold JSON numbers
    // as doubles.
    EXPECT_EQ(r[0]["B"]["BattleId"], "9223372036854788153");
    // User: header uid and the device report, 64-bit exact.
    EXPECT_EQ(r[1]["H"]["uid"], "18446744073709551615");
    EXPECT_EQ(r[1]["H"]["instance_id"], "udid-18446744073709551615");
    EXPECT_EQ(r[1]["B"]["userid"], "18446744073709551615");
    EXPECT_EQ(r[1]["B"]["channelid"], "ch");
    EXPECT_EQ(r[1]["B"]["subchannelid"], "sub");
    EXPECT_EQ(r[1]["B"]["platform"], "android");
    EXPECT_EQ(r[1]["B"]["os"], "os13");
    EXPECT_EQ(r[1]["B"]["model"], "pixel");
    EXPECT_EQ(r[1]["B"]["network"], "wifi");
    EXPECT_EQ(r[1]["B"]["display"], "1080x2400");
    // Bare: not even the default channel.
    EXPECT_EQ(r[2]["B"]["channelid"], nullptr);
    EXPECT_EQ(r[2]["B"]["subchannelid"], nullptr);
    // Character: device report, header without uid.
    EXPECT_EQ(r[3]["H"]["uid"], nullptr);
    EXPECT_EQ(r[3]["H"]["instance_id"], "udid-18446744073709551615");
    // The uid is in the body although the header has none, which is what separates this kind from
    // a user record.
    EXPECT_EQ(r[3]["B"]["userid"], "18446744073709551615");
    // A user the roster has no device report for.
    EXPECT_EQ(r[4]["H"]["uid"], "77");
    EXPECT_EQ(r[4]["H"]["instance_id"], nullptr);
    // The header takes the uid from the profile, but the body's userid stays null when the device
    // lookup fails. A reader has to use the header to identify this user.
    EXPECT_EQ(r[4]["B"]["userid"], nullptr);
    EXPECT_EQ(r[4]["B"]["channelid"], nullptr);
}

// The ways a record is completed after its own members are filled in. They differ in whether the
// header gets the uid, whether the body gets the user and device, and whether the default channel
// is set.
enum class Finish
{
    User,
    Character,
    General,
    Bare,
};

// One row of the table: a call, and the line it must leave in the file.
struct RecordCase
{
    const char* action;
    Finish finish;
    std::function<void(Aclogger&)> write;
    // Parsed and dumped again before the comparison, so blanks in this text don't matter but the
    // order of members does.
    const char* members; // the record's own members, in declaration order
};

// Positions are logged as text with one decimal each, here "(12.0, -3.5, 140.2)".
const Engine::Vector3 kPos{12.0f, -3.5f, 140.2f};
// Uses a uid for which FakeBattle has a device report, because the checks for user and character
// records expect userid to be set.
const AcLogProfile kP = Human(1001);
// One human and one bot, and MidResult expects PassPlayer 2, so a bot counts as passed.
const AcLogProfile kWinners[] = {Human(1001), Bot(2001)};
// Two entries for a record with four catch members: the first two become 4 and 1, the missing ones
// are written as -1.
const int32_t kTwoHunters[] = {4, 1};

// Battle 9223372036854788153, scene 21, group competition (4), level step 2, 37.9 s of play.
const std::vector<RecordCase>& EveryKind()
{
    // Rows are run in this order and matched to lines by position, so a row must write exactly one
    // line. Empty texts are expected as null, as in Estimate and posRecord. The MatchScore of
    // 4000000000 doesn't fit a signed 32-bit integer and so proves the unsigned path. Some ids are
    // text in one record and numbers in another, such as LevelId "21" and levelid 21, and this has
    // to be kept. The savepint values are 0 because no row goes through SavePlayerEnterSavePoint,
    // which does the counting.
    static const std::vector<RecordCase> cases = {
        {"GameStart", Finish::General, [](Aclogger& l) { l.AcLogGameStart(); },
         R"j({"GameMode":4,"BattleId":"9223372036854788153","WaitTime":12,"AverageScore":1500,"PlayerCount":4})j"},
        {"ResultBattle", Finish::User, [](Aclogger& l) { l.AcLogResultBattle(kP, "Win", "S+"); },
         R"j({"GameMode":4,"Result":"Win","Estimate":"S+","BattleId":"9223372036854788153","GameTime":37})j"},
        {"ResultBattle", Finish::User, [](Aclogger& l) { l.AcLogResultBattle(kP, "Lose", ""); },
         R"j({"GameMode":4,"Result":"Lose","Estimate":null,"BattleId":"9223372036854788153","GameTime":37})j"},
        {"MidResult", Finish::Bare, [](Aclogger& l) { l.AcLogMidResult("r", kWinners); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","LevelNum":2,"GameTime":37,"PlayerCount":3,)j"
         R"j("Result":"r","GameMode":4,"PassPlayer":2,"OutPlayer":1})j"},
        {"BattleLost", Finish::User, [](Aclogger& l) { l.AcLogBattleLost(kP, 1, 5, "lost", 2); },
         R"j({"GameMode":4,"BattleId":"9223372036854788153","ExitType":1,"LevelId":"21","GroupId":"3",)j"
         R"j("LevelNum":2,"GameTime":37,"TeamId":2,"PlayerCount":4,"LostPlayer":2,"Index":5,"Result":"lost",)j"
         R"j("ExitStatus":2})j"},
        {"WaitQuit", Finish::User, [](Aclogger& l) { l.AcLogWaitQuit(kP, 9, 4000000000u); },
         R"j({"GameMode":4,"BattleId":"9223372036854788153","LevelId":"21","WaitTime":9,"MatchScore":4000000000,)j"
         R"j("WaitPlayerCount":8})j"},
        {"GrabLevel_finish", Finish::General, [](Aclogger& l) { l.AcLogGrabLevelFinish(); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37})j"},
        {"GoalLevel_finish", Finish::General, [](Aclogger& l) { l.AcLogGoalLevelFinish(5); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"PlayerCount":5})j"},
        {"HuntLevel_finish", Finish::General, [](Aclogger& l) { l.AclogHuntLevelFinish(3, kTwoHunters); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"FailPlayerCount":3,)j"
         R"j("CatchPlayer1Count":4,"CatchPlayer2Count":1,"CatchPlayer3Count":-1,"CatchPlayer4Count":-1})j"},
        {"PearlLevel_finish", Finish::General, [](Aclogger& l) { l.AcLogPearLevelFinish(10, 20, -1, -1); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"Group1Result":10,)j"
         R"j("Group2Result":20,"Group3Result":-1,"Group4Result":-1})j"},
        {"s_casuallevelfinish", Finish::General, [](Aclogger& l) { l.AcLogLevelFinish("ok", 4); },
         R"j({"roleid":null,"rolelevel":0,"levelid":21,"gametime":37,"result":"ok","playersnum":4,)j"
         R"j("savepint1":0,"savepint2":0,"savepint3":0,"savepint4":0,"savepint5":0,"savepint6":0})j"},
        {"SavePoint", Finish::User, [](Aclogger& l) { l.AcLogSavePoint(kP, 99); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"Index":99})j"},
        {"SavePointRevive", Finish::User, [](Aclogger& l) { l.AcLogSavePointRevive(kP, 2); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"Index":2})j"},
        {"item_pick", Finish::User, [](Aclogger& l) { l.AcLogItemPick(kP, kPos, 7, 1, 3); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37,)j"
         R"j("ItemBoxLocation":"(12.0, -3.5, 140.2)","ItemId":7,"HaveItem":1,"GroupId":"3"})j"},
        {"item_use", Finish::User, [](Aclogger& l) { l.AcLogItemUse(kP, kPos, 4, 2); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"Location":"(12.0, -3.5, 140.2)",)j"
         R"j("ItemId":4,"GroupId":"2"})j"},
        {"ATK", Finish::User, [](Aclogger& l) { l.AcLogPlayerAttack(kP, kPos, 1); },
         R"j({"BattleId":"9223372036854788153","LevelId":"21","GameTime":37,"Location":"(12.0, -3.5, 140.2)",)j"
         R"j("Attacked":1})j"},
        {"Level_leavereason", Finish::User,
         [](Aclogger& l) { l.AcLogKBBodyLevel_leavereason(&kP, "(1.0, 2.0, 3.0)(1.5, 2.0, 3.0)"); },
         R"j({"posRecord":"(1.0, 2.0, 3.0)(1.5, 2.0, 3.0)"})j"},
        {"Level_leavereason", Finish::User, [](Aclogger& l) { l.AcLogKBBodyLevel_leavereason(&kP, ""); },
         R"j({"posRecord":null})j"},
        {"Level4_refresh", Finish::General, [](Aclogger& l) { l.AcLogLevel4Refresh(3, 17); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"Bonus":3,"GoalID":"17"})j"},
        {"Level4_goal", Finish::General, [](Aclogger& l) { l.AcLogLevel4Goal(3, 2, 1, 17); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"Bonus":3,"GroupId":"2","OwnGoal":1,"GoalID":"17"})j"},
        {"Level5_fail", Finish::User, [](Aclogger& l) { l.AcLogLevel5BeCaught(kP, kPos); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","GameTime":37,"DeathPos":"(12.0, -3.5, 140.2)"})j"},
        {"Level5_end", Finish::User, [](Aclogger& l) { l.AcLogLevel5Survive(kP, kPos); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","GameTime":37,"EndPos":"(12.0, -3.5, 140.2)"})j"},
        {"Level_8_fail", Finish::User, [](Aclogger& l) { l.AcLogLevel8Fail(kP); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","GameTime":37})j"},
        {"Level_13_fail", Finish::User, [](Aclogger& l) { l.AcLogLevel13Fail(kP); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","GameTime":37})j"},
        {"Level_8_bump", Finish::User, [](Aclogger& l) { l.AcLogLevel8Bump(kP, kPos); },
         R"j({"RoleId":"20","BattleId":"9223372036854788153","GameTime":37,"Location":"(12.0, -3.5, 140.2)"})j"},
        {"Level9", Finish::User, [](Aclogger& l) { l.AcLogLevel9Elimination(kP, 4); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"Section":4,"RoleId":"20"})j"},
        {"SavePoint_level9", Finish::User, [](Aclogger& l) { l.AcLogLevel9SavePoint(kP, 3); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"Section":3,"RoleId":"20"})j"},
        {"Level9_fail", Finish::User, [](Aclogger& l) { l.AcLogLevel9Fail(kP, 2, "BlockA#BlockB#"); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"GearName":"BlockA#BlockB#","DeathPos":2,)j"
         R"j("RoleId":"20"})j"},
        {"Level19_fail", Finish::User, [](Aclogger& l) { l.AcLogLevel19Fail(kP, "gate can't find"); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"GearName":"gate can't find","RoleId":"20"})j"},
        {"Level11_light", Finish::User, [](Aclogger& l) { l.AcLogLevel11Light(kP, 2, kPos); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"GroupId":"2",)j"
         R"j("CandleLocation":"(12.0, -3.5, 140.2)"})j"},
        {"Level14_light", Finish::Character, [](Aclogger& l) { l.AcLogLevel14Light(1001, 2, kPos); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"GroupId":"2",)j"
         R"j("CandleLocation":"(12.0, -3.5, 140.2)"})j"},
        {"Level21_score", Finish::Character, [](Aclogger& l) { l.AcLogLevel21Score(&kP); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"RoleId":"20","DeathPos":3})j"},
        {"Level23_score", Finish::User, [](Aclogger& l) { l.AcLogLevel23Score(kP, 5); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"Score":5,"RoleId":"20","GroupId":"3"})j"},
        {"Level25_goal", Finish::User, [](Aclogger& l) { l.AcLogLevel25Goal(kP, 1, 30, 12); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"GroupId":"1","Points":30,"EmptyPoints":12})j"},
        {"Level25_fail", Finish::User, [](Aclogger& l) { l.AcLogLevel25Fail(kP, 1, 8); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"GroupId":"1","TempPoints":8})j"},
        {"Level31_fail", Finish::Character, [](Aclogger& l) { l.AcLogLevel31Fail(&kP, kPos); },
         R"j({"BattleId":"9223372036854788153","GameTime":37,"RoleId":"20","EndPos":"(12.0, -3.5, 140.2)"})j"},
    };
    return cases;
}

// The members that open each body, in file order. There are 21, so a record's own members start at
// position 21 counted from zero. A new common member must be added here at its exact place.
const char* const kCommonMembers[] = {
    "ac",       "idx",     "time",    "gameid",    "gamever",      "udid",
    "platform", "region",  "tz",      "channelid", "subchannelid", "channelconfigdescid",
    "ip",       "action",  "normver", "serverid",  "os",           "model",
    "display",  "network", "userid"};

// Runs the whole table against one logger and compares the lines with the rows by index.
TEST_F(AcloggerTest, EveryRecordOperationWritesOneLineOfItsBodyClass)
{
    Aclogger* logger = Make();
    // MidResult depends on this line-up: its PlayerCount of 3 matches the three humans, not the
    // four profiles, and its OutPlayer of 1 is those 3 less the 2 winners.
    battle.inScene = {Human(1001), Human(1002), Human(1003), Bot(2001)};
    for (const RecordCase& c : EveryKind())
        c.write(*logger);
    ASSERT_TRUE(logger->Flush());

    const std::vector<Json> records = Records(MorningFile());
    // A row that wrote no line or two would shift the pairs below, so the test stops here on a
    // wrong total.
    ASSERT_EQ(records.size(), EveryKind().size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const RecordCase& c = EveryKind()[i];
        SCOPED_TRACE(c.action);
        const Json& h = records[i]["H"];
        const Json& b = records[i]["B"];
        EXPECT_EQ(h["event"], c.action);
        EXPECT_EQ(b["action"], c.action);
        // One counter runs through all kinds of record, so the first line has 1 and no kind starts
        // its own count.
        EXPECT_EQ(b["idx"], static_cast<int>(i + 1));

        // Exactly the common members, then the record's own in order.
        Json own = Json::object();
        // Position in the body. The first 21 keys are checked by name and place, and the rest are
        // collected in own without losing their order.
        size_t k = 0;
        for (auto it = b.begin(); it != b.end(); ++it, ++k)
        {
            if (k < std::size(kCommonMembers))
                EXPECT_EQ(it.key(), kCommonMembers[k]);
            else
                own[it.key()] = it.value();
        }
        // Comparing the dumped texts makes order and number form count: 37 and 37.0 are equal as
        // JSON values but differ as text.
        EXPECT_EQ(own.dump(), Json::parse(c.members).dump());

        switch (c.finish)
        {
        case Finish::User:
            EXPECT_EQ(h["uid"], "1001");
            EXPECT_EQ(b["userid"], "1001");
            break;
        case Finish::Character:
            EXPECT_EQ(h["uid"], nullptr);
            // These two together mark the kind: the body names the user while the header's uid,
            // checked just above, is null.
            EXPECT_EQ(b["userid"], "1001");
            EXPECT_EQ(h["instance_id"], "udid-1001");
            break;
        case Finish::General:
            EXPECT_EQ(h["uid"], nullptr);
            EXPECT_EQ(b["channelid"], "10000");
            break;
        case Finish::Bare:
            EXPECT_EQ(h["uid"], nullptr);
            EXPECT_EQ(b["channelid"], nullptr);
            break;
        }
    }
}

// Reads the file with a second, independent JSON reader, so a line that only the writing library
// accepts would be noticed.
TEST_F(AcloggerTest, JqReadsEveryLineAsHeaderThenBody)
{
    // A non-zero status means the shell found no jq. GTEST_SKIP returns from the test, so nothing
    // below runs then.
    if (std::system("command -v jq >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "jq is not installed (scripts/setup.sh installs it): the jq check of the event-log "
                        "lines is skipped";
    Aclogger* logger = Make();
    // Two humans and one bot, so AcLogLevelStart writes two lines. That is the + 2 in the line
    // count below, and one of them puts the largest uid through jq.
    battle.inScene = {Human(1001), Bot(2001), Human(kBigUid)};
    logger->AcLogLevelStart();
    for (const RecordCase& c : EveryKind())
        c.write(*logger);
    ASSERT_TRUE(logger->Flush());
    const size_t lines = ReadLines(MorningFile()).size();
    ASSERT_EQ(lines, EveryKind().size() + 2);

    // jq fails on the first line that is not JSON; every line must give ["H","B"] and a header uid that is
    // a text or null, never a rounded number.
    const std::string command =
        "jq -c '[keys_unsorted, (.H.uid | type)]' '" + MorningFile().string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    // The read loop needs a valid stream, so a failed popen ends the test here.
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until the end of the output before pclose, so that jq can't block on a full pipe. The
    // buffer has no terminating zero, hence the append with a length.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // pclose gives the exit status of the command. Error text was redirected into the same output,
    // so a failure prints what jq complained about.
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    std::istringstream in(output);
    size_t count = 0;
    for (std::string line; std::getline(in, line); ++count)
        EXPECT_TRUE(line == R"j([["H","B"],"string"])j" || line == R"j([["H","B"],"null"])j") << line;
    EXPECT_EQ(count, lines);
}

// Follows one battle over two levels and checks that the index goes on while level and time
// change.
TEST_F(AcloggerTest, IdxStartsAtOneAndContinuesAcrossLevelsOneLevelStartPerHuman)
{
    Aclogger* logger = Make();
    // Asking for the next index doesn't use it up: the first record below still gets 1.
    EXPECT_EQ(logger->NextIndex(), 1);
    // Bots stand before, between and after the humans, so skipping them must neither end the loop
    // early nor disturb the order of the others.
    battle.inScene = {Bot(2001), Human(1001), Bot(2002),   Human(1002),
                      Bot(2003), Bot(2004),   Human(1003), Bot(2005)};
    logger->AcLogGameStart();
    logger->AcLogLevelStart();  // three humans, five bots
    battle.sceneId = 22;        // the next level of the battle
    battle.gameTimeTick = 0.0f; // before its play starts
    logger->AcLogBattleLost(Human(1002), 0, 1, "lost", 0);
    ASSERT_TRUE(logger->Flush());

    const std::vector<Json> r = Records(MorningFile());
    // One game start, three level starts for the three humans and one lost record. The five bots
    // add nothing.
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r[i]["B"]["idx"], i + 1);
    const char* uids[] = {"1001", "1002", "1003"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(r[i + 1]["B"]["action"], "Level_start");
        EXPECT_EQ(r[i + 1]["H"]["uid"], uids[i]);
        EXPECT_EQ(r[i + 1]["B"]["LevelId"], "21");
        // A number here, while the save-point records write RoleId as the text "20".
        EXPECT_EQ(r[i + 1]["B"]["RoleId"], 20);
        EXPECT_EQ(r[i + 1]["B"]["UserLevel"], 7);
    }
    // The level is read when the record is made: the same logger now writes 22, and a play time of
    // 0 is written as 0.
    EXPECT_EQ(r[4]["B"]["LevelId"], "22");
    EXPECT_EQ(r[4]["B"]["GameTime"], 0);
}

// Mixes calls that must be ignored with one valid call at the end, so that the file exists and its
// single line can be inspected.
TEST_F(AcloggerTest, RecordsWithoutTheirParticipantWriteNothing)
{
    Aclogger* logger = Make();
    // One entry more than the four catch members of the record. The whole record is dropped, not
    // cut down to four.
    const int32_t fiveHunters[] = {1, 2, 3, 4, 5};
    logger->AcLogKBBodyLevel_leavereason(nullptr, "(1.0, 2.0, 3.0)");
    logger->AcLogLevel21Score(nullptr);
    logger->AcLogLevel31Fail(nullptr, kPos);
    logger->AclogHuntLevelFinish(0, fiveHunters);
    logger->AcLogGrabLevelFinish();
    ASSERT_TRUE(logger->Flush());
    const std::vector<Json> r = Records(MorningFile());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["B"]["action"], "GrabLevel_finish");
    // The ignored calls used no index, so readers see no gap.
    EXPECT_EQ(r[0]["B"]["idx"], 1);
}

// Follows two kinds of bookkeeping at once: passes per save-point index, summed over players and
// levels, and the arrival time per player and index.
TEST_F(AcloggerTest, SavePointBookkeepingCountsPassesOverLevelsAndKeepsTheFirstArrival)
{
    Aclogger* logger = Make();
    Frames(1, 0.5f);
    const float first = Engine::Time::TimeSinceStart();
    logger->SavePlayerEnterSavePoint(Human(1001), 1);
    // Moves the engine time on by half a second, so that a second arrival overwriting the first
    // would give a different value below.
    Frames(1, 0.5f);
    logger->SavePlayerEnterSavePoint(Human(1001), 1); // again: counted, first arrival kept
    logger->SavePlayerEnterSavePoint(Human(1002), 1);
    logger->SavePlayerEnterSavePoint(Human(1002), 6);
    battle.sceneId = 22; // the counts sum over the levels
    logger->SavePlayerEnterSavePoint(Human(1001), 2);
    logger->AcLogLevelFinish("done", 3);
    ASSERT_TRUE(logger->Flush());

    // Player 1001 twice and player 1002 once make 3. An index that no one reached gives 0, not an
    // error.
    EXPECT_EQ(logger->GetPassCountByIndex(1), 3);
    EXPECT_EQ(logger->GetPassCountByIndex(6), 1);
    EXPECT_EQ(logger->GetPassCountByIndex(4), 0);
    // Two entries for three visits: the repeat at index 1 adds none, and the visit on the next
    // level is kept beside it.
    ASSERT_EQ(logger->PlayerSavePointTime().at(1001).size(), 2u);
    EXPECT_FLOAT_EQ(logger->PlayerSavePointTime().at(1001).at(1), first);
    EXPECT_GT(logger->PlayerSavePointTime().at(1001).at(2), first);

    const std::vector<Json> r = Records(MorningFile());
    // Five save-point lines, the repeat included, and the level finish.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0]["B"]["action"], "SavePoint");
    EXPECT_EQ(r[0]["B"]["Index"], 1);
    EXPECT_EQ(r[3]["B"]["Index"], 6);
    EXPECT_EQ(r[4]["B"]["LevelId"], "22");
    const Json& casual = r[5]["B"];
    EXPECT_EQ(casual["action"], "s_casuallevelfinish");
    EXPECT_EQ(casual["savepint1"], 3);
    // This pass came after the change to scene 22 and stands beside the passes of scene 21, so the
    // record covers the battle so far and not just the level it names.
    EXPECT_EQ(casual["savepint2"], 1);
    EXPECT_EQ(casual["savepint3"], 0);
    EXPECT_EQ(casual["savepint6"], 1);
    EXPECT_EQ(casual["levelid"], 22);

    logger->Clear();
    EXPECT_TRUE(logger->PlayerSavePointTime().empty());
    EXPECT_EQ(logger->GetPassCountByIndex(1), 3) << "Clear forgets only the arrival times";
}

// Counting and writing are separate steps. With the host role the pass is still counted, but
// SavePlayerEnterSavePoint writes no line.
TEST_F(AcloggerTest, OutsideADedicatedServerASavePointIsCountedButNotWritten)
{
    // Has to be set before Make, which hands the settings to the logger.
    settings.role = RuntimeType::host;
    Aclogger* logger = Make();
    logger->SavePlayerEnterSavePoint(Human(1001), 1);
    logger->AcLogGrabLevelFinish();
    ASSERT_TRUE(logger->Flush());
    EXPECT_EQ(logger->GetPassCountByIndex(1), 1);
    const std::vector<Json> r = Records(MorningFile());
    // The other record is still written, so the role holds back the save point and not the logger
    // as a whole.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["B"]["action"], "GrabLevel_finish");
}

// Separates the time in a record from the time that picks its file, by giving the two threads
// different clocks.
TEST_F(AcloggerTest, TheFileFollowsTheWritersClockAcrossAnHour)
{
    // Records are stamped on this thread; the writer thread reads its own clock.
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because the writer thread reads the clock while this thread changes it.
    std::atomic<int64_t> recordNow{Utc(2026, 12, 18, 9, 59, 59, 500)};
    std::atomic<int64_t> writerNow{Utc(2026, 12, 18, 9, 59, 59, 500)};
    Aclogger* logger =
        Make([&] { return std::this_thread::get_id() == mainThread ? recordNow.load() : writerNow.load(); });
    logger->AcLogGrabLevelFinish();
    // Makes sure the first line is written while the writer's clock still says nine. Without it
    // the line could land in the ten o'clock file.
    ASSERT_TRUE(logger->Flush());

    // Stamped before the hour, written after it: the new hour's file.
    recordNow = Utc(2026, 12, 18, 9, 59, 59, 900);
    writerNow = Utc(2026, 12, 18, 10, 0, 0, 100);
    logger->AcLogGoalLevelFinish(3);
    ASSERT_TRUE(logger->Flush());

    const std::vector<Json> nine = Records(EventFolder() / "urt_20261218-09-7-4242.log");
    const std::vector<Json> ten = Records(EventFolder() / "urt_20261218-10-7-4242.log");
    ASSERT_EQ(nine.size(), 1u);
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(nine[0]["B"]["action"], "GrabLevel_finish");
    EXPECT_EQ(ten[0]["B"]["action"], "GoalLevel_finish");
    // The line keeps its own stamp of 09:59:59.900 although it sits in the file of hour 10, so a
    // reader can't take the hour of a record from the file name.
    EXPECT_EQ(ten[0]["B"]["time"], std::to_string(recordNow.load()));

    // Without records the next hour's file is opened within about a second.
    writerNow = Utc(2026, 12, 18, 11, 0, 0, 0);
    const fs::path eleven = EventFolder() / "urt_20261218-11-7-4242.log";
    const auto start = std::chrono::steady_clock::now();
    // The three-second limit only keeps a failing test from hanging. The real bound is the 1500 ms
    // checked after the loop.
    while (!fs::exists(eleven) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(eleven));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

// Runs three loggers one after the other, two of them with the same process number, to show that
// the number alone decides between a new file and an old one.
TEST_F(AcloggerTest, ASecondProcessOfTheSameHourWritesItsOwnFileAndARestartAppends)
{
    Aclogger* first = Make();
    first->AcLogGrabLevelFinish();
    ASSERT_TRUE(first->Flush());
    // Ends the first logger before the settings change, so that just one exists at a time.
    Engine::Object::DestroyImmediate(first->GetSceneObject());

    settings.processId = 4343;
    Aclogger* second = Make();
    second->AcLogGrabLevelFinish();
    ASSERT_TRUE(second->Flush());
    Engine::Object::DestroyImmediate(second->GetSceneObject());

    settings.processId = 4242; // the same name again: the file is continued
    Aclogger* third = Make();
    third->AcLogGoalLevelFinish(1);
    ASSERT_TRUE(third->Flush());

    // Three loggers but two files, as the first and third share a name.
    EXPECT_EQ(LogFiles(EventFolder()).size(), 2u);
    const std::vector<Json> mine = Records(MorningFile());
    // One line from the first logger and one from the third: opening an existing file adds to it
    // and doesn't empty it.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[1]["B"]["action"], "GoalLevel_finish");
    EXPECT_EQ(Records(EventFolder() / "urt_20261218-09-7-4343.log").size(), 1u);
}

// With 804 old logs and the new one there are 805, so five must go: old-1000 to old-1004. The
// first to stay is old-1005.
TEST_F(AcloggerTest, OpeningDeletesTheOldestFilesBeyond800)
{
    fs::create_directories(EventFolder());
    // Starts a day back and steps by one second. The 804 files cover less than a quarter of an
    // hour, so they are all older than the log the test creates.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (int i = 0; i < 804; ++i)
    {
        const fs::path path = EventFolder() / ("old-" + std::to_string(1000 + i) + ".log");
        std::ofstream(path) << "x\n";
        // The temporary stream above is already closed here. Setting the time before the close
        // would let the final write replace it.
        fs::last_write_time(path, base + std::chrono::seconds(i));
    }
    // Another extension, so it must be neither counted towards the 800 nor deleted.
    std::ofstream(EventFolder() / "notes.txt") << "not a log";
    Aclogger* logger = Make();
    logger->AcLogGrabLevelFinish();
    ASSERT_TRUE(logger->Flush());

    EXPECT_EQ(LogFiles(EventFolder()).size(), 800u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(fs::exists(EventFolder() / ("old-" + std::to_string(1000 + i) + ".log"))) << i;
    EXPECT_TRUE(fs::exists(EventFolder() / "old-1005.log"));
    EXPECT_TRUE(fs::exists(EventFolder() / "notes.txt"));
    EXPECT_EQ(Records(MorningFile()).size(), 1u);
}

// Blocks the log folder with a plain file of the same name, then clears the way and expects the
// logger to recover without a new record to prompt it.
TEST_F(AcloggerTest, AnUnwritableFolderDropsRecordsAndRecoversWithinASecond)
{
    std::ofstream(EventFolder()) << "a file where the folder should be";
    Aclogger* logger = Make();
    logger->AcLogGrabLevelFinish();
    // Flush succeeds although nothing could be stored: true means that the queue was worked off,
    // not that the lines are on disk.
    ASSERT_TRUE(logger->Flush());
    EXPECT_TRUE(fs::is_regular_file(EventFolder()));

    fs::remove(EventFolder());
    const auto start = std::chrono::steady_clock::now();
    // Waits for the file itself, before the next record is made, so it is the writer's own retry
    // that is being timed.
    while (!fs::exists(MorningFile()) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(MorningFile()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));

    logger->AcLogGoalLevelFinish(2);
    ASSERT_TRUE(logger->Flush());
    const std::vector<Json> r = Records(MorningFile());
    ASSERT_EQ(r.size(), 1u) << "the record of the blocked time is lost";
    EXPECT_EQ(r[0]["B"]["action"], "GoalLevel_finish");
    // The dropped record had already taken index 1, so a gap in idx is how a reader can see that
    // lines were lost.
    EXPECT_EQ(r[0]["B"]["idx"], 2);
}

// On POSIX systems writing to a deleted file that is still open succeeds, so the writer can't rely
// on a failed write to notice the loss. The line must end up in a new file under the old path.
TEST_F(AcloggerTest, AFolderRemovedUnderTheOpenFileIsMadeAgain)
{
    Aclogger* logger = Make();
    logger->AcLogGrabLevelFinish();
    ASSERT_TRUE(logger->Flush());
    fs::remove_all(EventFolder()); // an operator's clean-up in the middle of the hour
    logger->AcLogGoalLevelFinish(2);
    ASSERT_TRUE(logger->Flush());
    const std::vector<Json> r = Records(MorningFile());
    // The first line went with the removed folder, and only the one written afterwards is there.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["B"]["action"], "GoalLevel_finish");
}

// Checks two ways to end without calling Flush: the quit hook first, then destroying the object.
// Each must empty the queue of 300 lines.
TEST_F(AcloggerTest, LinesQueuedAtACleanQuitAreInTheFile)
{
    // A writer that takes a millisecond per line, so that most lines are still queued at the quit.
    const std::thread::id mainThread = std::this_thread::get_id();
    Aclogger* logger = Make(
        [mainThread]
        {
            // Only the writer is slowed down. Delaying this thread too would let the writer keep
            // up, and the queue would have little left at the quit.
            if (std::this_thread::get_id() != mainThread)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return kMorning;
        });
    EXPECT_EQ(Aclogger::instance, logger);
    for (int i = 0; i < 300; ++i)
        logger->AcLogGrabLevelFinish();
    logger->OnApplicationQuit(); // the quit hooks
    // Read straight after the hook returns, so the hook must wait for the writer and not just
    // signal it.
    EXPECT_EQ(ReadLines(MorningFile()).size(), 300u);
    // Records made after the quit hook are still accepted, and they are left to the destruction
    // below to write.
    for (int i = 0; i < 300; ++i)
        logger->AcLogGoalLevelFinish(i);
    Engine::Object::DestroyImmediate(logger->GetSceneObject()); // the end of the process
    // Destroying the logger also clears the static pointer, so code that runs later finds null and
    // not a dead object.
    EXPECT_EQ(Aclogger::instance, nullptr);

    const std::vector<Json> r = Records(MorningFile());
    ASSERT_EQ(r.size(), 600u);
    // An unbroken run from 1 to 600 shows that neither ending lost, repeated or reordered a line.
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(r[i]["B"]["idx"], i + 1);
    EXPECT_EQ(r[599]["B"]["PlayerCount"], 299);
}

} // namespace
} // namespace Wobbly
