/*
 * Describes the synced state of a SwitchDoor, its origin position plus two gear base members, and
 * names its Packer.
 */
#pragma once
#include "gear/core/SwitchDoor.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SwitchDoor::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // With 33 for the two base members, originPos accounts for the other 96: 96 + 33 = 129.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_SwitchDoor = Network::Packer<Wobbly::SwitchDoor>;
using PackFrame_SwitchDoor = Network::PackFrameOf<Wobbly::SwitchDoor>;
} // namespace Corvid::Compression::Internal
