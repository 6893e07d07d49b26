/*
 * Describes the synced state of an _AirItemBox, its isChosen plus two gear base members, and names
 * its Packer.
 */
#pragma once
#include "items/_AirItemBox.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::_AirItemBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_AirItemBox::isChosen),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // The base members use 33 and isChosen adds a single bit, so 1 + 33 = 34.
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack__AirItemBox = Network::Packer<Wobbly::_AirItemBox>;
using PackFrame__AirItemBox = Network::PackFrameOf<Wobbly::_AirItemBox>;
} // namespace Corvid::Compression::Internal
