/*
 * Checks the uneven teams from the bare split up to whole battles, ending with the cannon hunt
 * variant. Split is tested as a plain function with totals of 4 and 12; the other tests start a
 * level through the fixture, change teams or land hits, and read back members, recorded calls,
 * medals and results. SetUp fixes the shuffle seed before a test starts its level, so the teams
 * don't depend on the clock. Member lists shrink as runners are hit, so tests that need the
 * starting teams copy them first.
 */
#include "modes/team/CorvidGameFlowManager_UnBalanceGroup.h"

#include "gear/modes/StartPointRegister.h"
#include "items/HuntLinks.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "modes/team/SideFlowTestSupport.h"
#include "net/room/model/Player.h"
#include "player/items/PlayerItemBehaviour.h"

#include <gtest/gtest.h>

#include <set>

namespace Wobbly::Testing
{
namespace
{

using UnBalance = CorvidGameFlowManager_UnBalanceGroup;
using Cannon = CorvidGameFlowManager_CannonHunt_UnBalanceGroup;
using Team = UnBalance::TeamType;

// ---------------- the relaxed split ----------------

struct SplitCase
{
    const char* name;
    int32_t players;
    // Positions in the shuffled order that hold a user; all others are bots.
    std::vector<size_t> users;
    Team select;
    // Positions expected in the four-people team; all remaining ones must be in the large team.
    std::set<size_t> four;
};

class UnBalanceSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(UnBalanceSplitTest, ShuffledPositionsFormTheTeams)
{
    // Comparing the whole set of small positions also checks the large team, since the size check
    // has shown that each position has an answer.
    const SplitCase& c = GetParam();
    std::vector<bool> users(static_cast<size_t>(c.players), false);
    for (const size_t at : c.users)
        users[at] = true;
    const std::vector<Team> teams = UnBalance::Split(users, c.select, 4, 12);
    ASSERT_EQ(teams.size(), users.size());
    std::set<size_t> four;
    for (size_t i = 0; i < teams.size(); ++i)
        if (teams[i] == Team::fourPeopleTeam)
            four.insert(i);
    EXPECT_EQ(four, c.four);
}

// In the first three cases the step is (12 + 4) / 4 = 4. Ten characters reach only positions 0, 4
// and 8, so the small team stays at three; with twenty, position 16 also matches but finds it
// full. In users_late_to_small, bots 0 to 11 fill the large team, 12 and 13 overflow into the
// small one, and users 14 and 15 still find two places.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnBalanceSplitTest,
    ::testing::Values(SplitCase{"sixteen_every_fourth", 16, {}, Team::none, {0, 4, 8, 12}},
                      SplitCase{"ten_three_small", 10, {}, Team::none, {0, 4, 8}},
                      SplitCase{"twenty_small_stops_at_four", 20, {}, Team::none, {0, 4, 8, 12}},
                      // Both users small; twelve bots fill the large team, the last two bots go small.
                      SplitCase{"users_first_to_small", 16, {3, 9}, Team::fourPeopleTeam, {3, 9, 14, 15}},
                      SplitCase{"users_late_to_small", 16, {14, 15}, Team::fourPeopleTeam, {12, 13, 14, 15}},
                      // Users to the large team; bots small until it is full.
                      SplitCase{"users_to_large", 6, {0, 1}, Team::twelvePeopleTeam, {2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------- the flow in a battle ----------------

class UnBalanceFlowTest : public SideFlowFixture
{
protected:
    void SetUp() override
    {
        SideFlowFixture::SetUp();
        // The relaxed grouping shuffles with its own generator, seeded from the clock unless given one.
        UnBalance::SeedShuffle(16);
    }
    UnBalance* Sides() const { return FlowAs<UnBalance>(); }
    Cannon* Hunt() const { return FlowAs<Cannon>(); }
    std::vector<uint64_t> UidsOf(const std::vector<PlayerBase*>& characters) const
    {
        std::vector<uint64_t> uids;
        for (const PlayerBase* character : characters)
            uids.push_back(Uid(character));
        return uids;
    }
};

TEST_F(UnBalanceFlowTest, ASeededShuffleRepeatsItsTeamsAndAnEliminationBattleGroupsAsRelax)
{
    StartSides(UnBalance::TypeName, 16, GameState::Gaming);
    EXPECT_EQ(Sides()->TwelveCount(), 12);
    EXPECT_EQ(Sides()->FourMembers().size(), 4u);
    const auto grouped = [&](GameMode mode)
    {
        // Seeded before every grouping, because each shuffle moves the generator on and the next
        // one would give other teams.
        UnBalance::SeedShuffle(42);
        Sides()->SetPlayerGroup(mode);
        return UidsOf(Sides()->FourMembers());
    };
    // Created after the level has started, so only the three groupings below are counted, not the
    // one made at the start.
    CallRecorder calls;
    const std::vector<uint64_t> first = grouped(GameMode::Relax);
    EXPECT_EQ(grouped(GameMode::Relax), first) << "the same seed, the same teams";
    EXPECT_EQ(grouped(GameMode::Elimination), first) << "teams in an elimination battle too";
    EXPECT_EQ(Sides()->TwelveCount(), 12);
    ASSERT_EQ(calls.Count("RpcClientsUIUpdateHumanNum"), 3);
    // Index 2 is the call of the third grouping; its argument is the large team's count.
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcClientsUIUpdateHumanNum")[2], 0), 12);
}

struct CompetitionCase
{
    const char* name;
    // Pairs of member count and battle group id, dealt to the racers in order.
    std::vector<std::pair<int32_t, int32_t>> groups;
    // The expected large team is the run of twelveSize racers starting at this index.
    size_t twelveFrom;
    size_t twelveSize;
};

class UnBalanceCompetitionTest : public UnBalanceFlowTest,
                                 public ::testing::WithParamInterface<CompetitionCase>
{
};

TEST_P(UnBalanceCompetitionTest, TheLargerSideIsTheTwelvePeopleTeamAndOnATieSideB)
{
    const CompetitionCase& c = GetParam();
    StartSides(UnBalance::TypeName, 16, GameState::Gaming);
    // Replaces the relaxed teams from the start with competition groups; SetPlayerGroup then has
    // to empty the old teams before filling them.
    CompetitionGroups(c.groups);
    Sides()->SetPlayerGroup(GameMode::GroupCompetition);
    const std::vector<PlayerBase*> expected(racers.begin() + static_cast<long>(c.twelveFrom),
                                            racers.begin() + static_cast<long>(c.twelveFrom + c.twelveSize));
    std::vector<uint64_t> twelve = UidsOf(Sides()->TwelveMembers());
    std::vector<uint64_t> want = UidsOf(expected);
    // Sorted because only membership matters, not the order in which the groups were added.
    std::sort(twelve.begin(), twelve.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(twelve, want);
    EXPECT_EQ(Sides()->FourMembers().size(), 16 - c.twelveSize);
}

// In four_then_twelve the first group makes id 1 side A with 4 members, so side B's 12, from racer
// 4 on, form the large team. In three_groups_of_side_a, three groups share id 0 and add up to 12.
// With 8 against 8 the tie goes to side B, which starts at racer 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnBalanceCompetitionTest,
    ::testing::Values(CompetitionCase{"four_then_twelve", {{4, 1}, {12, 0}}, 4, 12},
                      CompetitionCase{"three_groups_of_side_a", {{4, 0}, {4, 0}, {4, 0}, {4, 1}}, 0, 12},
                      CompetitionCase{"tie_to_side_b", {{8, 0}, {8, 1}}, 8, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnBalanceFlowTest, SameGroupOnlyWhilePlaying)
{
    // Four characters are enough: with step 4, position 0 goes small and 1 to 3 go large, so the
    // members indexed below exist.
    StartSides(UnBalance::TypeName, 4, GameState::Counting, R"("gameDuration": 600, "countDuration": 100)");
    Sides()->SetPlayerGroup(GameMode::Relax);
    PlayerBase& a = *Sides()->TwelveMembers()[0];
    PlayerBase& b = *Sides()->TwelveMembers()[1];
    PlayerBase& small = *Sides()->FourMembers()[0];
    EXPECT_FALSE(Sides()->IsSameGroup(a, b)) << "before Gaming";
    ASSERT_TRUE(FramesUntil([&] { return Flow()->State() == GameState::Gaming; }, 1.0f));
    EXPECT_TRUE(Sides()->IsSameGroup(a, b));
    EXPECT_FALSE(Sides()->IsSameGroup(a, small));
    // Set on the running level: a and b are still in one team, yet no longer count as the same
    // group.
    Sides()->friendlyFire = true;
    EXPECT_FALSE(Sides()->IsSameGroup(a, b));
}

// ---------------- the cannon hunt ----------------

class CannonFlowTest : public UnBalanceFlowTest
{
protected:
    // Sixteen bots in play, with item slots; the medal table loaded.
    void StartCannon()
    {
        StartSides(Cannon::TypeName, 16, GameState::Gaming, R"("gameDuration": 600)",
                   [this]
                   {
                       // Added before play, since operators are handed their cannon through this
                       // component.
                       for (PlayerBase* character : racers)
                           character->GetSceneObject()->AddComponent<PlayerItemBehaviour>();
                   });
        LoadMedals();
    }
    void Hit(size_t op, size_t runner)
    {
        // Both indexes refer to the teams as they are now. A runner who is hit leaves the list, so
        // repeating runner 0 hits a new runner each time.
        ICannonHuntFlow::Current()->OnAttacking(*Hunt()->FourMembers()[op], *Hunt()->TwelveMembers()[runner]);
    }
};

TEST_F(CannonFlowTest, OperatorsTakeGroupOneAndTheCannonWithoutTheirPhoneSetting)
{
    // Recording starts before the level does, so that a setting call sent during the start would
    // be caught.
    CallRecorder calls;
    StartCannon();
    for (PlayerBase* op : Hunt()->FourMembers())
    {
        EXPECT_EQ(op->GetGroupId(), Cannon::kOperatorGroup);
        EXPECT_EQ(op->GetComponent<PlayerItemBehaviour>()->ItemID(), Cannon::kCannonItem);
        EXPECT_FALSE(op->GetComponent<PlayerItemBehaviour>()->NeedGetItemEffect);
    }
    for (PlayerBase* runner : Hunt()->TwelveMembers())
    {
        EXPECT_EQ(runner->GetGroupId(), Cannon::kRunnerGroup);
        // Runners have the item component too, but hold nothing: -1.
        EXPECT_EQ(runner->GetComponent<PlayerItemBehaviour>()->ItemID(), -1);
    }
    EXPECT_EQ(calls.Count("FourPeopleTeamSetting"), 0) << "bots have no phone";
}

struct HitsCase
{
    const char* name;
    // Operator and runner index of each hit, in order; the runner index counts among those still
    // in at that moment.
    std::vector<std::pair<size_t, size_t>> hits;
    std::vector<bool> mostHits;
    // Index of the operator who hit first; ignored when there are no hits.
    size_t firstHitter;
};

class CannonMedalTest : public CannonFlowTest, public ::testing::WithParamInterface<HitsCase>
{
};

TEST_P(CannonMedalTest, MostHitsTiedAllEarnAndOnlyTheFirstHitEarnsTheFirstHitMedal)
{
    const HitsCase& c = GetParam();
    StartCannon();
    // Copied before the hits, so that index i stays the same operator as in the case's
    // expectations.
    const std::vector<PlayerBase*> operators = Hunt()->FourMembers();
    for (const auto& [op, runner] : c.hits)
        Hit(op, runner);
    // Taken after the hits and before the end, which leaves exactly the runners who were never
    // hit.
    const std::vector<PlayerBase*> survivors = Hunt()->TwelveMembers();
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    for (size_t i = 0; i < operators.size(); ++i)
    {
        EXPECT_EQ(HasMedal(operators[i], Cannon::kMostHitsMedal), c.mostHits[i]) << i;
        EXPECT_EQ(HasMedal(operators[i], Cannon::kFirstHitMedal), !c.hits.empty() && i == c.firstHitter) << i;
    }
    for (PlayerBase* runner : survivors)
        EXPECT_TRUE(HasMedal(runner, Cannon::kSurvivorMedal));
    EXPECT_TRUE(EachListedOnce());
}

// In two_tied_at_three operators 0 and 1 each hit three times and operator 2 once, so the first
// two share the medal, while operator 1 alone has the first hit. Without hits all are level at
// zero, and nobody earns it.
INSTANTIATE_TEST_SUITE_P(Cases, CannonMedalTest,
                         ::testing::Values(HitsCase{"two_tied_at_three",
                                                    {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}},
                                                    {true, true, false, false},
                                                    1},
                                           HitsCase{"no_hits", {}, {false, false, false, false}, 0},
                                           HitsCase{"one_hit", {{3, 2}}, {false, false, false, true}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CannonFlowTest, TheLastRunnerHitEndsTheLevelAtTheNextTickAndTheOperatorsWin)
{
    StartCannon();
    const std::vector<PlayerBase*> operators = Hunt()->FourMembers();
    const std::vector<PlayerBase*> runners = Hunt()->TwelveMembers();
    CallRecorder calls;
    // Eleven hits, shared among the four operators in turn, leave one runner in.
    for (size_t i = 0; i + 1 < runners.size(); ++i)
        Hit(i % 4, 0);
    // Ticks with one runner left must not end the level.
    Frames(2, kFrame);
    EXPECT_EQ(Flow()->State(), GameState::Gaming);
    Hit(0, 0);
    // One call per runner: eleven from the loop and the last hit.
    EXPECT_EQ(calls.Count("RpcPlayerCaught"), 12);
    EXPECT_EQ(CallRecorder::Argument<int32_t>(*calls.Of("RpcClientsUIUpdateHumanNum").back(), 0), 0);
    // The hit only empties the team; it takes a tick of Flow to end the level.
    Frames(1, kFrame);
    EXPECT_NE(Flow()->State(), GameState::Gaming);
    ASSERT_TRUE(UntilLevelOver());
    std::vector<uint64_t> winners = Winners();
    std::vector<uint64_t> want = UidsOf(operators);
    std::sort(winners.begin(), winners.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(winners, want);
    // The first runner hit has order number 0 and comes last among the losers.
    EXPECT_EQ(Losers().back(), Uid(runners[0]));
    EXPECT_TRUE(EachListedOnce());
}

TEST_F(CannonFlowTest, HitsOutsidePlayOrNotByAnOperatorOnARunnerPutNobodyOut)
{
    StartCannon();
    PlayerBase& op = *Hunt()->FourMembers()[0];
    PlayerBase& runner = *Hunt()->TwelveMembers()[0];
    PlayerBase& other = *Hunt()->TwelveMembers()[1];
    // Three hits that must be ignored: runner on runner, operator on operator, and, once the level
    // has ended, operator on runner.
    Hunt()->OnAttacking(runner, other);
    Hunt()->OnAttacking(op, *Hunt()->FourMembers()[1]);
    EXPECT_EQ(Hunt()->TwelveCount(), 12);
    Flow()->EndGameImmediate();
    Hunt()->OnAttacking(op, runner);
    EXPECT_EQ(Hunt()->TwelveCount(), 12) << "the level no longer plays";
    EXPECT_EQ(Hunt()->ignoredHits, 3);
    // None of the ignored hits may use up the first-kill mark.
    EXPECT_TRUE(Hunt()->isFirstKill);
}

TEST_F(CannonFlowTest, ALeaverIsSettledWithItsTeam)
{
    StartCannon();
    PlayerBase* op = Hunt()->FourMembers()[0];
    // An operator leaves; the runners keep a member to the end and win.
    const auto participant = std::make_shared<Corvid::Network::Player>("leaver", op->GetPlayerNr(), false);
    Hunt()->PlayerLeftRoomServer(participant.get());
    EXPECT_EQ(Hunt()->FourMembers().size(), 3u);
    // Only the leaver's own team slot is filled, through the TeamType index 1.
    ASSERT_EQ(Hunt()->leavers[static_cast<size_t>(Team::fourPeopleTeam)].size(), 1u);
    // Operator 0 is now another character, since the leaver is out of the list.
    Hit(0, 0);
    Flow()->EndGameImmediate();
    ASSERT_TRUE(UntilLevelOver());
    const std::vector<uint64_t> losers = Losers();
    EXPECT_TRUE(Contains(losers, Uid(op)));
    // The eleven runners still in play and the one who was hit make twelve.
    EXPECT_EQ(Winners().size(), 12u) << "the runner hit wins with its team";
    EXPECT_TRUE(EachListedOnce());
}

} // namespace
} // namespace Wobbly::Testing
