/*
 * Describes the replicated state of a MoveableBorderForStatue, its originPos and the two base
 * fields, and names its packer and frame types.
 */
#pragma once
#include "gear/hazards/MoveableBorder.h"
#include "net/objects/sync/Packer.h"

// The MoveableBorder table is not consulted for this type, so a field added there does not show up
// here unless it is listed again.
template <> struct Corvid::Network::PackTable<Wobbly::MoveableBorderForStatue>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::MoveableBorderForStatue::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_MoveableBorderForStatue = Network::Packer<Wobbly::MoveableBorderForStatue>;
using PackFrame_MoveableBorderForStatue = Network::PackFrameOf<Wobbly::MoveableBorderForStatue>;
} // namespace Corvid::Compression::Internal
