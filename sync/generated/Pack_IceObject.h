/*
 * Describes the replicated state of an IceObject, its timer and the two gear base fields, and
 * names its packer and frame types.
 */
#pragma once
#include "gear/hazards/IceGear.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::IceObject>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::IceObject::timer), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // 65 is 32 for timer on top of the 33 that the base pair takes.
    static constexpr int32_t MaxBits = 65;
};

namespace Corvid::Compression::Internal
{
using Pack_IceObject = Network::Packer<Wobbly::IceObject>;
using PackFrame_IceObject = Network::PackFrameOf<Wobbly::IceObject>;
} // namespace Corvid::Compression::Internal
