// The boxes' and world objects' synchronised fields travel in the tick engine's frames: own fields
// first, then the gear base's enablePRroot and liveTime.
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

template <class X> void RoundTrip(const X& sender, X& receiver)
{
    PackFrameOf<X> previous;
    Packer<X>::Capture(receiver, previous);
    std::array<uint8_t, 64> buffer{};
    FastBitMask128 mask(Packer<X>::FieldCount);
    int32_t offset = 0, position = 0;
    Packer<X>::Pack(sender, previous, mask, offset, buffer, position, 3, SerializationFlags::None);
    PackFrameOf<X> received;
    received.mask = mask;
    int32_t readOffset = 0, readPosition = 0;
    Packer<X>::Unpack(received, received.mask, received.isCompleteMask, readOffset, buffer, readPosition, 3,
                      SerializationFlags::None);
    int32_t applyOffset = 0;
    Packer<X>::Apply(received, receiver, received.mask, applyOffset);
}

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
    RoundTrip(box, copy);
    EXPECT_TRUE(copy.isChosen);
    EXPECT_FALSE(copy.enablePRroot);
    EXPECT_FLOAT_EQ(copy.liveTime, 7.5f);

    _AirItemBox air;
    air.enablePRroot = false;
    _AirItemBox airCopy;
    RoundTrip(air, airCopy);
    EXPECT_FALSE(airCopy.enablePRroot);
}

} // namespace
} // namespace Wobbly
