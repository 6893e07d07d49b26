#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "framework/config/AppConfig.h"
#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"
#include "net/room/wire/Value.h"

namespace Engine
{
class SceneObject;
}

namespace Corvid::Network
{

class CorvidNetworkState;
class CorvidNetworkView;

// Makes the state of the peer that made a view current while no peer's state is (engine hooks of
// in-process peers in tests); a state made current by its caller stays, and in a process of one peer
// the view's state is the process state anyway.
class ViewStateScope
{
public:
    explicit ViewStateScope(const CorvidNetworkView* view);
    ~ViewStateScope();
    ViewStateScope(const ViewStateScope&) = delete;
    ViewStateScope& operator=(const ViewStateScope&) = delete;

private:
    CorvidNetworkState* own;
};

// The base of every networked game class: the process role and its tests, the server participant,
// one start-up per object with a hook per role once the server participant is known, and the three
// remote-call operations that fix who may call whom. Main thread only.
class NetworkBehaviorAdapter : public NetworkViewBehaviourCallbacks
{
public:
    // The process role; written once by the network start before networking begins.
    static Wobbly::RuntimeType RuntimeType;
    // Whether an object carries the human character component. The character module installs it;
    // until then no object counts as a local player.
    using HumanCharacterTest = bool (*)(const Engine::SceneObject& object);
    static HumanCharacterTest HasPlayerComponent;

    // The room participant that holds authority: cached once found, else looked up by the room
    // property "ServerPlayerNr" (null without a room or without the property; nothing is cached then).
    static Player* ServerPlayer();
    static void SetServerPlayer(const std::shared_ptr<Player>& player);
    static void ClearServerPlayer() { SetServerPlayer(nullptr); }

    // The role of this object: its view's peer's, else the process role.
    Wobbly::RuntimeType Role() const;
    bool isServer() const;
    bool isServerOnly() const;
    bool isClient() const;
    bool isClientOnly() const;
    bool hasAuthority();
    virtual bool isLocalPlayer();
    bool Started() const { return _started; }

    // To every client: Others on a dedicated server, All on a host. Only in a room and on a server.
    void ClientRpc(std::string_view methodName, const Value& parameters = Value());
    // To the server participant. Only in a room, from the view's controller or on a server.
    void CommandRpc(std::string_view methodName, const Value& parameters = Value());
    // To one participant. Only in a room and on a server.
    void TargetRpc(std::string_view methodName, Player* target, const Value& parameters = Value());

    // Start hook: OnStartInit, then the start-up when the server participant is known.
    void OnBegin() override;
    virtual void OnStartInit() {}
    virtual void OnStartServer() {}
    virtual void OnStartLocalPlayer() {}
    virtual void OnStartClient() {}
    virtual void OnPlayerEnterRoomServer(Player* player) { (void)player; }
    virtual void OnPlayerLeftRoomServer(Player* player) { (void)player; }

    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(Player* player) override;
    void OnPlayerLeftRoom(Player* player) override;

    CORVID_RPC_CLASS(NetworkBehaviorAdapter, NetworkViewBehaviourCallbacks)

private:
    void StartUpAndConnected();
    bool RootCarriesPlayer() const;
    // The view on this same object, kept once found: the role tests run every frame for every gear.
    CorvidNetworkView* OwnView() const;

    bool _started = false;
    mutable Engine::Ref<CorvidNetworkView> ownView;
};

} // namespace Corvid::Network
