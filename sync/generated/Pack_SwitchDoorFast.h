/*
 * Binds SwitchDoorFast to a sync table of two gear base members and names the Packer made from it.
 */
#pragma once
#include "gear/core/SwitchDoorFast.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoorFast>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The list has no originPos, unlike the SwitchDoor table, so the limit below is 33 and not
    // 129.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SwitchDoorFast = Network::Packer<Wobbly::SwitchDoorFast>;
using PackFrame_SwitchDoorFast = Network::PackFrameOf<Wobbly::SwitchDoorFast>;
} // namespace Corvid::Compression::Internal
