/*
 * Gives Pearllevel10 a network layout of two gear base fields and names its packer and frame
 * types.
 */
#pragma once
#include "gear/modes/party/Pearl.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Pearllevel10>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Unlike the Pearl table, this one does not list hasOwner, which is why its bit count is 33
    // and not 34.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Pearllevel10 = Network::Packer<Wobbly::Pearllevel10>;
using PackFrame_Pearllevel10 = Network::PackFrameOf<Wobbly::Pearllevel10>;
} // namespace Corvid::Compression::Internal
