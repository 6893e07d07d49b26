/*
 * Gives OccupyGearBase itself a network layout of two gear base fields and names its packer and
 * frame types.
 */
#pragma once
#include "gear/modes/capture/OccupyGearBase.h"
#include "net/objects/sync/Packer.h"

// This covers the exact type OccupyGearBase; OccupyPoints, for one, has its own table with three
// more fields.
template <> struct Corvid::Network::PackTable<Wobbly::OccupyGearBase>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_OccupyGearBase = Network::Packer<Wobbly::OccupyGearBase>;
using PackFrame_OccupyGearBase = Network::PackFrameOf<Wobbly::OccupyGearBase>;
} // namespace Corvid::Compression::Internal
