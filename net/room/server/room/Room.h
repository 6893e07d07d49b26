#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/room/server/room/Actor.h"
#include "net/room/server/room/EventMessage.h"
#include "net/room/server/room/GameState.h"
#include "net/room/server/room/IRoomOwner.h"
#include "net/room/server/room/RoomFiber.h"

namespace Corvid::Network::Server
{

// One room of the embedded server: its actors in order of entry, its properties and groups and
// its cache for late joiners. `padlock` guards all of them; it is re-entrant, and the directory's
// lock may be taken while it is held, never the reverse.
class Room : public std::enable_shared_from_this<Room>
{
public:
    static constexpr std::int32_t NoMaster = INT32_MIN;

    Room(std::string name, IRoomOwner* owner, std::unique_ptr<IRoomFiber> fiber);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    mutable std::recursive_mutex padlock;

    const std::string& Name() const { return _name; }
    // Guarded by a lock of its own, so that the directory may read it under its lock alone.
    std::string GameId() const;
    // The same text as a shared value, for reports that must not allocate.
    std::shared_ptr<const std::string> SharedGameId() const;
    void SetGameId(std::string gameId);

    std::int32_t MasterClientId() const { return _masterClientId; }
    void SetMasterClientId(std::int32_t id) { _masterClientId = id; }
    // When `actor` was the master: the lowest active number, or NoMaster.
    void UpdateMasterClientId(const Actor& actor);
    // The actor of the room's server participant ("ServerPlayerNr"), else the master client. Under
    // the padlock.
    std::int32_t ServerParticipant() const;

    std::string HgsId;
    std::vector<Value> LobbyProperties;

    std::int32_t NextActorNumber() { return ++actorNumberCounter; }

    // Ignored for an actor already listed or a used number; the first actor becomes master.
    void AddActor(const std::shared_ptr<Actor>& actor);
    // The removed or deactivated actor; null for an unknown number.
    std::shared_ptr<Actor> RemoveActor(std::int32_t actorNr, bool isComingBack);
    void RemoveInactiveActor(const std::shared_ptr<Actor>& actor, bool fromSchedule);

    std::shared_ptr<Actor> GetActor(std::int32_t actorNr) const;
    std::shared_ptr<Actor> GetActorByClientId(std::uint16_t clientId) const;
    std::shared_ptr<Actor> GetActorByUserId(const std::string& userId) const;
    bool ContainsActorByClientId(std::uint16_t clientId) const
    {
        return GetActorByClientId(clientId) != nullptr;
    }
    const std::vector<std::shared_ptr<Actor>>& AllActors() const { return allActors; }
    std::vector<std::shared_ptr<ServerClient>> GetAllClients() const;
    std::vector<std::shared_ptr<Actor>> GetAllActiveActors() const;
    // Actor number to properties for each active actor that has any; none when no one has.
    std::optional<std::vector<std::pair<std::int32_t, Table>>> GetAllActivePlayersPropsDict() const;

    std::size_t PlayerCount() const { return allActors.size(); }
    std::size_t ActiveActorsCount() const;
    std::size_t InactiveActorsCount() const { return PlayerCount() - ActiveActorsCount(); }

    PropertyBag& Properties() { return roomState.Properties; }
    const PropertyBag& Properties() const { return roomState.Properties; }
    GroupManager& Groups() { return roomState.groupManager; }
    // The well-known keys, with their defaults when absent. Each fails (nullopt) on a stored
    // value of another type.
    std::optional<bool> IsOpen() const;
    std::optional<bool> IsVisible() const;
    std::optional<std::uint8_t> MaxPlayers() const;
    std::optional<std::int32_t> PlayerTTL() const;
    void SetPlayerTTL(std::int32_t ttl);

    // Cache for late joiners. `owner` is the actor the entry counts against (none for the room's).
    void AddEventCache(EventMessage entry, Actor* owner);
    std::size_t RemoveEventCacheByActor(std::int32_t actorNr);
    std::size_t RemoveEventCacheByTypeAndViewId(std::uint8_t evCode, std::int32_t viewId);
    const std::vector<EventMessage>& EventCacheList() const { return _eventCache; }
    std::size_t CachedBytes() const { return _cachedBytes; }

    // The actor that writes a view's state: the last one the view was handed to, else its creator
    // (the master for the room's own views); the master when that actor is not active here. Under
    // the padlock.
    std::int32_t ControllerOf(std::int32_t viewId) const;
    // A view handed to another actor (number 0: the master).
    void SetController(std::int32_t viewId, std::int32_t actorNr);
    void ForgetController(std::int32_t viewId) { _viewControllers.erase(viewId); }
    const std::unordered_map<std::int32_t, std::int32_t>& Controllers() const { return _viewControllers; }
    std::int32_t LastActorNumber() const { return actorNumberCounter; }

    IRoomFiber& ExecutionFiber() { return *_fiber; }
    // Drops pending jobs and marks the room disposed; never blocks.
    void Release();
    // The plug-in is going away: no job calls it afterwards. Takes the room's lock.
    void DetachOwner();
    bool IsDisposed() const { return _disposed.load(); }

private:
    void Uncount(const EventMessage& entry);

    const std::string _name;
    IRoomOwner* _owner;
    mutable std::mutex _gameIdLock;
    std::shared_ptr<const std::string> _gameId;
    std::int32_t _masterClientId = 0;
    std::vector<std::shared_ptr<Actor>> allActors;
    std::vector<EventMessage> _eventCache;
    std::unordered_map<std::int32_t, std::int32_t> _viewControllers;
    std::size_t _cachedBytes = 0;
    std::int32_t actorNumberCounter = 0;
    GameState roomState;
    std::unique_ptr<IRoomFiber> _fiber;
    std::atomic<bool> _disposed{false};
};

} // namespace Corvid::Network::Server
