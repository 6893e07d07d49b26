#pragma once

#include <vector>

namespace Corvid::Network
{

class RoomInfo;

class ILobbyCallbacks
{
public:
    virtual ~ILobbyCallbacks() = default;
    virtual void OnJoinedLobby() = 0;
    virtual void OnLeftLobby() = 0;
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) = 0;
};

} // namespace Corvid::Network
