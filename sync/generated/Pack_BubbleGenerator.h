/*
 * Sets out the synchronised state of BubbleGenerator, which is the flag and the time from
 * _CorvidGearBase.
 */
#pragma once
#include "gear/hazards/Bubbles.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BubbleGenerator>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Tuple order is the order of the fields in the packed state, so both ends need the same
    // table.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_BubbleGenerator = Network::Packer<Wobbly::BubbleGenerator>;
using PackFrame_BubbleGenerator = Network::PackFrameOf<Wobbly::BubbleGenerator>;
} // namespace Corvid::Compression::Internal
