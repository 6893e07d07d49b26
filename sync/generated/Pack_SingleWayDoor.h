/*
 * Describes the replicated state of a SingleWayDoor, its openSingleDoorTrigger and the two gear
 * base fields, and names its packer and frame types.
 */
#pragma once
#include "gear/core/SingleWayDoor.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SingleWayDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SingleWayDoor::openSingleDoorTrigger),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // The trigger adds a single bit to the base pair's 33, so it travels as on or off with no
    // count.
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack_SingleWayDoor = Network::Packer<Wobbly::SingleWayDoor>;
using PackFrame_SingleWayDoor = Network::PackFrameOf<Wobbly::SingleWayDoor>;
} // namespace Corvid::Compression::Internal
