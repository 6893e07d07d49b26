#pragma once

#include "net/room/model/Hashtable.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network
{

class Player;

// A received message with the send mode it arrived with; valid during the notification only.
struct ReceivedMessageArgs
{
    const Message* message = nullptr;
    Corvid::Network::SendMode sendMode = Corvid::Network::SendMode::Reliable;
};

class IInRoomCallbacks
{
public:
    virtual ~IInRoomCallbacks() = default;
    virtual void OnPlayerEnteredRoom(Player* player) = 0;
    virtual void OnPlayerLeftRoom(Player* player) = 0;
    virtual void OnRoomPropertiesUpdate(const Utilities::Hashtable& changedProperties) = 0;
    virtual void OnPlayerPropertiesUpdate(Player* player, const Utilities::Hashtable& changedProperties) = 0;
    // Null when the room does not hold the new master.
    virtual void OnMasterClientSwitched(Player* newMasterClient) = 0;
    virtual void OnRawMessage(const ReceivedMessageArgs& arguments) = 0;
};

} // namespace Corvid::Network
