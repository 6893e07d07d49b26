#include "match/EliminateResultData.h"

#include "match/TeamResistResultData.h"
#include "player/roster/PlayerWrapper.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wobbly
{
namespace
{
TeammateData Mate(uint64_t uid, std::optional<std::string> nickName,
                  std::optional<std::vector<uint32_t>> clothes = {})
{
    TeammateData mate;
    mate.UID = uid;
    mate.RoleId = 20;
    mate.NickName = nickName;
    mate.Clothes = std::move(clothes);
    return mate;
}

TEST(EliminateResultData, DebugTextNamesEveryStateAndCountsTheSurvivors)
{
    EliminateResultData none;
    EXPECT_EQ(none.ToString(), "最后一局：×\n存活玩家数：0");

    EliminateResultData result;
    result.IsFinal = true;
    result.Data = {
        {Mate(5, "Ann"), 0}, {Mate(6, "Bo", std::vector<uint32_t>{3, 4}), 1}, {Mate(7, std::nullopt), 9}};
    EXPECT_EQ(result.ToString(), "最后一局：√\n"
                                 "1\tUID:5\tState:生存\tRoleId:20\tNickName:Ann\n"
                                 "2\tUID:6\tState:这局被淘汰\tRoleId:20\tNickName:Bo\nClothes：3,4\n"
                                 "3\tUID:7\tState:已淘汰\tRoleId:20\tNickName:\n"
                                 "存活玩家数：1");
}

TEST(EliminateResultData, TravelsAsJsonOfItsPropertiesByName)
{
    EliminateResultData result;
    result.IsFinal = true;
    result.Data = {{Mate(5, "Ann", std::vector<uint32_t>{3}), 2}};
    const std::string text = result.ToJsonText();
    EXPECT_EQ(text, R"({"Data":[{"PlayerData":{"UID":5,"RoleId":20,"Clothes":[3],"Behaviors":null,)"
                    R"("NickName":"Ann","Level":0,"Gender":0,"HeadImgId":0},"State":2}],"IsFinal":true})");
    const std::optional<EliminateResultData> back = EliminateResultData::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJsonText(), text);

    std::string error;
    EXPECT_FALSE(EliminateResultData::Parse(R"({"Data":[{"State":"x"}]})", &error));
    EXPECT_NE(error.find("elimination result"), std::string::npos);
}

TEST(EliminateResultData, ASnapshotFromARosterRecordCarriesTheProfilesUserLevel)
{
    auto profile = std::make_shared<PlayerBasicInfo>();
    profile->UID = 42;
    profile->UserLevel = 17;
    profile->Gender = 2;
    profile->HeadImgId = 9;
    profile->NickName = "Cy";
    PlayerWrapper wrapper(nullptr);
    wrapper.UpdateUserPlayerInfo(profile, nullptr);
    const TeammateData mate(wrapper);
    EXPECT_EQ(mate.UID, 42u);
    EXPECT_EQ(mate.Level, 17u);
    EXPECT_EQ(mate.Gender, 2u);
    EXPECT_EQ(mate.HeadImgId, 9u);
}

TEST(TeamResistResultData, TravelsAsJsonWithTheGroupTypeAsItsNumber)
{
    TeamResistResultData result;
    result.RoundCount = 2;
    result.GroupType = GroupType::UnBalance;
    TeamResistData team;
    team.TeamName = "Ann";
    team.BattleGroupId = 1;
    team.Scores = 25;
    team.SequentWins = 2;
    team.IsWinner = true;
    team.TeammateList.push_back(Mate(5, "Ann"));
    result.Data.push_back(team);
    const std::string text = result.ToJsonText();
    EXPECT_EQ(text,
              R"({"Data":[{"TeamName":"Ann","BattleTeamId":0,"BattleGroupId":1,"TeammateList":[)"
              R"({"UID":5,"RoleId":20,"Clothes":null,"Behaviors":null,"NickName":"Ann","Level":0,)"
              R"("Gender":0,"HeadImgId":0}],"Scores":25,"SequentWins":2,"IsMaster":false,"LevelScores":0,)"
              R"("IsWinner":true}],"RoundCount":2,"IsFinal":false,"GroupType":3})");
    const std::optional<TeamResistResultData> back = TeamResistResultData::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GroupType, GroupType::UnBalance);
    EXPECT_EQ(back->ToJsonText(), text);
}

} // namespace
} // namespace Wobbly
