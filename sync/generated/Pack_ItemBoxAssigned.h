/*
 * Gives ItemBoxAssigned a network layout of two gear base fields and names its packer and frame
 * types.
 */
#pragma once
#include "items/ItemBox.h"
#include "net/objects/sync/Packer.h"

// A separate specialization from the one for ItemBox: nothing is inherited between them, and
// isChosen is not listed here.
template <> struct Corvid::Network::PackTable<Wobbly::ItemBoxAssigned>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ItemBoxAssigned = Network::Packer<Wobbly::ItemBoxAssigned>;
using PackFrame_ItemBoxAssigned = Network::PackFrameOf<Wobbly::ItemBoxAssigned>;
} // namespace Corvid::Compression::Internal
