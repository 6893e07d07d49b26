/*
 * Sets out what a SpeedBallGate syncs, which is two gear base members, and names the Packer
 * registered for it.
 */
#pragma once
#include "gear/modes/ball/SpeedBallGate.h"
#include "net/objects/sync/Packer.h"

// An explicit specialization must be declared before anything instantiates PackTable for this
// class, so it stands above the aliases.
template <> struct Corvid::Network::PackTable<Wobbly::SpeedBallGate>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SpeedBallGate = Network::Packer<Wobbly::SpeedBallGate>;
using PackFrame_SpeedBallGate = Network::PackFrameOf<Wobbly::SpeedBallGate>;
} // namespace Corvid::Compression::Internal
