/*
 * Describes the packed state of CameraTargetRadiusInside, made up solely of the flag and time held
 * by _CorvidGearBase.
 */
#pragma once
#include "gear/core/SlideCameraVolumes.h"
#include "net/objects/sync/Packer.h"

// A specialisation matches this exact type only, so the table for CameraTargetRadiusCheck does not
// serve here.
template <> struct Corvid::Network::PackTable<Wobbly::CameraTargetRadiusInside>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_CameraTargetRadiusInside = Network::Packer<Wobbly::CameraTargetRadiusInside>;
using PackFrame_CameraTargetRadiusInside = Network::PackFrameOf<Wobbly::CameraTargetRadiusInside>;
} // namespace Corvid::Compression::Internal
