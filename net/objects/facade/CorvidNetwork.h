#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/objects/facade/CallerLocation.h"
#include "net/objects/facade/CorvidNetworkState.h"
#include "net/objects/facade/INetworkOwnershipCallbacks.h"
#include "net/objects/facade/InstantiateParameters.h"
#include "net/room/client/ClientState.h"
#include "net/room/model/EnterRoomParams.h"
#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/GamePropertyKey.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/SendOptions.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageReader.h"

namespace Engine
{
class AssetStore;
class SceneLoader;
class SceneObject;
} // namespace Engine

namespace Corvid::Network
{

class CorvidNetworkView;
struct CallbackTargetChange;
class InstantiateEvent;
class INetworkTemplatePool;
class AuthenticationValues;
class NetworkingClient;
class OpJoinRandomRoomParams;
class Player;
class Room;
class ServerSettings;
class StreamBuffer;
class TypedLobby;

// The static network facade: networking state, view registry and ids, remote calls, network
// instantiation and removal, ownership, custom events, kicking, backfill and level loading, over
// the process's room client. Main thread only. It works on the current state; the process has
// one, and in-process tests give each peer its own (UseState).
class CorvidNetwork
{
public:
    static constexpr std::int32_t MAX_VIEW_IDS = 10000;
    static constexpr const char* ServerSettingsFileName = "CorvidServerSettings";
    static constexpr const char* CurrentSceneProperty = "curScn";
    static constexpr const char* ServerPlayerNrProperty = CustomRoomPropertyKey::ServerPlayerNr;
    static constexpr std::int32_t MaxBackfillSecondsToWait = 3600;
    static constexpr float PrecisionForFloatSynchronization = 0.01f;

    // --- the state worked on ---
    static CorvidNetworkState& State();
    // Makes `state` current (null: the process's own) and returns the previous one.
    static CorvidNetworkState* UseState(CorvidNetworkState* state);
    // The state made current by UseState, or null while the process state is in use.
    static CorvidNetworkState* ExplicitState();
    // Forgets the process's state and makes a fresh one (tests).
    static void ResetProcessState();
    // Replaces the room client of the current state and wires it to the driver when there is one.
    static void StaticReset();
    // Installs the facade where the room layer looks for it.
    static void InstallRoomServices();

    // --- state accessors ---
    static ClientState NetworkClientState();
    static bool InRoom();
    static bool IsConnected();
    static bool IsConnectedAndReady();
    static ServerConnection Server();
    static Room* CurrentRoom();
    static Player* LocalPlayer();
    static std::int32_t LocalActorNumber();
    static Player* MasterClient();
    static bool IsMasterClient();
    static std::vector<Player*> PlayerList();
    static std::vector<Player*> PlayerListOthers();
    // The room's server participant ("ServerPlayerNr"), else the master client; -1 without a room.
    static std::int32_t ServerPlayerNr();
    static std::int32_t ServerTimestamp();
    static double Time();
    static std::int32_t GetPing();
    static void FetchServerTimestamp();
    static bool OfflineMode();
    static void SetOfflineMode(bool value);
    // True while the command scheduler replays ticks after a correction; one-off effects (sounds,
    // effects, remote calls, random knock-downs, gear forces) stay silent then.
    static bool IsResimulating();
    // The actor whose received call is being run, -1 outside a received call (a handler that must
    // know its caller checks it).
    static std::int32_t RpcSenderActorNr();
    static Room* OfflineRoom();
    static bool EnableNetworkMonitor();
    static void SetEnableNetworkMonitor(bool value);
    static std::int32_t SerializationRate();
    static void SetSerializationRate(std::int32_t value);
    static ServerSettings& CorvidServerSettings();
    static void SetCorvidServerSettings(std::shared_ptr<ServerSettings> settings);
    static bool PunchingEnabled();
    static bool IsMessageQueueRunning();
    static void SetIsMessageQueueRunning(bool value);
    static std::int32_t ViewCount();
    static std::vector<CorvidNetworkView*> CorvidViewCollection();
    static INetworkTemplatePool& TemplatePool();
    static void SetTemplatePool(std::unique_ptr<INetworkTemplatePool> pool);
    static RpcAuthority& Authority() { return State().authority; }
    static Corvid::Network::NetworkingClient* NetworkingClient();
    // The room client's connection id on the game-server link; 65535 without a room client.
    static std::uint16_t ID();
    static std::string NickName();
    static void SetNickName(const std::string& value);
    // Null without a room client or values.
    static AuthenticationValues* AuthValues();
    static void SetAuthValues(std::shared_ptr<AuthenticationValues> values);
    static bool InLobby();
    // Null without a room client.
    static const TypedLobby* CurrentLobby();
    // Where the settings record is loaded from; null goes back to the main asset store.
    static void SetAssetStore(Engine::AssetStore* store);
    // Loads the settings asset when no record is held (else a warning); defaults when there is none.
    static void LoadOrCreateSettings();

    // --- connection and room operations ---
    static bool QuickConnectAndJoin(const std::string& address, int port, const EnterRoomParams& parameters,
                                    Corvid::Network::ServerMode mode);
    static void StopEmbeddedGameServer();
    static bool LeaveRoom(bool becomeInactive = true);
    static void Disconnect();
    static bool CreateRoom(const EnterRoomParams& parameters);
    static bool JoinRoom(const std::string& roomName, const std::string& userId, const std::string& password,
                         bool isSpectator = false);
    static bool JoinRandomOrCreateRoom(const OpJoinRandomRoomParams* randomParameters,
                                       const EnterRoomParams* createParameters);
    // Connects with the settings' master-server address and port.
    static bool ConnectUsingSettings(bool startInOfflineMode = false);
    // `appId` is not used. Resolves the address by name.
    static bool ConnectToMaster(const std::string& masterServerAddress, int port, const std::string& appId,
                                bool startInOfflineMode = false);
    static bool ReconnectAndRejoin();
    static bool JoinLobby(const std::string& gameId, const TypedLobby* lobby = nullptr);
    static bool LeaveLobby();
    static bool TryCancelJoinRoom();
    static bool SetMasterClient(Player* player);

    // --- view registry and ids ---
    static CorvidNetworkView* GetNetworkView(std::int32_t viewId);
    static void RegisterNetworkView(CorvidNetworkView* view);
    static bool LocalCleanCorvidView(CorvidNetworkView* view);
    // Throws std::runtime_error "... out of viewIDs ..." when the owner's block is full.
    static std::int32_t AllocateViewID(std::int32_t ownerId);
    static std::int32_t AllocateViewID(bool roomObject);
    static bool AllocateViewID(CorvidNetworkView* view);
    static bool AllocateRoomViewID(CorvidNetworkView* view);

    // --- callback targets ---
    template <class T> static void AddCallbackTarget(T* target);
    template <class T> static void RemoveCallbackTarget(T* target);
    static void RemoveAllCallbackTargets();

    // --- message plumbing ---
    // Scratch buffers for message bodies; any thread.
    static std::unique_ptr<StreamBuffer> MessageBufferPoolGet();
    static void MessageBufferPoolPut(std::unique_ptr<StreamBuffer> buffer);
    // Offline, a message other than a send-to-others is handed back as received. `caller` names
    // the sending site in the traffic monitor.
    static bool SendMessage(const Message& message, SendMode sendMode,
                            CallerLocation caller = CallerLocation::current());

    // --- remote calls ---
    static void RPC(CorvidNetworkView* view, std::string_view methodName, RpcTarget target,
                    const Value& parameters);
    static void RPC(CorvidNetworkView* view, std::string_view methodName, Player* targetPlayer,
                    const Value& parameters);
    // Runs a call; `received` marks one that came from the network (checked by the authority rules).
    static void ExecuteRpc(const NetworkRpcEvent& rpcEvent, bool received = true);
    static void OpCleanRpcBuffer(CorvidNetworkView* view);

    // --- instantiation and removal ---
    static Engine::SceneObject* Instantiate(const std::string& templateName, const Engine::Vector3& position,
                                            const Engine::Quaternion& rotation, std::uint8_t group = 0,
                                            const Value& data = Value());
    static Engine::SceneObject* InstantiateRoomObject(const std::string& templateName,
                                                      const Engine::Vector3& position,
                                                      const Engine::Quaternion& rotation,
                                                      std::uint8_t group = 0, const Value& data = Value());
    static Engine::SceneObject* NetworkInstantiate(InstantiateParameters& parameters, bool roomObject);
    // A received instantiate body.
    static Engine::SceneObject* NetworkInstantiate(const InstantiateEvent& instantiateEvent, bool roomObject);
    static void Destroy(Engine::SceneObject* object);
    static void Destroy(CorvidNetworkView* view);
    static void RemoveInstantiatedObject(Engine::SceneObject* object, bool localOnly);
    static void DestroyPlayerObjects(std::int32_t actorNr, bool localOnly);
    static void LocalCleanupAnythingInstantiated(bool destroyObjects);

    // --- ownership ---
    static void RequestOwnership(std::int32_t viewId, std::int32_t fromOwner);
    static void TransferOwnership(std::int32_t viewId, std::int32_t toPlayer);
    static void OwnershipUpdate(std::span<const std::int32_t> viewOwnerPairs,
                                std::int32_t targetActorNr = -1);
    static void RequestViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                             std::int32_t targetActorNr, std::int32_t senderActorNr);
    static void TransferViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                              std::int32_t targetActorNr, std::int32_t senderActorNr);
    static void UpdateViewOwnershipInternal(std::span<const std::int32_t> viewOwnerPairs,
                                            std::int32_t senderActorNr);

    // --- custom events, kicking, backfill ---
    static bool RaiseEvent(CustomEvent& customEvent, const Models::SendOptions* sendOptions = nullptr);
    static bool CloseConnection(Player* kickPlayer, const std::string& reason);
    static bool Backfill(std::int32_t playerCount, std::int32_t secondsToWait);
    static bool CancelBackfill();
    // Runs a STUN NAT-type query against the default servers and keeps the result in the state's
    // `StunQueryResult`. Blocks the calling thread for up to four receive timeouts (5 s each) per
    // server tried, so never from the frame loop; nothing in the system calls it.
    static void VerifyNATType();
    // The same against the given "host:port" servers (none: the default ones) with the given wait per reply.
    static void VerifyNATType(const std::vector<std::string>& servers, std::int32_t receiveTimeoutMs);

    // --- interest groups ---
    // Groups to stop and to start receiving, each optional; an empty list means every group.
    // Online, both lists go to the server as given (group 0 included).
    static void SetInterestGroups(const std::optional<std::vector<std::uint8_t>>& disableGroups,
                                  const std::optional<std::vector<std::uint8_t>>& enableGroups);
    static void SetInterestGroups(std::uint8_t group, bool enabled);

    // --- level loading ---
    static void LoadLevelByCustomHandler(const std::string& levelName, const std::function<void()>& handler);
    static void OldSceneUnloaded();
    static void NewSceneLoaded();
    // A handed-over level load ended without a new scene: the load ends and traffic flows again.
    static void LevelLoadFailed(const std::string& levelName);
    static void SetLevelPrefix(std::uint8_t prefix) { State().currentLevelPrefix = prefix; }
    static std::uint8_t CurrentLevelPrefix() { return State().currentLevelPrefix; }
    static bool AutomaticallySyncScene() { return State().automaticallySyncScene; }
    static void SetAutomaticallySyncScene(bool value);
    static void LoadLevelIfSynced();
    // Loads a level in place of the loaded scenes, pausing the received messages until it is in.
    static void LoadLevel(std::int32_t levelNumber);
    static void LoadLevel(const std::string& levelName);
    // The master client publishes the level (an int32 build number or a string name) in "curScn".
    static void SetLevelInPropsIfSynced(const Value& level);
    static float LevelLoadingProgress();
    // Where LoadLevel loads from; null goes back to the main scene loader.
    static void SetSceneLoader(Engine::SceneLoader* loader);

    // Driver side.
    static std::span<IDriverView* const> DriverViews();

    // --- view-state synchronisation ---
    // One send pass over the views this peer controls.
    static void RunViewUpdate();
    // The values to send for one view, or null.
    static const std::vector<Value>* OnSerializeWrite(CorvidNetworkView& view);
    static void SendSerializeViewBatch(CorvidNetworkState::SerializeViewBatch& batch);
    static bool AlmostEquals(const std::vector<Value>& a, const std::vector<Value>& b);
    static bool AlmostEquals(const Value& a, const Value& b);
    // Applies one received view entry; false when the rest of the message must be skipped.
    // `senderActorNr` is the actor whose connection sent it, -1 when unknown.
    static bool HandleReceiveSerializeForView(std::int32_t viewId, MessageReader& reader,
                                              std::int32_t serverTimestamp, std::uint8_t levelPrefix,
                                              std::int32_t senderActorNr = -1);

private:
    static bool VerifyCanUseNetwork();
    static void RPCInternal(CorvidNetworkView* view, std::string_view methodName, RpcTarget target,
                            Player* player, const Value& parameters);
    static bool RaiseRpcEventInternal(const NetworkRpcEvent& body);
    static void SendInstantiate(const InstantiateParameters& parameters, bool roomObject);
    static void ServerCleanInstantiateAndDestroy(CorvidNetworkView* rootView);
    static void EnterOfflineRoom(const std::string& roomName, const Utilities::Hashtable* roomProperties);
    // Enters the offline room unless one exists, which `operation` reports as an error.
    static bool EnterOfflineRoomOnce(std::string_view operation, const std::string& roomName,
                                     const Utilities::Hashtable* roomProperties);
    // The error of a room entry that is not on a ready master-server link; false.
    static bool EntryRefused(const char* prefix, const char* notReady);
    static bool StartLevelLoad(std::int32_t levelNumber, const std::optional<std::string>& levelName);
    // The running LoadLevel is finished without activating its scene; false when none runs.
    static bool CancelLevelLoad();
    static void EndLevelLoadPause();
    static void SendOwnership(std::uint8_t operation, std::int32_t target,
                              std::span<const std::int32_t> list);
    // `direction`: the effective direction of the method the call would run.
    static bool ReceivedRpcAllowed(const NetworkRpcEvent& rpcEvent, RpcDirection direction,
                                   const std::string& methodName, CorvidNetworkView& view);
    static bool ReceivedInstantiateAllowed(const InstantiateParameters& parameters, bool roomObject);
    static void RaiseOwnershipRequest(CorvidNetworkView* view, Player* player);
    static void RaiseOwnershipTransfered(CorvidNetworkView* view, Player* player);
    static void AddOwnershipHandlers(INetworkOwnershipCallbacks* target);
    static void RemoveOwnershipHandlers(const void* target);
    static void RegisterWithClient(const CallbackTargetChange& change);
};

} // namespace Corvid::Network

#include "net/objects/facade/CorvidNetworkCallbacks.inl"
