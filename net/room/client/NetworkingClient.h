#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/room/callbacks/CallbackTargetRegistry.h"
#include "net/room/client/AuthenticationValues.h"
#include "net/room/client/ClientState.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/master/IMasterServerCallbacks.h"
#include "net/room/model/EnterRoomParams.h"
#include "net/room/model/IRoomClient.h"
#include "net/room/model/OpJoinRandomRoomParams.h"
#include "net/room/model/Player.h"
#include "net/room/model/Room.h"
#include "net/room/model/TypedLobby.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DisconnectCause.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/SendOptions.h"
#include "net/room/transport/ClientConnection.h"

namespace Corvid::Network
{

class CloseConnectionEvent;
class IMasterServerLink;
class MasterServerClient;
class IPunchManager;
class InstantiateEvent;
class OwnershipEvent;
struct DispatchQueues;

// The logged-in user from the master server's login answer, as the entry request publishes it.
struct TokenUserInfo
{
    std::string userName;
    std::string fullName;
    std::string gender;
};

// The one room client of a process: the connection state machine, the entry into the room, the
// hand-over of received messages to the main thread and their dispatch, and the in-room sends.
// Everything but the link's event handlers runs on the main thread; it holds no locks. It is also
// the target of its master-server link's answers (the lobby and matchmaking road).
class NetworkingClient : public IRoomClient, public IMasterServerCallbacks
{
public:
    using StateChangedHandler = std::function<void(ClientState previous, ClientState next)>;
    // The local millisecond tick count (the ping answer's clock); replaceable for tests.
    using TickSource = std::function<std::int32_t()>;

    NetworkingClient();
    ~NetworkingClient() override;
    NetworkingClient(const NetworkingClient&) = delete;
    NetworkingClient& operator=(const NetworkingClient&) = delete;

    std::unique_ptr<Corvid::Network::GameServerPeer> GameServerPeer;
    // The own master-server link unless a test puts another in its place.
    IMasterServerLink* MasterServerPeer = nullptr;
    IPunchManager* PunchManager = nullptr;
    Corvid::Network::ServerMode ServerMode = Corvid::Network::ServerMode::Client;
    JoinType lastJoinType = JoinType::CreateRoom;
    DisconnectCause DisconnectedCause = DisconnectCause::None;
    EnterRoomParams enterRoomParamsCache;
    std::optional<TokenUserInfo> tokenUserInfoCache;
    std::uint16_t masterServelRequestNr = 0;
    MessagePtr failedRoomEntryOperation;
    std::shared_ptr<Room> CurrentRoom;
    std::vector<StateChangedHandler> StateChanged;
    std::string MasterServerIp;
    std::int32_t MasterServerPort = 0;
    std::string GameServerIp;
    std::int32_t GameServerPort = 0;
    std::string AppId;
    std::string GameId;
    std::optional<std::string> HgsId;
    AuthModeOption AuthMode = AuthModeOption::Auth;
    std::shared_ptr<Player> LocalPlayer;
    std::shared_ptr<AuthenticationValues> AuthValues;
    TypedLobby CurrentLobby;

    // Callback targets and their five containers.
    CallbackTargetRegistry& Callbacks() { return _callbacks; }
    template <class T> void AddCallbackTarget(T* target) { _callbacks.AddCallbackTarget(target); }
    template <class T> void RemoveCallbackTarget(T* target) { _callbacks.RemoveCallbackTarget(target); }
    InRoomCallbacksContainer& InRoomCallbackTargets() override { return _callbacks.InRoomCallbackTargets; }
    MatchMakingCallbacksContainer& MatchMakingCallbackTargets()
    {
        return _callbacks.MatchMakingCallbackTargets;
    }
    ConnectionCallbacksContainer& ConnectionCallbackTargets() { return _callbacks.ConnectionCallbackTargets; }

    // --- state ---
    ClientState State() const;
    void SetState(ClientState value);
    ServerConnection Server() const;
    bool IsConnected() const;
    bool IsConnectedAndReady() const;
    bool InRoom() const override;
    bool InLobby() const { return State() == ClientState::JoinedLobby; }
    // The link's client id on a game-server link; 65535 with a warning on the master server.
    std::uint16_t ID() const;
    // The actor that entered the current room over the game-server connection `clientId`, as the
    // join notices told; -1 for a connection this client has not seen enter (players that were in
    // the room before it).
    std::int32_t ActorOfClientId(std::uint16_t clientId) const;
    const std::string& NickName() const { return LocalPlayer->NickName(); }
    void SetNickName(const std::string& value) { LocalPlayer->SetNickName(value); }

    // --- connection ---
    bool Connect(const std::string& address, int port, ServerConnection serverKind);
    // Connects to MasterServerIp and MasterServerPort; false with an error without a master-server link.
    bool ConnectToMasterServer();
    void ConnectInBackground(const std::string& address, int port,
                             const Server::SerializableObjectCacheSettings& objectCacheSettings);
    void Disconnect(DisconnectCause cause);
    void DisconnectToReconnect();
    void DisconnectGameServer();
    bool ReconnectAndRejoin();
    bool OpLeaveRoom(bool becomeInactive, bool sendAuthCookie = false);
    virtual void OnStatusChanged(StatusCode statusCode);
    virtual std::shared_ptr<Room> CreateRoom(const std::string& roomName);
    static std::shared_ptr<Player> CreatePlayer(const std::string& nickName, std::int32_t actorNumber,
                                                bool isLocal, const Utilities::Hashtable* properties);
    bool CheckIfOpCanBeSent(std::uint8_t operationCode, const char* operationName) const;

    // Link events: the connect completion (main thread), the message and disconnect events (the
    // link's thread).
    void GameServerConnectionCallback(std::exception_ptr error);
    void OnMessageReceived(const Message& message, SendMode sendMode);
    void OnGameServerDisconnected(bool local, int socketError, const ConnectionError* error);

    // --- in-room traffic (main thread) ---
    // Dispatches one received message by tag. A handler that fails throws after the message is
    // disposed; the driver logs it.
    void MessageReceived(const ReceivedMessageArgs& arguments);
    // Actor properties map actor numbers to tables when the target is below 0; otherwise they are
    // the target's own table, or hold it under the target's number.
    void ReadoutProperties(const Utilities::Hashtable* roomProperties,
                           const Utilities::Hashtable* actorProperties, std::int32_t targetActorNr);
    static const Utilities::Hashtable&
    ReadoutPropertiesForActorNr(const Utilities::Hashtable& actorProperties, std::int32_t actorNr,
                                Utilities::Hashtable& scratch);

    bool OpRaiseRpcEvent(const NetworkRpcEvent& rpcEvent);
    bool OpRaiseCustomEvent(CustomEvent& customEvent, const Models::SendOptions& sendOptions);
    bool OpRaiseInstantiateEvent(const InstantiateEvent& instantiateEvent);
    bool OpRaiseOwnershipEvent(const OwnershipEvent& ownershipEvent);
    bool OpCloseConnection(const CloseConnectionEvent& closeEvent);
    bool OpChangeGroups(const std::optional<std::vector<std::uint8_t>>& groupsToRemove,
                        const std::optional<std::vector<std::uint8_t>>& groupsToAdd);
    bool SendMessage(const Message& message, SendMode sendMode);
    bool OpSetPropertiesOfRoom(const Utilities::Hashtable& properties,
                               const Utilities::Hashtable* expectedProperties) override;
    bool OpSetPropertiesOfActor(std::int32_t actorNr, const Utilities::Hashtable& properties,
                                const Utilities::Hashtable* expectedProperties) override;

    // --- the master-server road (main thread) ---
    // The link this client made at construction.
    MasterServerClient& OwnMasterServer() { return *_ownMasterServer; }
    bool OpJoinLobby(const std::string& gameId, const TypedLobby* lobby);
    bool OpLeaveLobby();
    bool OpGetRoomList(const TypedLobby& lobby, const std::string& sqlFilter);
    bool OpCreateRoom(const EnterRoomParams* entryParameters);
    bool OpJoinRoom(const EnterRoomParams* entryParameters);
    bool OpJoinRandomOrCreateRoom(const OpJoinRandomRoomParams* randomParameters,
                                  const EnterRoomParams* createParameters);
    // Asks the master server to stop matchmaking (every ticket).
    bool OpStopMatchMaking();

    void OnMasterServerConnected() override;
    void OnMasterServerDisconnected(std::uint8_t cause) override;
    void OnAuthenticateResp(const Models::TokenUserInfo* response, std::uint16_t requestNr,
                            const MasterServerError* error) override;
    void OnEstablishEncryptionResp(const Models::EstablishEncryptionResp* response, std::uint16_t requestNr,
                                   const MasterServerError* error) override;
    void OnTicketJoinGameResp(const Models::RoomAllocationExtended* response, std::uint16_t requestNr,
                              const MasterServerError* error) override;
    void OnRoomJoinGameResp(const Models::RoomAllocationExtended* response, std::uint16_t requestNr,
                            const MasterServerError* error) override;
    void OnCreateGameResp(const Models::RoomAllocationExtended* response, std::uint16_t requestNr,
                          const MasterServerError* error) override;
    void OnGetTicketResp(const Models::Ticket* response, std::uint16_t requestNr,
                         const MasterServerError* error) override;
    void OnCreateTicketResp(const Models::Ticket* response, std::uint16_t requestNr,
                            const MasterServerError* error) override;
    void OnCreateTicketAndJoinGameResp(const Models::RoomAllocationExtended* response,
                                       std::uint16_t requestNr, const MasterServerError* error) override;
    void OnStopMatchMakingResp(const Models::StopMatchMakingResponse* response, std::uint16_t requestNr,
                               const MasterServerError* error) override;
    void OnJoinedLobbyResp(const Models::JoinLobbyResponse* response, std::uint16_t requestNr,
                           const MasterServerError* error) override;
    void OnLeftLobbyResp(const Models::LeaveLobbyResponse* response, std::uint16_t requestNr,
                         const MasterServerError* error) override;
    void OnUpdateRoomListResp(const Models::RoomInfoListResponse* response, std::uint16_t requestNr,
                              const MasterServerError* error) override;

    // Where a driver-less process (a test) queues the link's tasks; the driver's when unset.
    void SetDispatchQueues(std::shared_ptr<DispatchQueues> queues) { _queues = std::move(queues); }
    const std::shared_ptr<DispatchQueues>& Queues();
    void SetTickSource(TickSource ticks) { _ticks = std::move(ticks); }
    std::int32_t TickCount() const;
    // Whether this client's tasks may still run (it is alive).
    std::weak_ptr<int> LifeToken() const { return _lifeToken; }

private:
    void QueueTask(std::function<void()> task);
    void QueueOfflineTask(std::function<void()> task);
    // The lobby a room request names: the parameters', else the joined one; stored back.
    void ResolveLobby(EnterRoomParams& parameters, std::string& name, std::uint8_t& type) const;
    void OnRoomAllocation(const char* operation, const Models::RoomAllocationExtended* response,
                          std::uint16_t requestNr, const MasterServerError* error);
    void RoomRequestFailed(const std::string& message);
    void SubscribeLinkEvents();
    void PreparePlayerPropertiesAndEnter();
    void ReportFailedRoomEntry();
    void HandleJoinRoomEvent(const Message& message);
    void HandleLeftRoomEvent(const Message& message);
    void HandleSerialize(const Message& message);
    void HandleRpc(const Message& message);
    void HandleCustomEvent(const Message& message);
    void HandleInstantiate(const Message& message);
    void HandleDestroy(const Message& message);
    void HandleProperties(const Message& message);
    void HandlePing(const Message& message);
    void HandleOwnership(const Message& message);
    void HandleCloseConnection(const Message& message);
    void HandleBackfill(const Message& message);
    void HandleCancelBackfill(const Message& message);
    bool SendBuilt(std::uint8_t tag, const MessageWriter& writer, SendMode sendMode, int connectionId);
    void RememberClientId(std::uint16_t clientId, std::int32_t actorNr);
    void ForgetActorClientId(std::int32_t actorNr);

    ClientState state = ClientState::PeerCreated;
    ServerConnection server = ServerConnection::MasterServer;
    CallbackTargetRegistry _callbacks;
    std::unique_ptr<MasterServerClient> _ownMasterServer;
    std::vector<std::int32_t> _actorsToSendTo;
    std::vector<std::int32_t> _reusable;
    // Connection id to actor number of the players seen entering the current room.
    std::vector<std::pair<std::uint16_t, std::int32_t>> _actorsByClientId;
    std::shared_ptr<DispatchQueues> _queues;
    TickSource _ticks;
    std::shared_ptr<int> _lifeToken = std::make_shared<int>(0);
    // Received remote calls are decoded into this one body (main thread).
    NetworkRpcEvent _rpcEvent;
    bool _rpcEventInUse = false;
};

} // namespace Corvid::Network
