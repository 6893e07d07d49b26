/*
 * Binds Trap_SectorMask to a sync table of two gear base members and names the Packer made from
 * it.
 */
#pragma once
#include "gear/core/SectorTrap.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Trap_SectorMask>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Carries no rotation, unlike Trap_Rectangle, so the two trap tables cannot stand in for each
    // other.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Trap_SectorMask = Network::Packer<Wobbly::Trap_SectorMask>;
using PackFrame_Trap_SectorMask = Network::PackFrameOf<Wobbly::Trap_SectorMask>;
} // namespace Corvid::Compression::Internal
