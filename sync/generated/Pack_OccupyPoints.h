/*
 * Describes the replicated state of an OccupyPoints, three fields of its own and the two gear base
 * fields, and names its packer and frame types.
 */
#pragma once
#include "gear/modes/capture/OccupyPoints.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::OccupyPoints>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::OccupyPoints::timer), SyncVar(&Wobbly::OccupyPoints::isEnter),
        SyncVar(&Wobbly::OccupyPoints::progress), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // timer and progress take 32 each and isEnter one, so 65 plus 33 gives 98.
    static constexpr int32_t MaxBits = 98;
};

namespace Corvid::Compression::Internal
{
using Pack_OccupyPoints = Network::Packer<Wobbly::OccupyPoints>;
using PackFrame_OccupyPoints = Network::PackFrameOf<Wobbly::OccupyPoints>;
} // namespace Corvid::Compression::Internal
