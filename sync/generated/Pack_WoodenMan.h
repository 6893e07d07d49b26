/*
 * Declares the synced members of WoodenMan, both from the gear base, and names its Packer and
 * frame types.
 */
#pragma once
#include "gear/modes/party/WoodenMan.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::WoodenMan>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Renaming either base member breaks the build here, since the pointers to members spell the
    // names out.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_WoodenMan = Network::Packer<Wobbly::WoodenMan>;
using PackFrame_WoodenMan = Network::PackFrameOf<Wobbly::WoodenMan>;
} // namespace Corvid::Compression::Internal
