// The doors' synchronised fields travel in their packed state, after their own fields the base's two.
#include "sync/generated/Pack_SingleWayDoor.h"
#include "sync/generated/Pack_SwitchDoor.h"
#include "sync/generated/Pack_Trap_Rectangle.h"

#include "gear/core/GearTestSupport.h"
#include "net/objects/sync/PackRoundTrip.h"

#include <gtest/gtest.h>

#include <array>

namespace Wobbly::Testing
{
namespace
{

using namespace Corvid::Network;

using Corvid::Network::Testing::PackRoundTrip;

// Each case fills one door, packs it into a second, default-built one and reads that copy, so the
// checks see only what the round trip carried over.
TEST(DoorStateTables, OriginPosesAndTheOneWayFlagReachThePhone)
{
    SwitchDoor door;
    door.originPos = {3, 1, -2};
    door.liveTime = 4.0f;
    SwitchDoor doorCopy;
    PackRoundTrip(door, doorCopy);
    EXPECT_EQ(doorCopy.originPos, Engine::Vector3(3, 1, -2));
    EXPECT_EQ(doorCopy.liveTime, 4.0f);
    // Three is originPos plus the base's enablePRroot and liveTime; a field added to the table
    // changes this count.
    EXPECT_EQ(Packer<SwitchDoor>::FieldCount, 3);

    Trap_Rectangle panel;
    panel.originRotation = Engine::Quaternion::Euler(0, 90, 0);
    panel.enablePRroot = false;
    Trap_Rectangle panelCopy;
    PackRoundTrip(panel, panelCopy);
    // The rotation is compared by angle with a 0.01 tolerance, so small component differences
    // after packing do not fail the test, unlike the exact position check above.
    EXPECT_LT(Engine::Quaternion::Angle(panelCopy.originRotation, panel.originRotation), 0.01f);
    EXPECT_FALSE(panelCopy.enablePRroot);

    SingleWayDoor oneWay;
    oneWay.openSingleDoorTrigger = false;
    SingleWayDoor oneWayCopy;
    PackRoundTrip(oneWay, oneWayCopy);
    EXPECT_FALSE(oneWayCopy.openSingleDoorTrigger);
}

} // namespace
} // namespace Wobbly::Testing
