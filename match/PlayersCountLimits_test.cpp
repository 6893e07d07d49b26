#include "match/PlayersCountLimits.h"

#include <gtest/gtest.h>

#include <climits>

namespace Wobbly
{
namespace
{
TEST(PlayersCountLimits, BasisPointsPickTheirEntry)
{
    const struct
    {
        int32_t basisPoint;
        size_t index;
        int32_t wait;
    } cases[] = {
        {INT_MIN, 0, 30}, {-5, 0, 30},    {0, 0, 30},     {1099, 0, 30},  {1100, 1, 30},     {1299, 2, 30},
        {1300, 3, 35},    {1699, 6, 35},  {1700, 7, 40},  {2000, 10, 40}, {2199, 11, 40},    {2200, 12, 45},
        {2700, 17, 55},   {3199, 21, 55}, {3200, 22, 60}, {3700, 27, 60}, {INT_MAX, 27, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.basisPoint);
        EXPECT_EQ(PlayersCountLimits::IndexOf(c.basisPoint), c.index);
        EXPECT_EQ(PlayersCountLimits::GetMaxWaitTime(c.basisPoint, GameMode::GroupCompetition), c.wait);
    }
}

TEST(PlayersCountLimits, TeamBattlesHaveLimitsAndRelaxHasNone)
{
    // The configuration file's basis point.
    const PlayersCountLimit* elimination =
        PlayersCountLimits::GetPlayersCountLimit(2000, GameMode::Elimination);
    const PlayersCountLimit* group =
        PlayersCountLimits::GetPlayersCountLimit(2000, GameMode::GroupCompetition);
    ASSERT_NE(elimination, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(elimination, &PlayersCountLimits::EliminationLimits[10]);
    EXPECT_EQ(group, &PlayersCountLimits::GroupLimits[10]);
    EXPECT_EQ(elimination->MinPlayers, 40);
    EXPECT_EQ(elimination->MaxPlayers, 40);
    EXPECT_EQ(group->MinPlayers, 16);
    EXPECT_EQ(group->MaxPlayers, 16);
    EXPECT_EQ(PlayersCountLimits::GetMaxWaitTime(2000, GameMode::Elimination), 40);

    EXPECT_EQ(PlayersCountLimits::GetPlayersCountLimit(2000, GameMode::Relax), nullptr);
    EXPECT_EQ(PlayersCountLimits::GetMaxWaitTime(2000, GameMode::Relax), 40) << "the mode is not used";
    EXPECT_EQ(PlayersCountLimits::GetPlayersCountLimit(0, static_cast<GameMode>(2)), nullptr);
}

} // namespace
} // namespace Wobbly
