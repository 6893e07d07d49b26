/*
 * Gives IceSurface a network layout of two base fields and names the packer and frame types made
 * from it.
 */
#pragma once
#include "gear/hazards/IceSurface.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::IceSurface>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Both members are named through _CorvidGearBase, with the leading underscore, which is a
    // different name from CorvidGearBase.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_IceSurface = Network::Packer<Wobbly::IceSurface>;
using PackFrame_IceSurface = Network::PackFrameOf<Wobbly::IceSurface>;
} // namespace Corvid::Compression::Internal
