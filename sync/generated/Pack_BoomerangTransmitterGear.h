/*
 * Makes BoomerangTransmitterGear packable through a compile-time table that names two inherited
 * members and nothing of the transmitter's own.
 */
#pragma once
#include "gear/hazards/SmallSpawners.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BoomerangTransmitterGear>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Member pointers to a base apply to the derived object, so no copies of these fields are
    // needed.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_BoomerangTransmitterGear = Network::Packer<Wobbly::BoomerangTransmitterGear>;
using PackFrame_BoomerangTransmitterGear = Network::PackFrameOf<Wobbly::BoomerangTransmitterGear>;
} // namespace Corvid::Compression::Internal
