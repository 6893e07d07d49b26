// The doors' synchronised fields travel in their packed state, after their own fields the base's two.
#include "sync/generated/Pack_SingleWayDoor.h"
#include "sync/generated/Pack_SwitchDoor.h"
#include "sync/generated/Pack_Trap_Rectangle.h"

#include "gear/core/GearTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace Wobbly::Testing
{
namespace
{

using namespace Corvid::Network;

template <class X> void RoundTrip(const X& sender, X& receiver)
{
    using Pack = Packer<X>;
    PackFrameOf<X> previous;
    Pack::Capture(receiver, previous);
    std::array<uint8_t, 64> buffer{};
    FastBitMask128 mask(Pack::FieldCount);
    int32_t offset = 0, position = 0;
    Pack::Pack(sender, previous, mask, offset, buffer, position, 3, SerializationFlags::None);
    PackFrameOf<X> received;
    received.mask = mask;
    int32_t readOffset = 0, readPosition = 0;
    Pack::Unpack(received, received.mask, received.isCompleteMask, readOffset, buffer, readPosition, 3,
                 SerializationFlags::None);
    int32_t applyOffset = 0;
    Pack::Apply(received, receiver, received.mask, applyOffset);
}

TEST(DoorStateTables, OriginPosesAndTheOneWayFlagReachThePhone)
{
    SwitchDoor door;
    door.originPos = {3, 1, -2};
    door.liveTime = 4.0f;
    SwitchDoor doorCopy;
    RoundTrip(door, doorCopy);
    EXPECT_EQ(doorCopy.originPos, Engine::Vector3(3, 1, -2));
    EXPECT_EQ(doorCopy.liveTime, 4.0f);
    EXPECT_EQ(Packer<SwitchDoor>::FieldCount, 3);

    Trap_Rectangle panel;
    panel.originRotation = Engine::Quaternion::Euler(0, 90, 0);
    panel.enablePRroot = false;
    Trap_Rectangle panelCopy;
    RoundTrip(panel, panelCopy);
    EXPECT_LT(Engine::Quaternion::Angle(panelCopy.originRotation, panel.originRotation), 0.01f);
    EXPECT_FALSE(panelCopy.enablePRroot);

    SingleWayDoor oneWay;
    oneWay.openSingleDoorTrigger = false;
    SingleWayDoor oneWayCopy;
    RoundTrip(oneWay, oneWayCopy);
    EXPECT_FALSE(oneWayCopy.openSingleDoorTrigger);
}

} // namespace
} // namespace Wobbly::Testing
