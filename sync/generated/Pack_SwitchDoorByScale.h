/*
 * Gives SwitchDoorByScale its own sync table and Packer, with the same three entries and limit as
 * SwitchDoor.
 */
#pragma once
#include "gear/core/SwitchDoor.h"
#include "net/objects/sync/Packer.h"

// A template specialization is not inherited or shared between classes, so this door needs its own
// even where the contents match those of SwitchDoor.
template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoorByScale>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SwitchDoorByScale::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
    static constexpr int32_t MaxBits = 129;
};

namespace Corvid::Compression::Internal
{
using Pack_SwitchDoorByScale = Network::Packer<Wobbly::SwitchDoorByScale>;
using PackFrame_SwitchDoorByScale = Network::PackFrameOf<Wobbly::SwitchDoorByScale>;
} // namespace Corvid::Compression::Internal
