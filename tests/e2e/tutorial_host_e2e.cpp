// The headless host plays the tutorial level as a process, against the fake gateway: from the start it
// reaches game over within a bound of game and wall time, reports each step as the step script says,
// saves the progress of rooms 1 to 4, sends one finish report that the gateway decodes, enters rooms 1 to
// 4 through their in timelines and leaves every room through its out timeline, and leaves pictures of a
// dialogue, a banner and the black mask, of play, the level's result panel and the final standings;
// resumed at room 3 it starts at 14001 and saves only 4.
#include "tests/backend/FakeGateway.h"
#include "tests/e2e/E2eProcess.h"
#include "tests/e2e/ScreenTrees.h"

#include "protocol/proto/battle.msg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <span>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using E2e::Env;

constexpr const char* kKey = "e2e#Key";
constexpr const char* kFinishRoute = "halberd.newbie.battlefinish";
// Game seconds the host may take (--seconds), and the wall time the test waits for it.
constexpr int kGameSeconds = 900;
constexpr int kWallSeconds = 180;

struct HostRun
{
    int exitCode = -1;
    double wallSeconds = 0.0;
    std::vector<int> steps;
    std::vector<int> saves;
    std::vector<std::string> pictures;
    std::string finishLine;
    // "room N ..." lines, in order.
    std::vector<std::string> rooms;
    bool gameOver = false;
};

// The host's lines ("host 1001: <event>") read back into what the checks need.
HostRun Parse(const std::string& output)
{
    HostRun run;
    std::istringstream lines(output);
    std::string line;
    const std::string prefix = "host 1001: ";
    while (std::getline(lines, line))
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const std::string event = line.substr(prefix.size());
        if (event.rfind("step ", 0) == 0)
            run.steps.push_back(std::atoi(event.c_str() + 5));
        else if (event.rfind("progress saved ", 0) == 0)
            run.saves.push_back(std::atoi(event.c_str() + 15));
        else if (event.rfind("picture ", 0) == 0)
            run.pictures.push_back(event.substr(8));
        else if (event.rfind("finish report ", 0) == 0)
            run.finishLine = event;
        else if (event == "game over")
            run.gameOver = true;
        else if (event.rfind("room ", 0) == 0)
            run.rooms.push_back(event);
    }
    return run;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> steps;
    for (int step = from; step <= to; ++step)
        steps.push_back(step);
    return steps;
}

int Count(const std::vector<int>& steps, int step)
{
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
}

// The index of the first room line that starts with `prefix`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

// Each room from `first` on is entered only once its in timeline has run its whole length, and left
// through its out timeline.
void ExpectRoomsThroughTheirTimelines(const std::vector<std::string>& lines, int first)
{
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    SCOPED_TRACE("room lines:" + all);
    for (int room = first; room <= 4; ++room)
    {
        const std::string name = "room " + std::to_string(room);
        const int in = Find(lines, name + " timeline in ");
        const int entered = Find(lines, name + " entered after its in timeline ");
        ASSERT_GE(in, 0) << name;
        ASSERT_GT(entered, in) << name;
        double length = 0.0, waited = 0.0;
        ASSERT_EQ(std::sscanf(lines[entered].c_str() + (name + " entered after its in timeline ").size(),
                              "%lf s (%lf s)", &length, &waited),
                  2)
            << lines[entered];
        EXPECT_GT(length, 1.0) << name;
        EXPECT_GE(waited, length - 0.05) << name;
        const int out = Find(lines, name + " timeline out ");
        const int exited = Find(lines, name + " exited");
        ASSERT_GT(out, entered) << name;
        ASSERT_GT(exited, out) << name;
    }
}

class TutorialHostProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = Env("CORVID_HOST");
        source = Env("CORVID_SOURCE_DIR");
        ASSERT_TRUE(fs::exists(host)) << "CORVID_HOST must name the built host";
        folder = E2e::Scratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(folder); }

    HostRun Play(std::vector<std::string> args, std::vector<std::string> env = {})
    {
        args.insert(args.begin(), host);
        env.push_back("CORVID_CONTENT_DIR=" + source + "/content");
        const fs::path output = folder / "host.txt";
        const auto start = std::chrono::steady_clock::now();
        E2e::Child child(args, env, output.string());
        EXPECT_TRUE(child.Started());
        const int exitCode = child.Wait(kWallSeconds * 20);
        HostRun run = Parse(E2e::Read(output));
        run.exitCode = exitCode;
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (exitCode != 0)
            ADD_FAILURE() << "host ended with " << exitCode << "; its output:\n" << E2e::Read(output);
        return run;
    }

    std::string host;
    std::string source;
    fs::path folder;
};

TEST_F(TutorialHostProcess, FromTheStartToGameOverWithTheFinishReportAtTheGateway)
{
    Corvid::Testing::FakeGateway gateway(kKey);
    std::string error;
    ASSERT_TRUE(gateway.Start(true, &error)) << error;
    const fs::path pictures = fs::path(Env("CORVID_PICTURES_DIR").empty() ? (folder / "pictures").string()
                                                                          : Env("CORVID_PICTURES_DIR")) /
                              "tutorial";
    std::error_code ignored;
    fs::remove_all(pictures, ignored);
    const HostRun run =
        Play({"--user", "1001", "--progress", "0", "--gateway", gateway.Url(), "--seconds",
              std::to_string(kGameSeconds), "--pictures", pictures.string()},
             {std::string("CORVID_GATEWAY_KEY=") + kKey, "CORVID_BACKEND_CA_FILE=" + gateway.CaFile()});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.gameOver);
    EXPECT_LT(run.wallSeconds, kWallSeconds);

    // Rooms 0 to 3: every step once.
    std::vector<int> once = {10001};
    for (const auto& [from, to] :
         std::vector<std::pair<int, int>>{{11001, 11014}, {12001, 12017}, {13001, 13018}, {14001, 14011}})
        for (int step : Range(from, to))
            once.push_back(step);
    // Room 4: its main steps once; the item loop's steps as the guards fall; 15008 at least once.
    for (int step : {15001, 15002, 15003, 15004, 15005, 15006, 15007, 15010, 15013, 15014, 15015, 15016,
                     15017, 15018, 15019, 15020})
        once.push_back(step);
    std::string reported;
    for (int step : run.steps)
        reported += std::to_string(step) + " ";
    SCOPED_TRACE("steps reported: " + reported);
    for (int step : once)
        EXPECT_EQ(Count(run.steps, step), 1) << "step " << step;
    EXPECT_GE(Count(run.steps, 15008), 1);
    // The side dialogues leave the main line where it was: the rooms come in order, and the end is last.
    EXPECT_GE(Count(run.steps, 88001), 1);
    EXPECT_GE(Count(run.steps, 88002), 1);
    int room = 0;
    for (int step : run.steps)
    {
        if (step >= 88001)
            continue;
        const int stepRoom = step == 10001 ? 0 : (step - 11000) / 1000;
        EXPECT_GE(stepRoom, room) << "step " << step << " after room " << room;
        room = std::max(room, stepRoom);
    }
    ASSERT_FALSE(run.steps.empty());
    EXPECT_EQ(run.steps.back(), 15020);
    EXPECT_EQ(run.saves, (std::vector<int>{1, 2, 3, 4}));

    // Room 0 is entered at once and left through its out timeline; rooms 1 to 4 through their timelines,
    // and room 2 shows its guards through its two middle timelines.
    const int room0 = Find(run.rooms, "room 0 entered");
    ASSERT_GE(room0, 0);
    EXPECT_EQ(run.rooms[room0], "room 0 entered") << "at once, without an in timeline";
    EXPECT_EQ(Find(run.rooms, "room 0 timeline in"), -1);
    EXPECT_GT(Find(run.rooms, "room 0 timeline out "), room0);
    EXPECT_GT(Find(run.rooms, "room 0 exited"), Find(run.rooms, "room 0 timeline out "));
    ExpectRoomsThroughTheirTimelines(run.rooms, 1);
    EXPECT_GT(Find(run.rooms, "room 2 timeline middle 0 "), Find(run.rooms, "room 2 entered"));
    EXPECT_GT(Find(run.rooms, "room 2 timeline middle 1 "), Find(run.rooms, "room 2 timeline middle 0 "));

    // One finish report reached the gateway: the user's won and accomplished record of level 20.
    const std::vector<Corvid::Testing::FakeGateway::Received> reports = gateway.Requests(kFinishRoute);
    ASSERT_EQ(reports.size(), 1u);
    Halberd::Battle::BattleFinishReq report;
    const std::string& payload = reports[0].payload;
    ASSERT_EQ(report.MergeFrom(
                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size())),
              Quillo::Google::Protobuf::ParseError::None);
    EXPECT_EQ(report.LevelId(), 20u);
    EXPECT_NE(report.BattleId(), 0u);
    EXPECT_NE(run.finishLine.find("battle=" + std::to_string(report.BattleId()) + " "), std::string::npos)
        << run.finishLine;
    EXPECT_GT(report.StartTime(), 0u);
    EXPECT_LT(report.StartTime(), report.FinishTime());
    ASSERT_EQ(report.Records().size(), 1u);
    const auto& record = *report.Records()[0];
    EXPECT_EQ(record.Uid(), 1001u);
    EXPECT_EQ(record.Win(), 1u);
    EXPECT_EQ(record.AccomplishStatus(), 1u);

    // Pictures of a dialogue, a banner and the black mask.
    for (const char* subject : {"dialogue", "banner", "black_mask"})
    {
        const auto named = std::find_if(run.pictures.begin(), run.pictures.end(),
                                        [subject](const std::string& path)
                                        { return path.find(subject) != std::string::npos; });
        ASSERT_NE(named, run.pictures.end()) << subject;
        EXPECT_TRUE(fs::exists(*named)) << *named;
        EXPECT_EQ(fs::path(*named).parent_path(), pictures);
    }
    // The battle screen's phases, by the widget tree beside each picture (the tutorial counts nothing
    // down): play, the level's result panel with the player's place (first of one),
    // the final standings with the own row marked.
    const auto tree = [&](const std::string& moment)
    {
        const auto named = std::find_if(run.pictures.begin(), run.pictures.end(),
                                        [&](const std::string& path)
                                        { return path.find("_" + moment + ".png") != std::string::npos; });
        EXPECT_NE(named, run.pictures.end()) << moment;
        return named != run.pictures.end() ? E2e::ScreenTree::Of(*named) : std::nullopt;
    };
    const std::optional<E2e::ScreenTree> play = tree("play");
    ASSERT_TRUE(play.has_value());
    // The tutorial hands the controls out room by room; at the start the screen holds its tip line.
    EXPECT_TRUE(play->Shows("Gameplayui(Clone)/PlayerTipUI")) << play->Dump();
    EXPECT_EQ(play->Find("LevelResultPanel(Clone)"), nullptr);
    const std::optional<E2e::ScreenTree> level = tree("level_over");
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(level->Shows("LevelResultPanel(Clone)/Panel")) << level->Dump();
    EXPECT_EQ(level->Text("LevelResultPanel(Clone)/Panel/Rank"), "1");
    EXPECT_EQ(level->Text("LevelResultPanel(Clone)/Panel/RankSuffix"), "st");
    EXPECT_EQ(level->Text("LevelResultPanel(Clone)/Panel/Detail"), "/1");
    const std::optional<E2e::ScreenTree> final = tree("game_over");
    ASSERT_TRUE(final.has_value());
    EXPECT_TRUE(final->Shows("GameOverStandings(Clone)/Panel")) << final->Dump();
    EXPECT_EQ(final->Text("GameOverStandings(Clone)/Panel/Rank"), "1");
    EXPECT_TRUE(final->Shows("GameOverStandings(Clone)/Panel/Row1/Mine"));
    EXPECT_EQ(final->Text("GameOverStandings(Clone)/Panel/Row1/Rank"), "1");
}

TEST_F(TutorialHostProcess, ResumedAtRoomThreeStartsAt14001AndSavesOnlyFour)
{
    const HostRun run =
        Play({"--user", "1001", "--progress", "3", "--seconds", std::to_string(kGameSeconds)});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.steps.empty());
    EXPECT_EQ(run.steps.front(), 14001);
    EXPECT_TRUE(std::none_of(run.steps.begin(), run.steps.end(), [](int step) { return step < 14001; }));
    EXPECT_EQ(run.saves, (std::vector<int>{4}));
    ExpectRoomsThroughTheirTimelines(run.rooms, 3);
    EXPECT_EQ(run.steps.back(), 15020);
    EXPECT_TRUE(run.gameOver);
}

} // namespace
