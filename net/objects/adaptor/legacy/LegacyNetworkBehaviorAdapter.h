#pragma once

#include <memory>

#include "net/objects/adaptor/NetworkViewBehaviourCallbacks.h"
#include "net/room/client/ClientState.h"

namespace Corvid::Network::LegacyAdaptor
{

// The older, self-contained game adaptor: role checks and start/stop hooks per role. It shares no
// state with the game's adaptor; nothing in the game derives from it.
class NetworkBehaviorAdapter : public NetworkViewBehaviourCallbacks
{
public:
    // The process role of this adaptor.
    static Corvid::Network::ServerMode ServerMode;

    // The cached server participant, else the room's player named by "ServerPlayerNr" (then cached);
    // null without either. The cache is cleared when the room is left.
    static Player* ServerPlayer();
    static void ClearServerPlayer();

    bool isServer() const;
    bool isServerOnly() const;
    bool isClient() const;
    bool isClientOnly() const;
    bool hasAuthority();
    bool isLocalPlayer() { return hasAuthority(); }
    bool Started() const { return started; }

    void OnDeactivated() override;
    void OnBegin() override;
    virtual void OnStartInit() {}
    virtual void OnStartServer() {}
    virtual void OnStartLocalPlayer() {}
    virtual void OnStartClient() {}
    virtual void OnStopServer() {}
    virtual void OnStopClient() {}

    void OnJoinedRoom() override;
    void OnLeftRoom() override;

    CORVID_RPC_CLASS(NetworkBehaviorAdapter, NetworkViewBehaviourCallbacks)

private:
    void StartUp();
    void JoinedRoom();

    bool started = false;
};

} // namespace Corvid::Network::LegacyAdaptor
