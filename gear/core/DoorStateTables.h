/*
 * Describes to the packer, at compile time, which members of seven door and trap classes are
 * synchronised. Each table is a specialisation of PackTable with a key rate and a tuple of member
 * pointers, and the tables hold no state of their own. In all seven the class's own field is the
 * first entry, so an index means the same kind of value throughout. Code that uses PackTable for
 * one of these classes must include this header first, because a specialisation has to be declared
 * before the use that would instantiate it.
 */
#pragma once
// The synchronised state of the doors and traps that have fields of their own: those fields, then the
// two inherited from the gear base (enablePRroot, liveTime).
#include "gear/core/SingleWayDoor.h"
#include "gear/core/SwitchDoor.h"
#include "gear/core/TrapDoors.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // A static constexpr member is implicitly inline, so several sources may include the table
    // without a separate definition.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SwitchDoor::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

// A specialisation for a base class is not picked for a class derived from it, so this class needs
// its own table although it lists the same members as SwitchDoor.
template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoorFastOriginal>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SwitchDoor::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::SwitchDoorByScale>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SwitchDoorByScale::originPos),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

// The own field here is a rotation, where the switch doors above list a position.
template <> struct Corvid::Network::PackTable<Wobbly::RotatingSwitchDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::RotatingSwitchDoor::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Trap_Rectangle>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Trap_Rectangle::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Trap_Sector>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The pointer names Trap_Rectangle's member, so Trap_Sector has to keep that class as a base.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Trap_Rectangle::originRotation),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::SingleWayDoor>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The own field is a trigger, not a starting pose, and the shared two are named through
    // CorvidGearBase, where the other six tables use _CorvidGearBase.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SingleWayDoor::openSingleDoorTrigger),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};
