#include "net/room/server/room/Room.h"

#include <algorithm>

#include "net/room/protocol/GamePropertyKey.h"

namespace Corvid::Network::Server
{

Room::Room(std::string name, IRoomOwner* owner, std::unique_ptr<IRoomFiber> fiber)
    : _name(std::move(name)), _owner(owner), _gameId(std::make_shared<const std::string>("none")),
      _fiber(std::move(fiber))
{
}

Room::~Room()
{
    Release();
}

std::string Room::GameId() const
{
    return *SharedGameId();
}

std::shared_ptr<const std::string> Room::SharedGameId() const
{
    std::lock_guard guard(_gameIdLock);
    return _gameId;
}

void Room::SetGameId(std::string gameId)
{
    auto shared = std::make_shared<const std::string>(std::move(gameId));
    std::lock_guard guard(_gameIdLock);
    _gameId = std::move(shared);
}

std::int32_t Room::ControllerOf(std::int32_t viewId) const
{
    constexpr std::int32_t MaxViewIds = 10000;
    std::int32_t controller = viewId / MaxViewIds;
    if (const auto moved = _viewControllers.find(viewId); moved != _viewControllers.end())
    {
        controller = moved->second;
    }
    if (controller == 0)
    {
        return _masterClientId;
    }
    const std::shared_ptr<Actor> actor = GetActor(controller);
    return actor && actor->IsActive ? controller : _masterClientId;
}

void Room::SetController(std::int32_t viewId, std::int32_t actorNr)
{
    _viewControllers[viewId] = actorNr;
}

std::int32_t Room::ServerParticipant() const
{
    static const Value key{std::string(CustomRoomPropertyKey::ServerPlayerNr)};
    if (const Value* value = Properties().GetProperty(key))
    {
        if (const std::int32_t* actorNr = value->Get<std::int32_t>())
        {
            return *actorNr;
        }
    }
    return _masterClientId;
}

void Room::UpdateMasterClientId(const Actor& actor)
{
    std::lock_guard guard(padlock);
    if (actor.ActorNr != _masterClientId)
    {
        return;
    }
    std::int32_t lowest = NoMaster;
    for (const auto& a : allActors)
    {
        if (a->IsActive && (lowest == NoMaster || a->ActorNr < lowest))
        {
            lowest = a->ActorNr;
        }
    }
    _masterClientId = lowest;
}

void Room::AddActor(const std::shared_ptr<Actor>& actor)
{
    std::lock_guard guard(padlock);
    for (const auto& a : allActors)
    {
        if (a == actor || a->ActorNr == actor->ActorNr)
        {
            return;
        }
    }
    if (allActors.empty())
    {
        _masterClientId = actor->ActorNr;
    }
    allActors.push_back(actor);
    if (_owner)
    {
        _owner->OnRoomPlayerCount(*this, allActors.size());
    }
}

std::shared_ptr<Actor> Room::RemoveActor(std::int32_t actorNr, bool isComingBack)
{
    std::lock_guard guard(padlock);
    std::shared_ptr<Actor> actor = GetActor(actorNr);
    if (!actor)
    {
        return nullptr;
    }
    const std::int32_t ttl = PlayerTTL().value_or(0);
    if (ttl != 0 && isComingBack)
    {
        actor->Deactivate();
        std::weak_ptr<Room> weakRoom = weak_from_this();
        actor->CleanUpTimer = _fiber->Schedule(
            [weakRoom, actor]
            {
                if (auto room = weakRoom.lock(); room && !room->IsDisposed())
                {
                    room->RemoveInactiveActor(actor, true);
                }
            },
            ttl);
    }
    else
    {
        RemoveInactiveActor(actor, false);
    }
    UpdateMasterClientId(*actor);
    return actor;
}

void Room::RemoveInactiveActor(const std::shared_ptr<Actor>& actor, bool fromSchedule)
{
    std::lock_guard guard(padlock);
    if (fromSchedule && actor->IsActive)
    {
        // Came back before the job ran; its timer was cancelled too late.
        return;
    }
    auto it = std::find(allActors.begin(), allActors.end(), actor);
    const bool wasListed = it != allActors.end();
    if (wasListed)
    {
        allActors.erase(it);
        // A removed actor is no member of any group any more: it must not keep receiving
        // the group's traffic on a connection that stays open.
        actor->RemoveAllGroups();
        if (_owner)
        {
            _owner->OnRoomPlayerCount(*this, allActors.size());
        }
    }
    if (allActors.empty())
    {
        if (_owner && !_disposed)
        {
            _owner->OnRoomEmptied(*this);
        }
        return;
    }
    if (fromSchedule && wasListed && ActiveActorsCount() > 0 && _owner)
    {
        _owner->HandleLeaveRoomInner(*this, actor, false, DisconnectCause::None);
    }
}

std::shared_ptr<Actor> Room::GetActor(std::int32_t actorNr) const
{
    std::lock_guard guard(padlock);
    for (const auto& a : allActors)
    {
        if (a->ActorNr == actorNr)
        {
            return a;
        }
    }
    return nullptr;
}

std::shared_ptr<Actor> Room::GetActorByClientId(std::uint16_t clientId) const
{
    std::lock_guard guard(padlock);
    for (const auto& a : allActors)
    {
        if (a->HasClientId(clientId))
        {
            return a;
        }
    }
    return nullptr;
}

std::shared_ptr<Actor> Room::GetActorByUserId(const std::string& userId) const
{
    std::lock_guard guard(padlock);
    for (const auto& a : allActors)
    {
        if (a->UserId == userId)
        {
            return a;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<ServerClient>> Room::GetAllClients() const
{
    std::lock_guard guard(padlock);
    std::vector<std::shared_ptr<ServerClient>> clients;
    for (const auto& a : allActors)
    {
        if (a->IsActive && a->Client)
        {
            clients.push_back(a->Client);
        }
    }
    return clients;
}

std::vector<std::shared_ptr<Actor>> Room::GetAllActiveActors() const
{
    std::lock_guard guard(padlock);
    std::vector<std::shared_ptr<Actor>> active;
    for (const auto& a : allActors)
    {
        if (a->IsActive)
        {
            active.push_back(a);
        }
    }
    return active;
}

std::optional<std::vector<std::pair<std::int32_t, Table>>> Room::GetAllActivePlayersPropsDict() const
{
    std::lock_guard guard(padlock);
    std::vector<std::pair<std::int32_t, Table>> all;
    for (const auto& a : allActors)
    {
        if (a->IsActive && !a->Properties().Empty())
        {
            all.emplace_back(a->ActorNr, a->Properties().ToGenericDictionary());
        }
    }
    if (all.empty())
    {
        return std::nullopt;
    }
    return all;
}

std::size_t Room::ActiveActorsCount() const
{
    std::lock_guard guard(padlock);
    return static_cast<std::size_t>(
        std::count_if(allActors.begin(), allActors.end(), [](const auto& a) { return a->IsActive; }));
}

namespace
{
template <class T> std::optional<T> ReadKey(const PropertyBag& bag, std::uint8_t key, T absent)
{
    const Value* v = bag.GetProperty(key);
    if (!v)
    {
        return absent;
    }
    if (const T* typed = v->Get<T>())
    {
        return *typed;
    }
    return std::nullopt;
}
} // namespace

std::optional<bool> Room::IsOpen() const
{
    std::lock_guard guard(padlock);
    return ReadKey<bool>(Properties(), GamePropertyKey::IsOpen, true);
}

std::optional<bool> Room::IsVisible() const
{
    std::lock_guard guard(padlock);
    return ReadKey<bool>(Properties(), GamePropertyKey::IsVisible, true);
}

std::optional<std::uint8_t> Room::MaxPlayers() const
{
    std::lock_guard guard(padlock);
    return ReadKey<std::uint8_t>(Properties(), GamePropertyKey::MaxPlayers, 0);
}

std::optional<std::int32_t> Room::PlayerTTL() const
{
    std::lock_guard guard(padlock);
    return ReadKey<std::int32_t>(Properties(), GamePropertyKey::PlayerTtl, 0);
}

void Room::SetPlayerTTL(std::int32_t ttl)
{
    std::lock_guard guard(padlock);
    Properties().Set(Value(GamePropertyKey::PlayerTtl), Value(ttl));
}

void Room::AddEventCache(EventMessage entry, Actor* owner)
{
    std::lock_guard guard(padlock);
    _cachedBytes += entry.Bytes;
    if (owner)
    {
        owner->cachedCount += 1;
        owner->cachedBytes += entry.Bytes;
    }
    _eventCache.push_back(std::move(entry));
}

void Room::Uncount(const EventMessage& entry)
{
    _cachedBytes -= entry.Bytes;
    if (entry.ActorNr == 0)
    {
        return;
    }
    for (const auto& a : allActors)
    {
        if (a->ActorNr == entry.ActorNr)
        {
            a->cachedCount -= std::min<std::size_t>(a->cachedCount, 1);
            a->cachedBytes -= std::min(a->cachedBytes, entry.Bytes);
            return;
        }
    }
}

std::size_t Room::RemoveEventCacheByActor(std::int32_t actorNr)
{
    std::lock_guard guard(padlock);
    std::size_t removed = 0;
    std::erase_if(_eventCache,
                  [&](const EventMessage& e)
                  {
                      if (e.ActorNr != actorNr)
                      {
                          return false;
                      }
                      Uncount(e);
                      ++removed;
                      return true;
                  });
    return removed;
}

std::size_t Room::RemoveEventCacheByTypeAndViewId(std::uint8_t evCode, std::int32_t viewId)
{
    std::lock_guard guard(padlock);
    std::size_t removed = 0;
    std::erase_if(_eventCache,
                  [&](const EventMessage& e)
                  {
                      if (e.EventCode != evCode || e.ViewId != viewId)
                      {
                          return false;
                      }
                      Uncount(e);
                      ++removed;
                      return true;
                  });
    return removed;
}

void Room::DetachOwner()
{
    std::lock_guard guard(padlock);
    _owner = nullptr;
}

void Room::Release()
{
    if (_disposed.exchange(true))
    {
        return;
    }
    if (_fiber)
    {
        _fiber->Dispose();
    }
}

} // namespace Corvid::Network::Server
