/*
 * Supplies the packing table for BombInLevel24, whose two entries are both reached through
 * _CorvidGearBase rather than CorvidGearBase.
 */
#pragma once
#include "gear/modes/party/BombInLevel24.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BombInLevel24>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // The flag needs 1 bit and the float 32, which gives 33 in total.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_BombInLevel24 = Network::Packer<Wobbly::BombInLevel24>;
using PackFrame_BombInLevel24 = Network::PackFrameOf<Wobbly::BombInLevel24>;
} // namespace Corvid::Compression::Internal
