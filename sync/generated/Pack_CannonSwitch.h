/*
 * Lets the packer handle CannonSwitch; unlike the tables for Cannon and CannonBullet, this one
 * goes through _CorvidGearBase.
 */
#pragma once
#include "gear/hazards/Cannons.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::CannonSwitch>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    // Flag and float together take 1 + 32 bits, the same as for the cannon.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_CannonSwitch = Network::Packer<Wobbly::CannonSwitch>;
using PackFrame_CannonSwitch = Network::PackFrameOf<Wobbly::CannonSwitch>;
} // namespace Corvid::Compression::Internal
