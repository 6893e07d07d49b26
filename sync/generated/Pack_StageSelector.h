/*
 * Describes the synced state of a StageSelector, its index plus two gear base members, and names
 * the Packer for it.
 */
#pragma once
#include "gear/core/StageSelector.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::StageSelector>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::StageSelector::index),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // The base members take 33 as in the tables that list them alone, which leaves 32 for index:
    // 32 + 33 = 65.
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_StageSelector = Network::Packer<Wobbly::StageSelector>;
using PackFrame_StageSelector = Network::PackFrameOf<Wobbly::StageSelector>;
} // namespace Corvid::Compression::Internal
