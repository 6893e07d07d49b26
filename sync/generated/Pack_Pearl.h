/*
 * Describes the replicated state of a Pearl, its hasOwner flag and the two gear base fields, and
 * names its packer and frame types.
 */
#pragma once
#include "gear/modes/party/Pearl.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Pearl>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // hasOwner says whether there is an owner; which one is not carried here.
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::Pearl::hasOwner), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 34;
};

namespace Corvid::Compression::Internal
{
using Pack_Pearl = Network::Packer<Wobbly::Pearl>;
using PackFrame_Pearl = Network::PackFrameOf<Wobbly::Pearl>;
} // namespace Corvid::Compression::Internal
