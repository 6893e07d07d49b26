/*
 * Gives ObstacleDevelop its network layout, the two gear base fields alone, and names the packer
 * and frame types that go with it.
 */
#pragma once
#include "gear/modes/survive/ObstacleSpawners.h"
#include "net/objects/sync/Packer.h"

// Has to be declared before anything instantiates PackTable for this type, hence its place ahead
// of the aliases.
template <> struct Corvid::Network::PackTable<Wobbly::ObstacleDevelop>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ObstacleDevelop = Network::Packer<Wobbly::ObstacleDevelop>;
using PackFrame_ObstacleDevelop = Network::PackFrameOf<Wobbly::ObstacleDevelop>;
} // namespace Corvid::Compression::Internal
