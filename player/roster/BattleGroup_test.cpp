/*
 * Checks the team rules on small hand-made lists of groups, then the naming, scoring and JSON of a
 * single group. The rules hold a reference to the test's own vector, so results are read from that
 * vector after the call, in its new order. Expected lists therefore pin both the sort and the
 * values written. Group scores come from a shared set of tables, except where a test needs a table
 * that is too short.
 */
#include "player/roster/BattleGroup.h"

#include "engine/loop/LogCapture.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Wobbly
{
namespace
{
using Framework::Controller::ScoreConfig;

// A group named by its team score, with members of the given level scores.
CompetitionPlayers Group(int32_t teamScore, int32_t battleGroupId = 0, std::vector<int32_t> levelScores = {})
{
    CompetitionPlayers group;
    group.TeamData.Scores = teamScore;
    group.TeamData.BattleGroupId = battleGroupId;
    for (const int32_t score : levelScores)
    {
        // The wrapper gets no character, only a profile whose InnerScore feeds TotalLevelScore.
        auto wrapper = std::make_shared<PlayerWrapper>(nullptr);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->InnerScore = score;
        wrapper->UpdateUserPlayerInfo(profile, nullptr);
        group.Add(wrapper);
    }
    return group;
}

// Reads in list order, so comparing the result also checks how the rule sorted the groups.
std::vector<int32_t> TeamScores(const std::vector<CompetitionPlayers>& groups)
{
    std::vector<int32_t> out;
    for (const CompetitionPlayers& group : groups)
        out.push_back(group.TeamData.Scores);
    return out;
}

std::vector<int32_t> GroupIds(const std::vector<CompetitionPlayers>& groups)
{
    std::vector<int32_t> out;
    for (const CompetitionPlayers& group : groups)
        out.push_back(group.TeamData.BattleGroupId);
    return out;
}

// The order of the two UnBalance tables matters: the first is used for case A in SetScore, the
// second otherwise.
const std::vector<ScoreConfig> Tables{
    {GroupType::Four, {40, 30, 20, 10, 5, 1}},
    {GroupType::Binary, {8, 7, 2, 1}},
    {GroupType::UnBalance, {100, 50, 40, 30}},
    {GroupType::UnBalance, {9, 8, 7, 1}},
};

TEST(TeamRules, FourGroupsAssignByTeamScoreModuloFour)
{
    std::vector<CompetitionPlayers> groups;
    // The scores start unsorted, so the expected ids hold only if the sort runs before the
    // numbering.
    for (const int32_t score : {5, 60, 10, 40, 30, 20})
        groups.push_back(Group(score));
    FourGroup rule(groups, Tables);
    rule.SetGroupID(GroupType::Four);
    EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{60, 40, 30, 20, 10, 5}));
    EXPECT_EQ(GroupIds(groups), (std::vector<int32_t>{0, 1, 2, 3, 0, 1}));
}

TEST(TeamRules, BinaryAssignsTwoSidesAndTheLeadingSideIsMaster)
{
    {
        SCOPED_TRACE("side 0 overtakes side 1");
        // Sorted, this is 50 (side 1), 40 (side 0), 30 (side 0), 10 (side 1). Side 0 ends with 70
        // and side 1 with 60, although side 1 owns the top group.
        std::vector<CompetitionPlayers> groups{Group(10, 1), Group(50, 1), Group(30, 0), Group(40, 0)};
        BinaryGroup rule(groups, Tables);
        rule.SetGroupID(GroupType::Binary);
        EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{50, 40, 30, 10}));
        EXPECT_EQ(GroupIds(groups), (std::vector<int32_t>{0, 1, 1, 0}));
        std::vector<bool> masters;
        for (const CompetitionPlayers& group : groups)
            masters.push_back(group.TeamData.IsMaster);
        // The masters are the groups of 40 and 30, judged by the side they came from and not by
        // the ids just assigned.
        EXPECT_EQ(masters, (std::vector<bool>{false, true, true, false}));
    }
    {
        SCOPED_TRACE("equal sums: the first side seen stays master");
        // Side 0 reaches 30 + 20 = 50, which equals side 1 but does not exceed it.
        std::vector<CompetitionPlayers> groups{Group(50, 1), Group(30, 0), Group(20, 0)};
        BinaryGroup rule(groups, Tables);
        rule.SetGroupID(GroupType::Binary);
        EXPECT_TRUE(groups[0].TeamData.IsMaster);
        EXPECT_FALSE(groups[1].TeamData.IsMaster);
        EXPECT_FALSE(groups[2].TeamData.IsMaster);
    }
}

TEST(TeamRules, UnBalanceGroupsOfThreeOrTheStreakAlone)
{
    for (const bool streak : {false, true})
    {
        SCOPED_TRACE(streak ? "a streak of 2 wins" : "no streak");
        std::vector<CompetitionPlayers> groups{Group(10), Group(40), Group(30), Group(20)};
        // The streak is on the group of 30, which sorts second. The expected ids still put the
        // group of 40 alone, as the streak only selects the split.
        if (streak)
            groups[2].TeamData.SequentWins = 2;
        UnBalanceGroup rule(groups, Tables);
        rule.SetGroupID(GroupType::UnBalance);
        EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{40, 30, 20, 10}));
        EXPECT_EQ(GroupIds(groups),
                  streak ? (std::vector<int32_t>{1, 0, 0, 0}) : (std::vector<int32_t>{0, 0, 0, 1}));
    }
}

TEST(TeamRules, ScoresFromTheScoreTablesByLevelScore)
{
    {
        SCOPED_TRACE("Four: the top level score wins");
        // The level totals are 3, 9 and 0, so the second group moves to the front and takes 40.
        std::vector<CompetitionPlayers> groups{Group(0, 0, {1, 2}), Group(0, 1, {9}), Group(0, 2, {})};
        // The earlier win travels with the group through the sort, so its win here makes the
        // streak 2.
        groups[1].TeamData.SequentWins = 1;
        FourGroup rule(groups, Tables);
        rule.SetScore();
        EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{40, 30, 20}));
        EXPECT_TRUE(groups[0].TeamData.IsWinner);
        EXPECT_EQ(groups[0].TeamData.SequentWins, 2);
        EXPECT_FALSE(groups[1].TeamData.IsWinner);
        EXPECT_EQ(groups[2].TeamData.SequentWins, 0) << "a group without members is scored too";
        EXPECT_EQ(groups[2].TeamData.Scores, 20);
    }
    {
        SCOPED_TRACE("Binary: the top two win");
        // Every group starts with a team score of 1, so the expected 9, 8, 3, 2 show that the
        // table's 8, 7, 2, 1 is added and does not replace it.
        std::vector<CompetitionPlayers> groups{Group(1, 0, {1}), Group(1, 0, {3}), Group(1, 0, {2}),
                                               Group(1, 0, {0})};
        BinaryGroup rule(groups, Tables);
        rule.SetScore();
        EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{9, 8, 3, 2}));
        EXPECT_TRUE(groups[1].TeamData.IsWinner);
        EXPECT_FALSE(groups[2].TeamData.IsWinner);
    }
    // One uneven match: levelScores and sides run in parallel by group, and winners is how many
    // leading positions must win.
    struct Row
    {
        const char* name;
        std::vector<int32_t> levelScores;
        std::vector<int32_t> sides;
        std::vector<int32_t> expected;
        int winners;
    };
    // The top group's side against the rest is 30 to 25, 20 to 25, 35 to 40 and 30 to 2. A lone
    // side that is ahead and a larger side that is behind use the first table; the other two rows
    // use the second.
    const Row rows[] = {
        {"alone and ahead of the rest: first table", {30, 10, 10, 5}, {1, 0, 0, 0}, {100, 50, 40, 30}, 1},
        {"alone and behind the rest: second table", {20, 10, 10, 5}, {1, 0, 0, 0}, {9, 8, 7, 1}, 3},
        {"with others and behind the rest: first table", {30, 20, 20, 5}, {0, 1, 1, 0}, {100, 50, 40, 30}, 1},
        {"with others and ahead: second table", {20, 10, 1, 1}, {0, 0, 1, 1}, {9, 8, 7, 1}, 3},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<CompetitionPlayers> groups;
        // The level scores are listed from high to low, so the sort leaves the groups in row
        // order.
        for (size_t i = 0; i < row.levelScores.size(); ++i)
            groups.push_back(Group(0, row.sides[i], {row.levelScores[i]}));
        UnBalanceGroup rule(groups, Tables);
        rule.SetScore();
        EXPECT_EQ(TeamScores(groups), row.expected);
        for (size_t j = 0; j < groups.size(); ++j)
            EXPECT_EQ(groups[j].TeamData.IsWinner, static_cast<int>(j) < row.winners) << j;
    }
}

TEST(TeamRules, AMissingScoreTableEntryScoresZeroAndIsLogged)
{
    Engine::Log::SetEchoToStderr(false);
    // Has to exist before SetScore runs, so that the error it logs is captured.
    Engine::LogCapture log;
    std::vector<CompetitionPlayers> groups{Group(0, 0, {2}), Group(0, 0, {1})};
    // One entry for two groups: position 0 is paid 5, and position 1 lies past the end.
    FourGroup rule(groups, {{GroupType::Four, {5}}});
    rule.SetScore();
    EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{5, 0}));
    EXPECT_TRUE(log.Contains("the Four score table has no entry 1"));
}

TEST(TeamRules, SortsCompareWithoutOverflowAndKeepEqualGroupsInOrder)
{
    constexpr int32_t low = std::numeric_limits<int32_t>::min();
    constexpr int32_t high = std::numeric_limits<int32_t>::max();
    // Comparing by subtraction would overflow on low and high; the two zeros and the two lows test
    // ties.
    std::vector<CompetitionPlayers> groups{Group(low), Group(high), Group(0), Group(0), Group(low)};
    // The letters a to e record the starting positions, which lets groups with equal scores be
    // told apart.
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i].TeamData.TeamName = std::string(1, static_cast<char>('a' + i));
    EXPECT_LT(groups[1].CompareTo(groups[0]), 0);
    EXPECT_GT(groups[0].CompareTo(groups[1]), 0);
    EXPECT_EQ(groups[2].CompareTo(groups[3]), 0);
    FourGroup rule(groups, Tables);
    rule.SetGroupID(GroupType::Four);
    std::string order;
    for (const CompetitionPlayers& group : groups)
        order += *group.TeamData.TeamName;
    EXPECT_EQ(order, "bcdae") << "highest first, equal scores in their order";
    EXPECT_EQ(GroupIds(groups), (std::vector<int32_t>{0, 1, 2, 3, 0}));

    // Works on the list the previous rule left, so the ids and scores must come out exactly as
    // they went in.
    DefaultGroup none(groups, Tables);
    none.SetGroupID(GroupType::ErrorType);
    none.SetScore();
    EXPECT_EQ(GroupIds(groups), (std::vector<int32_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(TeamScores(groups), (std::vector<int32_t>{high, 0, 0, low, low})) << "no teams, nothing scored";
}

TEST(CompetitionPlayers, TeamNameAndBestPlayer)
{
    CompetitionPlayers group;
    const auto member = [](const char* nick, uint32_t dan, bool leader)
    {
        auto wrapper = std::make_shared<PlayerWrapper>(nullptr);
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->NickName = nick;
        profile->DanScore = dan;
        profile->IsTeamLeader = leader;
        // Derives the level from dan, so the member with 90 has level 9 and can be recognised in
        // the teammate list.
        profile->UserLevel = dan / 10;
        wrapper->UpdateUserPlayerInfo(profile, nullptr);
        return wrapper;
    };
    group.SetTeamName();
    EXPECT_EQ(group.TeamData.TeamName, "") << "empty without members";
    group.Add(member("Low", 10, false));
    // A leader without a name sends SetTeamName to its fallback, the member with the highest
    // DanScore.
    group.Add(member("", 5, true));
    group.Add(member("High", 90, false));
    group.SetTeamName();
    EXPECT_EQ(group.TeamData.TeamName, "High") << "the leader has no name";
    ASSERT_EQ(group.TeamData.TeammateList.size(), 3u);
    // The fallback sorts Players but not TeammateList, so "High", added last, is still at index 2
    // here.
    EXPECT_EQ(group.TeamData.TeammateList[2].Level, 9u) << "the profile's user level";

    // After the sort by DanScore (90, 10, 5), index 2 is the unnamed leader. The S grade lifts it
    // above the others, and SetScore moves it to the front.
    group.Players[2]->BasicInfo()->GameAppraises = {Appraise::S};
    group.SetScore(true, 3);
    EXPECT_TRUE(group.Players[0]->BasicInfo()->IsMvpOrSvp);
    EXPECT_EQ(group.Players[0]->NickName(), "");
    EXPECT_FALSE(group.Players[1]->BasicInfo()->IsMvpOrSvp);

    group.SetTeamRank(2);
    EXPECT_EQ(group.Players[1]->BasicInfo()->GroupRank, 2u);

    // The ordered JSON type keeps insertion order, so the key sequence can be compared as well as
    // the names.
    const nlohmann::ordered_json json = group.TeamData.ToJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"TeamName", "BattleTeamId", "BattleGroupId", "TeammateList", "Scores",
                                        "SequentWins", "IsMaster", "LevelScores", "IsWinner"}));
    keys.clear();
    for (const auto& [key, value] : json["TeammateList"][0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"UID", "RoleId", "Clothes", "Behaviors", "NickName", "Level",
                                              "Gender", "HeadImgId"}));
}

} // namespace
} // namespace Wobbly
