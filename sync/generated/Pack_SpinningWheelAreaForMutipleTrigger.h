/*
 * Gives SpinningWheelAreaForMutipleTrigger its own sync table and Packer, with the same layout as
 * the one for SpinningWheelArea.
 */
#pragma once
#include "gear/hazards/Rotators.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SpinningWheelAreaForMutipleTrigger>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The rotation is named through this class and comes first; std::make_tuple keeps that order,
    // so a walk over Fields meets it before the base members.
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::SpinningWheelAreaForMutipleTrigger::originRotation),
        SyncVar(&Wobbly::_CorvidGearBase::enablePRroot), SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 2081;
};

namespace Corvid::Compression::Internal
{
using Pack_SpinningWheelAreaForMutipleTrigger = Network::Packer<Wobbly::SpinningWheelAreaForMutipleTrigger>;
using PackFrame_SpinningWheelAreaForMutipleTrigger =
    Network::PackFrameOf<Wobbly::SpinningWheelAreaForMutipleTrigger>;
} // namespace Corvid::Compression::Internal
