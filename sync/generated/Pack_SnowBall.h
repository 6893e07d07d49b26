/*
 * Lists the SnowBall members that are synced and names the Packer and frame types built for that
 * class.
 */
#pragma once
#include "gear/modes/party/SnowBall.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SnowBall>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // A plain literal that is not computed from Fields, so adding a SyncVar above does not raise
    // it.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SnowBall = Network::Packer<Wobbly::SnowBall>;
using PackFrame_SnowBall = Network::PackFrameOf<Wobbly::SnowBall>;
} // namespace Corvid::Compression::Internal
