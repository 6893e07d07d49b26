/*
 * Casts raw integers to the enumerations to pin the numbers behind the level-state and game-mode
 * predicates, and checks the texts of the elimination states, so a renumbered member fails here.
 */
#include "match/common/MatchEnums.h"

#include <gtest/gtest.h>
#include <string>

namespace Wobbly
{
namespace
{
TEST(MatchEnums, LevelStateTests)
{
    for (int s = 0; s <= 8; ++s)
    {
        const auto state = static_cast<GameState>(s);
        EXPECT_EQ(IsStartAndGaming(state), s >= 1 && s <= 7) << s;
        EXPECT_EQ(IsGaming(state), s == 6) << s;
    }
}

TEST(MatchEnums, OnlyThreeGameModes)
{
    // Indexed by the raw value: 1, 3 and 4 are battle kinds, while 0, 2 and 5 must be rejected.
    const bool members[] = {false, true, false, true, true, false};
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ(IsGameMode(v), members[v]) << v;
    EXPECT_EQ(GameModeName(GameMode::GroupCompetition), "GroupCompetition");
    EXPECT_EQ(GameModeName(static_cast<GameMode>(2)), "2");
}

TEST(MatchEnums, EliminationStateTexts)
{
    EXPECT_STREQ(EliminateState::DebugText(EliminateState::InBattle), "生存");
    EXPECT_STREQ(EliminateState::DebugText(EliminateState::EliminatedThisLevel), "这局被淘汰");
    EXPECT_STREQ(EliminateState::DebugText(EliminateState::EliminatedEarlier), "已淘汰");
    EXPECT_STREQ(EliminateState::DebugText(3), "");
}

} // namespace
} // namespace Wobbly
