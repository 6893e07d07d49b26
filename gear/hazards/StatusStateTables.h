/*
 * Gives the network packer compile-time tables of the members to synchronise for five gear
 * classes. Each table pairs a key rate with a tuple of member pointers, so the packer can reach
 * the fields without any code in the gear classes. A specialisation must be declared before the
 * first use that would instantiate it, so code that packs one of these types needs its table in
 * view by then.
 */
#pragma once
// The synchronised fields of the movement-status gear that has any: each class's own fields in
// declaration order, then its base's enablePRroot and liveTime.
#include "gear/hazards/ElasticGear.h"
#include "gear/hazards/IceGear.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::IceObject>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The last two entries point into CorvidGearBase, which works only while IceObject derives
    // from it.
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::IceObject::timer), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::IceObstacle>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::IceObstacle::Objpos), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::ElasticBehaviour>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No field of the class itself is listed, so a member added to ElasticBehaviour stays local to
    // its peer until it gets an entry here.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::SpeedBump>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::AcceleratorBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};
