/*
 * Packs CorvidGearBase as a type in its own right, using the same two fields that derived gear
 * repeats in its tables.
 */
#pragma once
#include "gear/core/CorvidGearBase.h"
#include "net/objects/sync/Packer.h"

// Derived types do not pick up this specialisation; each needs its own.
template <> struct Corvid::Network::PackTable<Wobbly::CorvidGearBase>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_CorvidGearBase = Network::Packer<Wobbly::CorvidGearBase>;
using PackFrame_CorvidGearBase = Network::PackFrameOf<Wobbly::CorvidGearBase>;
} // namespace Corvid::Compression::Internal
