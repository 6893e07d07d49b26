/*
 * Gives Point_warningQuad its network layout from two gear base fields and names the packer and
 * frame types for it.
 */
#pragma once
#include "gear/hazards/SmallSpawners.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Point_warningQuad>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Both pointers refer to CorvidGearBase members, so they apply to a Point_warningQuad by way
    // of its base class.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Point_warningQuad = Network::Packer<Wobbly::Point_warningQuad>;
using PackFrame_Point_warningQuad = Network::PackFrameOf<Wobbly::Point_warningQuad>;
} // namespace Corvid::Compression::Internal
