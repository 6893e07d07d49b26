// The team rules of team levels over the roster's competition groups, with the score tables of the
// group-competition settings.
#include "engine/loop/EngineTest.h"
#include "framework/config/AppConfig.h"
#include "player/roster/BattleGroup.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Wobbly
{
namespace
{
class TeamRulesTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        roster = Engine::SceneObject::Create("Roster")->AddComponent<PlayerManager>();
    }
    void TearDown() override
    {
        AppConfig::SetInstance(nullptr);
        EngineTest::TearDown();
    }

    // A group whose members have these level scores; its team score and previous battle group as given.
    CompetitionPlayers& Group(int32_t teamScore, std::vector<int32_t> levelScores = {}, int32_t groupId = 0)
    {
        CompetitionPlayers& group = roster->CompetitionPlayers.emplace_back();
        group.TeamData.Scores = teamScore;
        group.TeamData.BattleGroupId = groupId;
        group.TeamData.TeamName = std::to_string(roster->CompetitionPlayers.size() - 1);
        for (const int32_t score : levelScores)
        {
            auto profile = std::make_shared<PlayerBasicInfo>();
            profile->InnerScore = score;
            auto wrapper = std::make_shared<PlayerWrapper>(nullptr);
            wrapper->UpdateUserPlayerInfo(profile, nullptr);
            group.Add(wrapper);
        }
        return group;
    }
    // Battle group ids by the groups' names, in creation order.
    std::vector<int32_t> IdsInCreationOrder() const
    {
        std::vector<int32_t> ids(roster->CompetitionPlayers.size(), -9);
        for (const CompetitionPlayers& group : roster->CompetitionPlayers)
            ids[static_cast<size_t>(std::stoi(*group.TeamData.TeamName))] =
                group.TeamData.BattleGroupId;
        return ids;
    }
    std::vector<int32_t> Scores() const
    {
        std::vector<int32_t> scores;
        for (const CompetitionPlayers& group : roster->CompetitionPlayers)
            scores.push_back(group.TeamData.Scores);
        return scores;
    }
    std::vector<bool> Winners() const
    {
        std::vector<bool> winners;
        for (const CompetitionPlayers& group : roster->CompetitionPlayers)
            winners.push_back(group.TeamData.IsWinner);
        return winners;
    }

    PlayerManager* roster = nullptr;
};

TEST_F(TeamRulesTest, FourGroupsPlayInGroupsByTeamScore)
{
    for (const int32_t score : {10, 60, 30, 50, 20, 40})
        Group(score, {1});
    roster->GetBattleGroup(GroupType::Four)->SetGroupID(GroupType::Four);
    // Sorted: 60, 50, 40, 30, 20, 10 take 0, 1, 2, 3, 0, 1.
    EXPECT_EQ(Scores(), (std::vector<int32_t>{60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(IdsInCreationOrder(), (std::vector<int32_t>{1, 0, 3, 1, 0, 2}));
    for (const CompetitionPlayers& group : roster->CompetitionPlayers)
        EXPECT_EQ(group.Players.front()->BattleGroupId(), group.TeamData.BattleGroupId) << "members follow";
}

TEST_F(TeamRulesTest, BinarySidesAndTheMasterSide)
{
    // Team scores 40, 30, 20, 10 on previous sides 1, 0, 0, 1: side 0 sums 50 against 50, but it took the
    // lead at 50 > 40 and an equal sum does not take it back.
    Group(40, {}, 1);
    Group(30, {}, 0);
    Group(20, {}, 0);
    Group(10, {}, 1);
    roster->GetBattleGroup(GroupType::Binary)->SetGroupID(GroupType::Binary);
    EXPECT_EQ(IdsInCreationOrder(), (std::vector<int32_t>{0, 1, 1, 0}));
    std::vector<bool> masters;
    for (const CompetitionPlayers& group : roster->CompetitionPlayers)
        masters.push_back(group.TeamData.IsMaster);
    EXPECT_EQ(masters, (std::vector<bool>{false, true, true, false}));

    // Equal sums from the start: the first side seen stays the master side.
    roster->CompetitionPlayers.clear();
    Group(30, {}, 1);
    Group(30, {}, 0);
    roster->GetBattleGroup(GroupType::Binary)->SetGroupID(GroupType::Binary);
    EXPECT_TRUE(roster->CompetitionPlayers[0].TeamData.IsMaster);
    EXPECT_FALSE(roster->CompetitionPlayers[1].TeamData.IsMaster);
}

TEST_F(TeamRulesTest, UnBalancePutsAStreakAloneElseGroupsOfThree)
{
    for (const int32_t score : {10, 40, 30, 20})
        Group(score);
    roster->GetBattleGroup(GroupType::UnBalance)->SetGroupID(GroupType::UnBalance);
    EXPECT_EQ(IdsInCreationOrder(), (std::vector<int32_t>{1, 0, 0, 0})) << "sorted 40, 30, 20 | 10";

    roster->CompetitionPlayers[2].TeamData.SequentWins = 2;
    roster->GetBattleGroup(GroupType::UnBalance)->SetGroupID(GroupType::UnBalance);
    EXPECT_EQ(IdsInCreationOrder(), (std::vector<int32_t>{0, 1, 0, 0})) << "the top team score plays alone";
}

TEST_F(TeamRulesTest, LevelScoresComeFromTheConfiguredTables)
{
    // The settings' own tables, as a configuration file gives them.
    std::string error;
    const auto doc = FrameWork::JsonReader::Parse(
        R"({"ScoreConfig": [{"GroupType": 1, "Scores": [40, 20, 10, 5]}, {"GroupType": 2, "Scores": [30, 30, 8, 8]},
                            {"GroupType": 3, "Scores": [50, 6, 6, 6]}, {"GroupType": 3, "Scores": [12, 12, 12, 2]}]})",
        "test", error);
    ASSERT_TRUE(doc) << error;
    ASSERT_TRUE(FrameWork::JsonReader::ReadRecord(*doc, "test",
                                                  AppConfig::Instance()->Config().competitionConfig, error))
        << error;

    const struct
    {
        GroupType type;
        // The groups' battle groups before scoring, and their team scores after, by level-score order.
        std::vector<int32_t> groupIds;
        std::vector<int32_t> scores;
        std::vector<bool> winners;
    } cases[] = {
        {GroupType::Four, {0, 1, 2, 3}, {40, 20, 10, 5}, {true, false, false, false}},
        {GroupType::Binary, {0, 1, 1, 0}, {30, 30, 8, 8}, {true, true, false, false}},
        // The lone group (side 1) outscores the other three together: the first UnBalance table.
        {GroupType::UnBalance, {1, 0, 0, 0}, {50, 6, 6, 6}, {true, false, false, false}},
        // The side of the top group (three groups) outscores the lone last group: the second table,
        // three winners.
        {GroupType::UnBalance, {0, 0, 0, 1}, {12, 12, 12, 2}, {true, true, true, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        roster->CompetitionPlayers.clear();
        // Level scores 10, 50, 5, 20 in creation order: sorted 50, 20, 10, 5.
        Group(0, {4, 6}, c.groupIds[2]);
        Group(0, {50}, c.groupIds[0]);
        Group(0, {2, 3}, c.groupIds[3]);
        Group(0, {15, 5}, c.groupIds[1]);
        roster->GetBattleGroup(c.type)->SetScore();
        EXPECT_EQ(Scores(), c.scores);
        EXPECT_EQ(Winners(), c.winners);
        EXPECT_EQ(roster->CompetitionPlayers[0].TeamData.SequentWins, 1);
        // The member with the highest final score of each group is its best player.
        for (const CompetitionPlayers& group : roster->CompetitionPlayers)
            EXPECT_TRUE(group.Players.front()->BasicInfo()->IsMvpOrSvp);
    }
}

TEST_F(TeamRulesTest, AGroupWithoutMembersStillScoresAndANamelessLeaderGivesWayToRank)
{
    CompetitionPlayers& empty = Group(3);
    empty.SetScore(true, 25);
    empty.SetScore(true, 4);
    EXPECT_EQ(empty.TeamData.Scores, 32);
    EXPECT_EQ(empty.TeamData.SequentWins, 2);
    empty.SetScore(false, 0);
    EXPECT_EQ(empty.TeamData.SequentWins, 0);

    CompetitionPlayers& named = Group(0, {0, 0, 0});
    const std::vector<std::pair<const char*, uint32_t>> members = {{"Low", 100}, {"High", 900}, {"Mid", 500}};
    for (size_t i = 0; i < members.size(); ++i)
    {
        named.Players[i]->BasicInfo()->NickName = members[i].first;
        named.Players[i]->BasicInfo()->DanScore = members[i].second;
    }
    named.SetTeamName();
    EXPECT_EQ(named.TeamData.TeamName, "High");
}

} // namespace
} // namespace Wobbly
