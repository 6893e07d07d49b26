// The state table of a served gear class: its own synchronised fields, then the two inherited from
// its base (enablePRroot, liveTime), as every served class of sync/generated/ lists them.
#include "gear/core/GearTestSupport.h"
#include "net/objects/sync/PackRoundTrip.h"
#include "net/objects/sync/Packer.h"

#include <gtest/gtest.h>

#include <array>

namespace Wobbly::Testing
{
namespace
{

class OneWayDoor : public RecordingGear
{
public:
    bool openSingleDoorTrigger = false;
};

class Selector : public RecordingGear2
{
public:
    int32_t index = 0;
};

} // namespace
} // namespace Wobbly::Testing

template <> struct Corvid::Network::PackTable<Wobbly::Testing::OneWayDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::Testing::OneWayDoor::openSingleDoorTrigger),
        SyncVar(&Wobbly::CorvidGearBase::enablePRroot), SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Testing::Selector>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Testing::Selector::index),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

namespace Wobbly::Testing
{
namespace
{

using namespace Corvid::Network;

// Components are not copied: the receiver is another live object.
using Corvid::Network::Testing::PackRoundTrip;

TEST(GearStateTable, BothBasesSendTheirTwoFieldsAfterTheClassesOwn)
{
    OneWayDoor door;
    door.openSingleDoorTrigger = true;
    door.enablePRroot = false;
    door.liveTime = 12.5f;
    OneWayDoor doorCopy;
    PackRoundTrip(door, doorCopy);
    EXPECT_TRUE(doorCopy.openSingleDoorTrigger);
    EXPECT_FALSE(doorCopy.enablePRroot);
    EXPECT_EQ(doorCopy.liveTime, 12.5f);

    Selector selector;
    selector.index = 3;
    selector.enablePRroot = false;
    selector.liveTime = 4.0f;
    Selector selectorCopy;
    PackRoundTrip(selector, selectorCopy);
    EXPECT_EQ(selectorCopy.index, 3);
    EXPECT_FALSE(selectorCopy.enablePRroot);
    EXPECT_EQ(selectorCopy.liveTime, 4.0f);
    EXPECT_EQ(Packer<Selector>::FieldCount, 3);
}

} // namespace
} // namespace Wobbly::Testing
