/*
 * Tells the network layer which members of each box and world object class to synchronise, by
 * specialising PackTable once per class. Each specialisation pairs an attribute, which sets the
 * default key rate, with a constexpr tuple of SyncVar entries built from member pointers. A
 * specialisation has to be visible before the first use of PackTable for its class, so code that
 * packs these objects needs this header.
 */
#pragma once
// The synchronised fields of the boxes and world objects, as the tick engine's state frames carry them:
// the class's own fields in declaration order, then the gear base's `enablePRroot` and `liveTime`.
#include "items/ItemBox.h"
#include "items/ItemObjectBase.h"
#include "items/_AirItemBox.h"
#include "items/_ItemBox.h"
#include "net/objects/sync/Packer.h"

template <> struct Corvid::Network::PackTable<Wobbly::ItemBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The tuple's order is the order in the frame, so moving, adding or dropping an entry changes
    // the layout for sender and receiver alike.
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::ItemBox::isChosen), SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::ItemBoxAssigned>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // No `isChosen` entry here: this class sends the two gear base fields alone.
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::_ItemBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    // The underscore classes take their base fields from `_CorvidGearBase`, not from
    // `CorvidGearBase`.
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&Wobbly::_ItemBox::isChosen), SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                        SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::_AirItemBox>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::_AirItemBox::isChosen),
                                                   SyncVar(&Wobbly::_CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::_CorvidGearBase::liveTime));
};

template <> struct Corvid::Network::PackTable<Wobbly::ItemObjectBase>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields = std::make_tuple(SyncVar(&Wobbly::CorvidGearBase::enablePRroot),
                                                   SyncVar(&Wobbly::CorvidGearBase::liveTime));
};
