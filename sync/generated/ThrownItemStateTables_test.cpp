// The thrown items' world objects in the tick engine's frames: the magnet carries its radius and cone,
// the blast area its start delay, the others the gear base's two fields.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_BananaPeel.h"
#include "sync/generated/Pack_Bomb.h"
#include "sync/generated/Pack_BoomArea.h"
#include "sync/generated/Pack_Boomerang.h"
#include "sync/generated/Pack_Magnet.h"
#include "sync/generated/Pack_Smoke.h"
#include "sync/generated/Pack_Sticky.h"
#include "sync/generated/Pack_Wind.h"

#include <gtest/gtest.h>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;
using Corvid::Network::Testing::PackRoundTrip;

TEST(ThrownItemStateTables, TheMagnetCarriesRadiusAndAngleTheBlastItsDelayTheRestTheBasesTwo)
{
    EXPECT_EQ(Packer<Magnet>::FieldCount, 4);
    EXPECT_EQ(Packer<BoomArea>::FieldCount, 3);
    EXPECT_EQ(Packer<Bomb>::FieldCount, 2);
    EXPECT_EQ(Packer<Boomerang>::FieldCount, 2);
    EXPECT_EQ(Packer<BananaPeel>::FieldCount, 2);
    EXPECT_EQ(Packer<Sticky>::FieldCount, 2);
    EXPECT_EQ(Packer<Smoke>::FieldCount, 2);
    EXPECT_EQ(Packer<Wind>::FieldCount, 2);

    Magnet magnet;
    magnet.radius = 17.0f;
    magnet.angle = 31;
    magnet.liveTime = 5.0f;
    magnet.tickTime = 3.0f;
    Magnet magnetCopy;
    PackRoundTrip(magnet, magnetCopy);
    EXPECT_FLOAT_EQ(magnetCopy.radius, 17.0f);
    EXPECT_EQ(magnetCopy.angle, 31);
    EXPECT_FLOAT_EQ(magnetCopy.liveTime, 5.0f);
    EXPECT_FLOAT_EQ(magnetCopy.tickTime, 0.0f) << "each peer counts the magnet's clock";

    BoomArea area;
    area.startDelay = 1.25f;
    area.liveTime = 1.35f;
    BoomArea areaCopy;
    PackRoundTrip(area, areaCopy);
    EXPECT_FLOAT_EQ(areaCopy.startDelay, 1.25f);
    EXPECT_FLOAT_EQ(areaCopy.liveTime, 1.35f);
}

} // namespace
} // namespace Wobbly
