// The dash line and the strike column travel in the state frames: the dash's two vectors alone, the
// strike's length before the gear base's two fields.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_Dash2.h"
#include "sync/generated/Pack_ThunderBall.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using Corvid::Network::Packer;
using Corvid::Network::Testing::PackRoundTrip;

TEST(StatusItemStateTables, TheDashCarriesItsLineAndTheStrikeItsLength)
{
    EXPECT_EQ(Packer<Dash2>::FieldCount, 2);
    EXPECT_EQ(Packer<ThunderBall>::FieldCount, 3);

    Dash2 dash;
    dash.spawnPosition = Engine::Vector3(1.5f, 0.0f, -4.0f);
    dash.spawnDirection = Engine::Vector3(0.0f, 0.0f, 1.0f);
    Dash2 dashCopy;
    PackRoundTrip(dash, dashCopy);
    EXPECT_NEAR(dashCopy.spawnPosition.x, 1.5f, 1e-3f);
    EXPECT_NEAR(dashCopy.spawnPosition.z, -4.0f, 1e-3f);
    EXPECT_NEAR(dashCopy.spawnDirection.z, 1.0f, 1e-3f);

    ThunderBall strike;
    strike.length = 6.0f;
    strike.liveTime = 2.0f;
    ThunderBall strikeCopy;
    PackRoundTrip(strike, strikeCopy);
    EXPECT_NEAR(strikeCopy.length, 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(strikeCopy.liveTime, 2.0f);
}

} // namespace
} // namespace Wobbly
