/*
 * Gives each moving gear class a compile-time PackTable: a key rate and a tuple of pointers to the
 * members to synchronise. Three short-lived macros write the tables for classes that share a
 * layout, and two classes with a field of their own are written out. Every table here uses the
 * Every5th rate. A table must be visible before anything instantiates PackTable for its class,
 * because C++ does not allow a specialisation to be declared after that use.
 */
#pragma once
// The synchronised fields of the moving platforms and rotators: each class's own, then the second
// or first base's enablePRroot and liveTime.
#include "gear/hazards/ConveyorBelts.h"
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/Rotators.h"
#include "gear/hazards/SameFrequency.h"
#include "gear/hazards/SimplePlatforms.h"
#include "net/objects/sync/Packer.h"

// The argument is pasted after Wobbly::, so it must be the bare class name. The macro has to be
// used at global scope, since it specialises a template that lives in Corvid::Network. For
// TrainMove it yields PackTable<Wobbly::TrainMove> with originPos at tuple index 0, enablePRroot
// at 1 and liveTime at 2.
#define WOBBLY_BORDER_TABLE(Class)                                                                           \
    template <> struct Corvid::Network::PackTable<Wobbly::Class>                                             \
    {                                                                                                        \
        static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};                            \
        static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Class::originPos),                   \
                                                       SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),      \
                                                       SyncVar(&Wobbly::_CorvidGearBase::liveTime));         \
    };

// A class may appear in one list only, as a second specialisation for the same type does not
// compile.
WOBBLY_BORDER_TABLE(MoveableBorder)
WOBBLY_BORDER_TABLE(MoveableBorderForStatue)
WOBBLY_BORDER_TABLE(MoveableBorderPlain)
WOBBLY_BORDER_TABLE(TrainMove)
#undef WOBBLY_BORDER_TABLE

#define WOBBLY_ROTATOR_TABLE(Class)                                                                          \
    template <> struct Corvid::Network::PackTable<Wobbly::Class>                                             \
    {                                                                                                        \
        static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};                            \
        static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::Class::originRotation),              \
                                                       SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),      \
                                                       SyncVar(&Wobbly::_CorvidGearBase::liveTime));         \
    };

WOBBLY_ROTATOR_TABLE(RotationPointer)
WOBBLY_ROTATOR_TABLE(ScrollWheel)
WOBBLY_ROTATOR_TABLE(SpinningWheelArea)
WOBBLY_ROTATOR_TABLE(SpinningWheelAreaForMutipleTrigger)
#undef WOBBLY_ROTATOR_TABLE

#define WOBBLY_FIRST_BASE_TABLE(Class)                                                                       \
    template <> struct Corvid::Network::PackTable<Wobbly::Class>                                             \
    {                                                                                                        \
        static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};                            \
        static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),       \
                                                       SyncVar(&Wobbly::CorvidGearBase::liveTime));          \
    };

WOBBLY_FIRST_BASE_TABLE(MovingPlatform)
WOBBLY_FIRST_BASE_TABLE(SpinningWheelRing)
WOBBLY_FIRST_BASE_TABLE(RollConveyorBelt)
WOBBLY_FIRST_BASE_TABLE(RollingHammer)
#undef WOBBLY_FIRST_BASE_TABLE

template <> struct Corvid::Network::PackTable<Wobbly::_SpinningCrossManual>
{
    // A full specialisation takes nothing from the general template, so both Attribute and Fields
    // have to be spelled out.
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Written by hand because the class's own entry is rotateAngle, which none of the macros above
    // provides.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_SpinningCrossManual::rotateAngle),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::SameFrequency>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The base here is _CorvidGearBase, with the underscore; the tables for classes without a
    // field of their own use CorvidGearBase, so check which one a class derives from before
    // copying a table.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::SameFrequency::planeMoveSpeed),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};
