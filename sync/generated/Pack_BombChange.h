/*
 * Lists what BombChange synchronises, putting the chosen flag from PropBoxBase ahead of the two
 * gear base fields.
 */
#pragma once
#include "items/PropBox.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BombChange>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::PropBoxBase::isChosen),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Two flags at one bit each and a 32-bit liveTime: 1 + 1 + 32 = 34.
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack_BombChange = Network::Packer<Wobbly::BombChange>;
using PackFrame_BombChange = Network::PackFrameOf<Wobbly::BombChange>;
} // namespace Corvid::Compression::Internal
