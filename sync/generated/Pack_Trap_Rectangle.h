/*
 * Describes the synced state of a Trap_Rectangle, its origin rotation plus two gear base members,
 * and names its Packer.
 */
#pragma once
#include "gear/core/TrapDoors.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Trap_Rectangle>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Trap_Rectangle::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Nearly all of this is originRotation, at 2048; dropping that entry would bring the limit
    // down to the usual 33.
    static constexpr int32_t MaxBits = 2081;
};

namespace Corvid::Compression::Internal
{
using Pack_Trap_Rectangle = Network::Packer<Wobbly::Trap_Rectangle>;
using PackFrame_Trap_Rectangle = Network::PackFrameOf<Wobbly::Trap_Rectangle>;
} // namespace Corvid::Compression::Internal
