/*
 * Describes the replicated state of a MoveableBorderPlain, its originPos and the two base fields,
 * and names its packer and frame types.
 */
#pragma once
#include "gear/hazards/MoveableBorder.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::MoveableBorderPlain>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::MoveableBorderPlain::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // 129 less the base pair's 33 leaves 96 for originPos, the same split as in the other two
    // border tables.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_MoveableBorderPlain = Network::Packer<Wobbly::MoveableBorderPlain>;
using PackFrame_MoveableBorderPlain = Network::PackFrameOf<Wobbly::MoveableBorderPlain>;
} // namespace Corvid::Compression::Internal
