/*
 * Gives PearlBucket its network layout, two gear base fields, and names the packer and frame types
 * for it.
 */
#pragma once
#include "gear/modes/party/PearlBucket.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::PearlBucket>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Nothing about the bucket's contents is listed, so any such state has to reach peers by
    // another route.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_PearlBucket = Network::Packer<Wobbly::PearlBucket>;
using PackFrame_PearlBucket = Network::PackFrameOf<Wobbly::PearlBucket>;
} // namespace Corvid::Compression::Internal
