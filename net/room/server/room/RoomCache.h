#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/room/server/room/Room.h"

namespace Corvid::Network::Server
{

// The room directory. Its lock may be taken while a room's lock is held, never the reverse:
// look-ups across rooms take a snapshot under the directory's lock and then ask each room alone.
class RoomCache
{
public:
    using RoomMaker = std::function<std::shared_ptr<Room>(const std::string& name)>;
    // After a room left the directory: the number of rooms left with its game id.
    using ReleasedHandler = std::function<void(Room& room, std::size_t sameGameIdCount)>;

    explicit RoomCache(RoomMaker maker, ReleasedHandler released = nullptr)
        : _maker(std::move(maker)), _released(std::move(released))
    {
    }

    // None for an empty or unknown name.
    std::shared_ptr<Room> GetRoom(std::string_view name) const;
    // True and the new room when the name was unknown; false and the existing room otherwise.
    bool GetOrCreateRoom(const std::string& name, std::shared_ptr<Room>& room);
    void ReleaseRoom(const std::string& name);
    // The first room, in directory order, with an active actor on this client id, and that actor.
    // Allocation-free once warm (the snapshot reuses a per-thread buffer).
    std::shared_ptr<Room> GetRoomByClientId(std::uint16_t clientId,
                                            std::shared_ptr<Actor>* actor = nullptr) const;
    std::vector<std::string> GetAllRoomNamesThat(const std::function<bool(const Room&)>& condition) const;
    std::size_t Count() const;
    // Empties the directory and hands over its rooms (shut-down).
    std::vector<std::shared_ptr<Room>> TakeAll();

private:
    RoomMaker _maker;
    ReleasedHandler _released;
    mutable std::recursive_mutex padlock;
    std::map<std::string, std::shared_ptr<Room>, std::less<>> roomInstances;
};

} // namespace Corvid::Network::Server
