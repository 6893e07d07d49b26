/*
 * Gives Planet its network layout, the two gear base fields alone, and names the packer and frame
 * types built on it.
 */
#pragma once
#include "gear/hazards/GravityGear.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Planet>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // The flag's one bit and the 32 of liveTime add up to this.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Planet = Network::Packer<Wobbly::Planet>;
using PackFrame_Planet = Network::PackFrameOf<Wobbly::Planet>;
} // namespace Corvid::Compression::Internal
