/*
 * Provides the field table the packer looks up for BrokenFloor, limited to what the floor inherits
 * from CorvidGearBase.
 */
#pragma once
#include "gear/core/BrokenFloor.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BrokenFloor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // Sum of both entries, 1 bit and 32 bits; another field would raise it.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_BrokenFloor = Network::Packer<Wobbly::BrokenFloor>;
using PackFrame_BrokenFloor = Network::PackFrameOf<Wobbly::BrokenFloor>;
} // namespace Corvid::Compression::Internal
