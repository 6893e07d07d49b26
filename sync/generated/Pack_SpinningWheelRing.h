/*
 * Binds SpinningWheelRing to a sync table of two gear base members and names the Packer made from
 * it.
 */
#pragma once
#include "gear/hazards/Rotators.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SpinningWheelRing>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No rotation is listed here, unlike the SpinningWheelArea table, which is why the limit is 33
    // and not 2081.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_SpinningWheelRing = Network::Packer<Wobbly::SpinningWheelRing>;
using PackFrame_SpinningWheelRing = Network::PackFrameOf<Wobbly::SpinningWheelRing>;
} // namespace Corvid::Compression::Internal
