/*
 * Sets out the replicated state of a Hotstage, three fields of its own followed by the two gear
 * base fields, and names its packer and frame types.
 */
#pragma once
#include "gear/modes/survive/Hotstage.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Hotstage>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::Hotstage::inverseSide), SyncVar(&Wobbly::Hotstage::forceInverseSide),
        SyncVar(&Wobbly::Hotstage::forceStageLevel), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // The base pair takes 33, which leaves 65 for the three Hotstage fields.
    static constexpr int32_t MaxBits = 98;
};

namespace Corvid::Compression::Internal
{
using Pack_Hotstage = Network::Packer<Wobbly::Hotstage>;
using PackFrame_Hotstage = Network::PackFrameOf<Wobbly::Hotstage>;
} // namespace Corvid::Compression::Internal
