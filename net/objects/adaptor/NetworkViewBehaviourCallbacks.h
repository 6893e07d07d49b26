#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/objects/views/NetworkViewBehaviour.h"
#include "net/room/callbacks/IConnectionCallbacks.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/ILobbyCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"

namespace Corvid::Network
{

// A networked component that receives every connection, matchmaking, in-room and lobby notice of
// the room client while it is enabled. Every handler is empty here; a subclass that overrides
// OnActivated or OnDeactivated calls the base so that the registration still happens.
class NetworkViewBehaviourCallbacks : public NetworkViewBehaviour,
                                      public IConnectionCallbacks,
                                      public IMatchmakingCallbacks,
                                      public IInRoomCallbacks,
                                      public ILobbyCallbacks
{
public:
    void OnActivated() override;
    void OnDeactivated() override;

    void OnCreatedRoom() override {}
    void OnJoinedRoom() override {}
    void OnCreateRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinRoomCancelled(std::int16_t, const std::string&) override {}
    void OnLeftRoom() override {}
    void OnRoomPropertiesUpdate(const Utilities::Hashtable&) override {}
    void OnPlayerPropertiesUpdate(Player*, const Utilities::Hashtable&) override {}
    void OnPlayerEnteredRoom(Player*) override {}
    void OnPlayerLeftRoom(Player*) override {}
    void OnMasterClientSwitched(Player*) override {}
    void OnRawMessage(const ReceivedMessageArgs&) override {}
    void OnConnected() override {}
    void OnConnectedToMaster() override {}
    void OnDisconnected(DisconnectCause) override {}
    void OnCustomAuthenticationFailed(const std::string&) override {}
    void OnBackfill(std::int32_t) override {}
    void OnBackfillFailed(const std::string&) override {}
    void OnCancelBackfill() override {}
    void OnCancelBackfillFailed(const std::string&) override {}
    void OnJoinedLobby() override {}
    void OnLeftLobby() override {}
    void OnRoomListUpdate(const std::vector<RoomInfo>&) override {}

    CORVID_RPC_CLASS(NetworkViewBehaviourCallbacks, NetworkViewBehaviour)
};

} // namespace Corvid::Network
