/*
 * Describes the replicated state of an IceObstacle, its Objpos and the two gear base fields, and
 * names its packer and frame types.
 */
#pragma once
#include "gear/hazards/IceGear.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::IceObstacle>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::IceObstacle::Objpos), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // Objpos accounts for 96 of these, three 32-bit components, and the base pair for 33.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_IceObstacle = Network::Packer<Wobbly::IceObstacle>;
using PackFrame_IceObstacle = Network::PackFrameOf<Wobbly::IceObstacle>;
} // namespace Corvid::Compression::Internal
