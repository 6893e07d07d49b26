/*
 * Gives IceCycle its network layout from two gear base fields and aliases the packer and frame
 * types for it.
 */
#pragma once
#include "items/IceItem.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::IceCycle>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No member of IceCycle itself is listed, so a change to one is not carried by this table.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_IceCycle = Network::Packer<Wobbly::IceCycle>;
using PackFrame_IceCycle = Network::PackFrameOf<Wobbly::IceCycle>;
} // namespace Corvid::Compression::Internal
