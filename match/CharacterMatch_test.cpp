/*
 * Checks that nick names stay unique in a battle: a human takes a name from the bot that holds it,
 * and a new name avoids those in use or given out before. The fixture sets up a server and spawns
 * bots with generated profiles, whose names are read back through the roster.
 */
#include "match/CharacterMatch.h"

#include <gtest/gtest.h>

#include "match/GameFlowTestSupport.h"
#include "player/character/CharacterServices.h"

#include <set>
#include <string>
#include <vector>

namespace Wobbly
{
namespace
{
using Testing::TestHuman;

class NickNameTest : public Testing::BattleFixture
{
protected:
    // A waiting server with `count` bots of generated profiles.
    void BattleWithBots(int count)
    {
        config().relaxConfig.relaxLevels = {RelaxLevel(1, "big_level", 12, 1, false)};
        // With automatic bots off, the count is exactly what the loop below spawns.
        config().relaxConfig.autoAddAI = false;
        AppConfig::Instance()->IsTestOnly = true;
        Battle(RuntimeType::server);
        ASSERT_TRUE(controller->ModeController().Init(true));
        Frames(1);
        bots.requireLevel = false;
        for (int i = 0; i < count; ++i)
            bots.SpawnAI();
        ASSERT_EQ(roster->AiCount(), count);
    }
    // The names come in roster order, by which the first test finds the same bot at index 2 before
    // and after the rename.
    std::vector<std::string> BotNicks() const
    {
        std::vector<std::string> nicks;
        for (const PlayerManager::Entry& entry : roster->CachedPlayerDict())
        {
            if (entry.wrapper->IsAI())
                nicks.push_back(entry.wrapper->BasicInfo()->NickName.value_or(""));
        }
        return nicks;
    }
};

TEST_F(NickNameTest, APlayerWhoseNickABotHoldsTakesItAndTheBotGetsAnotherNoOneHas)
{
    BattleWithBots(6);
    const std::string taken = BotNicks()[2];
    // This human is a bare profile that never joins the roster, so the rename can come only from
    // the claim itself.
    PlayerBasicInfo human = PlayerInfoGen::GenPlayerInfo(false);
    human.NickName = taken;
    ASSERT_NE(ICharacterMatch::Current(), nullptr);
    ICharacterMatch::Current()->ClaimNickName(human);

    const std::vector<std::string> nicks = BotNicks();
    EXPECT_NE(nicks[2], taken) << "the bot gave its name up";
    EXPECT_EQ(std::set<std::string>(nicks.begin(), nicks.end()).size(), nicks.size()) << "bots unique";
    for (const std::string& nick : nicks)
        EXPECT_NE(nick, taken);
}

TEST_F(NickNameTest, ANewNameIsNeverOneAPlayerInTheBattleHas)
{
    BattleWithBots(0);
    TestHuman* human = TestHuman::Join(2);
    human->PlayerWrap()->BasicInfo()->NickName = "Thete";
    // The generator repeats one name, which forces a suffix. The human holds "Thete", so the first
    // call gives "Thete2"; that name is remembered though no one bears it, so the second gives
    // "Thete3".
    EXPECT_EQ(PlayerInfoGen::UniqueNickName([] { return std::string("Thete"); }), "Thete2");
    EXPECT_EQ(PlayerInfoGen::UniqueNickName([] { return std::string("Thete"); }), "Thete3")
        << "a name given before stays given";
}

} // namespace
} // namespace Wobbly
