/*
 * Registers Boomerang with the packer; the table holds the gear base's state and no field declared
 * by Boomerang itself.
 */
#pragma once
#include "items/Boomerang.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Boomerang>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 33 is the one-bit flag followed by a 32-bit time.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Boomerang = Network::Packer<Wobbly::Boomerang>;
using PackFrame_Boomerang = Network::PackFrameOf<Wobbly::Boomerang>;
} // namespace Corvid::Compression::Internal
