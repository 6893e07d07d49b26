/*
 * Sets out what an UnLtdBombTriggerArea syncs, two gear base members, and names the Packer and
 * frame types for it.
 */
#pragma once
#include "items/UnLtdBomb.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::UnLtdBombTriggerArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Fixed by hand at the size of the two entries above; a third entry would need a larger value.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_UnLtdBombTriggerArea = Network::Packer<Wobbly::UnLtdBombTriggerArea>;
using PackFrame_UnLtdBombTriggerArea = Network::PackFrameOf<Wobbly::UnLtdBombTriggerArea>;
} // namespace Corvid::Compression::Internal
