/*
 * Tells the packer how to synchronise BoomArea: its own startDelay comes first, then the two
 * fields of CorvidGearBase.
 */
#pragma once
#include "items/Bomb.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BoomArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::BoomArea::startDelay),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // startDelay adds 32 bits to the 33 of the base pair: 32 + 1 + 32 = 65.
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_BoomArea = Network::Packer<Wobbly::BoomArea>;
using PackFrame_BoomArea = Network::PackFrameOf<Wobbly::BoomArea>;
} // namespace Corvid::Compression::Internal
