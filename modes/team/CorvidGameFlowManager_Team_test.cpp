/*
 * Checks the team flow that the team modes build on: how players are put into teams, how points
 * are counted and sent, who wins, and which texts, scores, grades and medals follow. Most tests
 * start a round through the shared fixture, set points or call one step of the flow directly, then
 * read the profiles and the winner and loser lists. Tables of cases drive grouping, points,
 * settlement and grading. The last part loads the real team assets instead of the fixture's test
 * teams. Tests that install a shared asset store or grading table take it down again at their end.
 */
#include "modes/team/CorvidGameFlowManager_Team.h"

#include "engine/assets/AssetStore.h"
#include "gear/modes/capture/BulbManager.h"
#include "modes/team/TeamTestSupport.h"
#include "net/room/model/Player.h"
#include "player/roster/PlayerAppraisesConfig.h"
#include "player/roster/PlayerMedal.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Wobbly::Testing
{
namespace
{

using Team = CorvidGameFlowManager_Team;

class TeamFlowTest : public TeamFlowFixture
{
protected:
    // Points straight into the team records, for the settlement and result tests.
    void SetPoints(const std::vector<int32_t>& points)
    {
        // Written past AddGroupPoint, so no sync call is sent and negative totals can be set as
        // they are.
        for (size_t i = 0; i < points.size(); ++i)
            Team()->teamInfos[i].teamScore = points[i];
    }
};

// One grouping run: battleGroups holds the wish of each player in roster order, expected the team
// each should get, and strays how many groups matched no team.
struct GroupingCase
{
    const char* name;
    int32_t teams;
    std::vector<int32_t> battleGroups;
    std::vector<int32_t> expected;
    int32_t strays;
};

class TeamGroupingTest : public TeamFlowTest, public ::testing::WithParamInterface<GroupingCase>
{
};

// The start has already grouped the players once, so the battle groups are set afterwards, the
// stray counter is put back to zero and the grouping is run again. Without the reset, strays from
// the first run could add to the count.
TEST_P(TeamGroupingTest, GroupsTakeTheirTeamAndTheOthersTheRotation)
{
    const GroupingCase& c = GetParam();
    const auto players = static_cast<int32_t>(c.battleGroups.size());
    StartTeams(Team::TypeName, players, c.teams, GameState::Gaming);
    for (size_t i = 0; i < racers.size(); ++i)
        racers[i]->PlayerWrap()->SetBattleGroupId(c.battleGroups[i]);
    Team()->strayGroupIds = 0;
    Team()->SetPlayerGroup(GameMode::Relax);
    std::vector<int32_t> teams;
    for (PlayerBase* character : racers)
        teams.push_back(Team()->GetPlayerTeamIndex(*character));
    EXPECT_EQ(teams, c.expected);
    EXPECT_EQ(Team()->strayGroupIds, c.strays);
    for (size_t i = 0; i < racers.size(); ++i)
    {
        // The group id and the colour on the character must agree with the team it was given, not
        // just the flow's own lookup.
        const TeamProperty& team = *Team()->teamProperties[static_cast<size_t>(c.expected[i])];
        EXPECT_EQ(racers[i]->GetGroupId(), team.teamIndex) << i;
        EXPECT_EQ(racers[i]->TeamColorType(), team.teamMatColor) << i;
    }
    // A second grouping that kept the first one's entries would list more characters than there
    // are racers.
    size_t listed = 0;
    for (const TeamInfo& info : Team()->teamInfos)
        listed += info.teamPlayerList.size();
    EXPECT_EQ(listed, racers.size()) << "each character in one team record";
}

// The rotation moves on for each player, grouped or not. In the second case group 1 takes team 1,
// the ungrouped player at position 1 also gets team 1, and group 0 takes team 0. In the third,
// groups 3 and 7 fit neither of the two teams, so positions 0 and 2 give team 0 twice and two
// strays are counted. With three teams the fourth player wraps round to team 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamGroupingTest,
    ::testing::Values(GroupingCase{"ungrouped_alternate", 2, {-1, -1, -1, -1, -1, -1}, {0, 1, 0, 1, 0, 1}, 0},
                      GroupingCase{"counter_advances_for_grouped", 2, {1, -1, 0}, {1, 1, 0}, 0},
                      GroupingCase{"stray_group_takes_counter", 2, {3, -1, 7}, {0, 1, 0}, 2},
                      GroupingCase{"three_teams", 3, {-1, -1, -1, -1}, {0, 1, 2, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// sent is both the number of sync calls expected and the factor for the points: 3 * 0 while
// counting, 3 * 1 in play.
struct PointsCase
{
    const char* name;
    float countDuration;
    GameState state;
    int32_t sent;
};

class TeamPointsTest : public TeamFlowTest, public ::testing::WithParamInterface<PointsCase>
{
};

TEST_P(TeamPointsTest, PointsCountAndAreToldOnlyWhilePlaying)
{
    const PointsCase& c = GetParam();
    StartTeams(Team::TypeName, 4, 2, c.state,
               R"("gameDuration": 60, "countDuration": )" + std::to_string(c.countDuration));
    CallRecorder calls;
    Team()->AddGroupPoint(3, 1);
    // Team indexes -1 and 9 name no team, so neither call may send anything, even in play.
    Team()->AddGroupPoint(5, -1);
    Team()->AddGroupPoint(4, 9);
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), c.sent);
    EXPECT_EQ(Team()->TeamPoints(1), 3 * c.sent);
    if (c.sent == 1)
    {
        const CallRecorder::Call& call = *calls.Of("RpcSyncPointClient")[0];
        // The total comes first and the team index second, both for the one accepted call.
        EXPECT_EQ(CallRecorder::Argument<int32_t>(call, 0), 3);
        EXPECT_EQ(CallRecorder::Argument<int32_t>(call, 1), 1);
        // By a member: its own team.
        PlayerBase* member = MembersOf(0)[0];
        Team()->AddGroupPoint(2, *member);
        EXPECT_EQ(Team()->TeamPoints(0), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TeamPointsTest,
                         ::testing::Values(PointsCase{"counting", 100.0f, GameState::Counting, 0},
                                           PointsCase{"gaming", 0.0f, GameState::Gaming, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamFlowTest, PointsForANonMemberAndPersonalPointsOfNumberZeroAreDropped)
{
    StartTeams(Team::TypeName, 2, 2, GameState::Gaming);
    // A character that exists in the scene but was never put into a team, so its team index is -1.
    PlayerBase& outsider = *Engine::SceneObject::Create("Outsider")->AddComponent<TestBot>();
    CallRecorder calls;
    Team()->AddGroupPoint(4, outsider);
    EXPECT_EQ(calls.Count("RpcSyncPointClient"), 0);
    EXPECT_EQ(Team()->GetPlayerTeamIndex(outsider), -1);
    // Number 0 keeps no points at all, while number 12 adds up: 7 - 2 = 5.
    Team()->AddRelatePlayerScore(0, 7);
    Team()->AddRelatePlayerScore(12, 7);
    Team()->AddRelatePlayerScore(12, -2);
    EXPECT_EQ(Team()->PersonalPoints(0), 0);
    EXPECT_EQ(Team()->PersonalPoints(12), 5);
    // The team's own test answers for a const flow; the base's virtual test keeps its answer.
    const CorvidGameFlowManager_Team& flow = *Team();
    EXPECT_FALSE(flow.IsSameGroup(*racers[0], outsider));
    // Two players without a group are dealt out in turn, so racers 0 and 1 are in different teams.
    EXPECT_FALSE(flow.IsSameGroup(*racers[0], *racers[1]));
    EXPECT_TRUE(flow.IsSameGroup(*racers[0], *racers[0]));
    // With friendly fire on, not even a character and itself count as the same group.
    Team()->friendlyFire = true;
    EXPECT_FALSE(flow.IsSameGroup(*racers[0], *racers[0]));
    PlayerBase& a = *racers[0];
    // The call goes through a non-const base pointer and so reaches the base's version instead of
    // the const one tested above.
    EXPECT_FALSE(static_cast<CorvidGameFlowManager*>(Team())->IsSameGroup(a, a)) << "the base's test stands";
}

// winners lists team indexes from best to worst, because the winner list is compared in that
// order.
struct SettlementCase
{
    const char* name;
    int32_t teams;
    std::vector<int32_t> points;
    GameMode mode;
    std::vector<int32_t> winners;
};

class TeamSettlementTest : public TeamFlowTest, public ::testing::WithParamInterface<SettlementCase>
{
};

// Two players per team are settled directly, without waiting for the level to end. Besides the
// order of the winners, the test checks that each racer lands in exactly one of the two lists.
TEST_P(TeamSettlementTest, TheBestTeamsWinTiesGoingToTheLowerIndex)
{
    const SettlementCase& c = GetParam();
    StartTeams(Team::TypeName, 2 * c.teams, c.teams, GameState::Gaming);
    SetPoints(c.points);
    controller->ModeController().GameMode = c.mode;
    Team()->SettlementPlayers();
    EXPECT_EQ(Winners(), UidsOfTeams(c.winners));
    EXPECT_EQ(Winners().size() + Losers().size(), racers.size());
    for (uint64_t uid : Losers())
        EXPECT_FALSE(Contains(Winners(), uid));
}

// With points 5, 7, 7, 0 the tie goes to team 1: it wins alone in relax mode and ahead of team 2
// in elimination. In the last case the two unused team records hold 0 and rank above -2, so the
// second place goes to a team without players and team 1 supplies the only winners.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamSettlementTest,
    ::testing::Values(SettlementCase{"relax_tie_to_lower", 4, {5, 7, 7, 0}, GameMode::Relax, {1}},
                      SettlementCase{"elimination_best_two", 4, {5, 7, 7, 0}, GameMode::Elimination, {1, 2}},
                      SettlementCase{"two_teams_both_qualify", 2, {4, 9}, GameMode::Elimination, {1, 0}},
                      SettlementCase{"below_zero_ranks_after_empty", 2, {-2, 3}, GameMode::Elimination, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamFlowTest, ResultTextsAndLevelScoreComeFromTheTeamPoints)
{
    StartTeams(Team::TypeName, 4, 2, GameState::Gaming);
    SetPoints({12, 9});
    // The text lists four team records though two teams play, and the unused ones read 0.
    EXPECT_EQ(Team()->GetBattleResultStr(), std::optional<std::string>("12:9:0:0"));
    PlayerBasicInfo profile;
    // Groups outside 0 to 3 have no text, while group 3 is a valid record without players and
    // reads "0".
    const std::pair<int32_t, std::optional<std::string>> cases[] = {
        {0, "12"}, {1, "9"}, {3, "0"}, {-1, std::nullopt}, {4, std::nullopt}};
    for (const auto& [group, text] : cases)
    {
        profile.BattleGroupId = group;
        EXPECT_EQ(Team()->GetPlayerRelateResultStr(profile), text) << group;
    }
    // The level score depends on who won, so the settlement has to run first.
    Team()->SettlementPlayers();
    Team()->SetLevelScore();
    for (PlayerBase* winner : MembersOf(0))
        EXPECT_EQ(winner->PlayerWrap()->BasicInfo()->InnerScore, 12 + 9 + 9 + 1);
    for (PlayerBase* loser : MembersOf(1))
        EXPECT_EQ(loser->PlayerWrap()->BasicInfo()->InnerScore, 9);
}

TEST_F(TeamFlowTest, AMemberWhoLeftIsSettledAsALoserAfterTheTeams)
{
    StartTeams(Team::TypeName, 4, 2, GameState::Gaming);
    // Taken before the departure, since the test later needs this character's uid.
    PlayerBase* leaver = MembersOf(0)[0];
    const auto participant =
        std::make_shared<Corvid::Network::Player>("leaver", leaver->GetPlayerNr(), false);
    Team()->PlayerLeftRoomServer(participant.get());
    SetPoints({5, 1});
    Team()->SettlementPlayers();
    // Team 0 wins 5 to 1, but only the member who stayed is listed as a winner.
    EXPECT_EQ(Winners(), UidsOf({MembersOf(0)[1]}));
    ASSERT_EQ(Losers().size(), 3u);
    // The two losers of team 1 come first and the leaver is added behind them.
    EXPECT_EQ(Losers().back(), Uid(leaver));
}

struct AppraisalCase
{
    uint16_t scene;
    bool graded;
};

class TeamAppraisalTest : public TeamFlowTest, public ::testing::WithParamInterface<AppraisalCase>
{
};

// One racer gets 400 personal points and the other none. In the graded scenes these fall into the
// S range from 300 and the A range from 0 to 299; elsewhere the slot stays None and no overall
// grade is set.
TEST_P(TeamAppraisalTest, OnlyTheBulbAndDuckLevelsGradePersonalPoints)
{
    // Personal points of 300 or more grade S in both rules; the other rule's range would grade A.
    auto tuning = std::make_shared<PlayerAppraisesConfig>();
    LightingLevelAppraisesConfig lighting;
    // Lies below zero, so neither 400 nor 0 points can reach the top grade.
    lighting.ssRange = {-2, -1};
    lighting.sRange = {300, 100000};
    lighting.aRange = {0, 299};
    tuning->lightingLevelAppraisesConfigs.push_back(lighting);
    CumulativeScoreLevelAppraisesConfig cumulative;
    cumulative.ssRange = {-2, -1};
    cumulative.sRange = {300, 100000};
    cumulative.aRange = {0, 299};
    tuning->cumulativeScoreLevelAppraisesConfigs.push_back(cumulative);
    // Installed for the whole process, hence the DeInit at the end, so that later tests do not
    // grade by these ranges.
    PlayerAppraisesConfig::SetInstance(tuning);
    StartTeams(Team::TypeName, 2, 2, GameState::Gaming, R"("gameDuration": 60)", GetParam().scene);
    Team()->AddRelatePlayerScore(racers[0]->GetPlayerNr(), 400);
    Team()->DoAppraises(GameScene::DonotCare);
    const PlayerBasicInfo& scorer = *racers[0]->PlayerWrap()->BasicInfo();
    const PlayerBasicInfo& idle = *racers[1]->PlayerWrap()->BasicInfo();
    EXPECT_EQ(scorer.GameAppraises[0], GetParam().graded ? Appraise::S : Appraise::None);
    EXPECT_EQ(idle.GameAppraises[0], GetParam().graded ? Appraise::A : Appraise::None)
        << "no points, still graded";
    EXPECT_EQ(scorer.GameAppraise.has_value(), GetParam().graded);
    PlayerAppraisesConfig::DeInit();
}

// Two graded and two ungraded scene numbers, so both outcomes are covered.
INSTANTIATE_TEST_SUITE_P(Scenes, TeamAppraisalTest,
                         ::testing::Values(AppraisalCase{11, true}, AppraisalCase{23, true},
                                           AppraisalCase{9, false}, AppraisalCase{14, false}));

TEST_F(TeamFlowTest, TheMostOccupyingPlayerOfABulbLevelEarnsMedal24)
{
    auto content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    PlayerMedal::ResetMedalConfigurations();
    PlayerMedal::InitPlayerMedal()->Wait();
    StartTeams(Team::TypeName, 3, 2, GameState::Gaming);
    // Elimination is needed here because a relax battle records no medals.
    controller->ModeController().GameMode = GameMode::Elimination;
    auto* bulbs = Engine::SceneObject::Create("BulbManager")->AddComponent<BulbManager>();
    // Racer 1 occupies twice and racer 2 once, so there is a single clear leader and no tie to
    // settle.
    bulbs->AddOccupyCount(racers[1]);
    bulbs->AddOccupyCount(racers[1]);
    bulbs->AddOccupyCount(racers[2]);
    Team()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    const auto& medals = racers[1]->PlayerWrap()->BasicInfo()->Medals.Medals();
    ASSERT_EQ(medals.size(), 1u);
    EXPECT_EQ(medals[0].ids, (std::vector<uint32_t>{Team::kMostOccupyMedal}));
    EXPECT_TRUE(racers[2]->PlayerWrap()->BasicInfo()->Medals.Medals().empty());
    // Destroyed at once so that this manager and its counts do not reach the next test.
    Engine::Object::DestroyImmediate(bulbs->GetSceneObject());
    PlayerMedal::ResetMedalConfigurations();
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

// The duck flow is started by its own type name and then used through the plain team flow. Lookups
// beyond the two teams in play must give usable defaults: no material for index 2 and opaque black
// for index 5.
TEST_F(TeamFlowTest, TheDuckFlowIsTheTeamFlowUnderItsOwnName)
{
    StartTeams(CorvidGameFlowManager_Duck::TypeName, 4, 2, GameState::Gaming);
    ASSERT_NE(FlowAs<CorvidGameFlowManager_Duck>(), nullptr);
    EXPECT_EQ(ITeamFlow::Current(), static_cast<ITeamFlow*>(Team()));
    EXPECT_EQ(MembersOf(0).size(), 2u);
    EXPECT_EQ(Team()->GetTeamMateral(1), Engine::MaterialLibrary::Get("test_team_body_1"));
    EXPECT_EQ(Team()->GetEmissionMateral(0), Engine::MaterialLibrary::Get("test_team_glow_0"));
    EXPECT_EQ(Team()->GetTeamMateral(2), nullptr);
    EXPECT_EQ(Team()->GetTeamArrowName(1), "arrowsGroup1");
    EXPECT_EQ(Team()->GetTeamColor(5), Engine::Color(0, 0, 0, 1));
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

class TeamPropertyAssets : public Engine::EngineTest
{
};

// Loads the four team assets by name and compares each with a fixed table, so a swapped index,
// colour or material in the content shows up here.
TEST_F(TeamPropertyAssets, TheFourTeamsLoadWithTheirIndexColourMaterialsAndMarker)
{
    auto content =
        std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
    FrameWork::ResourceLoader::SetAssetStore(content.get());
    const std::tuple<const char*, int32_t, PlayerBase::TeamColor, const char*> teams[] = {
        {"TeamProperty_Red", 0, PlayerBase::TeamColor::Red, "capture_bulb_red"},
        {"TeamProperty_Blue", 1, PlayerBase::TeamColor::Blue, "capture_bulb_blue"},
        {"TeamProperty_Yellow", 2, PlayerBase::TeamColor::Yellow, "team_glow_yellow"},
        {"TeamProperty_Purple", 3, PlayerBase::TeamColor::Purple, "team_glow_purple"}};
    for (const auto& [address, index, colour, glow] : teams)
    {
        const std::shared_ptr<TeamProperty> team = TeamProperty::Load(address);
        ASSERT_NE(team, nullptr) << address;
        EXPECT_EQ(team->TeamIndex(), index);
        EXPECT_EQ(team->GetTeamMatColor(), colour);
        ASSERT_NE(team->EmissionMaterial(), nullptr);
        // Compared by identity with the library's entry, so an equal copy would not pass.
        EXPECT_EQ(team->EmissionMaterial(), Engine::MaterialLibrary::Get(glow));
        EXPECT_NE(team->TeamMaterial(), nullptr);
        EXPECT_EQ(team->TeamColor().a, 1.0f);
        EXPECT_EQ(team->TeamArrowName(), "arrowsGroup" + std::to_string(index));
        // The marker name alone is not enough: it must also resolve to a template that the content
        // can load.
        EXPECT_NE(content->LoadTemplate(FrameWork::ResourceLoader::Resolve(team->TeamArrowName())), nullptr);
        team->teamScore = 4;
        // Even a null entry lengthens the player list, which gives ResetTeam something to clear.
        team->teamPlayerList.emplace_back(nullptr);
        team->ResetTeam();
        EXPECT_EQ(team->TeamScore(), 0);
        EXPECT_EQ(team->TeamPlayerCount(), 0);
        EXPECT_EQ(TeamProperty::Load(address)->TeamScore(), 0) << "each load is a copy of its own";
    }
    // The store is local to this test and the loader holds only its raw pointer, so the pointer is
    // cleared first.
    FrameWork::ResourceLoader::SetAssetStore(nullptr);
}

} // namespace
} // namespace Wobbly::Testing
