/*
 * Gives Cannon its packing table, which carries the gear base's two fields and no aiming or firing
 * state.
 */
#pragma once
#include "gear/hazards/Cannons.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Cannon>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // The limit is 1 + 32 = 33 bits for the flag and the time.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Cannon = Network::Packer<Wobbly::Cannon>;
using PackFrame_Cannon = Network::PackFrameOf<Wobbly::Cannon>;
} // namespace Corvid::Compression::Internal
