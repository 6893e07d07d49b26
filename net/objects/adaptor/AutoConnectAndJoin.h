#pragma once

#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"

namespace Corvid::Network
{

// Drives the master-server road by itself: connects with the settings when it starts, then asks for
// a random room (or a new one) of GameId with MaxPlayers places, and asks again 10 s after a failure.
// Nothing in the battle creates it; it acts only in a scene that holds one.
class AutoConnectAndJoin : public NetworkViewBehaviourCallbacks
{
public:
    static constexpr float RetrySeconds = 10.0f;

    bool AutoConnect = true;
    std::uint8_t MaxPlayers = 4;
    std::string GameId = "QuickstartGame";

    void OnBegin() override;
    void ConnectNow();

    void OnConnectedToMaster() override;
    void OnJoinRoomFailed(std::int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnDisconnected(DisconnectCause cause) override;
    void OnJoinRoomCancelled(std::int16_t code, const std::string& message) override;

private:
    Engine::Routine JoinRandomOrCreateRoom(float secondsToWait);
};

} // namespace Corvid::Network
