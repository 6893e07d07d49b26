/*
 * Describes the replicated state of an ItemBoxManager, a tick time and the two gear base fields,
 * and names its packer and frame types.
 */
#pragma once
#include "items/ItemBoxField.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ItemBoxManager>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // tickTime is named through ItemBoxFieldBase, so it can be used on an ItemBoxManager just
    // through inheritance.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::ItemBoxFieldBase::tickTime),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_ItemBoxManager = Network::Packer<Wobbly::ItemBoxManager>;
using PackFrame_ItemBoxManager = Network::PackFrameOf<Wobbly::ItemBoxManager>;
} // namespace Corvid::Compression::Internal
