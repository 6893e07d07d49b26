/*
 * Tells the packer that ElasticBehaviour synchronises the two CorvidGearBase fields; no elastic
 * state of its own is in the table.
 */
#pragma once
#include "gear/hazards/ElasticGear.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ElasticBehaviour>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
    // One flag bit and a 32-bit float; the value is not computed from Fields.
    static constexpr int32_t MaxBits = 33;
};

namespace Corvid::Compression::Internal
{
using Pack_ElasticBehaviour = Network::Packer<Wobbly::ElasticBehaviour>;
using PackFrame_ElasticBehaviour = Network::PackFrameOf<Wobbly::ElasticBehaviour>;
} // namespace Corvid::Compression::Internal
