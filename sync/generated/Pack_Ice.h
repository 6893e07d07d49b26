/*
 * Gives Ice its network layout, made of nothing but the two gear base fields, and names the
 * matching packer and frame types.
 */
#pragma once
#include "gear/hazards/IceGear.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Ice>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // A literal, not computed from Fields, so a change to the tuple needs a matching change here.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Ice = Network::Packer<Wobbly::Ice>;
using PackFrame_Ice = Network::PackFrameOf<Wobbly::Ice>;
} // namespace Corvid::Compression::Internal
