#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "net/objects/sync/ITickNetwork.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"
#include "net/room/callbacks/IOnCustomEventCallback.h"
#include "net/room/protocol/CustomEvent.h"

namespace Corvid::Network
{

class ConnectionTickManager;
class CorvidNetworkState;
class NetMsgCallbacks;
class NetObject;
class NetworkingClient;

// One peer's facade as its tick engine sees it: every call runs on that peer's state. As a room
// callback target of the peer's room client it hands received custom events to the tick engine's
// message callbacks, joins and leaves to its jitter buffers, and the room join and master switches
// to the networked objects of the peer's views.
class CorvidTickNetwork final : public ITickNetwork,
                                public IInRoomCallbacks,
                                public IMatchmakingCallbacks,
                                public IOnCustomEventCallback
{
public:
    explicit CorvidTickNetwork(CorvidNetworkState& state);
    ~CorvidTickNetwork() override;
    CorvidTickNetwork(const CorvidTickNetwork&) = delete;
    CorvidTickNetwork& operator=(const CorvidTickNetwork&) = delete;

    // Registers with the state's current room client (again after the client was replaced); either
    // target may be null.
    void Attach(NetMsgCallbacks* callbacks, ConnectionTickManager* connections);
    void Detach();

    // --- ITickNetwork ---
    bool InRoom() const override;
    bool OfflineMode() const override;
    bool HasPlayerList() const override;
    std::int32_t PlayerCount() const override;
    bool IsJoined() const override;
    std::int32_t LocalActorNumber() const override;
    std::int32_t ServerClientActorNumber() const override;
    void RaiseEvent(std::uint8_t eventCode, std::span<const std::uint8_t> content,
                    const RaiseEventOptions& options, const Models::SendOptions& sendOptions) override;
    void SendOutgoingCommands() override;
    void StopHoldingSends() override;
    bool IsMessageQueueRunning() const override;
    bool DispatchQueuedTask() override;
    std::int32_t GetPing() const override;
    IStateFrameObject* GetStateFrameObject(std::int32_t viewId) override;
    // The networked object on the view's object, or null.
    NetObject* GetNetObject(std::int32_t viewId) const;

    // --- room callbacks ---
    void OnEvent(const CustomEvent& customEvent) override;
    void OnPlayerEnteredRoom(Player* player) override;
    void OnPlayerLeftRoom(Player* player) override;
    void OnRoomPropertiesUpdate(const Utilities::Hashtable&) override {}
    void OnPlayerPropertiesUpdate(Player*, const Utilities::Hashtable&) override {}
    void OnMasterClientSwitched(Player* newMasterClient) override;
    void OnRawMessage(const ReceivedMessageArgs&) override {}
    void OnCreatedRoom() override {}
    void OnCreateRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(std::int16_t, const std::string&) override {}
    void OnLeftRoom() override {}
    void OnJoinRoomCancelled(std::int16_t, const std::string&) override {}
    void OnBackfill(std::int32_t) override {}
    void OnBackfillFailed(const std::string&) override {}
    void OnCancelBackfill() override {}
    void OnCancelBackfillFailed(const std::string&) override {}

    // Custom events handed to the tick engine, and those skipped because their content is not bytes.
    std::int64_t EventsRouted() const { return eventsRouted; }
    std::int64_t EventsSkipped() const { return eventsSkipped; }

private:
    CorvidNetworkState& _state;
    NetMsgCallbacks* _callbacks = nullptr;
    ConnectionTickManager* _connections = nullptr;
    NetworkingClient* _registeredWith = nullptr;
    // Reused for every send, so that a warm send keeps its buffers.
    CustomEvent _outgoing;
    std::int64_t eventsRouted = 0;
    std::int64_t eventsSkipped = 0;
};

} // namespace Corvid::Network
