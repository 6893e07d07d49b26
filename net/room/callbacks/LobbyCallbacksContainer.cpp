#include "net/room/callbacks/LobbyCallbacksContainer.h"

namespace Corvid::Network
{

void LobbyCallbacksContainer::OnJoinedLobby()
{
    Notify([](ILobbyCallbacks& t) { t.OnJoinedLobby(); });
}

void LobbyCallbacksContainer::OnLeftLobby()
{
    Notify([](ILobbyCallbacks& t) { t.OnLeftLobby(); });
}

void LobbyCallbacksContainer::OnRoomListUpdate(const std::vector<RoomInfo>& rooms)
{
    Notify([&rooms](ILobbyCallbacks& t) { t.OnRoomListUpdate(rooms); });
}

} // namespace Corvid::Network
