// The boxes' and world objects' synchronised fields travel in the tick engine's frames: own fields
// first, then the gear base's enablePRroot and liveTime.
#include "net/objects/sync/PackRoundTrip.h"
#include "sync/generated/Pack_ItemBox.h"
#include "sync/generated/Pack_ItemBoxAssigned.h"
#include "sync/generated/Pack_ItemObjectBase.h"
#include "sync/generated/Pack__AirItemBox.h"
#include "sync/generated/Pack__ItemBox.h"

#include <gtest/gtest.h>

#include <array>

namespace Wobbly
{
namespace
{

using namespace Corvid::Network;

using Corvid::Network::Testing::PackRoundTrip;

TEST(ItemStateTables, BoxesCarryChosenShownAndLiveTimeAndWorldObjectsTheBasesTwo)
{
    EXPECT_EQ(Packer<ItemBox>::FieldCount, 3);
    EXPECT_EQ(Packer<ItemBoxAssigned>::FieldCount, 2);
    EXPECT_EQ(Packer<_ItemBox>::FieldCount, 3);
    EXPECT_EQ(Packer<_AirItemBox>::FieldCount, 3);
    EXPECT_EQ(Packer<ItemObjectBase>::FieldCount, 2);

    ItemBox box;
    box.isChosen = true;
    box.enablePRroot = false;
    box.liveTime = 7.5f;
    ItemBox copy;
    PackRoundTrip(box, copy);
    EXPECT_TRUE(copy.isChosen);
    EXPECT_FALSE(copy.enablePRroot);
    EXPECT_FLOAT_EQ(copy.liveTime, 7.5f);

    _AirItemBox air;
    air.enablePRroot = false;
    _AirItemBox airCopy;
    PackRoundTrip(air, airCopy);
    EXPECT_FALSE(airCopy.enablePRroot);
}

} // namespace
} // namespace Wobbly
