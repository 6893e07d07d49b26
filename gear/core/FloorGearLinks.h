#pragma once
// What the floors, fans, gates and timed effects ask of gear that other folders bring, as small
// interfaces each side implements on its own component: the item world objects the ice floor counts,
// the tutorial's capture bulbs and rooms, the red-light doll's light changes, the one-way doors the
// stage clock times, and the medals both tower floors and level-19 doors award.
#include "match/common/GameEventAdapter.h"
#include "net/room/wire/Value.h"

#include <cstdint>
#include <string_view>

namespace Corvid::Network
{
class NetworkBehaviorAdapter;
}

namespace Engine
{
class Component;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class PlayerBase;

// A thrown or placed item lying in the level; its item id (GearItemType).
class IItemWorldObject
{
public:
    virtual ~IItemWorldObject() = default;
    // The item id of the world object (the gear base's `ItemType`).
    virtual int32_t WorldItemType() const = 0;
};

// A capture bulb of the tutorial.
class IBulb
{
public:
    virtual ~IBulb() = default;
    virtual bool isOccupied() const = 0;
};

// A tutorial room.
class INewbieRoom
{
public:
    virtual ~INewbieRoom() = default;
    virtual bool entered() const = 0;
    virtual bool playingCG() const = 0;
};

// A one-way door (its marker on the door's object or a parent of its collider).
class IOneWayDoor
{
public:
    virtual ~IOneWayDoor() = default;
};

// The red-light doll's light changes (0 yellow, 1 red, 2 green), raised by the doll on every peer.
struct WoodenManLight
{
    static inline GameEvent<int32_t> OnLightChange{"OnLightChange"};
};

// Where the server's calls of this gear are recorded besides being sent: tests and benchmarks install
// one; a battle has none.
class IFloorCallSink
{
public:
    virtual ~IFloorCallSink() = default;
    virtual void Sent(const Engine::Component& gear, std::string_view method,
                      const Corvid::Network::Value& arguments) = 0;

    static IFloorCallSink* Current();
    static void SetCurrent(IFloorCallSink* sink);
};

namespace FloorGear
{
// The gear's call to every client (the adapter's ClientRpc), recorded on the server when a sink is
// installed.
void ClientRpc(Corvid::Network::NetworkBehaviorAdapter& gear, std::string_view method,
               const Corvid::Network::Value& arguments = Corvid::Network::Value());
// Server: medal `medalId` for the character's player in the active level scene; false without a
// profile or when the medal record refuses it.
bool AwardMedal(PlayerBase& character, uint32_t medalId);
// The `Value` of the medal configuration row at `index` (counting from 0); 0 without the table.
int32_t MedalConfigValue(size_t index);
// The current level's scene id, 0 outside levels.
int32_t LevelSceneId();
} // namespace FloorGear

} // namespace Wobbly
