/*
 * Gives MinatairBumpper its network layout from two gear base fields and names the packer and
 * frame types for it.
 */
#pragma once
#include "gear/modes/bump/MinatairBumpper.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::MinatairBumpper>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The tuple holds pointers to members, not values, so it can be a compile-time constant shared
    // by all instances.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_MinatairBumpper = Network::Packer<Wobbly::MinatairBumpper>;
using PackFrame_MinatairBumpper = Network::PackFrameOf<Wobbly::MinatairBumpper>;
} // namespace Corvid::Compression::Internal
