/*
 * Describes the synced state of a SwitchDoorFastOriginal, an origin position plus two gear base
 * members, and names its Packer.
 */
#pragma once
#include "gear/core/SwitchDoor.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoorFastOriginal>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SwitchDoorFastOriginal::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // The limit matches SwitchDoor, 96 for originPos and 33 for the rest, and not SwitchDoorFast,
    // whose table stops at 33.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_SwitchDoorFastOriginal = Network::Packer<Wobbly::SwitchDoorFastOriginal>;
using PackFrame_SwitchDoorFastOriginal = Network::PackFrameOf<Wobbly::SwitchDoorFastOriginal>;
} // namespace Corvid::Compression::Internal
