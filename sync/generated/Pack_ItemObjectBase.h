/*
 * Gives ItemObjectBase itself a network layout of two gear base fields and names its packer and
 * frame types.
 */
#pragma once
#include "items/ItemObjectBase.h"
#include "net/objects/sync/Packer.h"

// Template matching ignores inheritance, so a class derived from ItemObjectBase needs its own
// specialization to have a table.
template <> struct Corvid::Network::PackTable<Wobbly::ItemObjectBase>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ItemObjectBase = Network::Packer<Wobbly::ItemObjectBase>;
using PackFrame_ItemObjectBase = Network::PackFrameOf<Wobbly::ItemObjectBase>;
} // namespace Corvid::Compression::Internal
