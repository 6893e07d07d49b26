// One relax battle on each of the survival, pass-the-bomb, pearl, snow, guard and grab-target levels and
// the gear courses on the real processes: the battle server on the fixed level (12 places), two headless
// clients and bots in the other places, play kept short by the configuration's game-time limit. Every
// client sees the level end and the game over and exits; every participant is in the level's result
// table once (the snow level lists nobody: its result goes to the phones alone); the event log holds the
// battle. On a gear course the phones received the gear's packed state and pictured play to the end.
#include "tests/e2e/BattleProcess.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using E2e::Read;

struct Level
{
    const char* name;
    int id;
    // Rows of the level's result table: every participant, or none.
    bool listsEveryone;
    // The level's finish record in the event log, or null for a level that writes none.
    const char* finishEvent;
    // A line of the process log that shows the mode's rule at work (a catch, a pass, a hit), or null; a
    // level with several rules separates their lines by '|'.
    const char* ruleFired = nullptr;
    // Seconds of play when the rule needs longer than the short default to show.
    int playSeconds = 10;
    // Race levels: at least this many racers reached the goal (the result table's arrival times).
    int arrivals = 0;
    // Levels whose gear carries packed state: each phone received it complete for at least this many of
    // the level's gear objects, and for every one it counted.
    int gearStates = 0;
    // The phones write pictures of their screens, the last one at the level's end.
    bool pictures = false;
};

// The rest of the first line of `text` that starts with `prefix`, or "" when none does.
std::string LineAfter(const std::string& text, const std::string& prefix)
{
    const size_t at = text.find(prefix);
    if (at == std::string::npos)
        return {};
    const size_t from = at + prefix.size();
    return text.substr(from, text.find('\n', from) - from);
}

// The first path after `prefix` whose line ends in `suffix`, or "" when there is none.
std::string PictureEndingWith(const std::string& text, const std::string& prefix, const std::string& suffix)
{
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1))
    {
        const std::string rest = LineAfter(text.substr(at), prefix);
        const std::string path = rest.substr(0, rest.find_first_of(" \t\r"));
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return path;
    }
    return {};
}

class PartyLevelProcess : public E2e::BattleProcessTest<::testing::TestWithParam<Level>>
{
protected:
    std::string ScratchName() const override { return std::string("party_") + GetParam().name; }
};

TEST_P(PartyLevelProcess, TwoClientsAndBotsPlayTheLevelToGameOver)
{
    constexpr int kClients = 2;
    constexpr int kPlaces = 12;
    const Level& level = GetParam();
    nlohmann::json config = Configuration();
    FixRelaxLevel(config, level.id);
    config["finsh_waittime"] = 0;
    // Levels without their own play time run the configuration's; short here, so the rows stay quick.
    config["max_gametime"] = level.playSeconds;
    bool listed = false;
    for (const nlohmann::json& entry : config["relaxConfig"]["relaxLevels"])
        listed = listed || (entry["levelId"] == level.id && entry["playerNum"] == kPlaces);
    ASSERT_TRUE(listed) << "the level is registered with " << kPlaces << " places";
    ASSERT_NO_FATAL_FAILURE(StartBattle(config));

    const fs::path pictures = folder / "pictures";
    std::vector<std::string> extra;
    if (level.pictures)
        extra = {"--pictures", pictures.string()};
    ASSERT_NO_FATAL_FAILURE(StartPhones(kClients, 110 + level.playSeconds, extra));

    // Waiting, the intro, the play, the level end, the game over and the quit: well within 110 s besides
    // the play.
    const int status = battleServer->Wait((110 + level.playSeconds) * 20);
    const std::string printed = Read(serverOut);
    ASSERT_EQ(status, 0) << printed;
    for (int i = 0; i < kClients; ++i)
    {
        const std::string said = PhoneSaid(i, 200);
        const std::string who = Who(i);
        ASSERT_NO_FATAL_FAILURE(ExpectLevelOverThenGameOver(said, who));
        if (level.gearStates > 0)
        {
            const std::string counted = LineAfter(said, who + "gear states received ");
            int received = -1;
            int sent = -2;
            ASSERT_EQ(std::sscanf(counted.c_str(), "%d of %d", &received, &sent), 2) << said;
            EXPECT_GE(received, level.gearStates) << counted;
            EXPECT_EQ(received, sent) << counted;
        }
        if (level.pictures)
        {
            // The count, play and level-over pictures, the last one written at the level's end.
            const std::string written = PictureEndingWith(said, who + "picture ", "_level_over.png");
            ASSERT_FALSE(written.empty()) << said;
            EXPECT_TRUE(fs::exists(written)) << written;
            EXPECT_LT(said.find(who + "picture "), said.find(who + "level over"))
                << "play was pictured before the level's end";
        }
    }

    const std::vector<fs::path> logFiles = E2e::Files(logs, ".log");
    ASSERT_EQ(logFiles.size(), 1u);
    const std::string log = Read(logFiles[0]);
    ASSERT_NE(log.find("level result: scene " + std::to_string(level.id)), std::string::npos) << log;
    const std::vector<E2e::ResultRow> rows = E2e::ResultTable(log);
    std::set<std::string> names;
    int humans = 0;
    for (const E2e::ResultRow& row : rows)
    {
        names.insert(row.name);
        humans += row.kind == "human" ? 1 : 0;
    }
    if (level.listsEveryone)
    {
        EXPECT_EQ(rows.size(), static_cast<size_t>(kPlaces)) << log;
        EXPECT_EQ(names.size(), rows.size()) << "each participant once: " << log;
        EXPECT_EQ(humans, kClients) << log;
    }
    else
    {
        EXPECT_TRUE(rows.empty()) << log;
    }
    const auto arrived = std::count_if(rows.begin(), rows.end(), [](const E2e::ResultRow& row) { return row.finish >= 0.0; });
    EXPECT_GE(arrived, level.arrivals) << "racers at the goal: " << log;
    EXPECT_NE(log.find("GameFlowController: the battle is over"), std::string::npos) << log;
    EXPECT_NE(log.find("battle server stopped"), std::string::npos) << log;
    if (level.ruleFired != nullptr)
    {
        std::stringstream rules(level.ruleFired);
        for (std::string rule; std::getline(rules, rule, '|');)
            EXPECT_NE(log.find(rule), std::string::npos)
                << "the mode's rule: " << rule << "\n" << LineAfter(log, "level frame times: ");
    }
    for (const char* broken : {"BehaviorTree loaded failed", "LevelConfig is Null"})
    {
        EXPECT_EQ(log.find(broken), std::string::npos) << broken;
        for (const fs::path& output : outputs)
            EXPECT_EQ(Read(output).find(broken), std::string::npos) << broken << " on a phone";
    }

    bool valid = true;
    std::map<std::string, int> events = E2e::EventCounts(logs, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(events["GameStart"], 1);
    EXPECT_EQ(events["Level_start"], kClients);
    EXPECT_EQ(events["ResultBattle"], kClients);
    if (level.finishEvent != nullptr)
    {
        EXPECT_EQ(events[level.finishEvent], 1) << level.finishEvent;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PartyLevelProcess,
                         // No shock by the electric stones: they stand in one lane, which now and then no bot
                         // takes (the level's own test counts the shocking pieces, the gear's tests the shock).
                         ::testing::Values(Level{"survival_9", 9, true, "GrabLevel_finish", "used item|WoodLog: a chain of", 15},
                                           // A carrier may pass its bomb a second after it got it, and its bot must run into another
                                           // character first; a bomb a phone carries stays until a bot runs into that phone. 2 to
                                           // 30 passes in 20 s, and one run without any: 45 s takes in a second round of bombs
                                           // (the first explodes 15 to 25 s in, the next are handed out 5 s later).
                                           Level{"pass_the_bomb_24", 24, true, "GrabLevel_finish", "BombInLevel24: the bomb passed from player", 45},
                                           Level{"pearl_10", 10, true, nullptr, "PearlLevel: bot ", 12},
                                           Level{"item_battle_31", 31, true, "GrabLevel_finish"},
                                           Level{"snow", 33, false, nullptr, "SnowLevel: bot ", 5},
                                           Level{"guard", 34, true, nullptr, "GuardLevel: bot ", 8},
                                           Level{"grab_target", 35, true, nullptr, "GrabTargetLevel: bot ", 12},
                                           Level{"bumper_8", 8, true, "GrabLevel_finish"},
                                           Level{"capture_11", 11, true, "PearlLevel_finish"},
                                           // The bots' catches, grabs, hits and banked pearls come a few in
                                           // the rows' play on a loaded machine (2 to 5 catches in 30 s, 2 or
                                           // 3 grabs in 6 s, 2 to 4 cannon hits in 12 s, 3 to 5 pearls in 9 s):
                                           // the play is long enough for hardly a run without one.
                                           Level{.name = "hunt_5", .id = 5, .listsEveryone = true, .finishEvent = "HuntLevel_finish", .ruleFired = "hunt level: ghost", .playSeconds = 40},
                                           Level{.name = "cannon_hunt", .id = 38, .listsEveryone = true, .finishEvent = nullptr, .ruleFired = "cannon hunt level: cannon of", .playSeconds = 20},
                                           Level{"bulb_21", 21, true, nullptr},
                                           Level{"territory_25", 25, true, "PearlLevel_finish"},
                                           Level{"ball_4", 4, true, "PearlLevel_finish", "used item 1021", 3},
                                           Level{"duck_23", 23, true, "PearlLevel_finish", "DuckCannon: a gold wave of 2", 8},
                                           Level{"team_bump", 37, true, nullptr},
                                           Level{.name = "red_light_32",
                                                 .id = 32,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "WoodenMan: the red light caught",
                                                 .playSeconds = 8},
                                           Level{.name = "doors_16",
                                                 .id = 16,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "SwitchDoorStartBorder: StartLineBarrier opened|"
                                                              "SwitchDoorFast: FastGate opened|"
                                                              "SwitchDoor: SlidingDoor opened|"
                                                              "SwitchDoorFastOriginal: SpeedingDoor opened|"
                                                              "SwitchDoorByScale: FlatteningDoor opened|"
                                                              "RotatingSwitchDoor: TurningBar turned|"
                                                              "RythmedDoor: RhythmDoor opened|"
                                                              "RandomDoor: ChanceDoor opened|"
                                                              "PolarityDoorsHandle: PolarityHandle flipped|"
                                                              "SimpleButton: Button pressed|"
                                                              "SlideDoor: SlideDoor opening|"
                                                              "OpenDoor: SwingDoor opening|"
                                                              "DoorSwitch: Lever opened the|"
                                                              "SingleWayDoor: OneWayDoor let",
                                                 .playSeconds = 90,
                                                 .arrivals = 6,
                                                 .gearStates = 15,
                                                 .pictures = true},
                                           Level{.name = "floors_17",
                                                 .id = 17,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "InitiationDoorOpen: StartGate opening|"
                                                              "BrokenFloorSeveral: |BrokenFloorUseAnim: |"
                                                              "Trap_Rectangle: |Trap_Ring: |"
                                                              "FanSwitch: FanSwitch tilted|FanButton: FanButton raised|"
                                                              "ForceArea: PushArea_Wind pushes|AirBlow: AirStream blew|"
                                                              "Gate_TwoWay: |BrokenDoor: TouchDoor opened|"
                                                              "BreakableObstacle: |Trap_SectorController: |"
                                                              "StageSelector: StageSelector chose|"
                                                              "ElectricBallGroup: ElectricBalls shown",
                                                 .playSeconds = 90,
                                                 .arrivals = 6,
                                                 .gearStates = 12},
                                           Level{.name = "obstacle_groups_19",
                                                 .id = 19,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GrabLevel_finish",
                                                 .ruleFired = "ObstacleDevelop gate: group",
                                                 .playSeconds = 5},
                                           // The hazard courses end when six are through: the sixth came 18 to 28 s
                                           // into level 29 and 25 to 34 s into level 30 on a loaded machine, so
                                           // their bounds leave room for a slower run.
                                           Level{.name = "hazards_29",
                                                 .id = 29,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "MoveableBorder: Border_Plate carried|"
                                                              "MoveWall: Gate rises|"
                                                              "RotationPointer: Arm_Sweep swept|"
                                                              "_RollConveyorBelt: Belt_Side carries|"
                                                              "SameFrequency: Raft speeds up|"
                                                              "SeesawGear: Seesaw tilts under|"
                                                              "SlideFloor: Slide slides",
                                                 .playSeconds = 60,
                                                 .arrivals = 6},
                                           Level{.name = "hazards_30",
                                                 .id = 30,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "Catapult: Catapult threw|"
                                                              "WoodLogSimple: Level30_Log(Clone) hit|"
                                                              "WallCreator: WallCreator sends|"
                                                              "Cannon: Mortar fired|"
                                                              "Bubble: Level30_Bubble(Clone) pushed|"
                                                              "Ice: IceWall broke|"
                                                              "Planet: Planet pulls|"
                                                              "CakeCream: CakeCream gives|"
                                                              "BoomerangTransmitterGear: BoomerangLauncher launched|"
                                                              "FountainGear: Fountain pushes|"
                                                              "IceSurface: IceFloor slides",
                                                 .playSeconds = 70,
                                                 .arrivals = 6},
                                           // The two phones' racers get the flight item and its charges. Both
                                           // races run their scene's own clock; the play seconds only widen
                                           // the bound, the race ends when six are through.
                                           Level{.name = "flight_26",
                                                 .id = 26,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "got the flight item|flight charges +3, now 3",
                                                 .playSeconds = 60,
                                                 .arrivals = 6},
                                           Level{.name = "shared_gait_27",
                                                 .id = 27,
                                                 .listsEveryone = true,
                                                 .finishEvent = "GoalLevel_finish",
                                                 .ruleFired = "SameFrequencyLevel: 12 racers walk as dinosaur",
                                                 .playSeconds = 60,
                                                 .arrivals = 6}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
