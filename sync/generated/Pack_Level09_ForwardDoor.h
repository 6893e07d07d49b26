/*
 * Gives Level09_ForwardDoor its network layout, the two gear base fields alone, and names the
 * packer and frame types that go with it.
 */
#pragma once
#include "gear/modes/survive/ForwardDoor.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::Level09_ForwardDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // This is a fixed number beside the tuple, so adding or widening a field means updating both.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_Level09_ForwardDoor = Network::Packer<Wobbly::Level09_ForwardDoor>;
using PackFrame_Level09_ForwardDoor = Network::PackFrameOf<Wobbly::Level09_ForwardDoor>;
} // namespace Corvid::Compression::Internal
