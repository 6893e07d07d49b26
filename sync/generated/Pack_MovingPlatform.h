/*
 * Gives MovingPlatform its network layout, two gear base fields, and names the packer and frame
 * types for it.
 */
#pragma once
#include "gear/hazards/SimplePlatforms.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::MovingPlatform>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No position or motion member is listed, so this table carries none; liveTime is the one time
    // value in it.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_MovingPlatform = Network::Packer<Wobbly::MovingPlatform>;
using PackFrame_MovingPlatform = Network::PackFrameOf<Wobbly::MovingPlatform>;
} // namespace Corvid::Compression::Internal
