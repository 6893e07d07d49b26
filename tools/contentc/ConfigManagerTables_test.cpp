// ConfigManager over tables written by the compiler.
#include "tools/contentc/TestContentFolder.h"

#include <gtest/gtest.h>

using namespace Corvid::Tools;
using nlohmann::json;
using Wobbly::ConfigManager;

namespace
{
json DanRows(const std::vector<int>& danNums)
{
    json rows = json::array();
    for (size_t i = 0; i < danNums.size(); ++i)
        rows.push_back(
            {{"Id", 100 + i}, {"DanNum", danNums[i]}, {"DanScoreLow", 1000 * static_cast<int>(i)}});
    return rows;
}

struct Profile
{
    uint32_t DanScore = 0;
    uint32_t Rank = 0;
    bool OpenBigDevilEffect = false;
};

TEST(ConfigManagerDan, TheLastRowOfTierSevenIsTheTopRank)
{
    TestContentFolder content;
    content.Table("dan", DanRows({101, 201, 301, 401, 501, 601, 701, 702}));
    // Building happens on the first question.
    EXPECT_FALSE(ConfigManager::ShouldShowBigDevilEffect(static_cast<const Profile*>(nullptr)));
    Profile anyone{1, 1, true};
    ConfigManager::ShouldShowBigDevilEffect(&anyone);
    EXPECT_EQ(ConfigManager::BigDevilId(), 107u);

    // The top row's DanScoreLow is 7000.
    const struct
    {
        Profile profile;
        bool expected;
    } cases[] = {
        {{7001, 10, true}, true},  {{7001, 0, true}, true},    {{7000, 10, true}, false},
        {{7001, 11, true}, false}, {{7001, 10, false}, false}, {{UINT32_MAX, 10, true}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigManager::ShouldShowBigDevilEffect(&c.profile), c.expected)
            << c.profile.DanScore << " " << c.profile.Rank << " " << c.profile.OpenBigDevilEffect;
}

TEST(ConfigManagerDan, TiersAreClampedToTheRowCount)
{
    // Six rows: 701 / 100 = 7 is clamped to 6, so no row is the top rank.
    TestContentFolder content;
    content.Table("dan", DanRows({101, 201, 301, 401, 501, 701}));
    const Profile best{UINT32_MAX, 0, true};
    EXPECT_FALSE(ConfigManager::ShouldShowBigDevilEffect(&best));
    EXPECT_EQ(ConfigManager::BigDevilId(), 0u);
}

TEST(ConfigManagerDan, ARepeatedIdFailsAndTheTableKeepsWhatItHad)
{
    TestContentFolder content;
    content.Table("dan", json::array({{{"Id", 1}, {"DanNum", 101}}, {{"Id", 1}, {"DanNum", 201}}}));
    const Profile p{1, 1, true};
    EXPECT_THROW(ConfigManager::ShouldShowBigDevilEffect(&p), Wobbly::TableError);
    // Not built again: the next question answers from the partial table.
    EXPECT_FALSE(ConfigManager::ShouldShowBigDevilEffect(&p));
}

TEST(ConfigManagerLevels, LevelConfigTakesLevelIndexAndTheMusicVolume)
{
    TestContentFolder content;
    content.Table("level", json::array({{{"Id", 1001},
                                         {"SceneName", "level_1_art"},
                                         {"Name", "Level_Name_1001"},
                                         {"LevelIndex", 1},
                                         {"UseableProps", {1, 20}},
                                         {"BGM", "Bgm_Play"},
                                         {"BgmId", 27}}}));
    content.Table("sound", json::array({{{"Id", 5}, {"Volume", 0.25}}, {{"Id", 27}, {"Volume", 0.75}}}));
    const Wobbly::LevelConfig& level = ConfigManager::GetLevelConfig("level_1_art");
    EXPECT_EQ(level.Id, 1);
    EXPECT_EQ(level.Name, "Level_Name_1001");
    EXPECT_EQ(level.Bgm, "Bgm_Play");
    EXPECT_FLOAT_EQ(level.Volume, 0.75f);
    EXPECT_EQ(level.UseableGameMessage, (std::vector<int32_t>{1, 20}));

    const Wobbly::LevelConfig& unknown = ConfigManager::GetLevelConfig("Level_99_art");
    EXPECT_EQ(unknown.Id, 0);
    EXPECT_TRUE(unknown.Name.empty());
    EXPECT_TRUE(unknown.UseableGameMessage.empty());
}

TEST(ConfigManagerLevels, MusicWithoutASoundRowFailsOnceAndKeepsTheLevelsBefore)
{
    TestContentFolder content;
    content.Table("level", json::array({{{"SceneName", "a"}, {"LevelIndex", 1}, {"BgmId", 5}},
                                        {{"SceneName", "b"}, {"LevelIndex", 2}, {"BgmId", 6}}}));
    content.Table("sound", json::array({{{"Id", 5}}}));
    EXPECT_THROW(ConfigManager::GetLevelConfig("a"), Wobbly::TableError);
    EXPECT_EQ(ConfigManager::GetLevelConfig("a").Id, 1);
    EXPECT_EQ(ConfigManager::GetLevelConfig("b").Id, 0);
}

TEST(ConfigManagerLevels, TheFirstRuleRowOfALevelIdWins)
{
    TestContentFolder content;
    content.Table("relaxlevels", json::array({{{"Id", 1}, {"LevelId", 5}, {"GroupCount", 1}},
                                              {{"Id", 2}, {"LevelId", 5}, {"GroupCount", 2}}}));
    content.Table("competitionlevels", json::array({{{"Id", 1}, {"LevelId", 4}, {"ShowGameTime", 3}}}));
    ASSERT_NE(ConfigManager::GetRelaxLevel(5), nullptr);
    EXPECT_EQ(ConfigManager::GetRelaxLevel(5)->GroupCount(), 1);
    EXPECT_EQ(ConfigManager::GetRelaxLevel(4), nullptr);
    ASSERT_NE(ConfigManager::GetCompetitionLevel(4), nullptr);
    EXPECT_EQ(ConfigManager::GetCompetitionLevel(4)->ShowGameTime(), 3u);
}

TEST(ConfigManagerRoles, UnknownRolesAndAnIncompleteTable)
{
    TestContentFolder content;
    content.Table("role", json::array({{{"Id", 10}, {"Bones", "dinosaur_Bones"}},
                                       {{"Id", 20}, {"Bones", "cloud_Bones"}}}));
    EXPECT_EQ(ConfigManager::RoleMap(), nullptr);
    EXPECT_EQ(ConfigManager::GetSkeleton(20), "cloud_Bones");
    EXPECT_EQ(ConfigManager::GetSkeleton(77), "dinosaur_Bones");
    ASSERT_NE(ConfigManager::RoleMap(), nullptr);
    EXPECT_EQ(ConfigManager::GetRole(10).Bones(), "dinosaur_Bones");
    EXPECT_THROW(ConfigManager::GetRole(77), std::out_of_range);
}

TEST(ConfigManagerRoles, ARoleTableWithARepeatedIdIsTriedAgain)
{
    TestContentFolder content;
    content.Table("role", json::array({{{"Id", 10}}, {{"Id", 10}}}));
    EXPECT_THROW(ConfigManager::GetSkeleton(10), Wobbly::TableError);
    EXPECT_EQ(ConfigManager::RoleMap(), nullptr);
    content.Table("role", json::array({{{"Id", 10}, {"Bones", "fixed"}}}));
    EXPECT_EQ(ConfigManager::GetSkeleton(10), "fixed");
}

TEST(ConfigManagerEquipment, LookupsAndFreshLists)
{
    TestContentFolder content;
    content.Table("equipments",
                  json::array({{{"Id", 1}, {"AssetPath", "hat"}}, {{"Id", 2}, {"AssetPath", "coat"}}}));
    ASSERT_NE(ConfigManager::GetEquipment(2), nullptr);
    EXPECT_EQ(ConfigManager::GetEquipment(2)->AssetPath(), "coat");
    EXPECT_EQ(ConfigManager::GetEquipment(3), nullptr);
    const auto a = ConfigManager::GetAllEquipment();
    const auto b = ConfigManager::GetAllEquipment();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NE(&a[0], &b[0]);
    EXPECT_EQ(a[1].AssetPath(), b[1].AssetPath());
}

TEST(ConfigManagerMessages, MessageSettingsByIdAndAllEmptyForUnknown)
{
    TestContentFolder content;
    content.Table("gamemessage", json::array({{{"Id", 20},
                                               {"MessageArea", 2},
                                               {"UseArea", 1},
                                               {"TriggerIcon", "t"},
                                               {"EffectIcon", "e"},
                                               {"CombineScope", 1.5}}}));
    const auto& m = ConfigManager::GetGameMessageData(20);
    EXPECT_EQ(m.MessageId, 20);
    EXPECT_EQ(m.MessageArea, Wobbly::GameMessageArea::SelfTeamAndTargetTeam);
    EXPECT_EQ(m.MessageUseArea, Wobbly::GameMessageUseArea::BattleMessage);
    EXPECT_EQ(m.TriggerIcon, "t");
    EXPECT_FLOAT_EQ(m.CombineCheckTime, 1.5f);
    EXPECT_EQ(ConfigManager::GetGameMessageData(4).MessageId, 0);
}

TEST(ConfigManagerFailures, AMissingOrTruncatedAssetNamesTheTable)
{
    TestContentFolder content;
    try
    {
        ConfigManager::GetGameMessageData(1);
        FAIL() << "no error";
    }
    catch (const Wobbly::TableError& e)
    {
        EXPECT_NE(std::string(e.what()).find("gamemessage"), std::string::npos);
    }
    content.Bytes("equipments", {2, 0, 0, 0, 1, 0});
    EXPECT_THROW(ConfigManager::GetEquipment(1), Wobbly::TableError);
}

} // namespace
