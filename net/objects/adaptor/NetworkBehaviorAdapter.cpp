#include "net/objects/adaptor/NetworkBehaviorAdapter.h"

#include <exception>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/CorvidNetworkState.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"

namespace Corvid::Network
{
namespace
{
// The cached server participant and the facade state it was found under: in-process test peers
// each have their own room, and a participant of another peer's room must not be answered.
struct ServerPlayerCache
{
    std::weak_ptr<Player> player;
    CorvidNetworkState* state = nullptr;
};

ServerPlayerCache& Cache()
{
    static ServerPlayerCache cache;
    return cache;
}

template <class F> void Guarded(F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        // Dropped by rule; logged so that the cause is not lost.
        FrameWork::LogUtils::LogException(e);
    }
    catch (...)
    {
    }
}
} // namespace

Wobbly::RuntimeType NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
NetworkBehaviorAdapter::HumanCharacterTest NetworkBehaviorAdapter::HasPlayerComponent = nullptr;

Player* NetworkBehaviorAdapter::ServerPlayer()
{
    ServerPlayerCache& cache = Cache();
    CorvidNetworkState* state = &CorvidNetwork::State();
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
    if (!number)
    {
        return nullptr;
    }
    std::shared_ptr<Player> found = room->GetPlayerShared(*number);
    if (!found)
    {
        return nullptr;
    }
    cache.player = found;
    cache.state = state;
    return found.get();
}

ViewStateScope::ViewStateScope(const CorvidNetworkView* view)
    : own(view != nullptr && CorvidNetwork::ExplicitState() == nullptr ? view->Network() : nullptr)
{
    if (own != nullptr)
        CorvidNetwork::UseState(own);
}

ViewStateScope::~ViewStateScope()
{
    if (own != nullptr)
        CorvidNetwork::UseState(nullptr);
}

void NetworkBehaviorAdapter::SetServerPlayer(const std::shared_ptr<Player>& player)
{
    ServerPlayerCache& cache = Cache();
    cache.player = player;
    cache.state = player ? &CorvidNetwork::State() : nullptr;
}

CorvidNetworkView* NetworkBehaviorAdapter::OwnView() const
{
    if (CorvidNetworkView* kept = ownView.Get())
        return kept;
    // Not kept while absent: a view may be added after this component.
    CorvidNetworkView* view = GetComponent<CorvidNetworkView>();
    if (view != nullptr)
        ownView = Engine::Ref<CorvidNetworkView>(view);
    return view;
}

Wobbly::RuntimeType NetworkBehaviorAdapter::Role() const
{
    const CorvidNetworkView* view = OwnView();
    const CorvidNetworkState* state = view != nullptr ? view->Network() : nullptr;
    return state != nullptr && state->runtimeType ? *state->runtimeType : RuntimeType;
}

bool NetworkBehaviorAdapter::isServer() const
{
    const Wobbly::RuntimeType role = Role();
    return role == Wobbly::RuntimeType::server || role == Wobbly::RuntimeType::host;
}

bool NetworkBehaviorAdapter::isServerOnly() const
{
    return Role() == Wobbly::RuntimeType::server;
}

bool NetworkBehaviorAdapter::isClient() const
{
    const Wobbly::RuntimeType role = Role();
    return role == Wobbly::RuntimeType::client || role == Wobbly::RuntimeType::host;
}

bool NetworkBehaviorAdapter::isClientOnly() const
{
    return Role() == Wobbly::RuntimeType::client;
}

bool NetworkBehaviorAdapter::hasAuthority()
{
    // The view on this same object, not an ancestor's.
    CorvidNetworkView* view = OwnView();
    return view && view->IsMine();
}

bool NetworkBehaviorAdapter::isLocalPlayer()
{
    return hasAuthority() && HasPlayerComponent && HasPlayerComponent(*GetSceneObject());
}

void NetworkBehaviorAdapter::ClientRpc(std::string_view methodName, const Value& parameters)
{
    const ViewStateScope scope(OwnView());
    if (!CorvidNetwork::InRoom() || !isServer())
    {
        return;
    }
    if (CorvidNetworkView* view = corvidView())
    {
        view->RPC(methodName, isServerOnly() ? RpcTarget::Others : RpcTarget::All, parameters);
    }
}

void NetworkBehaviorAdapter::CommandRpc(std::string_view methodName, const Value& parameters)
{
    const ViewStateScope scope(OwnView());
    if (!CorvidNetwork::InRoom() || !(hasAuthority() || isServer()))
    {
        return;
    }
    CorvidNetworkView* view = corvidView();
    Player* server = ServerPlayer();
    // Without a known server participant there is no one to command: dropped like a failed guard.
    if (view && server)
    {
        view->RPC(methodName, server, parameters);
    }
}

void NetworkBehaviorAdapter::TargetRpc(std::string_view methodName, Player* target, const Value& parameters)
{
    const ViewStateScope scope(OwnView());
    if (!CorvidNetwork::InRoom() || !isServer() || !target)
    {
        return;
    }
    if (CorvidNetworkView* view = corvidView())
    {
        view->RPC(methodName, target, parameters);
    }
}

void NetworkBehaviorAdapter::OnBegin()
{
    // The start-up runs under the state of the peer that made the view.
    const ViewStateScope scope(OwnView());
    OnStartInit();
    if (!_started && ServerPlayer())
    {
        StartUpAndConnected();
        _started = true;
    }
}

void NetworkBehaviorAdapter::StartUpAndConnected()
{
    if (isServer())
    {
        OnStartServer();
    }
    if (isClient())
    {
        OnStartClient();
        CorvidNetworkView* view = corvidView();
        if (view && view->IsMine() && RootCarriesPlayer())
        {
            OnStartLocalPlayer();
        }
    }
}

bool NetworkBehaviorAdapter::RootCarriesPlayer() const
{
    Engine::Transform* root = GetTransform() ? GetTransform()->GetRoot() : nullptr;
    return root && HasPlayerComponent && HasPlayerComponent(*root->GetSceneObject());
}

void NetworkBehaviorAdapter::OnJoinedRoom()
{
    Guarded(
        [this]
        {
            NetworkViewBehaviourCallbacks::OnJoinedRoom();
            // An object that already started ignores a later join: the battle server joins once.
            if (_started)
            {
                return;
            }
            if (ServerPlayer())
            {
                StartUpAndConnected();
                _started = true;
                if (isClient() && isServer())
                {
                    OnPlayerEnterRoomServer(ServerPlayer());
                }
            }
            else if (isServer())
            {
                SetServerPlayer(CorvidNetwork::NetworkingClient()
                                    ? CorvidNetwork::NetworkingClient()->LocalPlayer
                                    : nullptr);
                StartUpAndConnected();
                _started = true;
                if (isClient())
                {
                    OnPlayerEnterRoomServer(ServerPlayer());
                }
            }
        });
}

void NetworkBehaviorAdapter::OnPlayerEnteredRoom(Player* player)
{
    Guarded(
        [this, player]
        {
            NetworkViewBehaviourCallbacks::OnPlayerEnteredRoom(player);
            if (isServer())
            {
                OnPlayerEnterRoomServer(player);
            }
        });
}

void NetworkBehaviorAdapter::OnPlayerLeftRoom(Player* player)
{
    Guarded(
        [this, player]
        {
            NetworkViewBehaviourCallbacks::OnPlayerLeftRoom(player);
            if (isServer())
            {
                OnPlayerLeftRoomServer(player);
            }
        });
}

} // namespace Corvid::Network
