/*
 * Describes the synced state of a _SpinningCrossManual, its rotateAngle plus two gear base
 * members, and names its Packer.
 */
#pragma once
#include "gear/hazards/Rotators.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::_SpinningCrossManual>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_SpinningCrossManual::rotateAngle),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // The base members take 33, which leaves 96 for rotateAngle, the same share that originPos has
    // in the door tables.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack__SpinningCrossManual = Network::Packer<Wobbly::_SpinningCrossManual>;
using PackFrame__SpinningCrossManual = Network::PackFrameOf<Wobbly::_SpinningCrossManual>;
} // namespace Corvid::Compression::Internal
