#pragma once
// The path of the next shot or of the last duck travels with the cannon's state.
#include "gear/hazards/Cannons.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::_DuckCannon>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_DuckCannon::randomIndex),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack__DuckCannon = Network::Packer<Wobbly::_DuckCannon>;
using PackFrame__DuckCannon = Network::PackFrameOf<Wobbly::_DuckCannon>;
} // namespace Corvid::Compression::Internal
