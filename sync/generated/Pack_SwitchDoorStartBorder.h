/*
 * Sets out what a SwitchDoorStartBorder syncs, two gear base members, and names the Packer and
 * frame types for it.
 */
#pragma once
#include "gear/core/SwitchDoorFast.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoorStartBorder>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Both members are named through _CorvidGearBase, as in SwitchDoorFast, and no door position
    // is part of the list.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SwitchDoorStartBorder = Network::Packer<Wobbly::SwitchDoorStartBorder>;
using PackFrame_SwitchDoorStartBorder = Network::PackFrameOf<Wobbly::SwitchDoorStartBorder>;
} // namespace Corvid::Compression::Internal
