/*
 * Specialises PackTable for three gear classes, pairing a key rate with a tuple of member pointers
 * that names the fields to pack. A specialisation must be visible before the table is first used
 * for its class, so code that packs these classes needs this header included first.
 */
#pragma once
// The synchronised fields of the floor, gate and selector gear: each class's own, in declaration
// order, then its base's two (enablePRroot, liveTime).
#include "gear/core/BrokenFloor.h"
#include "gear/core/Gate_TwoWay.h"
#include "gear/core/StageSelector.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::BrokenFloor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // BrokenFloor lists no field of its own, so the base's two take positions 0 and 1.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Gate_TwoWay>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::StageSelector>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // index takes position 0 and moves the base's two fields to 1 and 2.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::StageSelector::index),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};
