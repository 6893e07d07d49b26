/*
 * Describes the replicated state of a SameFrequency, its planeMoveSpeed and the two base fields,
 * and names its packer and frame types.
 */
#pragma once
#include "gear/hazards/SameFrequency.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SameFrequency>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SameFrequency::planeMoveSpeed),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // planeMoveSpeed takes 32 and the base pair 33. Replacing it with a three-component vector
    // would need 96 plus 33, or 129.
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_SameFrequency = Network::Packer<Wobbly::SameFrequency>;
using PackFrame_SameFrequency = Network::PackFrameOf<Wobbly::SameFrequency>;
} // namespace Corvid::Compression::Internal
