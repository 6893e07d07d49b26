/*
 * Declares the synchronised fields of Cup for the packer: the base's flag first, then its time.
 */
#pragma once
#include "gear/modes/party/Cup.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Cup>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 1 + 32 bits; a Cup field added to the tuple must be counted here too.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Cup = Network::Packer<Wobbly::Cup>;
using PackFrame_Cup = Network::PackFrameOf<Wobbly::Cup>;
} // namespace Corvid::Compression::Internal
