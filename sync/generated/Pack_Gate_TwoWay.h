/*
 * Describes which state of a Gate_TwoWay goes over the network, two fields of its gear base, and
 * names the packer and frame types built from that description.
 */
#pragma once
#include "gear/core/Gate_TwoWay.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Gate_TwoWay>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 33 is one bit for the enablePRroot flag plus 32 for liveTime.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Gate_TwoWay = Network::Packer<Wobbly::Gate_TwoWay>;
using PackFrame_Gate_TwoWay = Network::PackFrameOf<Wobbly::Gate_TwoWay>;
} // namespace Corvid::Compression::Internal
