/*
 * Drives the bulb flow through the shared team fixture, which starts a level with given JSON
 * fields, and checks scoring, level end, settlement, medals, revive times and result texts. A test
 * sets groups and scores by hand, creates a `CallRecorder` so that only later remote calls are
 * counted, and then calls the flow step under test or ends the level. Table-driven suites keep the
 * numbers in case structs, and the test body derives its expectations from them. The server side
 * is checked through recorded calls and the client side by calling the handlers directly.
 */
#include "modes/team/CorvidGameFlowManager_Bulb.h"

#include "engine/assets/AssetStore.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/BulbManager.h"
#include "modes/team/TeamTestSupport.h"
#include "net/room/model/Player.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/roster/PlayerMedal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace Wobbly::Testing
{
namespace
{

using Bulb = CorvidGameFlowManager_Bulb;

// Shared helpers for the suites below. They reach into the flow's public fields and the fixture's
// `racers`, so a level has to be started before any of them is used.
class BulbFlowTest : public TeamFlowFixture
{
protected:
    // `fields` replaces the default JSON as a whole, so a test that passes its own text has to
    // repeat `gameDuration`. The default scene id 9 is none of the scenes that give medals, which
    // keeps medals out of the other tests.
    void StartBulb(int32_t players, int32_t teams, const std::string& fields = R"("gameDuration": 600)",
                   uint16_t sceneId = 9, GameState until = GameState::Gaming)
    {
        StartTeams(Bulb::TypeName, players, teams, until, fields, sceneId);
    }
    Bulb* Flow() const { return FlowAs<Bulb>(); }
    // Battle groups by roster position, then the flow's own grouping again.
    void Group(const std::vector<int32_t>& groups)
    {
        // Stops at the shorter of the two lists, so racers beyond `groups` keep the battle group
        // they had.
        for (size_t i = 0; i < racers.size() && i < groups.size(); ++i)
            racers[i]->PlayerWrap()->SetBattleGroupId(groups[i]);
        // The flow reads the battle group ids while grouping, so new ids have no effect on team
        // membership until this call.
        Flow()->SetPlayerGroup(GameMode::Relax);
    }
    // Writes the scores straight into the teams, past `AddGroupPoint`: no remote call is sent and
    // the game state does not matter. That makes it fit for setting up a score before or after a
    // recorder exists.
    void SetPoints(const std::vector<int32_t>& points)
    {
        for (size_t i = 0; i < points.size(); ++i)
            Flow()->teamInfos[i].teamScore = points[i];
    }
    // Joins the ids of the medal levels in stored order without sorting. Expected lists with two
    // medals therefore depend on the order as well as the content.
    static std::vector<uint32_t> MedalsOf(const PlayerBase* character)
    {
        std::vector<uint32_t> ids;
        for (const auto& level : character->PlayerWrap()->BasicInfo()->Medals.Medals())
            ids.insert(ids.end(), level.ids.begin(), level.ids.end());
        return ids;
    }
};

TEST_F(BulbFlowTest, GroupsComeFromTheBattleGroupsAndStrayGroupsPlayInTeamZero)
{
    StartBulb(4, 2);
    // Starting the level has already run the grouping once, so the counter is cleared to count
    // just the stray ids of the next call.
    Flow()->invalidGroupIds = 0;
    Group({1, -1, 5, 0});
    std::vector<int32_t> belong;
    for (PlayerBase* character : racers)
        belong.push_back(Flow()->GetGroupBelong(*character));
    // Ids 1 and 0 name real teams. Ids -1 and 5 lie outside the two teams, so their characters
    // land in team 0 and the counter below reaches 2.
    EXPECT_EQ(belong, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(Flow()->invalidGroupIds, 2);
    EXPECT_EQ(Flow()->GetPlayerTeamIndex(*racers[0]), 1);
    EXPECT_EQ(Flow()->TeamCount(), 2);
    EXPECT_EQ(IBulbFlow::Current(), static_cast<IBulbFlow*>(Flow()));
    EXPECT_EQ(ITerritoryFlow::Current(), static_cast<ITerritoryFlow*>(Flow()));
    EXPECT_EQ(ITeamFlow::Current(), nullptr) << "the gear scores the bulb flow once, as the bulb flow";
    // A team index outside the teams gives a fully transparent black instead of failing.
    EXPECT_EQ(Flow()->GetEmissionColor(7), Engine::Color(0, 0, 0, 0));
}

// One call of the three-argument `AddGroupPoint`: scores before, the arguments, then the team's
// score afterwards and the share sent to the phones.
struct ShareCase
{
    const char* name;
    std::vector<int32_t> before;
    int32_t point;
    int32_t index;
    int32_t maxCount;
    int32_t after;
    int32_t sent; // -1: nothing sent
};

class BulbShareTest : public BulbFlowTest, public ::testing::WithParamInterface<ShareCase>
{
};

TEST_P(BulbShareTest, TheShareIsTruncatedInSinglePrecisionAndCappedByMaxCount)
{
    const ShareCase& c = GetParam();
    StartBulb(4, 4);
    SetPoints(c.before);
    CallRecorder calls;
    Flow()->AddGroupPoint(c.point, c.index, c.maxCount);
    // The score is checked even where nothing is sent: a dropped addition has to leave the old
    // score, and a team index outside the list reads as 0.
    EXPECT_EQ(Flow()->TeamPoints(c.index), c.after);
    const auto sent = calls.Of("RpcUpdatePercentPoint");
    if (c.sent < 0)
    {
        EXPECT_TRUE(sent.empty());
        return;
    }
    // One addition sends one call, with the share first and the team index second.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*sent[0], 0), c.sent);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*sent[0], 1), c.index);
}

// The share is the team's score over the larger of `maxCount` and the sum of the scores. With 6
// and 6 plus 1 the sum 13 exceeds 10, so 7 / 13 gives 53; with 8 and 2 plus 2 it is 10 / 12, so
// 83. An addition that would lift the team itself above `maxCount` is dropped, as 9 + 2 against
// 10, while exactly 10 is kept. A zero divisor sends 0.
INSTANTIATE_TEST_SUITE_P(Cases, BulbShareTest,
                         ::testing::Values(ShareCase{"of_max_count", {0, 0, 0, 0}, 3, 0, 10, 3, 30},
                                           // 0.57 × 100 is 57 in single precision, 56 in double.
                                           ShareCase{"single_precision", {50, 20, 0, 0}, 7, 0, 100, 57, 57},
                                           ShareCase{"sum_above_max_count", {6, 6, 0, 0}, 1, 0, 10, 7, 53},
                                           ShareCase{"above_max_dropped", {9, 0, 0, 0}, 2, 0, 10, 9, -1},
                                           ShareCase{"exactly_max_kept", {8, 2, 0, 0}, 2, 0, 10, 10, 83},
                                           ShareCase{"lost_cells", {4, 0, 0, 0}, -4, 0, 10, 0, 0},
                                           ShareCase{"empty_grid_no_division", {0, 0, 0, 0}, 0, 2, 0, 0, 0},
                                           ShareCase{"team_outside", {0, 0, 0, 0}, 1, 4, 10, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null `call` means that no point call may be sent; `firstArgument` is then unused.
struct PointsCase
{
    const char* name;
    int32_t teams;
    GameState state;
    const char* call;
    int32_t firstArgument;
};

class BulbPointsTest : public BulbFlowTest, public ::testing::WithParamInterface<PointsCase>
{
};

TEST_P(BulbPointsTest, TwoTeamsHearTheAdditionFourTeamsTheScoreOthersNothing)
{
    const PointsCase& c = GetParam();
    // One player per team. A count-down of 0 lets the level reach Gaming, while 100 seconds hold
    // it in Counting long enough to test an addition there.
    StartBulb(c.teams, c.teams,
              R"("gameDuration": 600, "countDuration": )" +
                  std::string(c.state == GameState::Gaming ? "0" : "100"),
              9, c.state);
    SetPoints({0, 4, 0, 0});
    CallRecorder calls;
    Flow()->AddGroupPoint(3, 1);
    const bool counted = c.state == GameState::Gaming;
    // Team 1 starts at 4 and gets 3, so it holds 7 once the game runs. During the count-down the
    // addition is ignored and 4 stays.
    EXPECT_EQ(Flow()->TeamPoints(1), counted ? 7 : 4);
    // Adding both counts also catches a flow that sends the right call and the other one besides.
    EXPECT_EQ(calls.Count("RpcSyncPoint") + calls.Count("RpcUpdatePercentPoint"), c.call != nullptr ? 1 : 0);
    if (c.call != nullptr)
    {
        ASSERT_EQ(calls.Count(c.call), 1);
        EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of(c.call)[0], 0), c.firstArgument);
        EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of(c.call)[0], 1), 1);
    }
}

// Two teams send the addition (3) and four teams the new score (7). Three teams send nothing
// although the score still rises, so a missing call does not mean a missing point.
INSTANTIATE_TEST_SUITE_P(Cases, BulbPointsTest,
                         ::testing::Values(PointsCase{"two_teams", 2, GameState::Gaming, "RpcSyncPoint", 3},
                                           PointsCase{"four_teams", 4, GameState::Gaming,
                                                      "RpcUpdatePercentPoint", 7},
                                           PointsCase{"three_teams", 3, GameState::Gaming, nullptr, 0},
                                           PointsCase{"counting", 2, GameState::Counting, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulbFlowTest, ExactlyWinScoreGoesOnAndOneMorePointEndsTheLevel)
{
    StartBulb(2, 2, R"("gameDuration": 600, "WinScore": 10)");
    // The limit is strict: 10 against a `WinScore` of 10 lets the level go on, and 11 ends it.
    SetPoints({0, 10});
    CallRecorder calls;
    EXPECT_FALSE(Flow()->Flow());
    Flow()->AddGroupPoint(1, 1);
    EXPECT_TRUE(Flow()->Flow());
    EXPECT_EQ(calls.Count("RPCSetBannerFalse"), 0) << "only the clock's end tells the phones";
    // Scores go back to zero so that the next end can come from the clock alone, which stands at
    // the full `gameDuration` of 600.
    SetPoints({0, 0});
    Flow()->gameTimeTick = 600.0f;
    EXPECT_TRUE(Flow()->Flow());
    EXPECT_EQ(calls.Count("RPCSetBannerFalse"), 1);
}

// `winners` holds team positions, not players. `countAfter` is the qualifier count expected after
// settlement and is compared for elimination cases alone.
struct SettlementCase
{
    const char* name;
    int32_t teams;
    std::vector<int32_t> points;
    GameMode mode;
    int32_t winnerCount;
    std::vector<int32_t> winners;
    int32_t countAfter;
};

class BulbSettlementTest : public BulbFlowTest, public ::testing::WithParamInterface<SettlementCase>
{
};

TEST_P(BulbSettlementTest, TheBestTeamWinsAndEliminationQualifiesTheBest)
{
    const SettlementCase& c = GetParam();
    StartBulb(2 * c.teams, c.teams);
    std::vector<int32_t> groups;
    // Deals the racers out in turn, so every team has two members and a team's result has to reach
    // both.
    for (int32_t i = 0; i < 2 * c.teams; ++i)
        groups.push_back(i % c.teams);
    Group(groups);
    SetPoints(c.points);
    controller->ModeController().GameMode = c.mode;
    Flow()->winnerTeamCountInEliminateMode = c.winnerCount;
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    std::set<uint64_t> expected;
    for (const int32_t team : c.winners)
        for (size_t i = 0; i < racers.size(); ++i)
            if (groups[i] == team)
                expected.insert(Uid(racers[i]));
    // The order of winners is free, so sets are compared. A set hides duplicates, which is why the
    // list sizes are also added up: a racer settled twice or left out would change the sum.
    const std::vector<uint64_t> winners = Winners();
    EXPECT_EQ(std::set<uint64_t>(winners.begin(), winners.end()), expected);
    EXPECT_EQ(winners.size() + Losers().size(), racers.size()) << "everyone once";
    // Working out the qualifiers writes the corrected count back to the field, so the change is
    // visible after the level.
    if (c.mode == GameMode::Elimination)
    {
        EXPECT_EQ(Flow()->winnerTeamCountInEliminateMode, c.countAfter);
    }
}

// With two teams a count of 2 is not below the team count, so it becomes 1 and the 4:4 draw goes
// to team 0 alone. With 1, 5, 5, 2 and a count of 2, teams 1 and 2 both qualify. A count of 0 is
// left at 0 and everyone loses, even the team with 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, BulbSettlementTest,
    ::testing::Values(SettlementCase{"draw_to_team_zero", 2, {4, 4}, GameMode::Relax, 2, {0}, 2},
                      SettlementCase{
                          "draw_elimination_one_team", 2, {4, 4}, GameMode::Elimination, 2, {0}, 1},
                      SettlementCase{"four_best_two", 4, {1, 5, 5, 2}, GameMode::Elimination, 2, {1, 2}, 2},
                      SettlementCase{"four_later_higher", 4, {1, 2, 9, 3}, GameMode::Relax, 2, {2}, 2},
                      SettlementCase{"none_below_one", 4, {1, 2, 9, 3}, GameMode::Elimination, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaverCase
{
    const char* name;
    GameMode mode;
    int32_t leaverTeam;
    bool wins;
};

class BulbLeaverTest : public BulbFlowTest, public ::testing::WithParamInterface<LeaverCase>
{
};

TEST_P(BulbLeaverTest, LeaversWinOnlyWithTheWinningTeam)
{
    const LeaverCase& c = GetParam();
    StartBulb(8, 4);
    Group({0, 1, 2, 3, 0, 1, 2, 3});
    SetPoints({1, 5, 4, 0});
    controller->ModeController().GameMode = c.mode;
    // The first four racers are in teams 0 to 3 in order, so the team number also picks a member
    // of that team.
    PlayerBase* leaver = racers[static_cast<size_t>(c.leaverTeam)];
    leaver->PlayerWrap()->BasicInfo()->State = PlayerState::Playing;
    const auto participant =
        std::make_shared<Corvid::Network::Player>("leaver", leaver->GetPlayerNr(), false);
    Flow()->PlayerLeftRoomServer(participant.get());
    // Indexing the map adds an empty list when the team has no entry, so a leaver filed under the
    // wrong team shows up as size 0.
    ASSERT_EQ(Flow()->earlyLeavePlayers[c.leaverTeam].size(), 1u);
    // Settles directly, without ending the level, so the result for the leaver comes from the
    // stored early leavers.
    Flow()->SettlementPlayers();
    EXPECT_EQ(Contains(Winners(), Uid(leaver)), c.wins);
    EXPECT_EQ(Contains(Losers(), Uid(leaver)), !c.wins);
}

// Team 1 leads with 5 points. Team 2 is second with 4, and its leaver loses in an elimination
// battle too: leavers are measured against the single best team, not against a list of qualifiers.
INSTANTIATE_TEST_SUITE_P(Cases, BulbLeaverTest,
                         ::testing::Values(LeaverCase{"winning_team", GameMode::Relax, 1, true},
                                           LeaverCase{"losing_team", GameMode::Relax, 0, false},
                                           LeaverCase{"second_qualifier", GameMode::Elimination, 2, false},
                                           LeaverCase{"elimination_winner", GameMode::Elimination, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// `arrivals` pairs a racer's position with the game time of the arrival, played in list order.
struct LapCase
{
    const char* name;
    std::vector<std::pair<size_t, float>> arrivals;
    size_t fastest;
    float minTime;
};

class BulbLapTest : public BulbFlowTest, public ::testing::WithParamInterface<LapCase>
{
};

TEST_P(BulbLapTest, TheFastestLapRunsFromTheStartOrBetweenArrivals)
{
    const LapCase& c = GetParam();
    StartBulb(2, 2);
    for (const auto& [who, at] : c.arrivals)
    {
        // The lap is measured on the flow's own clock, so the test sets it by hand and no frames
        // need to pass.
        Flow()->gameTimeTick = at;
        Flow()->AddRelese(*racers[who]);
    }
    EXPECT_EQ(Flow()->fastPlayer.Get(), racers[c.fastest]);
    EXPECT_FLOAT_EQ(Flow()->minTime, c.minTime);
}

// A racer's first lap runs from time 0 and later ones from that racer's own last arrival. In the
// second case racer 0 arrives at 100 and 130, so 30 beats the first laps of 100 and 120. In the
// third, racer 1 comes at 120 and 140 for a lap of 20; racer 0's arrival at 190 in between has no
// influence.
INSTANTIATE_TEST_SUITE_P(
    Cases, BulbLapTest,
    ::testing::Values(LapCase{"first_arrival", {{0, 50.0f}, {1, 70.0f}, {0, 110.0f}}, 0, 50.0f},
                      LapCase{"between_arrivals", {{0, 100.0f}, {1, 120.0f}, {0, 130.0f}}, 0, 30.0f},
                      LapCase{"other_lap", {{0, 100.0f}, {1, 120.0f}, {0, 190.0f}, {1, 140.0f}}, 1, 20.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulbFlowTest, TheTeamSplitKeepsPartiesWholeAndBalancesTheSizes)
{
    StartBulb(8, 2);
    // Roster order: a party of three, a party of two, three solo players.
    const uint64_t lobby[] = {7, 0, 7, 9, 0, 7, 9, 0};
    for (size_t i = 0; i < racers.size(); ++i)
        racers[i]->PlayerWrap()->BasicInfo()->LobbyTeamId = lobby[i];
    std::map<int32_t, int32_t> first;
    // Seed 1 comes twice: its first run is stored, and its last has to repeat it after other seeds
    // were used in between.
    for (const uint32_t seed : {1u, 2u, 3u, 1u})
    {
        Engine::Random::SetSeed(seed);
        // The empty player list still yields an entry for each racer, as the size check below
        // demands.
        const std::map<int32_t, int32_t> split = Flow()->GenerateTeamSplit({}, 2);
        ASSERT_EQ(split.size(), racers.size());
        std::map<uint64_t, std::set<int32_t>> partyTeams;
        int32_t sizes[2] = {0, 0};
        for (size_t i = 0; i < racers.size(); ++i)
        {
            const int32_t team = split.at(racers[i]->GetPlayerNr());
            ASSERT_TRUE(team == 0 || team == 1);
            ++sizes[team];
            if (lobby[i] != 0)
                partyTeams[lobby[i]].insert(team);
        }
        // The party of three fills one slot and the party of two the other. The solo players then
        // go to the smallest slot, from 3:2 to 3:3, 4:3 and 4:4, so the even split holds for every
        // seed. Which slot becomes which team is random and is left open.
        EXPECT_EQ(sizes[0], 4);
        EXPECT_EQ(sizes[1], 4);
        for (const auto& [party, teams] : partyTeams)
            EXPECT_EQ(teams.size(), 1u) << "party " << party;
        EXPECT_NE(partyTeams[7], partyTeams[9]) << "the two parties in the two smallest slots";
        if (seed == 1u && first.empty())
        {
            first = split;
        }
        else if (seed == 1u)
        {
            EXPECT_EQ(split, first) << "the same seed, the same split";
        }
    }
    EXPECT_EQ(Bulb::GetMinLengthIndex({}), -1);
    // Slots 1 and 2 both hold one player; the earlier one is returned.
    EXPECT_EQ(Bulb::GetMinLengthIndex({{1, 2}, {3}, {4}}), 1);
}

// `play` produces the scores and arrivals before the level ends, and `medals` lists the expected
// ids by roster position.
struct MedalCase
{
    const char* name;
    uint16_t scene;
    bool level14;
    std::function<void(Bulb&, const std::vector<PlayerBase*>&)> play;
    std::vector<std::vector<uint32_t>> medals;
};

class BulbMedalTest : public BulbFlowTest, public ::testing::WithParamInterface<MedalCase>
{
};

TEST_P(BulbMedalTest, EachSceneGivesItsMedals)
{
    const MedalCase& c = GetParam();
    auto content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    // The loader is handed a plain pointer, so `content` has to outlive its use; the store is
    // taken out again at the end, before `content` is destroyed.
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    PlayerMedal::ResetMedalConfigurations();
    // Waits for the medal configuration, since the level end needs it to give out medals.
    PlayerMedal::InitPlayerMedal()->Wait();
    StartBulb(3, 2, R"("gameDuration": 600, "AddScore": 2, "WinScore": 100)", c.scene);
    Group({0, 1, 0});
    controller->ModeController().GameMode = GameMode::Elimination;
    Engine::SceneObject* manager = nullptr;
    if (c.level14)
    {
        manager = Engine::SceneObject::Create("BulbMgr_Level14");
        auto* level14 = manager->AddComponent<BulbMgr_Level14>();
        // A "top" bulb under the manager, last taken by the first and third characters.
        Engine::SceneObject* bulb = Engine::SceneObject::Create("bulb_top");
        bulb->GetTransform()->SetParent(manager->GetTransform());
        // Qualified because the alias `Bulb` in this namespace names the flow, not the gear
        // component.
        auto* top = bulb->AddComponent<Wobbly::Bulb>();
        // The manager collects its bulbs while frames run, so the test waits until the bulb is
        // listed before setting its occupiers.
        ASSERT_TRUE(FramesUntil([&] { return !level14->bulbArray.empty(); }, kFrame));
        top->OccupyPlayerNR = {racers[0]->GetPlayerNr(), racers[2]->GetPlayerNr()};
    }
    c.play(*Flow(), racers);
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    for (size_t i = 0; i < racers.size(); ++i)
        EXPECT_EQ(MedalsOf(racers[i]), c.medals[i]) << i;
    // Destroys the bulb along with its parent, so neither is left over for the next case.
    if (manager != nullptr)
        Engine::Object::DestroyImmediate(manager);
    PlayerMedal::ResetMedalConfigurations();
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

void Scores(Bulb& flow, const std::vector<PlayerBase*>& racers, std::vector<int32_t> scores)
{
    for (size_t i = 0; i < scores.size(); ++i)
        flow.AddRelatePlayerScore(racers[i]->GetPlayerNr(), scores[i]);
}

// In scene 25 the scores 5, 5, 3 pick the second racer, as an equal later score replaces an
// earlier one. In scene 21 two arrivals at `AddScore` 2 make 4 points, but the medal is listed
// once; a lap of 40 beats the initial `minTime` of 300. In scene 27 one call of 2 and two calls of
// 1 both total 2, so two racers share the retake medal, while totals of 0 or -1 earn none.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BulbMedalTest,
    ::testing::Values(
        // The last character at the top score is the top scorer.
        MedalCase{"scene25_top",
                  25,
                  false,
                  [](Bulb& f, const auto& r) {
                      Scores(f, r, {5, 5, 3});
                  },
                  {{}, {Bulb::kScene25TopMedal}, {}}},
        MedalCase{"scene21_gate_and_lap",
                  21,
                  false,
                  [](Bulb& f, const auto& r)
                  {
                      f.ReportGoal(0, r[0]->ViewId());
                      f.ReportGoal(1, r[1]->ViewId());
                      f.ReportGoal(0, r[0]->ViewId());
                      f.gameTimeTick = 40.0f;
                      f.AddRelese(*r[1]);
                      EXPECT_FALSE(f.isFirstArrived);
                      EXPECT_EQ(f.PersonalPoints(r[0]->GetPlayerNr()), 4);
                      EXPECT_EQ(f.TeamPoints(0), 4);
                  },
                  {{Bulb::kGateArrivalMedal}, {Bulb::kGateArrivalMedal, Bulb::kFastestLapMedal}, {}}},
        MedalCase{"scene27_top_and_retakes",
                  27,
                  false,
                  [](Bulb& f, const auto& r)
                  {
                      Scores(f, r, {1, 0, 4});
                      f.AddRelese(*r[0], 2);
                      f.AddRelese(*r[1], 1);
                      f.AddRelese(*r[1], 1);
                      f.AddRelese(*r[2], 1);
                  },
                  {{Bulb::kScene27RetakeMedal}, {Bulb::kScene27RetakeMedal}, {Bulb::kScene27TopMedal}}},
        MedalCase{"scene27_retakes_below_one",
                  27,
                  false,
                  [](Bulb& f, const auto& r)
                  {
                      f.AddRelese(*r[0], 0);
                      f.AddRelese(*r[1], -1);
                  },
                  {{}, {}, {}}},
        MedalCase{
            "level14_manager",
            14,
            true,
            [](Bulb& f, const auto& r) {
                Scores(f, r, {2, 6, 1});
            },
            {{Bulb::kLevel14TopOccupierMedal}, {Bulb::kLevel14TopMedal}, {Bulb::kLevel14TopOccupierMedal}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulbFlowTest, TheIntroGivesEveryoneTheReviveTimeAndTheLevelEndTheShortOne)
{
    StartBulb(3, 2, R"("gameDuration": 600, "PlayerReviveTime": 4.5)");
    EXPECT_TRUE(Flow()->IsBulbFlow());
    std::vector<ResetBehaviourBase*> resets;
    for (PlayerBase* character : racers)
    {
        resets.push_back(character->GetSceneObject()->AddComponent<PlayerResetBehaviour>());
        // Marks the characters as being in the middle of a reset, so that the end of the level has
        // something to clear.
        resets.back()->reseting = true;
    }
    // Drops the states recorded so far; the three Stop entries checked below then come from the
    // intro step alone.
    bots.states.clear();
    CallRecorder calls;
    Flow()->DoCameraAnimation();
    ASSERT_EQ(calls.Count("SetReviveTime"), 3);
    for (size_t i = 0; i < racers.size(); ++i)
    {
        const CallRecorder::Call& call = *calls.Of("SetReviveTime")[i];
        EXPECT_EQ(CallRecorder::Argument<int32_t>(call, 0), racers[i]->ViewId());
        EXPECT_FLOAT_EQ(CallRecorder::Argument<float>(call, 1), 4.5f);
        // The server's own characters get the delay as well, not just the phones through the call.
        EXPECT_FLOAT_EQ(resets[i]->resetDelay, 4.5f);
    }
    EXPECT_EQ(bots.states, std::vector<NpcState>(3, NpcState::Stop));
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    // The recorder keeps counting: three calls from the intro and three from the level end. Index
    // 5 is therefore the last of the second round.
    ASSERT_EQ(calls.Count("SetReviveTime"), 6);
    EXPECT_FLOAT_EQ(CallRecorder::Argument<float>(*calls.Of("SetReviveTime")[5], 1), 0.7f);
    for (ResetBehaviourBase* reset : resets)
    {
        EXPECT_FLOAT_EQ(reset->resetDelay, 0.7f);
        EXPECT_FALSE(reset->IsReseting());
    }
    EXPECT_EQ(bots.states.back(), NpcState::Stop);
}

TEST_F(BulbFlowTest, TheDeathCountDownShowsForTheReviveTimeButAtLeastFiveSeconds)
{
    // A revive time of 2 is below `kMinDeathCountDown`, so the display has to stay for 5 seconds.
    // A value above 5 would not show the lower limit at work.
    StartBulb(2, 2, R"("gameDuration": 600, "PlayerReviveTime": 2)");
    Engine::SceneObject* countGo = Engine::SceneObject::Create("UiCountGo");
    countGo->SetActive(false);
    Flow()->UiCountGo = Engine::Ref<Engine::SceneObject>(countGo);
    Flow()->ShowDeathCountDown();
    EXPECT_TRUE(countGo->ActiveSelf());
    const float shown = Engine::Time::TimeSinceStart();
    // The display hides itself again as frames run. The check after it sets a lower bound, with a
    // small tolerance for summed frame times.
    ASSERT_TRUE(FramesUntil([&] { return !countGo->ActiveSelf(); }, kFrame));
    EXPECT_GE(Engine::Time::TimeSinceStart() - shown, Bulb::kMinDeathCountDown - 1e-3f);
    Flow()->last10S = true;
    Flow()->ShowDeathCountDown();
    EXPECT_FALSE(countGo->ActiveSelf()) << "not in the last ten seconds";
}

TEST_F(BulbFlowTest, OnAPhoneThePointCallsReachTheWidgetsAndTheReviveTimeTheCharacter)
{
    StartBulb(2, 2);
    // `heard` is declared before `listening`, so it is destroyed after it and the handler's
    // reference stays valid.
    std::vector<std::pair<int32_t, int32_t>> heard;
    EventSubscriptions listening;
    listening.Add(GameEventAdapter::OnClientSyncPoint,
                  [&heard](int32_t value, int32_t index) { heard.emplace_back(value, index); });
    Flow()->RpcSyncPoint(3, 1);
    Flow()->RpcUpdatePercentPoint(57, 0);
    // Both calls raise the same event with value and team index. A listener cannot tell an
    // addition from a share by the event itself.
    EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {57, 0}}));
    auto* reset = racers[1]->GetSceneObject()->AddComponent<PlayerResetBehaviour>();
    reset->reseting = true;
    Flow()->SetReviveTime(racers[1]->ViewId(), 6.0f);
    EXPECT_FLOAT_EQ(reset->resetDelay, 6.0f);
    // On a phone, a new revive time also ends a reset in progress, besides changing the delay.
    EXPECT_FALSE(reset->IsReseting());
    Flow()->SetReviveTime(-5, 1.0f);
    EXPECT_FLOAT_EQ(reset->resetDelay, 6.0f) << "an unknown view changes nothing";
    Flow()->RpcSetStartPoint(racers[1]->ViewId(), 12345);
    EXPECT_EQ(reset->CurrentSavePoint(), nullptr) << "not this phone's character, no such point";
}

// Stands in for a territory bot's input and records just the stop requests, in order, so an
// untouched input is told apart from one that was told false.
class RecordingTerritoryInput : public Engine::Component, public ITerritoryBotInput
{
public:
    void SetCurrentIndex(Engine::Vector2 index) override { (void)index; }
    void SetStop(bool value) override { stops.push_back(value); }
    void SetIdle() override {}
    std::vector<bool> stops;
};

TEST_F(BulbFlowTest, TheIntroHoldsTheTerritoryBotsOfTeamsWithAStartPoint)
{
    StartBulb(4, 2);
    // Racers alternate between the teams, so those at even positions are in team 0, the team that
    // the single start point serves.
    Group({0, 1, 0, 1});
    Engine::SceneObject* point = Engine::SceneObject::Create("StartPoint");
    point->AddComponent<StartPointRegister_Pearl>();
    std::vector<RecordingTerritoryInput*> inputs;
    for (PlayerBase* character : racers)
        inputs.push_back(character->GetSceneObject()->AddComponent<RecordingTerritoryInput>());
    Flow()->DoCameraAnimation();
    // Team 1 has no start point: its members stay where they are, their inputs untouched.
    for (size_t i = 0; i < racers.size(); ++i)
        EXPECT_EQ(inputs[i]->stops, i % 2 == 0 ? std::vector<bool>{true} : std::vector<bool>{}) << i;
    // Removed by hand so that the start point cannot serve teams in a later test.
    Engine::Object::DestroyImmediate(point);
}

TEST_F(BulbFlowTest, ResultTextsFollowTheTeamCount)
{
    StartBulb(3, 3);
    SetPoints({12, 9, 4});
    EXPECT_EQ(Flow()->GetBattleResultStr(), std::optional<std::string>("12:9:4"));
    PlayerBasicInfo profile;
    // The battle group id selects the team whose score is returned: position 2 holds 4. Id 3 is
    // past the last of three teams, so there is no text at all, not an empty one.
    profile.BattleGroupId = 2;
    EXPECT_EQ(Flow()->GetPlayerRelateResultStr(profile), std::optional<std::string>("4"));
    profile.BattleGroupId = 3;
    EXPECT_EQ(Flow()->GetPlayerRelateResultStr(profile), std::nullopt);
    // Player numbers 0 and -2 belong to no player; the score is ignored and no entry is created
    // for them.
    Flow()->AddRelatePlayerScore(0, 5);
    Flow()->AddRelatePlayerScore(-2, 5);
    EXPECT_TRUE(Flow()->playerInfoRelateScoreDict.empty());
}

} // namespace
} // namespace Wobbly::Testing
