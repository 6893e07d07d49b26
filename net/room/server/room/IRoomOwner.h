#pragma once

#include <memory>

#include "net/room/protocol/DisconnectCause.h"

namespace Corvid::Network::Server
{

class Actor;
class Room;

// What a room asks of the plug-in that keeps it; called with the room's lock held.
class IRoomOwner
{
public:
    virtual ~IRoomOwner() = default;
    // The last actor, active or inactive, has been removed.
    virtual void OnRoomEmptied(Room& room) = 0;
    // An inactive actor's time ran out and it was removed: the others hear of it.
    virtual void HandleLeaveRoomInner(Room& room, const std::shared_ptr<Actor>& actor, bool isComingBack,
                                      DisconnectCause cause) = 0;
    virtual void OnRoomPlayerCount(Room& room, std::size_t count) = 0;
};

} // namespace Corvid::Network::Server
