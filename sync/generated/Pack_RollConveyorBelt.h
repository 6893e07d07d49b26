/*
 * Gives RollConveyorBelt its network layout, the two gear base fields alone, and names the packer
 * and frame types that go with it.
 */
#pragma once
#include "gear/hazards/ConveyorBelts.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::RollConveyorBelt>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // Not derived from the tuple: a 32-bit field added above would call for 65 here.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_RollConveyorBelt = Network::Packer<Wobbly::RollConveyorBelt>;
using PackFrame_RollConveyorBelt = Network::PackFrameOf<Wobbly::RollConveyorBelt>;
} // namespace Corvid::Compression::Internal
