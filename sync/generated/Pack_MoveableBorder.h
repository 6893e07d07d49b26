/*
 * Describes the replicated state of a MoveableBorder, its originPos and the two base fields, and
 * names its packer and frame types.
 */
#pragma once
#include "gear/hazards/MoveableBorder.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::MoveableBorder>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::MoveableBorder::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // originPos takes 96, as three 32-bit components, and the base pair 33; dropping originPos
    // would bring this down to 33.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_MoveableBorder = Network::Packer<Wobbly::MoveableBorder>;
using PackFrame_MoveableBorder = Network::PackFrameOf<Wobbly::MoveableBorder>;
} // namespace Corvid::Compression::Internal
