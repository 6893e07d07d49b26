/*
 * Binds ThunderCloud to a sync table of two gear base members and names the Packer made from it.
 */
#pragma once
#include "items/ThunderCloud.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ThunderCloud>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The length entry belongs to the ThunderBall table alone, although both classes come from the
    // same items header.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ThunderCloud = Network::Packer<Wobbly::ThunderCloud>;
using PackFrame_ThunderCloud = Network::PackFrameOf<Wobbly::ThunderCloud>;
} // namespace Corvid::Compression::Internal
