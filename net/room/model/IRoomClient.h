#pragma once

#include <cstdint>

#include "net/room/model/Hashtable.h"

namespace Corvid::Network
{

class InRoomCallbacksContainer;

// What the room model asks of the room client that holds it: property requests to the server and
// the in-room notifications. The room client implements it.
class IRoomClient
{
public:
    virtual ~IRoomClient() = default;
    virtual bool OpSetPropertiesOfRoom(const Utilities::Hashtable& properties,
                                       const Utilities::Hashtable* expectedProperties) = 0;
    virtual bool OpSetPropertiesOfActor(std::int32_t actorNr, const Utilities::Hashtable& properties,
                                        const Utilities::Hashtable* expectedProperties) = 0;
    // Whether the client's state is Joined with a current room.
    virtual bool InRoom() const = 0;
    virtual InRoomCallbacksContainer& InRoomCallbackTargets() = 0;
};

} // namespace Corvid::Network
