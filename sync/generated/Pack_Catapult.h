/*
 * Names the state of Catapult that the packer synchronises, which is only the pair inherited from
 * CorvidGearBase.
 */
#pragma once
#include "gear/hazards/Catapult.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Catapult>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 33 covers one bit of flag and 32 bits of time, with nothing to spare.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Catapult = Network::Packer<Wobbly::Catapult>;
using PackFrame_Catapult = Network::PackFrameOf<Wobbly::Catapult>;
} // namespace Corvid::Compression::Internal
