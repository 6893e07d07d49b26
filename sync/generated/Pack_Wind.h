#pragma once
// The gust's end point, radii and clock travel by its own calls.
#include "items/Wind.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Wind>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Wind = Network::Packer<Wobbly::Wind>;
using PackFrame_Wind = Network::PackFrameOf<Wobbly::Wind>;
} // namespace Corvid::Compression::Internal
