/*
 * Runs the role-dependent start and stop hooks of a networked object and finds the participant
 * acting as server. Start hooks wait until that participant is known: OnBegin tries first, and
 * OnJoinedRoom tries again. A server that joins a room naming no server participant takes the part
 * itself and publishes its actor number as a room property, which ServerPlayer reads on the other
 * peers. The role and the cached participant are static, shared by all adapters of the process.
 */
#include "net/objects/adaptor/legacy/LegacyNetworkBehaviorAdapter.h"

#include <exception>

#include "framework/log/LogUtils.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"

namespace Corvid::Network::LegacyAdaptor
{
namespace
{
// The cached server participant and the facade state it was found under (in-process test peers
// each have their own room).
struct ServerPlayerCache
{
    // Weak, so the cache does not keep a departed player alive; once it expires, ServerPlayer
    // looks in the room again.
    std::weak_ptr<Player> player;
    CorvidNetworkState* state = nullptr;
};

ServerPlayerCache& Cache()
{
    static ServerPlayerCache cache;
    return cache;
}

// A hook that throws inside a room notice is logged; the room client's dispatch goes on.
template <class F> void Guarded(F&& f)
{
    // Only exceptions derived from std::exception stop here; others pass on to the caller.
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        FrameWork::LogUtils::LogException(e);
    }
}
} // namespace

Corvid::Network::ServerMode NetworkBehaviorAdapter::ServerMode = Corvid::Network::ServerMode::Client;

Player* NetworkBehaviorAdapter::ServerPlayer()
{
    ServerPlayerCache& cache = Cache();
    CorvidNetworkState* state = &CorvidNetwork::State();
    // An entry found under another facade state is ignored, since its player belongs to a
    // different room.
    if (cache.state == state)
    {
        if (std::shared_ptr<Player> cached = cache.player.lock())
        {
            return cached.get();
        }
    }
    Room* room = CorvidNetwork::CurrentRoom();
    if (!room)
    {
        return nullptr;
    }
    const std::int32_t* number =
        room->CustomProperties()[Value(CorvidNetwork::ServerPlayerNrProperty)].Get<std::int32_t>();
    // A missing number or an unknown actor gives null and leaves the cache untouched, so a later
    // call tries again.
    std::shared_ptr<Player> found = number ? room->GetPlayerShared(*number) : nullptr;
    if (!found)
    {
        return nullptr;
    }
    cache.player = found;
    cache.state = state;
    // The cache holds no ownership, so the raw pointer lasts only as long as the player is owned
    // elsewhere.
    return found.get();
}

void NetworkBehaviorAdapter::ClearServerPlayer()
{
    Cache() = ServerPlayerCache{};
}

bool NetworkBehaviorAdapter::isServer() const
{
    // Host counts as both server and client, so it passes isServer and isClient but neither of the
    // "Only" checks.
    return ServerMode == Corvid::Network::ServerMode::Host ||
           ServerMode == Corvid::Network::ServerMode::Server;
}

bool NetworkBehaviorAdapter::isServerOnly() const
{
    return ServerMode == Corvid::Network::ServerMode::Server;
}

bool NetworkBehaviorAdapter::isClient() const
{
    return ServerMode == Corvid::Network::ServerMode::Host ||
           ServerMode == Corvid::Network::ServerMode::Client;
}

bool NetworkBehaviorAdapter::isClientOnly() const
{
    return ServerMode == Corvid::Network::ServerMode::Client;
}

bool NetworkBehaviorAdapter::hasAuthority()
{
    const CorvidNetworkView* view = corvidView();
    return view && view->IsMine();
}

void NetworkBehaviorAdapter::OnDeactivated()
{
    NetworkViewBehaviourCallbacks::OnDeactivated();
}

void NetworkBehaviorAdapter::StartUp()
{
    // The server hook comes first, so on a host it has finished before the client hooks run.
    if (isServer())
    {
        OnStartServer();
    }
    if (isClient())
    {
        OnStartClient();
        OnStartLocalPlayer();
    }
}

void NetworkBehaviorAdapter::OnBegin()
{
    const ViewStateScope scope(corvidView());
    OnStartInit();
    // Without a known server participant nothing starts here, and JoinedRoom takes over. The flag
    // is set after StartUp, so a hook that throws leaves it false.
    if (!started && ServerPlayer())
    {
        StartUp();
        started = true;
    }
}

void NetworkBehaviorAdapter::OnJoinedRoom()
{
    NetworkViewBehaviourCallbacks::OnJoinedRoom();
    Guarded([this] { JoinedRoom(); });
}

void NetworkBehaviorAdapter::JoinedRoom()
{
    if (!started && ServerPlayer())
    {
        StartUp();
        started = true;
        return;
    }
    // A client cannot name itself server participant, so it leaves without starting.
    if (!isServer())
    {
        return;
    }
    Corvid::Network::NetworkingClient* client = CorvidNetwork::NetworkingClient();
    if (client && client->LocalPlayer)
    {
        // Cached before StartUp so that start hooks calling ServerPlayer get the local player; the
        // room property is only set afterwards.
        Cache().player = client->LocalPlayer;
        Cache().state = &CorvidNetwork::State();
    }
    StartUp();
    started = true;
    if (Room* room = CorvidNetwork::CurrentRoom())
    {
        Utilities::Hashtable properties;
        // If the local actor number is 4, peers read 4 here and resolve it through
        // GetPlayerShared(4).
        properties.Set(Value(CorvidNetwork::ServerPlayerNrProperty),
                       Value(CorvidNetwork::LocalActorNumber()));
        room->SetCustomProperties(properties, nullptr);
    }
}

void NetworkBehaviorAdapter::OnLeftRoom()
{
    NetworkViewBehaviourCallbacks::OnLeftRoom();
    // The next room has its own server participant.
    ClearServerPlayer();
    Guarded(
        [this]
        {
            // The checks are independent, so a host gets both stop hooks, server first. They share
            // one guard: if OnStopServer throws, OnStopClient is skipped.
            if (isServer())
            {
                OnStopServer();
            }
            if (isClient())
            {
                OnStopClient();
            }
        });
}

} // namespace Corvid::Network::LegacyAdaptor
