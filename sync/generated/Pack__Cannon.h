#pragma once
// The path of the next shot or of the last duck travels with the cannon's state.
#include "gear/hazards/Cannons.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::_Cannon>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_Cannon::randomIndex),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack__Cannon = Network::Packer<Wobbly::_Cannon>;
using PackFrame__Cannon = Network::PackFrameOf<Wobbly::_Cannon>;
} // namespace Corvid::Compression::Internal
