/*
 * Gives RollingHammer its network layout, two gear base fields, and names the packer and frame
 * types for it.
 */
#pragma once
#include "gear/hazards/ConveyorBelts.h"
#include "net/objects/sync/Packer.h"

// Independent of the RollConveyorBelt table, though both types use the same header; a change to
// one leaves the other alone.
template <> struct Corvid::Network::PackTable<Wobbly::RollingHammer>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_RollingHammer = Network::Packer<Wobbly::RollingHammer>;
using PackFrame_RollingHammer = Network::PackFrameOf<Wobbly::RollingHammer>;
} // namespace Corvid::Compression::Internal
