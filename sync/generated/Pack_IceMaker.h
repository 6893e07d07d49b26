/*
 * Binds IceMaker to a two-field network layout taken from its gear base and names the packer and
 * frame types that use it.
 */
#pragma once
#include "gear/hazards/IceGear.h"
#include "net/objects/sync/Packer.h"

// Specializations match the exact type, so this table does not serve a class derived from
// IceMaker.
template <> struct Corvid::Network::PackTable<Wobbly::IceMaker>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_IceMaker = Network::Packer<Wobbly::IceMaker>;
using PackFrame_IceMaker = Network::PackFrameOf<Wobbly::IceMaker>;
} // namespace Corvid::Compression::Internal
