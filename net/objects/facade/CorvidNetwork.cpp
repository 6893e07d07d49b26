// The facade's state (the process's own or one made current), its reset, and its accessors and settings.
#include "net/objects/facade/CorvidNetwork.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/loop/Runtime.h"
#include "engine/time/Time.h"
#include "framework/loading/SceneLoaderManager.h"
#include "framework/log/LogUtils.h"
#include "net/objects/facade/CorvidNetworkRoomServices.h"
#include "net/objects/facade/CorvidPunchEnvironment.h"
#include "net/objects/facade/RPCMethodCache.h"
#include "net/objects/facade/ServerCallFilter.h"
#include "net/objects/pools/DefaultPool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/client/GameServerPeer.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/model/Room.h"
#include "net/room/punch/PunchManager.h"
#include "net/room/settings/ServerSettings.h"
#include "net/room/transport/EnetClientConnection.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// Owns the process's own state. It is empty until State() first needs it, and empty again after
// ResetProcessState.
std::unique_ptr<CorvidNetworkState>& ProcessState()
{
    static std::unique_ptr<CorvidNetworkState> state;
    return state;
}

// Atomic: the link threads read the monitor switch through it.
std::atomic<CorvidNetworkState*>& CurrentState()
{
    // Null means that no state was made current, and State() then falls back to the process's own.
    static std::atomic<CorvidNetworkState*> current{nullptr};
    return current;
}

} // namespace

// --- state ---

CorvidNetworkState& CorvidNetwork::State()
{
    // A state made current wins, and in that case the process's own is neither created nor
    // touched.
    if (CorvidNetworkState* current = CurrentState().load())
    {
        return *current;
    }
    auto& process = ProcessState();
    if (!process)
    {
        // Stored before the services are installed, so that a call to State() from in there finds
        // this object and does not start a second creation.
        process = std::make_unique<CorvidNetworkState>();
        InstallRoomServices();
    }
    return *process;
}

// Returns the state that was current before, or null, so a caller can put it back later. Only the
// pointer changes hands: the caller keeps the state alive while it is current. Passing null goes
// back to the process's own state.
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
    // Only forgets the explicit state, without deleting it. The process's own is destroyed on the
    // next line, and the next State() call builds a fresh one and installs the room services
    // again.
    CurrentState().store(nullptr);
    ProcessState().reset();
}

void CorvidNetwork::InstallRoomServices()
{
    CorvidNetworkRoomServices::Install();
    // The embedded server relays no server-only or unregistered call that a client sent.
    ServerCallFilter::Process().Rebuild();
    Server::ViewStateBoard::Process().ForgetViews();
    // The rule is looked up anew for each call hash, so a later Rebuild of the filter takes effect
    // without setting the rule again.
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
    // Runs while the old client still exists, because leaving an offline room calls that client's
    // callbacks and clears its room.
    SetOfflineMode(false);
    // The previous client's punch manager goes first, hooks and all, so that a reset leaves one.
    state.DetachPunchManager();
    // The driver leaves the previous client before it goes.
    const std::unique_ptr<Corvid::Network::NetworkingClient> previous = std::move(state.NetworkingClient);
    // The old client lives on in the local variable until this function returns, by which time the
    // driver, if there is one, already points at the new client.
    state.NetworkingClient = std::make_unique<Corvid::Network::NetworkingClient>();
    // Offline timestamps count from this moment, so a reset starts them again near 0.
    state.StartupStopwatch = std::chrono::steady_clock::now();
    NetworkHandler* driver = NetworkHandler::Instance();
    if (driver)
    {
        driver->SetClient(state.NetworkingClient.get());
    }

    // Built after the client and before the manager, which is constructed from both. Without a
    // driver there are no queues to hand over.
    state.punchEnvironment = std::make_unique<CorvidPunchEnvironment>(driver ? driver->Queues() : nullptr);
    state.punchManager = std::make_shared<PunchManager>(*state.NetworkingClient, *state.punchEnvironment);
    // The state keeps the shared ownership; the driver and the client get this plain pointer, so
    // it must be detached from them before the manager goes.
    PunchManager* manager = state.punchManager.get();
    if (driver)
    {
        driver->PunchManager = manager;
    }
    state.NetworkingClient->PunchManager = manager;
    state.NetworkingClient->AddCallbackTarget(manager);
    // The manager's address is passed along with the handler. The lambda holds a plain pointer and
    // does not keep the manager alive.
    state.NetworkingClient->Callbacks().AddCustomEventHandler(
        manager, [manager](const CustomEvent& customEvent) { manager->OnCustomEvent(customEvent); });
    // The link notices come on its worker; a notice after the next reset finds no manager.
    const std::weak_ptr<PunchManager> weak = state.punchManager;
    // The lock holds the manager for the length of the call, so it cannot be destroyed in the
    // middle of a notice. The returned value is kept in punchHooks together with the one for
    // disconnects.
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
    // Offline mode is answered first and the client's own state is not asked: with an offline room
    // the answer is Joined, without one it is ConnectedToMasterServer.
    if (state.offlineMode)
    {
        return state.offlineModeRoom ? ClientState::Joined : ClientState::ConnectedToMasterServer;
    }
    return state.NetworkingClient ? state.NetworkingClient->State() : ClientState::Disconnected;
}

bool CorvidNetwork::InRoom()
{
    // Also true in an offline room, since the state above reads Joined there.
    return NetworkClientState() == ClientState::Joined;
}

bool CorvidNetwork::IsConnected()
{
    // Offline mode counts as connected even when there is no client, so game code can run the same
    // path in both modes.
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
        // Imitates the online sequence: in a room the answer is the game server, otherwise the
        // master server, which is also the answer online without a client.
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
    // The pointer is borrowed: the room belongs to the client and is gone once its CurrentRoom is
    // reset.
    return NetworkingClient() ? NetworkingClient()->CurrentRoom.get() : nullptr;
}

Player* CorvidNetwork::LocalPlayer()
{
    return NetworkingClient() ? NetworkingClient()->LocalPlayer.get() : nullptr;
}

std::int32_t CorvidNetwork::LocalActorNumber()
{
    Player* local = LocalPlayer();
    // -1 means there is no local player; SetOfflineMode also gives the local player this number.
    return local ? local->ActorNumber() : -1;
}

Player* CorvidNetwork::MasterClient()
{
    // Offline the local player is the master, with or without a room. Online the room looks up its
    // master by number, and the result is null outside a room.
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
    // Outside a room the answer is false, so a missing local player's -1 is compared only when
    // there is a room.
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
        // Sorted by actor number so that the result does not depend on the order of the room's
        // container: players 3, 1, 2 come out as 1, 2, 3.
        std::sort(players.begin(), players.end(),
                  [](const Player* a, const Player* b) { return a->ActorNumber() < b->ActorNumber(); });
    }
    return players;
}

std::vector<Player*> CorvidNetwork::PlayerListOthers()
{
    std::vector<Player*> players = PlayerList();
    // Filters a fresh copy, so the order by actor number holds and the room is untouched.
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
    // The room property wins over the master, but only if it holds a 32-bit integer. With property
    // 4 and master 1 the result is 4; with no such property it is 1.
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
        // Offline there is no server clock, so this counts milliseconds since the last reset. The
        // cast to 32 bits wraps to negative values after about 24.8 days.
        const auto elapsed = std::chrono::steady_clock::now() - state.StartupStopwatch;
        return static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    Corvid::Network::NetworkingClient* client = state.NetworkingClient.get();
    // 0 stands for no client or no game server peer, so it cannot be told apart from a real
    // timestamp of 0.
    return client && client->GameServerPeer ? client->GameServerPeer->ServerTimeInMilliSeconds() : 0;
}

double CorvidNetwork::Time()
{
    CorvidNetworkState& state = State();
    const std::int64_t frame = static_cast<std::int64_t>(Engine::Time::FrameCount());
    // Read once per frame, so every caller within a frame sees the same time even if the server
    // clock moves on.
    if (state.frame != frame)
    {
        // The step through uint32_t keeps the time from going negative: a timestamp of -1000
        // becomes 4294966296 ms, or 4294966.296 seconds. After about 4294967 seconds it starts
        // again at 0.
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
    // Does nothing unless the peer is connected.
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
    // Setting the current value again is ignored, so the callbacks below run only on a real
    // change.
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
        // The mode stays as it was; a caller learns of the refusal only from the log or by reading
        // OfflineMode().
        LogUtils::Error("Can't start OFFLINE mode while connected!");
        return;
    }
    if (connected)
    {
        client->Disconnect(DisconnectCause::DisconnectByClientLogic);
    }
    // Set before the callbacks run, so a handler that asks for the mode or the client state
    // already gets the new answer.
    state.offlineMode = value;
    if (value)
    {
        if (client)
        {
            // The player has no room number yet. It is reset before the callback, which stands in
            // for a real connection to the master server.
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
            // Ended only when a load was really cancelled; otherwise there is no pause of that
            // kind to lift here.
            EndLevelLoadPause();
        }
        state.allowedReceivingGroups.reset();
        // Handlers run while the room still exists. As offlineMode is already false, CurrentRoom()
        // now reads the client's pointer, which is why that one is reset only after the callback.
        client->MatchMakingCallbackTargets().OnLeftRoom();
        state.offlineModeRoom.reset();
        client->CurrentRoom.reset();
    }
    // Covers an offline room without a client, where the block above was skipped. After that block
    // it has nothing left to do.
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
    // The warning does not block the switch: the value is stored in offline mode too.
    State()._enableNetworkMonitor = value;
}

std::int32_t CorvidNetwork::SerializationRate()
{
    const std::int32_t frequency = State().serializationFrequency;
    // The state holds the interval in milliseconds, not the rate, so the rate is derived again on
    // each read. 0 is kept apart to avoid dividing by zero.
    return frequency == 0 ? 0 : 1000 / frequency;
}

void CorvidNetwork::SetSerializationRate(std::int32_t value)
{
    // Whole-number division, so a rate may come back changed: 30 is stored as 33 ms and reads as
    // 30, but 300 is stored as 3 ms and reads as 333. A rate above 1000 is stored as 0.
    State().serializationFrequency = value == 0 ? 0 : 1000 / value;
}

ServerSettings& CorvidNetwork::CorvidServerSettings()
{
    CorvidNetworkState& state = State();
    // Loaded on first use. The second check is needed because loading may leave the settings
    // empty; callers then get an exception instead of a null reference.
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
    // Null is accepted and makes the next CorvidServerSettings() call load them again.
    State().corvidServerSettings = std::move(settings);
}

bool CorvidNetwork::PunchingEnabled()
{
    // Reading this may load the settings, and throws if there are none.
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
    // A snapshot: views may be added to or removed from the list while the caller walks the
    // result, but the pointers do not keep the views alive.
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
    // The vector in the state is reused to spare an allocation per call. The returned span points
    // into it, so it holds only until the next call or until the state is destroyed.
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
        // Created only when no pool was set before the first use.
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
        // Replaced here at once, so the setter never stores null. Storing a pool destroys the
        // previous one, and references obtained from TemplatePool() end with it.
        pool = std::make_unique<DefaultPool>();
    }
    State().templatePool = std::move(pool);
}

} // namespace Corvid::Network
