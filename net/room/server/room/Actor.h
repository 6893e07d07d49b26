#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/room/server/host/ServerClient.h"
#include "net/room/server/room/PropertyBag.h"
#include "net/room/server/room/RoomFiber.h"

namespace Corvid::Network::Server
{

class ActorGroup;
class Room;

// A participant of a server room. Active actors have a connection; inactive ones wait for a
// rejoin without one and keep their number, properties and list of groups.
class Actor
{
public:
    Actor(std::shared_ptr<ServerClient> client, std::int32_t actorNr, std::string userId, Room* room)
        : ActorNr(actorNr), UserId(std::move(userId)), Client(std::move(client)), _room(room)
    {
    }

    Room* OwnerRoom() const { return _room; }
    bool HasClientId(std::uint16_t clientId) const { return Client && Client->ID() == clientId; }

    // Only the actor's own list; the group's member list is the caller's.
    void AddGroup(ActorGroup& group);
    void RemoveGroup(std::uint8_t groupId);
    // None: nothing; empty: every group; otherwise each listed one.
    void RemoveGroups(const std::optional<std::vector<std::uint8_t>>& groupIds);
    void RemoveAllGroups();
    const std::vector<ActorGroup*>& Groups() const { return groups; }

    // Leaves the member lists of its groups but keeps its own list, and forgets its connection.
    void Deactivate();
    // Back on a connection: member of its groups again, pending removal cancelled.
    void Reactivate(std::shared_ptr<ServerClient> client);
    void KillInActiveActorCleanUpTimer();

    PropertyBag& Properties() { return properties; }
    const PropertyBag& Properties() const { return properties; }

    const std::int32_t ActorNr;
    const std::string UserId;
    std::shared_ptr<ServerClient> Client;
    bool IsActive = true;
    FiberTimerPtr CleanUpTimer;

    // What this actor holds in the room's cache for late joiners.
    std::size_t cachedCount = 0;
    std::size_t cachedBytes = 0;
    // First view id of the phone's live character (an instantiation of a template a phone may
    // instantiate); 0 when it has none.
    std::int32_t characterViewId = 0;

private:
    Room* _room;
    PropertyBag properties;
    std::vector<ActorGroup*> groups;
};

} // namespace Corvid::Network::Server
