/*
 * Starts a session as host, server or client and hands out spawn points. The role is stored first,
 * then packed with the room settings into the parameters of one connect-and-join call. The start
 * points and the round-robin index are static, so they are shared by all managers and outlive each
 * of them. The current manager is tracked by a plain pointer, set in OnCreated and cleared in
 * OnDestroyed.
 */
#include "net/objects/adaptor/legacy/LegacyCorvidNetworkManager.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "framework/log/LogUtils.h"
#include "net/objects/adaptor/legacy/LegacyNetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/room/model/EnterRoomParams.h"

namespace Corvid::Network::LegacyAdaptor
{
namespace
{
CorvidNetworkManager*& Singleton()
{
    static CorvidNetworkManager* instance = nullptr;
    return instance;
}

bool IsGone(const Engine::Ref<Engine::Transform>& point)
{
    return point.Get() == nullptr;
}
} // namespace

std::int32_t CorvidNetworkManager::startPositionIndex = 0;
std::vector<Engine::Ref<Engine::Transform>> CorvidNetworkManager::startPositions;

CorvidNetworkManager* CorvidNetworkManager::singleton()
{
    return Singleton();
}

void CorvidNetworkManager::OnCreated()
{
    // The first living manager keeps the slot; a second one logs an error and stays unregistered.
    if (Singleton() && Singleton() != this)
    {
        FrameWork::LogUtils::Error("There is already CorvidNetworkManager living");
        return;
    }
    Singleton() = this;
}

void CorvidNetworkManager::OnDestroyed()
{
    // A duplicate that never took the slot must not clear it for the registered manager.
    if (Singleton() == this)
    {
        Singleton() = nullptr;
    }
}

void CorvidNetworkManager::StartNetworking(Corvid::Network::ServerMode role)
{
    // Set before the join begins, because the adapter's role checks read this static when the room
    // callbacks run.
    NetworkBehaviorAdapter::ServerMode = role;
    mode = role;
    const bool client = role == Corvid::Network::ServerMode::Client;
    // connectToIp and connectToPort matter to a client only; host and server use loopback and port
    // 4296.
    const std::string address = client ? connectToIp : "127.0.0.1";
    const int port = client ? connectToPort : 4296;

    Utilities::Hashtable playerProperties;
    playerProperties.Set(Value("playerMode"), Value(static_cast<std::int32_t>(role)));
    EnterRoomParams parameters;
    parameters.JoinMode = JoinMode::Default;
    parameters.PlayerProperties = playerProperties;
    parameters.SetRoomName(RoomName);
    parameters.RoomOptions.GameId = RoomName;
    parameters.RoomOptions.MaxPlayers = MaxPlayers;
    // The mask drops the top bit, so the suffix lies between 0 and 2147483647.
    parameters.SetUserId("1111111" + std::to_string(Engine::Random::NextUInt() & 0x7FFFFFFFu));
    CorvidNetwork::QuickConnectAndJoin(address, port, parameters, role);
}

void CorvidNetworkManager::RegisterStartPosition(Engine::Transform* point)
{
    startPositions.emplace_back(point);
    // Sorted on each registration so round robin follows sibling order; equal indices keep their
    // order of registration.
    std::stable_sort(startPositions.begin(), startPositions.end(),
                     [](const Engine::Ref<Engine::Transform>& a, const Engine::Ref<Engine::Transform>& b)
                     {
                         // Destroyed points get -1, which avoids dereferencing them and gives the
                         // sort a consistent order.
                         const int left = a.Get() ? a->GetSiblingIndex() : -1;
                         const int right = b.Get() ? b->GetSiblingIndex() : -1;
                         return left < right;
                     });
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
}

Engine::Transform* CorvidNetworkManager::GetStartPosition()
{
    // Purging comes before counting, so the index arithmetic below covers living points only.
    std::erase_if(startPositions, IsGone);
    const auto count = static_cast<std::int32_t>(startPositions.size());
    if (count == 0)
    {
        return nullptr;
    }
    if (playerSpawnMethod == PlayerSpawnMethod::Random)
    {
        return startPositions[static_cast<std::size_t>(Engine::Random::Range(0, count))].Get();
    }
    // The index persists while the list can shrink: an index of 3 with 2 points left restarts at
    // 0.
    if (startPositionIndex < 0 || startPositionIndex >= count)
    {
        startPositionIndex = 0;
    }
    Engine::Transform* point = startPositions[static_cast<std::size_t>(startPositionIndex)].Get();
    // With 3 points, successive calls return 0, 1, 2, then 0 again.
    startPositionIndex = (startPositionIndex + 1) % count;
    return point;
}

} // namespace Corvid::Network::LegacyAdaptor
