/*
 * Describes the replicated state of an ItemBox, its isChosen flag and the two gear base fields,
 * and names its packer and frame types.
 */
#pragma once
#include "items/ItemBox.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ItemBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::ItemBox::isChosen), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 34 is one bit for isChosen plus the base pair's 33.
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack_ItemBox = Network::Packer<Wobbly::ItemBox>;
using PackFrame_ItemBox = Network::PackFrameOf<Wobbly::ItemBox>;
} // namespace Corvid::Compression::Internal
