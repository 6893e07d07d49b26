/*
 * Packs the two spawn vectors of Dash2 and, unlike the gear tables, no enablePRroot or liveTime.
 */
#pragma once
#include "items/Dash.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Dash2>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::Dash2::spawnPosition), SyncVar(&Wobbly::Dash2::spawnDirection));
    // Two fields of three 32-bit floats each: 2 * 3 * 32 = 192.
    static constexpr int32_t MaxBits = 192;
};

namespace Corvid::Compression::Internal
{
using Pack_Dash2 = Network::Packer<Wobbly::Dash2>;
using PackFrame_Dash2 = Network::PackFrameOf<Wobbly::Dash2>;
} // namespace Corvid::Compression::Internal
