/*
 * Describes the replicated state of a MonsterLevel31, a speed and the two gear base fields, and
 * names its packer and frame types.
 */
#pragma once
#include "gear/modes/survive/Monster.h"
#include "net/objects/sync/Packer.h"

// The fields match those of the Monster table, but each type needs its own specialization, so keep
// both in view when changing speed.
template <> struct Corvid::Network::PackTable<Wobbly::MonsterLevel31>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::ChasingMonster::speed),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_MonsterLevel31 = Network::Packer<Wobbly::MonsterLevel31>;
using PackFrame_MonsterLevel31 = Network::PackFrameOf<Wobbly::MonsterLevel31>;
} // namespace Corvid::Compression::Internal
