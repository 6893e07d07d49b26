#pragma once
// The laser shot carries only the base's fields: each peer counts its own aiming clock.
#include "items/TankCannon.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::LaserCannonBullet>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_LaserCannonBullet = Network::Packer<Wobbly::LaserCannonBullet>;
using PackFrame_LaserCannonBullet = Network::PackFrameOf<Wobbly::LaserCannonBullet>;
} // namespace Corvid::Compression::Internal
