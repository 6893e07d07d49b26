/*
 * Binds _Obstacle to a sync table of two gear base members and names the Packer made from it.
 */
#pragma once
#include "gear/modes/survive/ObstacleSpawners.h"
#include "net/objects/sync/Packer.h"

// The class name itself starts with an underscore, hence the double underscore in the
// Pack__Obstacle alias below.
template <> struct Corvid::Network::PackTable<Wobbly::_Obstacle>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack__Obstacle = Network::Packer<Wobbly::_Obstacle>;
using PackFrame__Obstacle = Network::PackFrameOf<Wobbly::_Obstacle>;
} // namespace Corvid::Compression::Internal
