/*
 * Describes the replicated state of a Monster, its speed and the two gear base fields, and names
 * its packer and frame types.
 */
#pragma once
#include "gear/modes/survive/Monster.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Monster>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // speed is named through ChasingMonster, so renaming or moving it there breaks this table at
    // compile time.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::ChasingMonster::speed),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_Monster = Network::Packer<Wobbly::Monster>;
using PackFrame_Monster = Network::PackFrameOf<Wobbly::Monster>;
} // namespace Corvid::Compression::Internal
