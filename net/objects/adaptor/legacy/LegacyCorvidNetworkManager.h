#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "net/objects/adaptor/CorvidNetworkManager.h"
#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"
#include "net/room/client/ClientState.h"

namespace Engine
{
class Transform;
}

namespace Corvid::Network::LegacyAdaptor
{

// The older manager: starts networking as host, server or client into a room named "mode" and
// hands out start positions. Self-contained: its singleton and start points are its own.
class CorvidNetworkManager : public NetworkViewBehaviourCallbacks
{
public:
    static constexpr const char* TypeName = "LegacyAdaptor.CorvidNetworkManager";
    static constexpr const char* RoomName = "mode";
    static constexpr std::uint8_t MaxPlayers = 60;

    static CorvidNetworkManager* singleton();

    PlayerSpawnMethod playerSpawnMethod = PlayerSpawnMethod::Random;
    Corvid::Network::ServerMode mode = Corvid::Network::ServerMode::Client;
    std::string connectToIp = "127.0.0.1";
    std::int32_t connectToPort = 4296;
    static std::int32_t startPositionIndex;
    static std::vector<Engine::Ref<Engine::Transform>> startPositions;

    void StartHost() { StartNetworking(Corvid::Network::ServerMode::Host); }
    void StartServer() { StartNetworking(Corvid::Network::ServerMode::Server); }
    void StartClient() { StartNetworking(Corvid::Network::ServerMode::Client); }

    static void RegisterStartPosition(Engine::Transform* point);
    static void UnRegisterStartPosition(Engine::Transform* point);
    // The next start point by playerSpawnMethod, skipping destroyed ones; null when none is left.
    Engine::Transform* GetStartPosition();

    void OnCreated() override;
    void OnDestroyed() override;

    CORVID_RPC_CLASS(CorvidNetworkManager, NetworkViewBehaviourCallbacks)

private:
    void StartNetworking(Corvid::Network::ServerMode role);
};

} // namespace Corvid::Network::LegacyAdaptor
