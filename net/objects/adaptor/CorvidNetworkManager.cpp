#include "net/objects/adaptor/CorvidNetworkManager.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/config/AppConfig.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/EnterRoomParams.h"

namespace Corvid::Network
{
namespace
{
Engine::Ref<CorvidNetworkManager>& Registered()
{
    static Engine::Ref<CorvidNetworkManager> registered;
    return registered;
}

bool IsGone(const Engine::Ref<Engine::Transform>& point)
{
    return point.Get() == nullptr;
}

// Ticks of 100 ns of the local time; the low 32 bits seed the draw of a "local" user id.
std::string LocalUserId()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() / 100;
    std::mt19937 generator(static_cast<std::uint32_t>(ticks));
    std::uniform_int_distribution<std::int32_t> draw(0, INT32_MAX);
    return "local" + std::to_string(draw(generator));
}
} // namespace

std::function<std::optional<std::string>()> CorvidNetworkManager::SessionUserId;

CorvidNetworkManager* CorvidNetworkManager::singleton()
{
    return Registered().Get();
}

void CorvidNetworkManager::Init()
{
    Registered() = this;
}

void CorvidNetworkManager::Dispose()
{
    if (Registered().Get() == this)
    {
        Registered() = nullptr;
    }
}

void CorvidNetworkManager::OnCreated()
{
    startPositions.reserve(16);
    if (CorvidNetworkView* view = corvidView())
    {
        view->SetPrefix(0);
    }
}

void CorvidNetworkManager::StartServer(const Utilities::Hashtable& roomProperties)
{
    StartNetwork("server", roomProperties);
}

void CorvidNetworkManager::StartHost(const Utilities::Hashtable& roomProperties)
{
    StartNetwork("host", roomProperties);
}

void CorvidNetworkManager::StartClient()
{
    StartNetwork("client", std::nullopt);
}

void CorvidNetworkManager::StartNetwork(const std::string& startMode,
                                        const std::optional<Utilities::Hashtable>& roomProperties)
{
    mode = startMode;
    std::string address = Address;
    int port = Port;
    std::string userId = "unsupported_id";
    ServerMode serverMode = ServerMode::Client;
    std::optional<Utilities::Hashtable> properties = roomProperties;
    if (mode == "server")
    {
        userId = "server0";
        serverMode = ServerMode::Server;
    }
    else if (mode == "host")
    {
        userId = "host0";
        serverMode = ServerMode::Host;
    }
    else if (mode == "client")
    {
        std::optional<std::string> session = SessionUserId ? SessionUserId() : std::nullopt;
        userId = session ? *session : LocalUserId();
        const Wobbly::AppConfig* appConfig = Wobbly::AppConfig::Instance();
        const Wobbly::AppConfigModel config = appConfig ? appConfig->Config() : Wobbly::AppConfigModel();
        address = config.machine_ip;
        port = config.port;
        properties.reset();
    }

    Utilities::Hashtable playerProperties;
    playerProperties.Set(Value("playerMode"), Value(mode));
    EnterRoomParams parameters;
    parameters.JoinMode = JoinMode::Default;
    parameters.PlayerProperties = playerProperties;
    parameters.SetRoomName(RoomName);
    parameters.RoomOptions.GameId = GameId;
    parameters.RoomOptions.MaxPlayers = MaxPlayers;
    parameters.RoomOptions.CustomRoomProperties = properties;
    parameters.SetUserId(userId);
    CorvidNetwork::QuickConnectAndJoin(address, port, parameters, serverMode);
}

void CorvidNetworkManager::StopNetwork(const std::string& stopMode)
{
    const bool leaving = CorvidNetwork::InRoom() && CorvidNetwork::LeaveRoom(true);
    isQuitting = leaving;
    NetworkBehaviorAdapter::ClearServerPlayer();
    if (stopMode == "client")
    {
        CorvidNetwork::Disconnect();
    }
    StartRoutine(StopRoutine());
}

bool CorvidNetworkManager::StopWaitOver(const CorvidNetworkManager* manager, const double& deadline)
{
    return !manager->isQuitting || Engine::Time::RealtimeSinceStartupAsDouble() >= deadline;
}

Engine::Routine CorvidNetworkManager::StopRoutine()
{
    const double deadline = Engine::Time::RealtimeSinceStartupAsDouble() + StopWaitSeconds;
    co_await Engine::WaitUntil(&CorvidNetworkManager::StopWaitOver, this, deadline);
    if (mode == "server" || mode == "host")
    {
        CorvidNetwork::StopEmbeddedGameServer();
    }
    Engine::Object::Destroy(GetSceneObject());
}

void CorvidNetworkManager::OnLeftRoom()
{
    NetworkViewBehaviourCallbacks::OnLeftRoom();
    isQuitting = false;
}

void CorvidNetworkManager::RegisterStartPosition(Engine::Transform* point)
{
    std::erase_if(startPositions, IsGone);
    startPositions.emplace_back(point);
    std::stable_sort(startPositions.begin(), startPositions.end(),
                     [](const Engine::Ref<Engine::Transform>& a, const Engine::Ref<Engine::Transform>& b)
                     { return a->GetSiblingIndex() < b->GetSiblingIndex(); });
    startPositionIndex = 0;
}

void CorvidNetworkManager::UnRegisterStartPosition(Engine::Transform* point)
{
    const auto it =
        std::find_if(startPositions.begin(), startPositions.end(),
                     [point](const Engine::Ref<Engine::Transform>& entry) { return entry.Get() == point; });
    if (it != startPositions.end())
    {
        startPositions.erase(it);
    }
    // The round-robin position stays inside the shortened list.
    if (startPositionIndex >= static_cast<std::int32_t>(startPositions.size()))
    {
        startPositionIndex = 0;
    }
}

void CorvidNetworkManager::ResetStartPoint()
{
    startPositionIndex = 0;
    startPositions.clear();
}

Engine::Transform* CorvidNetworkManager::GetStartPosition()
{
    const auto count = static_cast<std::int32_t>(startPositions.size());
    if (count == 0)
    {
        return nullptr;
    }
    if (playerSpawnMethod == PlayerSpawnMethod::Random)
    {
        return startPositions[static_cast<std::size_t>(Engine::Random::Range(0, count))].Get();
    }
    std::int32_t position = std::clamp(startPositionIndex, 0, count - 1);
    while (IsGone(startPositions[static_cast<std::size_t>(position)]) && position < count - 1)
    {
        ++position;
        startPositionIndex = position;
    }
    Engine::Transform* point = startPositions[static_cast<std::size_t>(position)].Get();
    startPositionIndex = (position + 1) % count;
    return point;
}

Engine::Transform* CorvidNetworkManager::GetStartPosition(std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(startPositions.size()))
    {
        return nullptr;
    }
    return startPositions[static_cast<std::size_t>(index)].Get();
}

} // namespace Corvid::Network
