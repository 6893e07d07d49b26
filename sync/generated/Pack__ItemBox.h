/*
 * Describes the synced state of an _ItemBox, its isChosen plus two gear base members, and names
 * its Packer.
 */
#pragma once
#include "items/_ItemBox.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::_ItemBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::_ItemBox::isChosen), SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Same sum as for _AirItemBox: one bit for isChosen on top of 33.
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack__ItemBox = Network::Packer<Wobbly::_ItemBox>;
using PackFrame__ItemBox = Network::PackFrameOf<Wobbly::_ItemBox>;
} // namespace Corvid::Compression::Internal
