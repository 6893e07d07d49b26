#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/config/AppConfig.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/NoAllocMap.h"
#include "net/room/wire/Value.h"

namespace Engine
{
class AssetStore;
class AsyncOperation;
class SceneLoader;
} // namespace Engine

namespace Corvid::Network
{

class CorvidNetworkView;
class CorvidTickNetwork;
class INetworkTemplatePool;
class IDriverView;
class NetworkingClient;
class CorvidPunchEnvironment;
class PunchManager;
class Player;
class Room;
class ServerSettings;
class StreamBuffer;
struct STUNQueryResult;

// The facade's state: what the process keeps once, and what each peer of an in-process test keeps
// for itself. `CorvidNetwork` works on the current one.
class CorvidNetworkState
{
public:
    using OwnershipHandler = std::function<void(CorvidNetworkView* view, Player* player)>;
    struct OwnershipHandlers
    {
        const void* owner = nullptr;
        OwnershipHandler request;
        OwnershipHandler transfered;
        OwnershipHandler transferFailed;
    };

    // The pending view updates of one interest group and reliability; reused for the whole run.
    struct SerializeViewBatch
    {
        static constexpr std::size_t defaultSize = 20;
        std::uint8_t group = 0;
        bool reliable = false;
        // The views' own value lists, valid until the batch is sent in the same pass.
        std::vector<const std::vector<Value>*> ObjectUpdates;
        std::int32_t timestamp = 0;
        std::uint8_t currentLevelPrefix = 0;
    };

    CorvidNetworkState();
    ~CorvidNetworkState();
    CorvidNetworkState(const CorvidNetworkState&) = delete;
    CorvidNetworkState& operator=(const CorvidNetworkState&) = delete;

    bool _enableNetworkMonitor = false;
    std::shared_ptr<ServerSettings> corvidServerSettings;
    Utilities::NoAllocMap<std::int32_t, CorvidNetworkView*> networkViewList{29};
    std::int32_t serializationFrequency = 100;
    std::int32_t lastUsedViewSubId = 0;
    std::int32_t lastUsedViewSubIdStatic = 0;
    bool loadingLevelAndPausedNetwork = false;
    std::int32_t loadingLevelId = 0;
    std::optional<std::string> loadingLevelName;
    bool isMessageQueueRunning = true;
    std::vector<OwnershipHandlers> ownershipHandlers;
    std::unique_ptr<Corvid::Network::NetworkingClient> NetworkingClient;
    // The room client's punch manager with what it reads of the process, and its two hooks on the
    // ENet link's process-wide notifications (gone with the manager, so a reset leaves one of each).
    struct PunchHooks
    {
        int connected = -1;
        int disconnected = -1;
        void Remove();
        PunchHooks() = default;
        PunchHooks(const PunchHooks&) = delete;
        PunchHooks& operator=(const PunchHooks&) = delete;
        ~PunchHooks() { Remove(); }
    };
    std::unique_ptr<CorvidPunchEnvironment> punchEnvironment;
    std::shared_ptr<PunchManager> punchManager;
    PunchHooks punchHooks;
    // Unhooks the punch manager from the links and the room client, and drops it.
    void DetachPunchManager();
    std::chrono::steady_clock::time_point StartupStopwatch = std::chrono::steady_clock::now();
    double frametime = 0;
    std::int64_t frame = -1;
    bool offlineMode = false;
    std::shared_ptr<Room> offlineModeRoom;
    std::unique_ptr<INetworkTemplatePool> templatePool;
    std::unordered_set<std::string> TemplatesWithoutInstantiateCallback;
    std::vector<CorvidNetworkView*> foundNVs;
    std::unordered_set<CorvidNetworkView*> reusableViewSet;
    std::vector<IDriverView*> driverViews;
    // The interest groups this peer asked the server for; kept for the record, nothing reads it.
    std::bitset<256> allowedReceivingGroups;
    bool automaticallySyncScene = false;
    // The running level load of LoadLevel; its scene is activated only while the flag is set.
    std::shared_ptr<Engine::AsyncOperation> _AsyncLevelLoadingOperation;
    std::shared_ptr<bool> asyncLevelLoadingActivates;
    Engine::SceneLoader* sceneLoader = nullptr;
    Engine::AssetStore* assetStore = nullptr;
    float _levelLoadingProgress = 0;
    std::uint8_t currentLevelPrefix = 0;
    // Few keys (groups in use times two), so a linear table.
    std::vector<SerializeViewBatch> serializeViewBatches;
    MessageWriter viewUpdateWriter;
    // Refusals of the authority rules, by rule.
    RpcAuthority authority;
    // Message bodies may be built on any thread.
    std::mutex messageBufferPoolLock;
    std::deque<std::unique_ptr<StreamBuffer>> MessageBufferPool;
    // The role of this peer's objects when it differs from the process role (in-process peers of
    // tests); none in a process of one peer, which takes `NetworkBehaviorAdapter::RuntimeType`.
    std::optional<Wobbly::RuntimeType> runtimeType;
    // The result of the last NAT-type check (`CorvidNetwork::VerifyNATType`), or none.
    std::shared_ptr<STUNQueryResult> StunQueryResult;

    // This peer's facade as its tick engine sees it; made on first use, and gone before the room
    // client that it is registered with.
    CorvidTickNetwork& TickNetwork();

private:
    std::unique_ptr<CorvidTickNetwork> tickNetwork;
};

} // namespace Corvid::Network
