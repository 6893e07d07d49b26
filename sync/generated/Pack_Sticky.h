/*
 * Declares the synced members of Sticky, both from the gear base, and names its Packer and frame
 * types.
 */
#pragma once
#include "items/Sticky.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Sticky>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // Has to cover the two entries in Fields together; change it by hand whenever that list
    // changes.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Sticky = Network::Packer<Wobbly::Sticky>;
using PackFrame_Sticky = Network::PackFrameOf<Wobbly::Sticky>;
} // namespace Corvid::Compression::Internal
