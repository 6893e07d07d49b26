#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"
#include "net/room/model/Hashtable.h"

namespace Engine
{
class Transform;
}

namespace Corvid::Network
{

class CorvidNetworkAuthenticator;

enum class PlayerSpawnMethod : std::int32_t
{
    Random = 0,
    RoundRobin = 1,
};

// The battle's one network manager: starts networking as "server", "host" or "client" into the
// single battle room and stops it again, holds the battle's authenticator and keeps the level's
// start points. Main thread only.
class CorvidNetworkManager : public NetworkViewBehaviourCallbacks
{
public:
    static constexpr const char* RoomName = "WobblyRoom";
    static constexpr const char* GameId = "wobbly";
    static constexpr std::uint8_t MaxPlayers = 60;
    // How long a stop waits for the room-left notice before it goes on without it.
    static constexpr float StopWaitSeconds = 5.0f;

    // The registered manager, or null.
    static CorvidNetworkManager* singleton();
    // The session user id of a phone (decimal text), when the session context is initialised. The
    // match layer installs it; without it a client draws a "local" id.
    static std::function<std::optional<std::string>()> SessionUserId;

    void Init();
    void Dispose();

    void StartServer(const Utilities::Hashtable& roomProperties);
    void StartHost(const Utilities::Hashtable& roomProperties);
    void StartClient();
    void StartNetwork(const std::string& mode, const std::optional<Utilities::Hashtable>& roomProperties);
    void StopNetwork(const std::string& mode);

    void RegisterStartPosition(Engine::Transform* point);
    void UnRegisterStartPosition(Engine::Transform* point);
    void ResetStartPoint();
    // The next point by playerSpawnMethod; null for an empty list (or a destroyed last entry).
    Engine::Transform* GetStartPosition();
    Engine::Transform* GetStartPosition(std::int32_t index);

    const std::string& Mode() const { return mode; }
    bool IsQuitting() const { return isQuitting; }

    void OnCreated() override;
    void OnJoinedRoom() override {}
    void OnLeftRoom() override;

    PlayerSpawnMethod playerSpawnMethod = PlayerSpawnMethod::Random;
    Engine::Ref<CorvidNetworkAuthenticator> authenticator;
    std::string Address = "127.0.0.1";
    std::int32_t Port = 4296;
    std::int32_t startPositionIndex = 0;
    std::int32_t clientStartPositionIndex = 0;
    bool receiveClientStartPositionIndex = false;
    std::vector<Engine::Ref<Engine::Transform>> startPositions;

    CORVID_RPC_CLASS(CorvidNetworkManager, NetworkViewBehaviourCallbacks)

private:
    Engine::Routine StopRoutine();
    static bool StopWaitOver(const CorvidNetworkManager* manager, const double& deadline);

    std::string mode;
    bool isQuitting = false;
};

} // namespace Corvid::Network
