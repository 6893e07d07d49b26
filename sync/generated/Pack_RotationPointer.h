/*
 * Describes the replicated state of a RotationPointer, its originRotation and the two base fields,
 * and names its packer and frame types.
 */
#pragma once
#include "gear/hazards/Rotators.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::RotationPointer>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::RotationPointer::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Nearly all of this is originRotation: 2048, plus 33 for the base pair. A change to that
    // member's type affects this number.
    static constexpr int32_t MaxBits = 2081;
};

namespace Corvid::Compression::Internal
{
using Pack_RotationPointer = Network::Packer<Wobbly::RotationPointer>;
using PackFrame_RotationPointer = Network::PackFrameOf<Wobbly::RotationPointer>;
} // namespace Corvid::Compression::Internal
