#pragma once

#include "net/room/callbacks/CallbackContainer.h"
#include "net/room/callbacks/ILobbyCallbacks.h"

namespace Corvid::Network
{

class LobbyCallbacksContainer final : public CallbackContainer<ILobbyCallbacks>, public ILobbyCallbacks
{
public:
    using CallbackContainer::CallbackContainer;

    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
};

} // namespace Corvid::Network
