/*
 * Describes the synced state of a WoodLogSpawner, its inverseSide plus two gear base members, and
 * names its Packer.
 */
#pragma once
#include "gear/hazards/WoodLogs.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::WoodLogSpawner>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::WoodLogSpawner::inverseSide),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // One more than the 33 of the two base members, so inverseSide is counted as a single bit: 1 +
    // 33 = 34.
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack_WoodLogSpawner = Network::Packer<Wobbly::WoodLogSpawner>;
using PackFrame_WoodLogSpawner = Network::PackFrameOf<Wobbly::WoodLogSpawner>;
} // namespace Corvid::Compression::Internal
