/*
 * Describes BananaPeel to the packer at compile time: it has no fields of its own here, only the
 * two inherited from CorvidGearBase.
 */
#pragma once
#include "items/BananaPeel.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BananaPeel>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // One bit for the enablePRroot flag plus 32 for the float liveTime.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_BananaPeel = Network::Packer<Wobbly::BananaPeel>;
using PackFrame_BananaPeel = Network::PackFrameOf<Wobbly::BananaPeel>;
} // namespace Corvid::Compression::Internal
