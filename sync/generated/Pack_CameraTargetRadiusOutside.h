/*
 * Describes the packed state of CameraTargetRadiusOutside with the same two entries and bit limit
 * as its Inside counterpart.
 */
#pragma once
#include "gear/core/SlideCameraVolumes.h"
#include "net/objects/sync/Packer.h"

// This must be visible before the table is first instantiated for the type, or the program is
// ill-formed.
template <> struct Corvid::Network::PackTable<Wobbly::CameraTargetRadiusOutside>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_CameraTargetRadiusOutside = Network::Packer<Wobbly::CameraTargetRadiusOutside>;
using PackFrame_CameraTargetRadiusOutside = Network::PackFrameOf<Wobbly::CameraTargetRadiusOutside>;
} // namespace Corvid::Compression::Internal
