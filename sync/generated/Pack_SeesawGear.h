/*
 * Gives SeesawGear its network layout, two gear base fields, and names the packer and frame types
 * for it.
 */
#pragma once
#include "gear/hazards/Seesaw.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SeesawGear>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No tilt or angle member is listed, so this table does not bring a peer's seesaw into line.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SeesawGear = Network::Packer<Wobbly::SeesawGear>;
using PackFrame_SeesawGear = Network::PackFrameOf<Wobbly::SeesawGear>;
} // namespace Corvid::Compression::Internal
