/*
 * Specialises PackTable at compile time for the thrown items' world objects, giving each a key
 * rate and a tuple of member pointers. The tables share one key rate and end with the same two
 * gear base fields; only the magnet and the blast area put fields of their own in front. A
 * specialisation has to be visible before the first use that would instantiate PackTable for its
 * type, so code that packs these objects needs this header first.
 */
#pragma once
// The synchronised fields of the thrown items' world objects, as the tick engine's state frames carry
// them: the class's own fields in declaration order, then the gear base's `enablePRroot` and
// `liveTime`. The magnet's clock is not carried (each peer counts it); the gust's end point, radii and
// clock travel by its own calls.
#include "items/BananaPeel.h"
#include "items/Bomb.h"
#include "items/Boomerang.h"
#include "items/Magnet.h"
#include "items/Smoke.h"
#include "items/Sticky.h"
#include "items/Wind.h"
#include "net/objects/sync/Packer.h"

// The magnet's own two fields come first, so enablePRroot and liveTime sit at tuple positions 2
// and 3 here, against 0 and 1 in a table without own fields.
template <> struct Corvid::Network::PackTable<Wobbly::Magnet>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(
        SyncVar(&Wobbly::Magnet::radius), SyncVar(&Wobbly::Magnet::angle),
        SyncVar(&Wobbly::CorvidGearBase::enablePRroot), SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

// One own field, startDelay, moves the base fields to positions 1 and 2.
template <> struct Corvid::Network::PackTable<Wobbly::BoomArea>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::BoomArea::startDelay),
                                                   SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Bomb>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // Both pointers are to members of CorvidGearBase, so the same entries serve every table here,
    // provided that the table's type derives from that base.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Boomerang>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::BananaPeel>
{
    // Static constexpr members are implicitly inline, so several source files can include these
    // tables without duplicate definitions.
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Sticky>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::Smoke>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

// With only the base fields listed, a change to the gust's own values does not reach other peers
// through this table.
template <> struct Corvid::Network::PackTable<Wobbly::Wind>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};
