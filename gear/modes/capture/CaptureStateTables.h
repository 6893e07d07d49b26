#pragma once
// The synchronised state of the capture gear that has fields of its own (the capture pad): its fields,
// then the two inherited from the gear base (enablePRroot, liveTime).
#include "gear/modes/capture/OccupyPoints.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::OccupyPoints>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::OccupyPoints::timer), SyncVar(&Wobbly::OccupyPoints::isEnter),
        SyncVar(&Wobbly::OccupyPoints::progress), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
        SyncVar(&Wobbly::CorvidGearBase::liveTime));
};
