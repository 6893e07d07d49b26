/*
 * Connects Bumpper to the packer with a table of two inherited fields; no bump-specific state is
 * listed.
 */
#pragma once
#include "gear/modes/bump/Bumpper.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Bumpper>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // A one-bit flag and a 32-bit float make 33; keep it in step with the tuple.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Bumpper = Network::Packer<Wobbly::Bumpper>;
using PackFrame_Bumpper = Network::PackFrameOf<Wobbly::Bumpper>;
} // namespace Corvid::Compression::Internal
