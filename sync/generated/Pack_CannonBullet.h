/*
 * Gives CannonBullet a packing table of its own, separate from Cannon's though both types come
 * from the same header.
 */
#pragma once
#include "gear/hazards/Cannons.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::CannonBullet>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Neither position nor velocity is listed, so this table does not carry the bullet's motion.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_CannonBullet = Network::Packer<Wobbly::CannonBullet>;
using PackFrame_CannonBullet = Network::PackFrameOf<Wobbly::CannonBullet>;
} // namespace Corvid::Compression::Internal
