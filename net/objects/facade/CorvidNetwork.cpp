#include "net/objects/facade/CorvidNetwork.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <deque>
#include <stdexcept>

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/loading/SceneLoaderManager.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetworkRoomServices.h"
#include "net/objects/facade/CorvidPunchEnvironment.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/facade/RpcClassMethods.h"
#include "net/objects/facade/ServerCallFilter.h"
#include "net/objects/pools/DefaultPool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/NetworkExtensions.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/Room.h"
#include "net/room/protocol/BackfillEvent.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/punch/PunchManager.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/transport/EnetClientConnection.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
std::unique_ptr<CorvidNetworkState>& ProcessState()
{
    static std::unique_ptr<CorvidNetworkState> state;
    return state;
}

// Atomic: the link threads read the monitor switch through it.
std::atomic<CorvidNetworkState*>& CurrentState()
{
    static std::atomic<CorvidNetworkState*> current{nullptr};
    return current;
}

std::int64_t TickCountModulo1000()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
}

bool ApplicationQuitting()
{
    return NetworkHandler::applicationIsQuitting;
}

std::string ObjectName(const Engine::SceneObject* object)
{
    return object ? object->GetName() : std::string("GO==null");
}

} // namespace

// --- state ---

CorvidNetworkState& CorvidNetwork::State()
{
    if (CorvidNetworkState* current = CurrentState().load())
    {
        return *current;
    }
    auto& process = ProcessState();
    if (!process)
    {
        process = std::make_unique<CorvidNetworkState>();
        InstallRoomServices();
    }
    return *process;
}

CorvidNetworkState* CorvidNetwork::UseState(CorvidNetworkState* state)
{
    return CurrentState().exchange(state);
}

CorvidNetworkState* CorvidNetwork::ExplicitState()
{
    return CurrentState().load();
}

void CorvidNetwork::ResetProcessState()
{
    CurrentState().store(nullptr);
    ProcessState().reset();
}

void CorvidNetwork::InstallRoomServices()
{
    CorvidNetworkRoomServices::Install();
    // The embedded server relays no server-only or unregistered call that a client sent.
    ServerCallFilter::Process().Rebuild();
    Server::ViewStateBoard::Process().ForgetViews();
    NetworkHandler::SetClientCallRule([](std::int32_t methodHash)
                                      { return ServerCallFilter::Process().RuleOf(methodHash); });
    // Scene loads pause the network traffic until the new scene is in, or until the load fails.
    FrameWork::SceneLoaderManager::SetHandOver([](const std::string& levelName, std::function<void()> handler)
                                               { LoadLevelByCustomHandler(levelName, handler); },
                                               [](const std::string& levelName)
                                               { LevelLoadFailed(levelName); });
}

void CorvidNetwork::StaticReset()
{
    CorvidNetworkState& state = State();
    RPCMethodCache::Clear();
    SetOfflineMode(false);
    // The previous client's punch manager goes first, hooks and all, so that a reset leaves one.
    state.DetachPunchManager();
    // The driver leaves the previous client before it goes.
    const std::unique_ptr<Corvid::Network::NetworkingClient> previous = std::move(state.NetworkingClient);
    state.NetworkingClient = std::make_unique<Corvid::Network::NetworkingClient>();
    state.StartupStopwatch = std::chrono::steady_clock::now();
    NetworkHandler* driver = NetworkHandler::Instance();
    if (driver)
    {
        driver->SetClient(state.NetworkingClient.get());
    }

    state.punchEnvironment = std::make_unique<CorvidPunchEnvironment>(driver ? driver->Queues() : nullptr);
    state.punchManager = std::make_shared<PunchManager>(*state.NetworkingClient, *state.punchEnvironment);
    PunchManager* manager = state.punchManager.get();
    if (driver)
    {
        driver->PunchManager = manager;
    }
    state.NetworkingClient->PunchManager = manager;
    state.NetworkingClient->AddCallbackTarget(manager);
    state.NetworkingClient->Callbacks().AddCustomEventHandler(
        manager, [manager](const CustomEvent& customEvent) { manager->OnCustomEvent(customEvent); });
    // The link notices come on its worker; a notice after the next reset finds no manager.
    const std::weak_ptr<PunchManager> weak = state.punchManager;
    state.punchHooks.connected = EnetClientConnection::AddPeerConnectedHandler(
        [weak](int connectionId)
        {
            if (const auto live = weak.lock())
            {
                live->HandleEnetConnectionConnected(connectionId);
            }
        });
    state.punchHooks.disconnected = EnetClientConnection::AddPeerDisconnectedHandler(
        [weak](int connectionId)
        {
            if (const auto live = weak.lock())
            {
                live->HandleEnetConnectionDisconnected(connectionId);
            }
        });
}

Corvid::Network::NetworkingClient* CorvidNetwork::NetworkingClient()
{
    return State().NetworkingClient.get();
}

// --- accessors ---

Room* CorvidNetwork::OfflineRoom()
{
    return State().offlineModeRoom.get();
}

ClientState CorvidNetwork::NetworkClientState()
{
    CorvidNetworkState& state = State();
    if (state.offlineMode)
    {
        return state.offlineModeRoom ? ClientState::Joined : ClientState::ConnectedToMasterServer;
    }
    return state.NetworkingClient ? state.NetworkingClient->State() : ClientState::Disconnected;
}

bool CorvidNetwork::InRoom()
{
    return NetworkClientState() == ClientState::Joined;
}

bool CorvidNetwork::IsConnected()
{
    if (OfflineMode())
    {
        return true;
    }
    return NetworkingClient() && NetworkingClient()->IsConnected();
}

bool CorvidNetwork::IsConnectedAndReady()
{
    if (OfflineMode())
    {
        return true;
    }
    return NetworkingClient() && NetworkingClient()->IsConnectedAndReady();
}

ServerConnection CorvidNetwork::Server()
{
    if (OfflineMode())
    {
        return OfflineRoom() ? ServerConnection::GameServer : ServerConnection::MasterServer;
    }
    return NetworkingClient() ? NetworkingClient()->Server() : ServerConnection::MasterServer;
}

Room* CorvidNetwork::CurrentRoom()
{
    if (OfflineMode())
    {
        return OfflineRoom();
    }
    return NetworkingClient() ? NetworkingClient()->CurrentRoom.get() : nullptr;
}

Player* CorvidNetwork::LocalPlayer()
{
    return NetworkingClient() ? NetworkingClient()->LocalPlayer.get() : nullptr;
}

std::int32_t CorvidNetwork::LocalActorNumber()
{
    Player* local = LocalPlayer();
    return local ? local->ActorNumber() : -1;
}

Player* CorvidNetwork::MasterClient()
{
    if (OfflineMode())
    {
        return LocalPlayer();
    }
    Room* room = CurrentRoom();
    return room ? room->GetPlayer(room->MasterClientId()) : nullptr;
}

bool CorvidNetwork::IsMasterClient()
{
    if (OfflineMode())
    {
        return true;
    }
    Room* room = CurrentRoom();
    return room && room->MasterClientId() == LocalActorNumber();
}

std::vector<Player*> CorvidNetwork::PlayerList()
{
    std::vector<Player*> players;
    if (Room* room = CurrentRoom())
    {
        for (const auto& [actorNr, player] : room->Players())
        {
            players.push_back(player.get());
        }
        std::sort(players.begin(), players.end(),
                  [](const Player* a, const Player* b) { return a->ActorNumber() < b->ActorNumber(); });
    }
    return players;
}

std::vector<Player*> CorvidNetwork::PlayerListOthers()
{
    std::vector<Player*> players = PlayerList();
    std::erase_if(players, [](const Player* p) { return p->IsLocal(); });
    return players;
}

std::int32_t CorvidNetwork::ServerPlayerNr()
{
    Room* room = CurrentRoom();
    if (!room)
    {
        return -1;
    }
    if (const std::int32_t* number =
            room->CustomProperties()[Value(ServerPlayerNrProperty)].Get<std::int32_t>())
    {
        return *number;
    }
    return room->MasterClientId();
}

std::int32_t CorvidNetwork::ServerTimestamp()
{
    CorvidNetworkState& state = State();
    if (state.offlineMode)
    {
        const auto elapsed = std::chrono::steady_clock::now() - state.StartupStopwatch;
        return static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    return client && client->GameServerPeer ? client->GameServerPeer->ServerTimeInMilliSeconds() : 0;
}

double CorvidNetwork::Time()
{
    CorvidNetworkState& state = State();
    const std::int64_t frame = static_cast<std::int64_t>(Engine::Time::FrameCount());
    if (state.frame != frame)
    {
        state.frametime = static_cast<double>(static_cast<std::uint32_t>(ServerTimestamp())) / 1000.0;
        state.frame = frame;
    }
    return state.frametime;
}

std::int32_t CorvidNetwork::GetPing()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    return client && client->GameServerPeer ? client->GameServerPeer->GetPing() : 0;
}

void CorvidNetwork::FetchServerTimestamp()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (client && client->GameServerPeer &&
        client->GameServerPeer->GetConnectionState() == ConnectionState::Connected)
    {
        client->GameServerPeer->FetchServerTimeStamp();
    }
}

bool CorvidNetwork::OfflineMode()
{
    return State().offlineMode;
}

void CorvidNetwork::SetOfflineMode(bool value)
{
    CorvidNetworkState& state = State();
    if (value == state.offlineMode)
    {
        return;
    }
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    // While offline the client reads as connected, but its link is down (offline mode cannot start
    // while connected): leaving offline mode has nothing to disconnect.
    const bool connected = !state.offlineMode && client && client->IsConnected();
    if (value && connected)
    {
        LogUtils::Error("Can't start OFFLINE mode while connected!");
        return;
    }
    if (connected)
    {
        client->Disconnect(DisconnectCause::DisconnectByClientLogic);
    }
    state.offlineMode = value;
    if (value)
    {
        if (client)
        {
            client->LocalPlayer->ChangeLocalID(-1);
            client->ConnectionCallbackTargets().OnConnectedToMaster();
        }
        return;
    }
    if (state.offlineModeRoom && client)
    {
        // A level load of the room is not activated any more, so its scene-loaded never comes.
        if (CancelLevelLoad())
        {
            EndLevelLoadPause();
        }
        state.allowedReceivingGroups.reset();
        client->MatchMakingCallbackTargets().OnLeftRoom();
        state.offlineModeRoom.reset();
        client->CurrentRoom.reset();
    }
    state.offlineModeRoom.reset();
    if (client)
    {
        client->LocalPlayer->ChangeLocalID(-1);
    }
}

bool CorvidNetwork::EnableNetworkMonitor()
{
    return State()._enableNetworkMonitor;
}

void CorvidNetwork::SetEnableNetworkMonitor(bool value)
{
    if (value && OfflineMode())
    {
        LogUtils::Warning("CorvidNetwork is now in OfflineMode,networkMonitor is not going to get useful "
                          "information.");
    }
    State()._enableNetworkMonitor = value;
}

std::int32_t CorvidNetwork::SerializationRate()
{
    const std::int32_t frequency = State().serializationFrequency;
    return frequency == 0 ? 0 : 1000 / frequency;
}

void CorvidNetwork::SetSerializationRate(std::int32_t value)
{
    State().serializationFrequency = value == 0 ? 0 : 1000 / value;
}

ServerSettings& CorvidNetwork::CorvidServerSettings()
{
    CorvidNetworkState& state = State();
    if (!state.corvidServerSettings)
    {
        LoadOrCreateSettings();
    }
    if (!state.corvidServerSettings)
    {
        throw std::runtime_error("no networking settings");
    }
    return *state.corvidServerSettings;
}

void CorvidNetwork::SetCorvidServerSettings(std::shared_ptr<ServerSettings> settings)
{
    State().corvidServerSettings = std::move(settings);
}

bool CorvidNetwork::PunchingEnabled()
{
    return CorvidServerSettings().EnablePunching;
}

bool CorvidNetwork::IsMessageQueueRunning()
{
    return State().isMessageQueueRunning;
}

void CorvidNetwork::SetIsMessageQueueRunning(bool value)
{
    State().isMessageQueueRunning = value;
}

std::int32_t CorvidNetwork::ViewCount()
{
    return State().networkViewList.Count();
}

std::vector<CorvidNetworkView*> CorvidNetwork::CorvidViewCollection()
{
    std::vector<CorvidNetworkView*> views;
    for (const auto& node : State().networkViewList)
    {
        views.push_back(node.Val);
    }
    return views;
}

std::span<IDriverView* const> CorvidNetwork::DriverViews()
{
    CorvidNetworkState& state = State();
    state.driverViews.clear();
    for (const auto& node : state.networkViewList)
    {
        state.driverViews.push_back(node.Val);
    }
    return state.driverViews;
}

INetworkTemplatePool& CorvidNetwork::TemplatePool()
{
    CorvidNetworkState& state = State();
    if (!state.templatePool)
    {
        state.templatePool = std::make_unique<DefaultPool>();
    }
    return *state.templatePool;
}

void CorvidNetwork::SetTemplatePool(std::unique_ptr<INetworkTemplatePool> pool)
{
    if (!pool)
    {
        LogUtils::Warning("TemplatePool can not be set to null. It will default back to using the "
                          "DefaultPool");
        pool = std::make_unique<DefaultPool>();
    }
    State().templatePool = std::move(pool);
}

// --- connection and room operations ---

bool CorvidNetwork::QuickConnectAndJoin(const std::string& address, int port,
                                        const EnterRoomParams& parameters, Corvid::Network::ServerMode mode)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        StaticReset();
        client = NetworkingClient();
    }
    client->ServerMode = mode;
    client->enterRoomParamsCache = parameters;
    if (mode == Corvid::Network::ServerMode::Client)
    {
        client->lastJoinType = JoinType::JoinRoom;
        client->Connect(address, port, ServerConnection::HostGameServer);
        return true;
    }
    if (NetworkHandler* driver = NetworkHandler::Instance())
    {
        driver->StartEmbeddedGameServer(port);
    }
    client->lastJoinType = JoinType::CreateRoom;
    client->Connect("", -1, ServerConnection::HostGameServer);
    return true;
}

void CorvidNetwork::StopEmbeddedGameServer()
{
    if (NetworkHandler* driver = NetworkHandler::Instance())
    {
        driver->StopEmbeddedGameServer();
    }
}

bool CorvidNetwork::LeaveRoom(bool becomeInactive)
{
    CorvidNetworkState& state = State();
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    if (state.offlineMode)
    {
        state.offlineModeRoom.reset();
        if (client)
        {
            client->CurrentRoom.reset();
            client->MatchMakingCallbackTargets().OnLeftRoom();
            client->ConnectionCallbackTargets().OnConnectedToMaster();
            client->LocalPlayer->ChangeLocalID(-1);
        }
        LocalCleanupAnythingInstantiated(true);
        return true;
    }
    Room* room = CurrentRoom();
    if (!room || !client)
    {
        LogUtils::Warning("CorvidNetwork.CurrentRoom is null. You don't have to call LeaveRoom() when you're "
                          "not in one. State: " +
                          std::string(ClientStateName(NetworkClientState())));
        return false;
    }
    return client->OpLeaveRoom(becomeInactive && room->PlayerTtl() != 0);
}

void CorvidNetwork::Disconnect()
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return;
    }
    if (OfflineMode())
    {
        SetOfflineMode(false);
        client->SetState(ClientState::Disconnecting);
        client->OnStatusChanged(StatusCode::Disconnect);
        return;
    }
    client->Disconnect(DisconnectCause::DisconnectByClientLogic);
}

bool CorvidNetwork::EnterOfflineRoomOnce(std::string_view operation, const std::string& roomName,
                                         const Utilities::Hashtable* roomProperties)
{
    if (OfflineRoom())
    {
        LogUtils::Error(std::string(operation) +
                        " failed. In offline mode you still have to leave a room to enter another.");
        return false;
    }
    EnterOfflineRoom(roomName, roomProperties);
    return true;
}

void CorvidNetwork::EnterOfflineRoom(const std::string& roomName, const Utilities::Hashtable* roomProperties)
{
    CorvidNetworkState& state = State();
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    LogUtils::Log("EnterOfflineRoom" + roomName);
    client->ServerMode = Corvid::Network::ServerMode::Client;
    state.offlineModeRoom = std::make_shared<Room>(roomName, roomProperties, true);
    client->LocalPlayer->ChangeLocalID(1);
    state.offlineModeRoom->SetMasterClientIdLocal(1);
    state.offlineModeRoom->StorePlayer(client->LocalPlayer);
    state.offlineModeRoom->NetworkingClient = client;
    client->CurrentRoom = state.offlineModeRoom;
    client->MatchMakingCallbackTargets().OnCreatedRoom();
    client->MatchMakingCallbackTargets().OnJoinedRoom();
}

bool CorvidNetwork::VerifyCanUseNetwork()
{
    if (IsConnected())
    {
        return true;
    }
    LogUtils::Error("Cannot send messages when not connected.");
    return false;
}

// --- callback targets ---

void CorvidNetwork::RegisterWithClient(const CallbackTargetChange& change)
{
    if (Corvid::Network::NetworkingClient* client = NetworkingClient())
    {
        client->Callbacks().Enqueue(change);
    }
}

void CorvidNetwork::AddOwnershipHandlers(INetworkOwnershipCallbacks* target)
{
    CorvidNetworkState& state = State();
    const void* owner = dynamic_cast<const void*>(target);
    for (const auto& handlers : state.ownershipHandlers)
    {
        if (handlers.owner == owner)
        {
            return;
        }
    }
    state.ownershipHandlers.push_back(
        {owner, [target](CorvidNetworkView* v, Player* p) { target->OnOwnershipRequest(v, p); },
         [target](CorvidNetworkView* v, Player* p) { target->OnOwnershipTransfered(v, p); },
         [target](CorvidNetworkView* v, Player* p) { target->OnOwnershipTransferFailed(v, p); }});
}

void CorvidNetwork::RemoveOwnershipHandlers(const void* target)
{
    std::erase_if(State().ownershipHandlers,
                  [target](const auto& handlers) { return handlers.owner == target; });
}

void CorvidNetwork::RaiseOwnershipRequest(CorvidNetworkView* view, Player* player)
{
    const auto handlers = State().ownershipHandlers;
    for (const auto& entry : handlers)
    {
        entry.request(view, player);
    }
}

void CorvidNetwork::RaiseOwnershipTransfered(CorvidNetworkView* view, Player* player)
{
    const auto handlers = State().ownershipHandlers;
    for (const auto& entry : handlers)
    {
        entry.transfered(view, player);
    }
}

// --- view registry and ids ---

CorvidNetworkView* CorvidNetwork::GetNetworkView(std::int32_t viewId)
{
    CorvidNetworkView* view = nullptr;
    State().networkViewList.TryGetValue(viewId, view);
    return view;
}

void CorvidNetwork::RegisterNetworkView(CorvidNetworkView* view)
{
    if (!view)
    {
        return;
    }
    CorvidNetworkState& state = State();
    const std::int32_t id = view->ViewID();
    if (id == 0)
    {
        LogUtils::Log("CorvidNetworkView register is ignored, because viewID is 0. No id assigned yet to: " +
                      view->ToString());
        return;
    }
    CorvidNetworkView* existing = nullptr;
    if (state.networkViewList.TryGetValue(id, existing))
    {
        if (existing == view)
        {
            return;
        }
        LogUtils::Error("CorvidNetworkView ID duplicate found: " + std::to_string(id) +
                        ". New: " + view->ToString() + " old: " + existing->ToString() +
                        ". Maybe one wasn't destroyed on scene load?! Check for 'DontDestroyOnLoad'. "
                        "Destroying old entry, adding new.");
        state.networkViewList.Remove(id);
        existing->removedFromLocalViewList = true;
        RemoveInstantiatedObject(existing->GetSceneObject(), true);
    }
    state.networkViewList.Set(id, view);
}

bool CorvidNetwork::LocalCleanCorvidView(CorvidNetworkView* view)
{
    view->removedFromLocalViewList = true;
    CorvidNetworkView* registered = nullptr;
    CorvidNetworkState& state = *view->Network();
    if (state.networkViewList.TryGetValue(view->ViewID(), registered) && registered == view)
    {
        return state.networkViewList.Remove(view->ViewID());
    }
    return false;
}

std::int32_t CorvidNetwork::AllocateViewID(std::int32_t ownerId)
{
    CorvidNetworkState& state = State();
    const std::int32_t n = MAX_VIEW_IDS;
    if (ownerId != 0)
    {
        std::int32_t sub = state.lastUsedViewSubId;
        for (std::int32_t tries = 0; tries < n; ++tries)
        {
            sub = (sub + 1) % n;
            if (sub == 0)
            {
                continue;
            }
            const std::int32_t id = ownerId * n + sub;
            if (!state.networkViewList.ContainsKey(id))
            {
                state.lastUsedViewSubId = sub;
                return id;
            }
        }
        throw std::runtime_error("AllocateViewID() failed. User " + std::to_string(ownerId) +
                                 " is out of viewIDs. It seems all available are in use.");
    }
    std::int32_t sub = state.lastUsedViewSubIdStatic;
    for (std::int32_t tries = 0; tries < n - 1; ++tries)
    {
        sub = (sub + 1) % n;
        if (sub == 0)
        {
            sub = 1;
        }
        if (!state.networkViewList.ContainsKey(sub))
        {
            state.lastUsedViewSubIdStatic = sub;
            return sub;
        }
    }
    throw std::runtime_error(
        "AllocateViewID() failed. The room (user 0) is out of 'room' viewIDs. It seems all "
        "available are in use.");
}

std::int32_t CorvidNetwork::AllocateViewID(bool roomObject)
{
    if (roomObject && !IsMasterClient())
    {
        LogUtils::Error(
            "Only a Master Client can AllocateViewID() for room objects. This client/player is not "
            "a Master Client. Returning an invalid viewID: -1.");
        return -1;
    }
    return AllocateViewID(roomObject ? 0 : LocalActorNumber());
}

bool CorvidNetwork::AllocateViewID(CorvidNetworkView* view)
{
    if (view->ViewID() != 0)
    {
        LogUtils::Error(
            "AllocateViewID() can't be used for NetworkViews that already have a viewID. This view "
            "is: " +
            view->ToString());
        return false;
    }
    view->SetViewID(AllocateViewID(LocalActorNumber()));
    return true;
}

bool CorvidNetwork::AllocateRoomViewID(CorvidNetworkView* view)
{
    if (!IsMasterClient())
    {
        LogUtils::Error("Only the Master Client can AllocateRoomViewID.");
        return false;
    }
    if (view->ViewID() != 0)
    {
        LogUtils::Error("AllocateRoomViewID() can't be used for NetworkViews that already have a viewID.");
        return false;
    }
    view->SetViewID(AllocateViewID(0));
    return true;
}

// --- remote calls ---

void CorvidNetwork::RPC(CorvidNetworkView* view, std::string_view methodName, RpcTarget target,
                        const Value& parameters)
{
    if (methodName.empty())
    {
        LogUtils::Error("RPC method name cannot be null or empty.");
        return;
    }
    if (!VerifyCanUseNetwork())
    {
        return;
    }
    if (!CurrentRoom())
    {
        LogUtils::Warning("RPCs can only be sent in rooms. Call of \"" + std::string(methodName) +
                          "\" gets executed locally only, if at all.");
        return;
    }
    if (!NetworkingClient())
    {
        LogUtils::Log("Could not execute RPC " + std::string(methodName) +
                      ". Possible scene loading in progress?");
        return;
    }
    RPCInternal(view, methodName, target, nullptr, parameters);
}

void CorvidNetwork::RPC(CorvidNetworkView* view, std::string_view methodName, Player* targetPlayer,
                        const Value& parameters)
{
    if (!VerifyCanUseNetwork())
    {
        return;
    }
    if (!CurrentRoom())
    {
        LogUtils::Warning("RPCs can only be sent in rooms. Call of \"" + std::string(methodName) +
                          "\" gets executed locally only, if at all.");
        return;
    }
    if (!targetPlayer)
    {
        LogUtils::Error("RPC can't be sent to target Player being null! Did not send \"" +
                        std::string(methodName) + "\" call.");
        return;
    }
    if (!NetworkingClient())
    {
        LogUtils::Warning("Could not execute RPC " + std::string(methodName) +
                          ". Possible scene loading in progress?");
        return;
    }
    RPCInternal(view, methodName, RpcTarget::Others, targetPlayer, parameters);
}

void CorvidNetwork::RPCInternal(CorvidNetworkView* view, std::string_view methodName, RpcTarget target,
                                Player* player, const Value& parameters)
{
    if (view->ViewID() < 1)
    {
        LogUtils::Error("Illegal view ID:" + std::to_string(view->ViewID()) +
                        " method: " + std::string(methodName) + " GO:" + ObjectName(view->GetSceneObject()));
    }
    // Kept bodies, one per nesting level (a call run locally may call again), so that the
    // argument copy reuses the capacity of the last call. Main thread only.
    static std::deque<NetworkRpcEvent> bodies;
    static std::size_t depth = 0;
    if (bodies.size() <= depth)
    {
        bodies.emplace_back();
    }
    NetworkRpcEvent& body = bodies[depth];
    struct Nesting
    {
        std::size_t& depth;
        ~Nesting() { --depth; }
    } nesting{++depth};
    body.ViewId = view->ViewID();
    body.SenderActorNr = LocalActorNumber();
    body.ServerTimestamp = ServerTimestamp();
    body.MethodName = methodName;
    body.MethodHashCode = RPCMethodCache::GetStableHashCode(methodName);
    body.Target = target;
    body.TargetActors.assign(1, player ? player->ActorNumber() : 0);
    body.Parameters = parameters;
    body.Prefix = static_cast<std::int16_t>(view->Prefix());

    const bool offline = OfflineMode();
    bool runLocally = false;
    switch (target)
    {
    case RpcTarget::All:
        body.Target = RpcTarget::Others;
        RaiseRpcEventInternal(body);
        runLocally = true;
        break;
    case RpcTarget::Others:
        RaiseRpcEventInternal(body);
        break;
    case RpcTarget::MasterClient:
        if (IsMasterClient())
        {
            runLocally = true;
        }
        else
        {
            RaiseRpcEventInternal(body);
        }
        break;
    case RpcTarget::AllBuffered:
        body.Target = RpcTarget::OthersBuffered;
        RaiseRpcEventInternal(body);
        runLocally = true;
        break;
    case RpcTarget::OthersBuffered:
        RaiseRpcEventInternal(body);
        break;
    case RpcTarget::AllViaServer:
        body.Target = RpcTarget::All;
        RaiseRpcEventInternal(body);
        runLocally = offline;
        break;
    case RpcTarget::AllBufferedViaServer:
        body.Target = RpcTarget::AllBuffered;
        if (offline)
        {
            ExecuteRpc(body, false);
        }
        RaiseRpcEventInternal(body);
        break;
    default:
        LogUtils::Error("Unsupported target enum: " + std::to_string(static_cast<int>(target)));
        return;
    }
    if (runLocally)
    {
        ExecuteRpc(body, false);
    }
}

bool CorvidNetwork::RaiseRpcEventInternal(const NetworkRpcEvent& body)
{
    if (OfflineMode())
    {
        return false;
    }
    if (!InRoom())
    {
        LogUtils::Warning(
            "RaiseEvent(200) failed. Your event is not being sent! Check if your are in a Room");
        return false;
    }
    return NetworkingClient()->OpRaiseRpcEvent(body);
}

bool CorvidNetwork::ReceivedRpcAllowed(const NetworkRpcEvent& rpcEvent, RpcDirection direction,
                                       const std::string& methodName, CorvidNetworkView& view)
{
    RpcAuthority& authority = Authority();
    const std::int32_t sender = rpcEvent.SenderActorNr;
    const std::int32_t server = ServerPlayerNr();
    switch (direction)
    {
    case RpcDirection::Command:
        if (LocalActorNumber() == server && sender != view.OwnerActorNr() &&
            sender != view.ControllerActorNr())
        {
            authority.Refuse(AuthorityRefusal::CommandNotFromOwner,
                             methodName + " on view " + std::to_string(view.ViewID()) + " from actor " +
                                 std::to_string(sender));
            return false;
        }
        return true;
    case RpcDirection::ClientRpc:
    case RpcDirection::TargetRpc:
        if (sender != server)
        {
            authority.Refuse(AuthorityRefusal::ServerCallNotFromServer,
                             methodName + " on view " + std::to_string(view.ViewID()) + " from actor " +
                                 std::to_string(sender));
            return false;
        }
        return true;
    case RpcDirection::Unrestricted:
        break;
    }
    return true;
}

namespace
{
std::int32_t rpcSenderActorNr = -1;
struct RpcSenderScope
{
    explicit RpcSenderScope(std::int32_t sender) : previous(rpcSenderActorNr) { rpcSenderActorNr = sender; }
    ~RpcSenderScope() { rpcSenderActorNr = previous; }
    RpcSenderScope(const RpcSenderScope&) = delete;
    RpcSenderScope& operator=(const RpcSenderScope&) = delete;
    std::int32_t previous;
};
} // namespace

std::int32_t CorvidNetwork::RpcSenderActorNr()
{
    return rpcSenderActorNr;
}

void CorvidNetwork::ExecuteRpc(const NetworkRpcEvent& rpcEvent, bool received)
{
    const RpcSenderScope senderScope(received ? rpcEvent.SenderActorNr : -1);
    CorvidNetworkView* view = GetNetworkView(rpcEvent.ViewId);
    if (!view)
    {
        LogUtils::Error("Could not find view with ID {0}. Is it destroyed?", rpcEvent.ViewId);
        return;
    }
    const std::int32_t prefix = view->Prefix();
    if (prefix != rpcEvent.Prefix)
    {
        LogUtils::Error("Received RPC \"" + std::to_string(rpcEvent.MethodHashCode) + "\" on viewID " +
                        std::to_string(rpcEvent.ViewId) + " with a prefix of " +
                        std::to_string(rpcEvent.Prefix) + ", our prefix is " + std::to_string(prefix) +
                        ". The RPC has been ignored.");
        return;
    }
    if (view->shouldRefreshRpcComponentCache || view->RpcComponents.empty())
    {
        view->RefreshRpcComponentCache();
        view->shouldRefreshRpcComponentCache = false;
    }

    const ObjectArray* array = rpcEvent.Parameters.Get<ObjectArray>();
    const bool hasArguments = array != nullptr;
    const std::span<const Value> arguments =
        array ? std::span<const Value>(array->items) : std::span<const Value>();
    const std::string* resolvedName = nullptr;
    int found = 0;
    int invoked = 0;
    // Received calls: each method is judged by its own direction (declared or by pattern), each
    // direction once per call.
    unsigned allowedDirections = 0;
    unsigned refusedDirections = 0;
    for (const RpcComponent& entry : view->RpcComponents)
    {
        Engine::Component* component = entry.component.Get();
        if (!component)
        {
            LogUtils::Error("A script component is missing on the objects of " +
                            ObjectName(view->GetSceneObject()));
            continue;
        }
        const RpcClassMethods& methods =
            RPCMethodCache::GetOrSetRpcMethodsCache(entry.callable->CorvidRpcMethods());
        if (methods.Methods().empty())
        {
            continue;
        }
        const std::string* name = RPCMethodCache::NameOf(rpcEvent.MethodHashCode);
        if (!name)
        {
            continue;
        }
        resolvedName = name;
        if (name->empty())
        {
            LogUtils::Error("Malformed RPC; this should never occur.");
            continue;
        }
        for (const RpcMethod& method : methods.Methods())
        {
            if (method.HashCode() != rpcEvent.MethodHashCode || method.Name() != *name)
            {
                continue;
            }
            if (received)
            {
                const RpcDirection direction = Authority().EffectiveDirection(method);
                const unsigned bit = 1u << static_cast<unsigned>(direction);
                if ((refusedDirections & bit) != 0)
                {
                    continue;
                }
                if ((allowedDirections & bit) == 0)
                {
                    if (!ReceivedRpcAllowed(rpcEvent, direction, *name, *view))
                    {
                        refusedDirections |= bit;
                        continue;
                    }
                    allowedDirections |= bit;
                }
            }
            ++found;
            int mismatch = -1;
            if (hasArguments)
            {
                if (method.ParameterCount() == arguments.size())
                {
                    mismatch = method.Invoke(*component, arguments);
                }
                else if (method.TakesOneArray())
                {
                    mismatch = method.Invoke(*component, std::span<const Value>(&rpcEvent.Parameters, 1));
                }
                else
                {
                    continue;
                }
            }
            else if (method.ParameterCount() == 0)
            {
                mismatch = method.Invoke(*component, {});
            }
            else
            {
                continue;
            }
            if (mismatch >= 0)
            {
                LogUtils::Error("RPC method '" + *name + "' argument " + std::to_string(mismatch) +
                                " does not fit the parameter type on " + ObjectName(view->GetSceneObject()) +
                                "; not called.");
                continue;
            }
            ++invoked;
        }
    }
    // A refused call was logged with its refusal.
    if (invoked == 1 || (found == 0 && refusedDirections != 0))
    {
        return;
    }
    const std::string name = resolvedName ? *resolvedName : std::string();
    if (invoked > 1)
    {
        LogUtils::Error("RPC method '" + name + "' found " + std::to_string(found) +
                        "x on object with CorvidView " + std::to_string(rpcEvent.ViewId) +
                        ". Only one component should implement it.");
    }
    else if (found > 0)
    {
        LogUtils::Error("RPC method '" + name + "' found on object with CorvidView " +
                        std::to_string(rpcEvent.ViewId) + " but has wrong parameters. ");
    }
    else
    {
        LogUtils::Error("RPC method '" + name + "' not found on object with CorvidView " +
                        std::to_string(rpcEvent.ViewId) + ".");
    }
}

void CorvidNetwork::OpCleanRpcBuffer(CorvidNetworkView* view)
{
    if (OfflineMode() || !NetworkingClient() || !NetworkingClient()->GameServerPeer)
    {
        return;
    }
    CleanRpcBufferBody body;
    body.clientId = NetworkingClient()->ID();
    body.viewId = view->ViewID();
    MessageWriter writer;
    body.Write(writer);
    MessagePtr message = Message::Create(OperationCode::CleanRPCBuffer, writer);
    NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

// --- instantiation and removal ---

Engine::SceneObject* CorvidNetwork::Instantiate(const std::string& templateName,
                                                const Engine::Vector3& position,
                                                const Engine::Quaternion& rotation, std::uint8_t group,
                                                const Value& data)
{
    if (!CurrentRoom())
    {
        LogUtils::Error("Can not Instantiate before the client joined/created a room.");
        return nullptr;
    }
    InstantiateParameters parameters;
    parameters.templateName = templateName;
    parameters.position = position;
    parameters.rotation = rotation;
    parameters.group = group;
    parameters.data = data;
    parameters.objLevelPrefix = CurrentLevelPrefix();
    parameters.actorNumber = LocalActorNumber();
    parameters.timestamp = ServerTimestamp();
    return NetworkInstantiate(parameters, false);
}

Engine::SceneObject* CorvidNetwork::InstantiateRoomObject(const std::string& templateName,
                                                          const Engine::Vector3& position,
                                                          const Engine::Quaternion& rotation,
                                                          std::uint8_t group, const Value& data)
{
    if (!CurrentRoom())
    {
        LogUtils::Error("Can not Instantiate before the client joined/created a room.");
        return nullptr;
    }
    if (!IsMasterClient())
    {
        return nullptr;
    }
    InstantiateParameters parameters;
    parameters.templateName = templateName;
    parameters.position = position;
    parameters.rotation = rotation;
    parameters.group = group;
    parameters.data = data;
    parameters.objLevelPrefix = CurrentLevelPrefix();
    parameters.actorNumber = LocalActorNumber();
    parameters.timestamp = ServerTimestamp();
    return NetworkInstantiate(parameters, true);
}

Engine::SceneObject* CorvidNetwork::NetworkInstantiate(const InstantiateEvent& instantiateEvent,
                                                       bool roomObject)
{
    InstantiateParameters parameters;
    parameters.templateName = instantiateEvent.templateName;
    parameters.position = ToEngine(instantiateEvent.position);
    parameters.rotation = ToEngine(instantiateEvent.rotation);
    parameters.group = 0;
    parameters.data = instantiateEvent.data;
    parameters.objLevelPrefix = instantiateEvent.levelPrefix;
    parameters.viewIDs = instantiateEvent.viewIDs;
    parameters.actorNumber = instantiateEvent.senderActorNr;
    parameters.timestamp = instantiateEvent.serverTimestamp;
    parameters.fromNet = true;
    return NetworkInstantiate(parameters, roomObject);
}

bool CorvidNetwork::ReceivedInstantiateAllowed(const InstantiateParameters& parameters, bool roomObject)
{
    RpcAuthority& authority = Authority();
    const std::int32_t sender = parameters.actorNumber;
    const Room* room = CurrentRoom();
    const bool fromMaster = room && room->MasterClientId() == sender;
    for (const std::int32_t id : parameters.viewIDs)
    {
        const std::int32_t block = id / MAX_VIEW_IDS;
        const std::int32_t sub = id % MAX_VIEW_IDS;
        const bool inBlock = sub > 0 && (roomObject ? (block == 0 && fromMaster) : block == sender);
        if (!inBlock)
        {
            authority.Refuse(AuthorityRefusal::InstantiateOutsideBlock,
                             parameters.templateName + " with view id " + std::to_string(id) +
                                 " from actor " + std::to_string(sender));
            return false;
        }
    }
    if (sender != ServerPlayerNr() && !authority.ClientMayInstantiate(parameters.templateName))
    {
        authority.Refuse(AuthorityRefusal::TemplateNotAllowed,
                         parameters.templateName + " from actor " + std::to_string(sender));
        return false;
    }
    return true;
}

Engine::SceneObject* CorvidNetwork::NetworkInstantiate(InstantiateParameters& parameters, bool roomObject)
{
    const std::int32_t local = LocalActorNumber();
    LogUtils::Log("NetworkInstantiate,parameters.actorNumber:{0};LocalPlayer.ActorNumber:{1};fromNet:{2}",
                  parameters.actorNumber, local, parameters.fromNet ? "True" : "False");
    const bool own = parameters.actorNumber == local;
    if (own && parameters.fromNet)
    {
        return nullptr;
    }
    if (parameters.fromNet && !ReceivedInstantiateAllowed(parameters, roomObject))
    {
        return nullptr;
    }
    Engine::SceneObject* object =
        TemplatePool().Instantiate(parameters.templateName, parameters.position, parameters.rotation);
    if (!object)
    {
        LogUtils::Error("Failed to network-Instantiate: ");
        return nullptr;
    }
    CorvidNetworkState& state = State();
    std::vector<CorvidNetworkView*> views;
    NetworkExtensions::GetNetworkViewsInChildren(*object, views);
    if (views.empty())
    {
        LogUtils::Error(
            "NetworkManager.Instantiate() can only instantiate objects with a NetworkView component.");
        return nullptr;
    }
    if (own)
    {
        parameters.viewIDs.assign(views.size(), 0);
        for (std::size_t i = 0; i < views.size(); ++i)
        {
            parameters.viewIDs[i] = AllocateViewID(roomObject ? 0 : parameters.actorNumber);
        }
    }
    else if (parameters.viewIDs.size() < views.size())
    {
        // Both copies come from one template; a shorter list cannot name every view.
        LogUtils::Error("Failed to network-Instantiate " + parameters.templateName + ": " +
                        std::to_string(parameters.viewIDs.size()) + " view ids for " +
                        std::to_string(views.size()) + " views.");
        TemplatePool().Destroy(object);
        return nullptr;
    }
    for (std::size_t i = 0; i < views.size(); ++i)
    {
        CorvidNetworkView* view = views[i];
        view->SetViewID(0);
        view->didAwake = false;
        view->InstantiationId = parameters.viewIDs[0];
        view->SetInstantiationData(parameters.data);
        view->lastOnSerializeDataSent.clear();
        view->isRuntimeInstantiated = true;
        view->SetPrefix(parameters.objLevelPrefix);
        view->SetViewID(parameters.viewIDs[i]);
        view->Group = parameters.group;
    }
    if (own)
    {
        SendInstantiate(parameters, roomObject);
    }
    object->SetActive(true);
    if (state.TemplatesWithoutInstantiateCallback.count(parameters.templateName) != 0)
    {
        return object;
    }
    const std::vector<INetworkInstantiateCallbacks*> callbacks =
        object->GetComponents<INetworkInstantiateCallbacks>();
    if (callbacks.empty())
    {
        state.TemplatesWithoutInstantiateCallback.insert(parameters.templateName);
        return object;
    }
    for (INetworkInstantiateCallbacks* callback : callbacks)
    {
        callback->OnNetworkInstantiate(parameters);
    }
    return object;
}

void CorvidNetwork::SendInstantiate(const InstantiateParameters& parameters, bool roomObject)
{
    InstantiateEvent body;
    body.senderActorNr = LocalActorNumber();
    body.templateName = parameters.templateName;
    body.position = ToCorvidVector3(parameters.position);
    body.rotation = ToCorvidQuaternion(parameters.rotation);
    body.instantiateId = parameters.viewIDs.empty() ? 0 : parameters.viewIDs[0];
    body.serverTimestamp = ServerTimestamp();
    body.viewIDs = parameters.viewIDs;
    body.group = parameters.group;
    body.isRoomObject = roomObject;
    body.levelPrefix = parameters.objLevelPrefix;
    body.data = parameters.data;
    if (!InRoom())
    {
        LogUtils::Warning(
            "RaiseEvent(202) failed. Your event is not being sent! Check if your are in a Room");
        return;
    }
    if (OfflineMode())
    {
        return;
    }
    NetworkingClient()->OpRaiseInstantiateEvent(body);
}

void CorvidNetwork::Destroy(Engine::SceneObject* object)
{
    RemoveInstantiatedObject(object, !InRoom());
}

void CorvidNetwork::Destroy(CorvidNetworkView* view)
{
    if (!view)
    {
        LogUtils::Error("Destroy(targetNetworkView) failed, cause targetNetworkView is null.");
        return;
    }
    // Removes the view's root object, as Destroy of the object does.
    Engine::SceneObject* object = view->GetSceneObject();
    Engine::Transform* root = object ? object->GetTransform() : nullptr;
    while (root && root->GetParent())
    {
        root = root->GetParent();
    }
    Destroy(root ? root->GetSceneObject() : nullptr);
}

void CorvidNetwork::ServerCleanInstantiateAndDestroy(CorvidNetworkView* rootView)
{
    if (OfflineMode() || !NetworkingClient() || !NetworkingClient()->GameServerPeer)
    {
        return;
    }
    DeInstantiateBody body;
    body.clientId = NetworkingClient()->ID();
    body.isSceneObject = !rootView->isRuntimeInstantiated;
    body.id = rootView->isRuntimeInstantiated ? rootView->InstantiationId : rootView->ViewID();
    MessageWriter writer;
    body.Write(writer);
    MessagePtr message = Message::Create(OperationCode::DeInstantiate, writer);
    NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

void CorvidNetwork::RemoveInstantiatedObject(Engine::SceneObject* object, bool localOnly)
{
    if (ApplicationQuitting())
    {
        return;
    }
    if (!object)
    {
        LogUtils::Error("Failed to 'network-remove' GameObject because it's null.");
        return;
    }
    CorvidNetworkState& state = State();
    // A removal may run while another one walks the scratch list.
    std::vector<CorvidNetworkView*> views;
    views.swap(state.foundNVs);
    NetworkExtensions::GetNetworkViewsInChildren(*object, views);
    if (views.empty())
    {
        LogUtils::Error(
            "Failed to 'network-remove' GameObject because has no CorvidNetworkView components: " +
            object->GetName());
        state.foundNVs.swap(views);
        return;
    }
    CorvidNetworkView* root = views[0];
    if (!localOnly)
    {
        if (!root->IsMine())
        {
            Authority().Refuse(
                AuthorityRefusal::RemovalNotByController,
                "Failed to 'network-remove' GameObject. Client is neither owner nor MasterClient "
                "taking over for owner who left: " +
                    root->ToString());
            views.clear();
            state.foundNVs.swap(views);
            return;
        }
        ServerCleanInstantiateAndDestroy(root);
    }
    const std::int32_t creator = root->CreatorActorNr();
    for (std::size_t i = views.size(); i-- > 0;)
    {
        CorvidNetworkView* view = views[i];
        if (!view->GetSceneObject())
        {
            continue;
        }
        if (i != 0 && view->CreatorActorNr() != creator)
        {
            view->GetTransform()->SetParent(nullptr, true);
            continue;
        }
        view->OnPreNetDestroy(root);
        if (view->InstantiationId > 0)
        {
            LocalCleanCorvidView(view);
        }
        if (!localOnly)
        {
            OpCleanRpcBuffer(view);
        }
    }
    views.clear();
    state.foundNVs.swap(views);
    object->SetActive(false);
    LogUtils::Log("Network destroy Instantiated GO: " + object->GetName() +
                  ", creator:" + std::to_string(creator));
    TemplatePool().Destroy(object);
}

void CorvidNetwork::DestroyPlayerObjects(std::int32_t actorNr, bool localOnly)
{
    if (actorNr < 0)
    {
        LogUtils::Error("Failed to Destroy objects of playerId: " + std::to_string(actorNr));
        return;
    }
    std::vector<Engine::Ref<Engine::SceneObject>> objects;
    for (CorvidNetworkView* view : CorvidViewCollection())
    {
        if (!view || !view->GetSceneObject())
        {
            LogUtils::Error("Null view");
            continue;
        }
        if (view->CreatorActorNr() == actorNr)
        {
            Engine::SceneObject* object = view->GetSceneObject();
            if (std::find(objects.begin(), objects.end(), object) == objects.end())
            {
                objects.emplace_back(object);
            }
            continue;
        }
        if (view->OwnerActorNr() == actorNr)
        {
            Player* previous = view->Owner();
            view->SetOwnerActorNr(view->CreatorActorNr());
            view->SetControllerActorNr(view->CreatorActorNr());
            RaiseOwnershipTransfered(view, previous);
        }
    }
    for (const auto& object : objects)
    {
        if (object.Get())
        {
            RemoveInstantiatedObject(object.Get(), localOnly);
        }
    }
}

void CorvidNetwork::LocalCleanupAnythingInstantiated(bool destroyObjects)
{
    CorvidNetworkState& state = State();
    if (destroyObjects)
    {
        std::vector<Engine::Ref<Engine::SceneObject>> objects;
        for (CorvidNetworkView* view : CorvidViewCollection())
        {
            if (view->isRuntimeInstantiated && view->GetSceneObject())
            {
                objects.emplace_back(view->GetSceneObject());
            }
        }
        for (const auto& object : objects)
        {
            if (object.Get())
            {
                RemoveInstantiatedObject(object.Get(), true);
            }
        }
    }
    state.lastUsedViewSubId = 0;
    state.lastUsedViewSubIdStatic = 0;
}

// --- ownership ---

void CorvidNetwork::SendOwnership(std::uint8_t operation, std::int32_t target,
                                  std::span<const std::int32_t> list)
{
    Corvid::Network::NetworkingClient* client = NetworkingClient();
    if (!client)
    {
        return;
    }
    OwnershipEvent body;
    body.targetActorNr = target;
    body.senderActorNr = LocalActorNumber();
    body.serverTimestamp = ServerTimestamp();
    body.operationType = static_cast<OwnershipOperationType>(operation);
    body.viewsToOperate.assign(list.begin(), list.end());
    client->OpRaiseOwnershipEvent(body);
}

void CorvidNetwork::RequestOwnership(std::int32_t viewId, std::int32_t fromOwner)
{
    LogUtils::Log("RequestOwnership(): " + std::to_string(viewId) + " from: " + std::to_string(fromOwner) +
                  " Time: " + std::to_string(TickCountModulo1000()));
    const std::int32_t ids[] = {viewId};
    SendOwnership(static_cast<std::uint8_t>(OwnershipOperationType::REQUEST), fromOwner, ids);
}

void CorvidNetwork::TransferOwnership(std::int32_t viewId, std::int32_t toPlayer)
{
    LogUtils::Log("TransferOwnership() view " + std::to_string(viewId) + " to: " + std::to_string(toPlayer) +
                  " Time: " + std::to_string(TickCountModulo1000()));
    const std::int32_t ids[] = {viewId};
    SendOwnership(static_cast<std::uint8_t>(OwnershipOperationType::TRANSFER), toPlayer, ids);
}

void CorvidNetwork::OwnershipUpdate(std::span<const std::int32_t> viewOwnerPairs, std::int32_t targetActorNr)
{
    LogUtils::Log("OwnershipUpdate,targetActorNr:" + std::to_string(targetActorNr));
    SendOwnership(static_cast<std::uint8_t>(OwnershipOperationType::UPDATE), targetActorNr, viewOwnerPairs);
}

void CorvidNetwork::RequestViewOwnershipInternal(std::span<const std::int32_t> viewIds, std::int32_t,
                                                 std::int32_t senderActorNr)
{
    Room* room = CurrentRoom();
    for (const std::int32_t id : viewIds)
    {
        CorvidNetworkView* view = GetNetworkView(id);
        if (!view)
        {
            continue;
        }
        Player* sender = room ? room->GetPlayer(senderActorNr) : nullptr;
        switch (view->ownershipTransfer)
        {
        case OwnershipOption::Fixed:
            Authority().Refuse(AuthorityRefusal::OwnershipRequestForFixedView,
                               "Ownership Request is attempting to Request a FixedOwnership viewObject,this "
                               "Request will be ignored," +
                                   FrameWork::Format("senderActorNr: {0} ,viewID:{1}", senderActorNr, id));
            break;
        case OwnershipOption::CanTake:
        {
            RaiseOwnershipRequest(view, sender);
            Player* previous = view->Controller();
            view->SetOwnerActorNr(senderActorNr);
            view->SetControllerActorNr(senderActorNr);
            RaiseOwnershipTransfered(view, previous);
            break;
        }
        case OwnershipOption::NeedRequest:
            RaiseOwnershipRequest(view, sender);
            break;
        }
    }
}

void CorvidNetwork::TransferViewOwnershipInternal(std::span<const std::int32_t> viewIds,
                                                  std::int32_t targetActorNr, std::int32_t senderActorNr)
{
    Room* room = CurrentRoom();
    Player* sender = room ? room->GetPlayer(senderActorNr) : nullptr;
    if (!sender)
    {
        LogUtils::Warning(
            "Cannot find Ownership transfer event sender in currentRoom PlayerList,senderActorNr:{0}",
            senderActorNr);
        return;
    }
    if (!room->GetPlayer(targetActorNr))
    {
        LogUtils::Warning(
            "Cannot find Ownership transfer target player in currentRoom PlayerList,senderActorNr:{0}",
            targetActorNr);
        return;
    }
    for (const std::int32_t id : viewIds)
    {
        CorvidNetworkView* view = GetNetworkView(id);
        if (!view)
        {
            continue;
        }
        if (view->OwnerActorNr() != senderActorNr || view->ControllerActorNr() != senderActorNr)
        {
            Authority().Refuse(AuthorityRefusal::OwnershipTransferNotByOwner,
                               FrameWork::Format("Ownership transfer event sender do not have the ownership! "
                                                 "senderActorNr: {0} ,viewID:{1}",
                                                 senderActorNr, id) +
                                   FrameWork::Format("targetActorNr: {0}", targetActorNr));
            continue;
        }
        if (view->ownershipTransfer == OwnershipOption::Fixed)
        {
            Authority().Refuse(AuthorityRefusal::OwnershipTransferOfFixedView,
                               "Ownership transfer event is attempting to transfer a FixedOwnership viewObject,this "
                               "event will be ignore," +
                                   FrameWork::Format("senderActorNr: {0} ,viewID:{1}", senderActorNr, id));
            continue;
        }
        view->SetOwnerActorNr(targetActorNr);
        view->SetControllerActorNr(targetActorNr);
        RaiseOwnershipTransfered(view, sender);
    }
}

void CorvidNetwork::UpdateViewOwnershipInternal(std::span<const std::int32_t> viewOwnerPairs,
                                                std::int32_t senderActorNr)
{
    Room* room = CurrentRoom();
    Player* sender = room ? room->GetPlayer(senderActorNr) : nullptr;
    if (!sender)
    {
        LogUtils::Warning(
            "Cannot find Ownership transfer event sender in currentRoom PlayerList,senderActorNr:{0}",
            senderActorNr);
        return;
    }
    if (room->MasterClientId() != senderActorNr)
    {
        Authority().Refuse(AuthorityRefusal::OwnershipUpdateNotFromMaster,
                           FrameWork::Format("OwnershipUpdate Operation is not sended by "
                                             "masterClient,ignore this update. sendActorNr: {0} ,",
                                             senderActorNr) +
                               FrameWork::Format("masterClientActorNr:{0}", room->MasterClientId()));
        return;
    }
    CorvidNetworkState& state = State();
    state.reusableViewSet.clear();
    for (std::size_t i = 0; i + 1 < viewOwnerPairs.size(); i += 2)
    {
        CorvidNetworkView* view = GetNetworkView(viewOwnerPairs[i]);
        if (!view)
        {
            continue;
        }
        const std::int32_t ownerNr = viewOwnerPairs[i + 1];
        Player* previous = view->Owner();
        Player* next = room->GetPlayer(ownerNr, true);
        view->SetOwnerActorNr(ownerNr);
        view->SetControllerActorNr(ownerNr);
        state.reusableViewSet.insert(view);
        if (previous != next)
        {
            RaiseOwnershipTransfered(view, previous);
        }
    }
    for (CorvidNetworkView* view : CorvidViewCollection())
    {
        if (state.reusableViewSet.count(view) == 0)
        {
            view->RebuildControllerCache();
        }
    }
}

// --- custom events, kicking, backfill ---

bool CorvidNetwork::RaiseEvent(CustomEvent& customEvent, const Models::SendOptions* sendOptions)
{
    if (OfflineMode())
    {
        return true;
    }
    if (!InRoom())
    {
        LogUtils::Warning("RaiseEvent failed. Your event is not being sent! Check if your are in a Room.");
        return false;
    }
    customEvent.senderActorNr = LocalActorNumber();
    return NetworkingClient()->OpRaiseCustomEvent(
        customEvent, sendOptions ? *sendOptions : Models::SendOptions::SendReliable);
}

bool CorvidNetwork::CloseConnection(Player* kickPlayer, const std::string& reason)
{
    if (!VerifyCanUseNetwork())
    {
        return false;
    }
    if (!IsMasterClient())
    {
        Authority().Refuse(AuthorityRefusal::KickNotFromMaster,
                           "CloseConnection: Only the masterclient can kick another player.");
        return false;
    }
    if (!kickPlayer)
    {
        LogUtils::Error("CloseConnection: No such player connected!");
        return false;
    }
    CloseConnectionEvent body;
    body.targetActorNr = kickPlayer->ActorNumber();
    body.senderActorNr = LocalActorNumber();
    body.serverTimestamp = ServerTimestamp();
    body.closeConnectionMsg = reason;
    return NetworkingClient()->OpCloseConnection(body);
}

bool CorvidNetwork::Backfill(std::int32_t playerCount, std::int32_t secondsToWait)
{
    if (!InRoom())
    {
        LogUtils::Warning("Backfill failed. Check if your are in a Room.");
        return false;
    }
    if (!IsMasterClient())
    {
        Authority().Refuse(AuthorityRefusal::BackfillNotFromMaster, "Only the masterclient can backfill.");
        return false;
    }
    if (playerCount < 1)
    {
        LogUtils::Error("playerCount must greater than zero.");
        return false;
    }
    if (secondsToWait <= 0)
    {
        LogUtils::Error("Can't wait for no time for backfill");
        return false;
    }
    if (secondsToWait > MaxBackfillSecondsToWait)
    {
        LogUtils::Warning(
            FrameWork::Format("Can't assign SecondsToWait to be large than {0}. ", MaxBackfillSecondsToWait) +
            FrameWork::Format("Using ${0}", MaxBackfillSecondsToWait));
        secondsToWait = MaxBackfillSecondsToWait;
    }
    const RoomOptions& options = NetworkingClient()->enterRoomParamsCache.RoomOptions;
    BackfillEvent body;
    body.matchMakingKey = options.GameId + "-" + options.GameScene + "-" + std::to_string(options.MaxPlayers);
    body.playerCount = playerCount;
    body.secondsToWait = secondsToWait;
    MessageWriter writer;
    body.Write(writer);
    MessagePtr message = Message::Create(OperationCode::Backfill, writer);
    return NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

bool CorvidNetwork::CancelBackfill()
{
    if (!InRoom())
    {
        LogUtils::Warning("CancelBackfill failed. Check if your are in a Room.");
        return false;
    }
    if (!IsMasterClient())
    {
        Authority().Refuse(AuthorityRefusal::BackfillNotFromMaster,
                           "Only the master client can cancel backfill.");
        return false;
    }
    MessageWriter writer;
    MessagePtr message = Message::Create(OperationCode::CancelBackfill, writer);
    return NetworkingClient()->SendMessage(*message, SendMode::Reliable);
}

// --- interest groups ---

namespace
{
void LogIllegalGroup(std::uint8_t group)
{
    LogUtils::Error("Error: CorvidNetwork.SetInterestGroups was called with an illegal group number: " +
                    std::to_string(group) + ". The Group number should be at least 1.");
}
} // namespace

void CorvidNetwork::SetInterestGroups(const std::optional<std::vector<std::uint8_t>>& disableGroups,
                                      const std::optional<std::vector<std::uint8_t>>& enableGroups)
{
    std::bitset<256>& allowed = State().allowedReceivingGroups;
    // An empty list means every group; group 0 cannot be switched.
    const auto apply = [&allowed](const std::optional<std::vector<std::uint8_t>>& groups, bool on)
    {
        if (!groups)
        {
            return;
        }
        if (groups->empty())
        {
            on ? allowed.set() : allowed.reset();
        }
        for (const std::uint8_t group : *groups)
        {
            if (group == 0)
            {
                LogIllegalGroup(group);
                continue;
            }
            allowed.set(group, on);
        }
    };
    apply(disableGroups, false);
    apply(enableGroups, true);
    if (OfflineMode())
    {
        return;
    }
    // The server gets the lists as given; it treats group 0 and empty lists itself.
    if (Corvid::Network::NetworkingClient* client = NetworkingClient())
    {
        client->OpChangeGroups(disableGroups, enableGroups);
    }
}

void CorvidNetwork::SetInterestGroups(std::uint8_t group, bool enabled)
{
    const std::optional<std::vector<std::uint8_t>> one = std::vector<std::uint8_t>{group};
    if (enabled)
    {
        SetInterestGroups(std::nullopt, one);
    }
    else
    {
        SetInterestGroups(one, std::nullopt);
    }
}

// --- level loading ---

void CorvidNetwork::LoadLevelByCustomHandler(const std::string& levelName,
                                             const std::function<void()>& handler)
{
    if (!handler)
    {
        LogUtils::Error("callback could not be null!");
        return;
    }
    if (ApplicationQuitting())
    {
        return;
    }
    CorvidNetworkState& state = State();
    state.isMessageQueueRunning = false;
    state.loadingLevelAndPausedNetwork = true;
    state.loadingLevelName = levelName;
    handler();
}

void CorvidNetwork::OldSceneUnloaded()
{
    CorvidNetworkState& state = State();
    const std::vector<ScenePrefix>& table = CorvidServerSettings().ScenePrefixMapping;
    if (table.empty())
    {
        state.currentLevelPrefix = 0;
        return;
    }
    if (!state.loadingLevelName)
    {
        if (state.loadingLevelId == -1)
        {
            LogUtils::Error("Loading level is null");
        }
        state.currentLevelPrefix = 0;
        return;
    }
    state.currentLevelPrefix = 0;
    for (const ScenePrefix& entry : table)
    {
        if (entry.sceneName == *state.loadingLevelName)
        {
            state.currentLevelPrefix = entry.prefix;
            break;
        }
    }
}

void CorvidNetwork::NewSceneLoaded()
{
    CorvidNetworkState& state = State();
    if (state.loadingLevelAndPausedNetwork)
    {
        EndLevelLoadPause();
    }
    std::vector<std::int32_t> gone;
    for (const auto& node : state.networkViewList)
    {
        if (!node.Val || !node.Val->GetSceneObject())
        {
            gone.push_back(node.Key);
        }
    }
    for (const std::int32_t id : gone)
    {
        state.networkViewList.Remove(id);
    }
}

void CorvidNetwork::LevelLoadFailed(const std::string& levelName)
{
    LogUtils::Error("Loading level " + levelName + " failed; received messages are dispatched again.");
    CorvidNetworkState& state = State();
    // Another load that paused the traffic keeps it paused until its own end.
    if (!state.loadingLevelAndPausedNetwork || state.loadingLevelName != levelName)
    {
        return;
    }
    EndLevelLoadPause();
}

} // namespace Corvid::Network
