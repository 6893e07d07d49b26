/*
 * Defines the packed form of ElectricStone as the gear base's flag and time, with no entry for its
 * electric state.
 */
#pragma once
#include "gear/hazards/ElectricStone.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ElectricStone>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 33 = 1 for enablePRroot + 32 for liveTime.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ElectricStone = Network::Packer<Wobbly::ElectricStone>;
using PackFrame_ElectricStone = Network::PackFrameOf<Wobbly::ElectricStone>;
} // namespace Corvid::Compression::Internal
