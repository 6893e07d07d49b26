#include "match/PlayerInfoGen.h"

#include "engine/services/Random.h"
#include "framework/config/AppConfig.h"
#include "match/GameMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace Wobbly
{
namespace
{

class PlayerInfoGenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlayerInfoGen::Reset();
        GameMediator::Reset();
        AppConfig::SetInstance(std::make_unique<AppConfig>());
        Engine::Random::SetSeed(7);
    }
    void TearDown() override
    {
        AppConfig::SetInstance(nullptr);
        GameMediator::Reset();
        PlayerInfoGen::Reset();
    }
};

TEST_F(PlayerInfoGenTest, BotsFrom200UsersFrom100)
{
    std::vector<uint64_t> bots;
    for (int i = 0; i < 3; ++i)
    {
        const PlayerBasicInfo bot = PlayerInfoGen::GenPlayerInfo(true);
        EXPECT_TRUE(bot.IsAI);
        bots.push_back(bot.UID);
    }
    EXPECT_EQ(bots, (std::vector<uint64_t>{200, 201, 202}));
    const PlayerBasicInfo user = PlayerInfoGen::GenPlayerInfo(false);
    EXPECT_EQ(user.UID, 100u);
    EXPECT_FALSE(user.IsAI);
    EXPECT_EQ(PlayerInfoGen::GenPlayerInfo(false).UID, 101u);
    for (int i = 0; i < 50; ++i)
    {
        const PlayerBasicInfo p = PlayerInfoGen::GenPlayerInfo(i % 2 == 0);
        EXPECT_TRUE(p.Gender == 1 || p.Gender == 2) << p.Gender;
        EXPECT_TRUE(p.RoleId == 10 || p.RoleId == 20 || p.RoleId == 30) << p.RoleId;
        EXPECT_EQ(p.State, PlayerState::Playing);
        EXPECT_EQ(p.QuitTime, 0);
        EXPECT_FALSE(p.Name().empty());
    }
}

TEST_F(PlayerInfoGenTest, TheNewUserGuideUsesTheSessionsUser)
{
    AppConfig::Instance()->IsNewUserGuide = true;
    GameMediator::SetUserId(987654321012);
    const PlayerBasicInfo user = PlayerInfoGen::GenPlayerInfo(false);
    EXPECT_EQ(user.UID, 987654321012u);
    EXPECT_EQ(user.RoleId, 10u);
    EXPECT_EQ(PlayerInfoGen::GenPlayerInfo(true).UID, 200u) << "bots count on";
}

// Two bots of one name made a result table ambiguous: the generated names come from a space small enough
// that a few hundred draws repeat one.
TEST_F(PlayerInfoGenTest, GeneratedNamesNeverRepeatInABattle)
{
    std::set<std::string> nicks;
    constexpr int kProfiles = 400;
    for (int i = 0; i < kProfiles; ++i)
        nicks.insert(PlayerInfoGen::GenPlayerInfo(i % 5 != 0).NickName.value_or(""));
    EXPECT_EQ(nicks.size(), static_cast<size_t>(kProfiles));
}

TEST_F(PlayerInfoGenTest, ATakenNameIsRedrawnThenNumbered)
{
    std::vector<std::string> draws = {"Thete", "Thete", "Sola"};
    size_t next = 0;
    const auto draw = [&] { return draws[std::min(next++, draws.size() - 1)]; };
    EXPECT_EQ(PlayerInfoGen::UniqueNickName(draw), "Thete");
    EXPECT_EQ(PlayerInfoGen::UniqueNickName(draw), "Sola") << "redrawn";
    const auto always = [] { return std::string("Thete"); };
    EXPECT_EQ(PlayerInfoGen::UniqueNickName(always), "Thete2") << "numbered after the redraws";
    EXPECT_EQ(PlayerInfoGen::UniqueNickName(always), "Thete3");
    PlayerInfoGen::Reset();
    EXPECT_EQ(PlayerInfoGen::UniqueNickName(always), "Thete") << "a new battle";
}

} // namespace
} // namespace Wobbly
