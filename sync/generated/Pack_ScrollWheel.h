/*
 * Describes the replicated state of a ScrollWheel, its originRotation and the two base fields, and
 * names its packer and frame types.
 */
#pragma once
#include "gear/hazards/Rotators.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ScrollWheel>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::ScrollWheel::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // 2048 for originRotation plus 33 for the base pair, the same split as in the RotationPointer
    // table.
    static constexpr int32_t MaxBits = 2081;
};

namespace Corvid::Compression::Internal
{
using Pack_ScrollWheel = Network::Packer<Wobbly::ScrollWheel>;
using PackFrame_ScrollWheel = Network::PackFrameOf<Wobbly::ScrollWheel>;
} // namespace Corvid::Compression::Internal
