/*
 * Ties SpeedBallEmitter to its list of synced members and gives its Packer and frame types short
 * names for registration.
 */
#pragma once
#include "gear/modes/ball/SpeedBallEmitter.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SpeedBallEmitter>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Both entries are reached through CorvidGearBase, so the emitter adds no state of its own to
    // this list.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SpeedBallEmitter = Network::Packer<Wobbly::SpeedBallEmitter>;
using PackFrame_SpeedBallEmitter = Network::PackFrameOf<Wobbly::SpeedBallEmitter>;
} // namespace Corvid::Compression::Internal
