/*
 * Describes the replicated state of a RotatingSwitchDoor, its originRotation and the two base
 * fields, and names its packer and frame types.
 */
#pragma once
#include "gear/core/SwitchDoor.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::RotatingSwitchDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::RotatingSwitchDoor::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // originRotation accounts for 2048 of these, 2081 less the base pair's 33, so it sets nearly
    // the whole upper bound.
    static constexpr int32_t MaxBits = 2081;
};

namespace Corvid::Compression::Internal
{
using Pack_RotatingSwitchDoor = Network::Packer<Wobbly::RotatingSwitchDoor>;
using PackFrame_RotatingSwitchDoor = Network::PackFrameOf<Wobbly::RotatingSwitchDoor>;
} // namespace Corvid::Compression::Internal
