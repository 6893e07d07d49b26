/*
 * Binds UnLtdBoomArea to a sync table of two gear base members and names the Packer made from it.
 */
#pragma once
#include "items/UnLtdBomb.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::UnLtdBoomArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Each SyncVar wraps a pointer to member, not a value, so the table can be constexpr and needs
    // no live object.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_UnLtdBoomArea = Network::Packer<Wobbly::UnLtdBoomArea>;
using PackFrame_UnLtdBoomArea = Network::PackFrameOf<Wobbly::UnLtdBoomArea>;
} // namespace Corvid::Compression::Internal
