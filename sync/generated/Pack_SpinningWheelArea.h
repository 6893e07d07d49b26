/*
 * Describes the synced state of a SpinningWheelArea, its origin rotation plus two gear base
 * members, and names its Packer.
 */
#pragma once
#include "gear/hazards/Rotators.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SpinningWheelArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SpinningWheelArea::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Tables with just the two base members use 33, so originRotation accounts for the other 2048:
    // 2048 + 33 = 2081.
    static constexpr int32_t MaxBits = 2081;
};

namespace Corvid::Compression::Internal
{
using Pack_SpinningWheelArea = Network::Packer<Wobbly::SpinningWheelArea>;
using PackFrame_SpinningWheelArea = Network::PackFrameOf<Wobbly::SpinningWheelArea>;
} // namespace Corvid::Compression::Internal
