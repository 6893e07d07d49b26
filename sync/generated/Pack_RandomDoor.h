/*
 * Gives RandomDoor its network layout, two gear base fields, and names the packer and frame types
 * for it.
 */
#pragma once
#include "gear/core/DoorLeaves.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::RandomDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No outcome of a random choice is listed, so this table by itself does not make peers agree
    // on one.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_RandomDoor = Network::Packer<Wobbly::RandomDoor>;
using PackFrame_RandomDoor = Network::PackFrameOf<Wobbly::RandomDoor>;
} // namespace Corvid::Compression::Internal
