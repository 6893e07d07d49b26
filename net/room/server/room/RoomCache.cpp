#include "net/room/server/room/RoomCache.h"

namespace Corvid::Network::Server
{

std::shared_ptr<Room> RoomCache::GetRoom(std::string_view name) const
{
    if (name.empty())
    {
        return nullptr;
    }
    std::lock_guard guard(padlock);
    auto it = roomInstances.find(name);
    return it != roomInstances.end() ? it->second : nullptr;
}

bool RoomCache::GetOrCreateRoom(const std::string& name, std::shared_ptr<Room>& room)
{
    std::lock_guard guard(padlock);
    auto it = roomInstances.find(name);
    if (it != roomInstances.end())
    {
        room = it->second;
        return false;
    }
    room = _maker(name);
    roomInstances.emplace(name, room);
    return true;
}

void RoomCache::ReleaseRoom(const std::string& name)
{
    std::shared_ptr<Room> room;
    std::size_t sameGameId = 0;
    {
        std::lock_guard guard(padlock);
        auto it = roomInstances.find(name);
        if (it == roomInstances.end())
        {
            return;
        }
        room = std::move(it->second);
        roomInstances.erase(it);
        const std::string gameId = room->GameId();
        for (const auto& [n, other] : roomInstances)
        {
            if (other->GameId() == gameId)
            {
                ++sameGameId;
            }
        }
    }
    room->Release();
    if (_released)
    {
        _released(*room, sameGameId);
    }
}

std::shared_ptr<Room> RoomCache::GetRoomByClientId(std::uint16_t clientId,
                                                   std::shared_ptr<Actor>* actor) const
{
    thread_local std::vector<std::shared_ptr<Room>> snapshot;
    snapshot.clear();
    {
        std::lock_guard guard(padlock);
        for (const auto& [name, room] : roomInstances)
        {
            snapshot.push_back(room);
        }
    }
    std::shared_ptr<Room> found;
    for (const auto& room : snapshot)
    {
        std::lock_guard guard(room->padlock);
        if (auto a = room->GetActorByClientId(clientId); a && a->IsActive)
        {
            if (actor)
            {
                *actor = std::move(a);
            }
            found = room;
            break;
        }
    }
    snapshot.clear();
    return found;
}

std::vector<std::string>
RoomCache::GetAllRoomNamesThat(const std::function<bool(const Room&)>& condition) const
{
    std::lock_guard guard(padlock);
    std::vector<std::string> names;
    for (const auto& [name, room] : roomInstances)
    {
        if (condition(*room))
        {
            names.push_back(name);
        }
    }
    return names;
}

std::size_t RoomCache::Count() const
{
    std::lock_guard guard(padlock);
    return roomInstances.size();
}

std::vector<std::shared_ptr<Room>> RoomCache::TakeAll()
{
    std::lock_guard guard(padlock);
    std::vector<std::shared_ptr<Room>> all;
    for (auto& [name, room] : roomInstances)
    {
        all.push_back(std::move(room));
    }
    roomInstances.clear();
    return all;
}

} // namespace Corvid::Network::Server
