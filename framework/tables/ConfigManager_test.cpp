// The shipped tables, as the content build writes them.
#include "framework/tables/ConfigManager.h"

#include "framework/loading/ResourceLoader.h"

#include <gtest/gtest.h>

using Wobbly::ConfigManager;

namespace
{
class ShippedTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        ConfigManager::Reset();
    }
    void TearDown() override { ConfigManager::Reset(); }
};

TEST_F(ShippedTables, RolesWithTipsAndSkeletons)
{
    for (uint32_t id : {10u, 20u, 30u, 40u})
        EXPECT_FALSE(ConfigManager::GetRole(id).TtipInfoDetail().empty()) << id;
    EXPECT_EQ(ConfigManager::GetSkeleton(10), "dinosaur_Bones");
}

TEST_F(ShippedTables, EveryHardWiredLevelHasItsSettingsAndRules)
{
    for (int n = 1; n <= 32; ++n)
    {
        const std::string scene =
            n <= 5 ? "level_" + std::to_string(n) + "_art" : "Level_" + std::to_string(n) + "_art";
        EXPECT_EQ(ConfigManager::GetLevelConfig(scene).Id, n) << scene;
        EXPECT_NE(ConfigManager::GetRelaxLevel(static_cast<uint32_t>(n)), nullptr) << n;
    }
    EXPECT_NE(ConfigManager::GetCompetitionLevel(4), nullptr);
    EXPECT_NE(ConfigManager::GetCompetitionLevel(5), nullptr);
    for (int id : {1, 3, 4, 5, 6, 7, 20})
        EXPECT_EQ(ConfigManager::GetGameMessageData(id).MessageId, id);
}

TEST_F(ShippedTables, TheTopRankExists)
{
    const struct
    {
        uint32_t DanScore = 1000000;
        uint32_t Rank = 1;
        bool OpenBigDevilEffect = true;
    } best;
    EXPECT_TRUE(ConfigManager::ShouldShowBigDevilEffect(&best));
    EXPECT_NE(ConfigManager::BigDevilId(), 0u);
    EXPECT_FALSE(ConfigManager::GetAllEquipment().empty());
}
} // namespace
