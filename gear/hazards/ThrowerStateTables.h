/*
 * Specialises PackTable at compile time for the hazard gear classes, pairing a key rate of
 * Every5th with a tuple of SyncVar member pointers. Three macros stamp out the tables that share a
 * shape and are undefined after their last use, while WoodLogSpawner is written by hand for its
 * one extra field. The specialisations stand at global scope, so they spell out the full names.
 * C++ requires each to be declared before anything would instantiate PackTable for that class.
 */
#pragma once
// The synchronised fields of the throwers, spawners and projectiles: each class's own, then the
// first or second base's enablePRroot and liveTime.
#include "gear/hazards/Bubbles.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/Catapult.h"
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/SmallSpawners.h"
#include "gear/hazards/WoodLogs.h"
#include "net/objects/sync/Packer.h"

// Class is pasted straight after Wobbly::, so pass a bare name from that namespace. The member
// pointers name CorvidGearBase and not Class, so the tables made here have the same tuple type.
#define WOBBLY_THROWER_FIRST_BASE_TABLE(Class)                                                               \
    template <> struct Corvid::Network::PackTable<Wobbly::Class>                                             \
    {                                                                                                        \
        static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};                            \
        static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),       \
                                                       SyncVar(&Wobbly::CorvidGearBase::liveTime));          \
    };

// The macro body ends with its own semicolon, so the uses take none. Listing a class twice would
// define the same specialisation twice and fail to compile.
WOBBLY_THROWER_FIRST_BASE_TABLE(Catapult)
WOBBLY_THROWER_FIRST_BASE_TABLE(Ejector)
WOBBLY_THROWER_FIRST_BASE_TABLE(SeesawGear)
WOBBLY_THROWER_FIRST_BASE_TABLE(Cannon)
WOBBLY_THROWER_FIRST_BASE_TABLE(CannonBullet)
WOBBLY_THROWER_FIRST_BASE_TABLE(Point_warningQuad)
#undef WOBBLY_THROWER_FIRST_BASE_TABLE

template <> struct Corvid::Network::PackTable<Wobbly::WoodLogSpawner>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The class's own field comes first and the two inherited ones follow, the layout the path
    // cannons use for randomIndex.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::WoodLogSpawner::inverseSide),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

// Differs from the first macro only in the base, _CorvidGearBase. Choose by the base whose fields
// the class inherits, since a pointer to a member of an unrelated base cannot be applied to its
// objects.
#define WOBBLY_THROWER_SECOND_BASE_TABLE(Class)                                                              \
    template <> struct Corvid::Network::PackTable<Wobbly::Class>                                             \
    {                                                                                                        \
        static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};                            \
        static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),      \
                                                       SyncVar(&Wobbly::_CorvidGearBase::liveTime));         \
    };

WOBBLY_THROWER_SECOND_BASE_TABLE(WoodLogSimple)
WOBBLY_THROWER_SECOND_BASE_TABLE(WoodLogSpawnerSimple)
WOBBLY_THROWER_SECOND_BASE_TABLE(CannonSwitch)
WOBBLY_THROWER_SECOND_BASE_TABLE(BubbleGenerator)
WOBBLY_THROWER_SECOND_BASE_TABLE(BoomerangTransmitterGear)
#undef WOBBLY_THROWER_SECOND_BASE_TABLE

// The path of the next shot or of the last duck travels with the cannon's state.
#define WOBBLY_PATH_CANNON_TABLE(Class)                                                                      \
    template <> struct Corvid::Network::PackTable<Wobbly::Class>                                             \
    {                                                                                                        \
        static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};                            \
        static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Class::randomIndex),                 \
                                                       SyncVar(&Wobbly::CorvidGearBase::enablePRroot),       \
                                                       SyncVar(&Wobbly::CorvidGearBase::liveTime));          \
    };

WOBBLY_PATH_CANNON_TABLE(_Cannon)
WOBBLY_PATH_CANNON_TABLE(_DuckCannon)
#undef WOBBLY_PATH_CANNON_TABLE
