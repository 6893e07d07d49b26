/*
 * Gives InkBottleArea its network layout, two gear base fields and nothing of its own, and names
 * the packer and frame types for it.
 */
#pragma once
#include "items/InkBottle.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::InkBottleArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // One bit for the flag and 32 for liveTime; a further field would raise the sum.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_InkBottleArea = Network::Packer<Wobbly::InkBottleArea>;
using PackFrame_InkBottleArea = Network::PackFrameOf<Wobbly::InkBottleArea>;
} // namespace Corvid::Compression::Internal
