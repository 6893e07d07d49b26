/*
 * Binds WoodLogSpawnerSimple to a sync table of two gear base members and names the Packer made
 * from it.
 */
#pragma once
#include "gear/hazards/WoodLogs.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::WoodLogSpawnerSimple>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // There is no inverseSide entry as in the WoodLogSpawner table, which is the one-bit
    // difference between 33 and 34.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_WoodLogSpawnerSimple = Network::Packer<Wobbly::WoodLogSpawnerSimple>;
using PackFrame_WoodLogSpawnerSimple = Network::PackFrameOf<Wobbly::WoodLogSpawnerSimple>;
} // namespace Corvid::Compression::Internal
