/*
 * Describes the synced state of a TrainMove, its origin position plus two gear base members, and
 * names its Packer.
 */
#pragma once
#include "gear/hazards/MoveableBorder.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::TrainMove>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::TrainMove::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Adds up like the SwitchDoor limit: 96 for originPos and 33 for the two base members make
    // 129.
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_TrainMove = Network::Packer<Wobbly::TrainMove>;
using PackFrame_TrainMove = Network::PackFrameOf<Wobbly::TrainMove>;
} // namespace Corvid::Compression::Internal
