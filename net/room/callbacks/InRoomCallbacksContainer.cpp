#include "net/room/callbacks/InRoomCallbacksContainer.h"

namespace Corvid::Network
{

void InRoomCallbacksContainer::OnPlayerEnteredRoom(Player* player)
{
    Notify([player](IInRoomCallbacks& t) { t.OnPlayerEnteredRoom(player); });
}

void InRoomCallbacksContainer::OnPlayerLeftRoom(Player* player)
{
    Notify([player](IInRoomCallbacks& t) { t.OnPlayerLeftRoom(player); });
}

void InRoomCallbacksContainer::OnRoomPropertiesUpdate(const Utilities::Hashtable& changedProperties)
{
    Notify([&](IInRoomCallbacks& t) { t.OnRoomPropertiesUpdate(changedProperties); });
}

void InRoomCallbacksContainer::OnPlayerPropertiesUpdate(Player* player,
                                                        const Utilities::Hashtable& changedProperties)
{
    Notify([&](IInRoomCallbacks& t) { t.OnPlayerPropertiesUpdate(player, changedProperties); });
}

void InRoomCallbacksContainer::OnMasterClientSwitched(Player* newMasterClient)
{
    Notify([newMasterClient](IInRoomCallbacks& t) { t.OnMasterClientSwitched(newMasterClient); });
}

void InRoomCallbacksContainer::OnRawMessage(const ReceivedMessageArgs& arguments)
{
    Notify([&arguments](IInRoomCallbacks& t) { t.OnRawMessage(arguments); });
}

} // namespace Corvid::Network
