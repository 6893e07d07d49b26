/*
 * Gives Smoke its network layout, the two gear base fields alone, and names the packer and frame
 * types built on it.
 */
#pragma once
#include "items/Smoke.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Smoke>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // One bit for enablePRroot and 32 for liveTime; keep it in step with Fields.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Smoke = Network::Packer<Wobbly::Smoke>;
using PackFrame_Smoke = Network::PackFrameOf<Wobbly::Smoke>;
} // namespace Corvid::Compression::Internal
