/*
 * Holds the packing table of CameraTargetRadiusCheck, which takes its two fields through
 * CorvidGearBase, while the Inside and Outside tables use _CorvidGearBase.
 */
#pragma once
#include "gear/core/SlideCameraVolumes.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::CameraTargetRadiusCheck>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 1 bit for enablePRroot, 32 for liveTime.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_CameraTargetRadiusCheck = Network::Packer<Wobbly::CameraTargetRadiusCheck>;
using PackFrame_CameraTargetRadiusCheck = Network::PackFrameOf<Wobbly::CameraTargetRadiusCheck>;
} // namespace Corvid::Compression::Internal
