/*
 * Gives RythmedDoor its network layout, two gear base fields, and names the packer and frame types
 * for it.
 */
#pragma once
#include "gear/core/DoorLeaves.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::RythmedDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // liveTime is the one time value listed; no separate rhythm or phase member is carried by this
    // table.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_RythmedDoor = Network::Packer<Wobbly::RythmedDoor>;
using PackFrame_RythmedDoor = Network::PackFrameOf<Wobbly::RythmedDoor>;
} // namespace Corvid::Compression::Internal
