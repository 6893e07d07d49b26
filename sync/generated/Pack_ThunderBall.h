/*
 * Describes the synced state of a ThunderBall, its length plus two gear base members, and names
 * its Packer.
 */
#pragma once
#include "items/ThunderCloud.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ThunderBall>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::ThunderBall::length), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // Taking off the 33 used by the base members leaves 32 for length: 32 + 33 = 65.
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_ThunderBall = Network::Packer<Wobbly::ThunderBall>;
using PackFrame_ThunderBall = Network::PackFrameOf<Wobbly::ThunderBall>;
} // namespace Corvid::Compression::Internal
