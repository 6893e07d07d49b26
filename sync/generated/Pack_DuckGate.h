/*
 * Supplies the packer's table for DuckGate, with both of its entries taken from _CorvidGearBase.
 */
#pragma once
#include "gear/modes/party/DuckGate.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::DuckGate>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // The boolean counts as one bit, not a byte, hence 33 rather than 40.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_DuckGate = Network::Packer<Wobbly::DuckGate>;
using PackFrame_DuckGate = Network::PackFrameOf<Wobbly::DuckGate>;
} // namespace Corvid::Compression::Internal
