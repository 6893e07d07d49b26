#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/callbacks/IMatchmakingCallbacks.h"
#include "net/room/server/host/EmbeddedGameServer.h"
#include "net/room/server/room/ForwardManager.h"
#include "net/room/transport/ConcurrentQueue.h"

namespace Corvid::Network
{

class NetworkingClient;
class IPunchManager;

// The two queues through which network threads hand work to the main thread. Shared, so that a
// link thread may still queue after the driver is gone.
struct DispatchQueues
{
    using Task = std::function<void()>;
    // Received messages, status changes and connect completions; held while the facade pauses.
    ConcurrentQueue<Task> dispatchTaskQueue;
    // Tasks that run even while the facade pauses the message queue.
    ConcurrentQueue<Task> dispatchOfflineTaskQueue;
};

// The per-frame network driver on the scene object "NetworkMono": drains the two task queues in
// the physics step (or in the frame when no step ran), pumps the link statistics and the
// master-server link, paces the view updates, flushes the traffic monitor, keeps the server time
// fresh, owns the embedded game server and repairs view ownership after room changes.
class NetworkHandler final : public Engine::Component, public IInRoomCallbacks, public IMatchmakingCallbacks
{
public:
    // Early in every physics step, right after the tick engine's early handler (which drains the
    // same queues first when it runs): messages received since the last step are handled before
    // every gameplay handler and before simulation.
    static constexpr int kExecutionOrder = -32000;
    static constexpr int _networkMonitorSamplingIntervalSecs = 10;
    static constexpr int SerializeRateFrameCorrection = 8;
    static constexpr const char* ObjectName = "NetworkMono";

    // Null once the application is quitting; otherwise the one driver, made on first use.
    static NetworkHandler* Instance();
    static bool applicationIsQuitting;
    static bool AppQuits;
    static void StaticReset() { AppQuits = false; }
    // Forgets a shut-down network layer, as at process start (a fresh engine in tests).
    static void ResetProcessState();

    NetworkHandler();
    ~NetworkHandler() override;

    // Any thread.
    void InvokeAsync(DispatchQueues::Task task);
    void InvokeAsyncOffline(DispatchQueues::Task task);
    const std::shared_ptr<DispatchQueues>& Queues() const { return _queues; }
    // Runs one task of the task queue; true when one ran.
    bool DispatchQueuedTasks();

    // Fails with std::logic_error "The server has already been Started!" when one runs. Starts the
    // local side only, with the room plug-in.
    void StartEmbeddedGameServer(int port);
    // The same with other plug-ins in place of the room plug-in (tests).
    void StartEmbeddedGameServer(int port, std::vector<Server::PluginType> plugins);
    // The room plug-in's options for the embedded server, with the installed call rule.
    static Server::ForwardManagerOptions RoomPluginOptions();
    // Tells which remote calls from anyone but the server participant the room relays; thread-safe,
    // it runs on the server's poll thread. Null relays every call.
    static void SetClientCallRule(std::function<Server::ClientCallRule(std::int32_t methodHash)> rule);
    // Opens the network side (the ENet listener) of the running embedded server.
    void ExposeEmbeddedServer();
    void StopEmbeddedGameServer();
    std::shared_ptr<Server::InMemoryServerConnection> AcquireLocalConnection();
    Server::EmbeddedGameServer* EmbeddedGameServer() const { return _embeddedGameServer.get(); }

    // Shuts the network layer down once; a second call only logs.
    void Destroy(std::string_view caller);
    static bool IsDestroyed() { return _isDestroyed; }

    // Sets the room client and registers the driver as its callback target while enabled.
    void SetClient(NetworkingClient* client);
    NetworkingClient* Client = nullptr;
    IPunchManager* PunchManager = nullptr;
    bool ForceServerTimeSync = false;
    std::int32_t UpdateIntervalOnSerialize = 0;

    // Engine hooks.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnBegin() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override;

    // The repeating server-time check (2 s after start, then every 3 s).
    void ServerTimeSyncStep();

    // Room notifications.
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(Player* player) override;
    void OnPlayerLeftRoom(Player* player) override;
    void OnRoomPropertiesUpdate(const Utilities::Hashtable& changedProperties) override;
    void OnPlayerPropertiesUpdate(Player*, const Utilities::Hashtable&) override {}
    void OnMasterClientSwitched(Player*) override {}
    void OnRawMessage(const ReceivedMessageArgs&) override {}
    void OnCreatedRoom() override {}
    void OnCreateRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinRoomFailed(std::int16_t, const std::string&) override {}
    void OnJoinRoomCancelled(std::int16_t, const std::string&) override {}
    void OnBackfill(std::int32_t) override {}
    void OnBackfillFailed(const std::string&) override {}
    void OnCancelBackfill() override {}
    void OnCancelBackfillFailed(const std::string&) override {}

private:
    // Runs the tasks queued now; the task queue stops early while the facade pauses it.
    static void DrainQueue(ConcurrentQueue<DispatchQueues::Task>& queue, bool stopWhenPaused);
    static void RunGuarded(DispatchQueues::Task& task);
    void PumpMasterServer();
    static std::int32_t RealTimeMs();

    static Engine::Ref<NetworkHandler> instance;
    static bool _isDestroyed;

    std::shared_ptr<DispatchQueues> _queues;
    std::unique_ptr<Server::EmbeddedGameServer> _embeddedGameServer;
    std::int32_t nextSendTickCountOnSerialize = 0;
    std::int32_t nextSendTickCount = 0;
    std::int32_t nextNetworkMonitorFlush = 0;
    bool physicsStepCompletedMasterServerWork = false;
    bool dispatchedInPhysicsStep = false;
    bool _registeredWithClient = false;
    std::vector<std::int32_t> reusableIntList;
    int _sceneLoadedListener = 0;
    int _sceneUnloadedListener = 0;
};

} // namespace Corvid::Network
