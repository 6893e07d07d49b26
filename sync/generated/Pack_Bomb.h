/*
 * Gives the packer its compile-time table for Bomb, which synchronises just the gear base's flag
 * and time.
 */
#pragma once
#include "items/Bomb.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Bomb>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 1 + 32 bits; a literal, so it has to be changed together with Fields.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Bomb = Network::Packer<Wobbly::Bomb>;
using PackFrame_Bomb = Network::PackFrameOf<Wobbly::Bomb>;
} // namespace Corvid::Compression::Internal
