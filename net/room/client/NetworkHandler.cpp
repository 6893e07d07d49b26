#include "net/room/client/NetworkHandler.h"

#include <mutex>
#include <stdexcept>

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/log/LogUtils.h"
#include "net/room/client/IMasterServerLink.h"
#include "net/room/client/IPunchManager.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/monitor/NetworkMonitor.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/transport/EnetClientConnection.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

Engine::Ref<NetworkHandler> NetworkHandler::instance;
bool NetworkHandler::applicationIsQuitting = false;
bool NetworkHandler::AppQuits = false;
bool NetworkHandler::_isDestroyed = false;

NetworkHandler* NetworkHandler::Instance()
{
    if (applicationIsQuitting)
    {
        return nullptr;
    }
    std::lock_guard guard(InstanceLock());
    if (NetworkHandler* existing = instance.Get())
    {
        return existing;
    }
    if (auto* found = Engine::Object::FindObjectOfType<NetworkHandler>(true))
    {
        instance = found;
        return found;
    }
    Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName);
    auto* driver = object->AddComponent<NetworkHandler>();
    Engine::Object::KeepAcrossLoads(object);
    instance = driver;
    return driver;
}

void NetworkHandler::ResetProcessState()
{
    applicationIsQuitting = false;
    AppQuits = false;
    _isDestroyed = false;
    EnetClientConnection::isDestroying = false;
}

NetworkHandler::NetworkHandler() : _queues(std::make_shared<DispatchQueues>())
{
    reusableIntList.reserve(64);
}

NetworkHandler::~NetworkHandler()
{
    // A driver dropped without its hooks (an engine reset) still stops its server.
    _embeddedGameServer.reset();
}

void NetworkHandler::InvokeAsync(DispatchQueues::Task task)
{
    _queues->dispatchTaskQueue.Enqueue(std::move(task));
}

void NetworkHandler::InvokeAsyncOffline(DispatchQueues::Task task)
{
    _queues->dispatchOfflineTaskQueue.Enqueue(std::move(task));
}

bool NetworkHandler::DispatchQueuedTasks()
{
    DispatchQueues::Task task;
    if (!_queues->dispatchTaskQueue.TryDequeue(task))
    {
        return false;
    }
    RunGuarded(task);
    return true;
}

void NetworkHandler::RunGuarded(DispatchQueues::Task& task)
{
    // One failing task must not hold back the others behind it.
    try
    {
        task();
    }
    catch (const std::exception& e)
    {
        LogUtils::LogException(e);
    }
    catch (...)
    {
        LogUtils::Error("A network task failed with an unknown exception");
    }
}

void NetworkHandler::DrainQueue(ConcurrentQueue<DispatchQueues::Task>& queue, bool stopWhenPaused)
{
    // Tasks queued while this runs wait for the next pass.
    const std::size_t count = queue.Count();
    DispatchQueues::Task task;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (stopWhenPaused && !RoomFacadeServices::Get().IsMessageQueueRunning())
        {
            return;
        }
        if (!queue.TryDequeue(task))
        {
            return;
        }
        RunGuarded(task);
        task = nullptr;
    }
}

void NetworkHandler::SetClient(NetworkingClient* client)
{
    if (Client && _registeredWithClient)
    {
        Client->RemoveCallbackTarget(this);
        _registeredWithClient = false;
    }
    Client = client;
    if (Client && IsActiveAndEnabled())
    {
        Client->AddCallbackTarget(this);
        _registeredWithClient = true;
    }
}

void NetworkHandler::OnActivated()
{
    if (Client && !_registeredWithClient)
    {
        Client->AddCallbackTarget(this);
        _registeredWithClient = true;
    }
    const int rate = RoomFacadeServices::Get().SerializationRate();
    UpdateIntervalOnSerialize = rate == 0 ? 0 : 1000 / rate;
}

void NetworkHandler::OnDeactivated()
{
    if (Client && _registeredWithClient)
    {
        Client->RemoveCallbackTarget(this);
        _registeredWithClient = false;
    }
}

void NetworkHandler::OnBegin()
{
    InvokeRepeating("ServerTimeSync", 2.0f, 3.0f, [this]() { ServerTimeSyncStep(); });
    auto& scenes = Engine::Runtime::Get().Scenes();
    _sceneLoadedListener = scenes.AddLoadedListener([](Engine::Scene&, Engine::LoadSceneMode)
                                                    { RoomFacadeServices::Get().NewSceneLoaded(); });
    _sceneUnloadedListener =
        scenes.AddUnloadedListener([](Engine::Scene&) { RoomFacadeServices::Get().OldSceneUnloaded(); });
}

void NetworkHandler::ServerTimeSyncStep()
{
    if (!ForceServerTimeSync)
    {
        return;
    }
    if (Client && Client->GameServerPeer)
    {
        Client->GameServerPeer->FetchServerTimeStamp();
    }
    ForceServerTimeSync = false;
}

void NetworkHandler::PumpMasterServer()
{
    if (Client && Client->MasterServerPeer)
    {
        Client->MasterServerPeer->ProcessPackets();
    }
}

void NetworkHandler::OnPhysicsStep()
{
    DrainQueue(_queues->dispatchOfflineTaskQueue, false);
    DrainQueue(_queues->dispatchTaskQueue, true);
    dispatchedInPhysicsStep = true;
    if (Client && Client->GameServerPeer)
    {
        EnetClientConnection* enet = Client->GameServerPeer->EnetConnection();
        if (enet && enet->IsAlive())
        {
            enet->ProcessClientPackets();
        }
    }
    if (!physicsStepCompletedMasterServerWork)
    {
        PumpMasterServer();
        physicsStepCompletedMasterServerWork = true;
    }
}

void NetworkHandler::OnFrame()
{
    if (!dispatchedInPhysicsStep)
    {
        DrainQueue(_queues->dispatchTaskQueue, true);
    }
}

std::int32_t NetworkHandler::RealTimeMs()
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Engine::Time::RealtimeSinceStartupMs()));
}

namespace
{
// Sums that wrap like the 32-bit millisecond clock instead of overflowing.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

void NetworkHandler::OnLateFrame()
{
    dispatchedInPhysicsStep = false;
    const std::int32_t now = RealTimeMs();
    IRoomFacade& facade = RoomFacadeServices::Get();
    if (nextSendTickCountOnSerialize < now)
    {
        facade.RunViewUpdate();
        nextSendTickCount = 0;
        nextSendTickCountOnSerialize = WrapAdd(now, UpdateIntervalOnSerialize - SerializeRateFrameCorrection);
    }
    if (!physicsStepCompletedMasterServerWork)
    {
        PumpMasterServer();
    }
    physicsStepCompletedMasterServerWork = false;
    if (PunchManager)
    {
        PunchManager->DoUpdate();
    }
    if (CorvidNetworkServices::Get().EnableNetworkMonitor() && nextNetworkMonitorFlush < now)
    {
        nextNetworkMonitorFlush = WrapAdd(now, _networkMonitorSamplingIntervalSecs * 1000);
        NetworkMonitor::FLush();
        facade.FetchServerTimestamp();
        LogUtils::Log(NetworkMonitor::ReportMessage(_networkMonitorSamplingIntervalSecs));
    }
}

void NetworkHandler::OnDestroyed()
{
    auto& scenes = Engine::Runtime::Get().Scenes();
    scenes.RemoveListener(_sceneLoadedListener);
    scenes.RemoveListener(_sceneUnloadedListener);
    if (Client && _registeredWithClient)
    {
        Client->RemoveCallbackTarget(this);
        _registeredWithClient = false;
    }
    Destroy("OnDestroy");
}

void NetworkHandler::OnApplicationQuit()
{
    AppQuits = true;
    Destroy("OnApplicationQuit");
}

void NetworkHandler::Destroy(std::string_view caller)
{
    if (_isDestroyed)
    {
        LogUtils::Log("Ignore destroying NetworkHandler with " + std::string(caller) +
                      " as we have destroyed");
        return;
    }
    LogUtils::Log("Destroying NetworkHandler with " + std::string(caller));
    EnetClientConnection::isDestroying = true;
    if (Client && Client->GameServerPeer)
    {
        Client->GameServerPeer->Disconnect();
    }
    _isDestroyed = true;
    applicationIsQuitting = true;
    StopEmbeddedGameServer();
}

namespace
{
std::function<Server::ClientCallRule(std::int32_t)>& InstalledClientCallRule()
{
    static std::function<Server::ClientCallRule(std::int32_t)> rule;
    return rule;
}
} // namespace

Server::ForwardManagerOptions NetworkHandler::RoomPluginOptions()
{
    Server::ForwardManagerOptions options;
    options.clientCallRule = InstalledClientCallRule();
    options.viewStates = &Server::ViewStateBoard::Process();
    return options;
}

void NetworkHandler::SetClientCallRule(std::function<Server::ClientCallRule(std::int32_t methodHash)> rule)
{
    InstalledClientCallRule() = std::move(rule);
}

void NetworkHandler::StartEmbeddedGameServer(int port)
{
    StartEmbeddedGameServer(port, {Server::ForwardManager::Type(RoomPluginOptions())});
}

void NetworkHandler::StartEmbeddedGameServer(int port, std::vector<Server::PluginType> plugins)
{
    if (_embeddedGameServer)
    {
        throw std::logic_error("The server has already been Started!");
    }
    auto server = std::make_unique<Server::EmbeddedGameServer>(
        Server::ServerSpawnData::ForGamePort(port, std::move(plugins)));
    server->StartServer(true, false);
    _embeddedGameServer = std::move(server);
}

void NetworkHandler::ExposeEmbeddedServer()
{
    if (_embeddedGameServer)
    {
        _embeddedGameServer->StartServer(false, true);
    }
}

void NetworkHandler::StopEmbeddedGameServer()
{
    if (_embeddedGameServer)
    {
        _embeddedGameServer->Dispose();
        _embeddedGameServer.reset();
    }
}

std::shared_ptr<Server::InMemoryServerConnection> NetworkHandler::AcquireLocalConnection()
{
    return _embeddedGameServer ? _embeddedGameServer->SpawnNewLocalConnection() : nullptr;
}

// --- view ownership after room changes ---

void NetworkHandler::OnJoinedRoom()
{
    IRoomFacade& facade = RoomFacadeServices::Get();
    const auto views = facade.Views();
    if (views.empty() || !Client)
    {
        return;
    }
    const Room* room = Client->CurrentRoom.get();
    const bool masterOfSeveral =
        room && room->MasterClientId() == Client->LocalPlayer->ActorNumber() && room->PlayerCount() > 1;
    reusableIntList.clear();
    for (IDriverView* view : views)
    {
        view->RebuildControllerCache(false);
        if (masterOfSeveral && view->OwnerActorNr() != view->CreatorActorNr())
        {
            reusableIntList.push_back(view->ViewID());
            reusableIntList.push_back(view->OwnerActorNr());
        }
    }
    if (!reusableIntList.empty())
    {
        facade.OwnershipUpdate(reusableIntList, -1);
    }
}

void NetworkHandler::OnPlayerEnteredRoom(Player* player)
{
    if (!Client || !player || !Client->CurrentRoom)
    {
        return;
    }
    const std::int32_t master = Client->CurrentRoom->MasterClientId();
    const bool localIsMaster = master == Client->LocalPlayer->ActorNumber();
    const bool enteringIsMaster = master == player->ActorNumber();
    if (!localIsMaster && !enteringIsMaster)
    {
        return;
    }
    IRoomFacade& facade = RoomFacadeServices::Get();
    reusableIntList.clear();
    for (IDriverView* view : facade.Views())
    {
        view->RebuildControllerCache(false);
        if (localIsMaster)
        {
            if (view->OwnerActorNr() != view->CreatorActorNr())
            {
                reusableIntList.push_back(view->ViewID());
                reusableIntList.push_back(view->OwnerActorNr());
            }
        }
        else
        {
            LogUtils::Error(
                "It's unexpected that the Master Client rejoins. Someone else should be (and stay) "
                "Master Client by now.");
        }
    }
    if (localIsMaster && !reusableIntList.empty())
    {
        facade.OwnershipUpdate(reusableIntList, player->ActorNumber());
    }
}

void NetworkHandler::OnPlayerLeftRoom(Player* player)
{
    if (!Client || !player || !Client->CurrentRoom)
    {
        return;
    }
    const Room& room = *Client->CurrentRoom;
    const std::int32_t master = room.MasterClientId();
    const std::int32_t actor = player->ActorNumber();
    for (IDriverView* view : RoomFacadeServices::Get().Views())
    {
        if (player->IsInactive())
        {
            if (view->ControllerActorNr() == actor)
            {
                view->SetControllerActorNr(master);
            }
            continue;
        }
        const bool ownsOrControls = view->OwnerActorNr() == actor || view->ControllerActorNr() == actor;
        if (!ownsOrControls || (room.AutoCleanUp() && view->CreatorActorNr() == actor))
        {
            continue;
        }
        view->SetOwnerActorNr(0);
        view->SetControllerActorNr(master);
    }
}

void NetworkHandler::OnLeftRoom()
{
    RoomFacadeServices::Get().LocalCleanupAnythingInstantiated(true);
}

void NetworkHandler::OnRoomPropertiesUpdate(const Utilities::Hashtable&)
{
    RoomFacadeServices::Get().LoadLevelIfSynced();
}

} // namespace Corvid::Network
