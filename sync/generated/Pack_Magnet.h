/*
 * Describes the replicated state of a Magnet, its radius and angle ahead of the two gear base
 * fields, and names its packer and frame types.
 */
#pragma once
// The magnet's clock is not carried: each peer counts it.
#include "items/Magnet.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Magnet>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::Magnet::radius), SyncVar(&Wobbly::Magnet::angle),
        SyncVar(&Wobbly::CorvidGearBase::enablePRroot), SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // radius and angle take 32 each, and 64 plus the base pair's 33 gives 97.
    static constexpr int32_t MaxBits = 97;
};

namespace Corvid::Compression::Internal
{
using Pack_Magnet = Network::Packer<Wobbly::Magnet>;
using PackFrame_Magnet = Network::PackFrameOf<Wobbly::Magnet>;
} // namespace Corvid::Compression::Internal
