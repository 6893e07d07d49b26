#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/room/protocol/CustomEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/DisconnectCause.h"
#include "net/room/protocol/ErrorCode.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/server/host/Plugin.h"
#include "net/room/server/host/ServerSpawnData.h"
#include "net/room/server/room/ClientCallRule.h"
#include "net/room/server/room/IRoomOwner.h"
#include "net/room/server/room/MetricsReporter.h"
#include "net/room/server/room/RoomCache.h"
#include "net/room/server/room/RoomFiber.h"
#include "net/room/server/room/RoomRefusal.h"
#include "net/room/server/room/ViewStateBoard.h"

namespace Corvid::Network::Server
{

// Bounds of the late-joiner cache. A request that would exceed one is refused as a whole (neither
// cached nor relayed), so that late joiners and present players see the same room.
struct ForwardLimits
{
    std::size_t maxCachedPerActor = 1000;
    std::size_t maxCachedBytesPerActor = 1u << 20;
    std::size_t maxCachedPerRoom = 10000;
    std::size_t maxCachedBytesPerRoom = 8u << 20;
    // A phone kicked by the master client has this long to leave on its own before the server closes
    // its connection (a hostile phone could otherwise ignore the kick and stay).
    std::int64_t kickGraceMs = 2000;
};

struct ForwardManagerOptions
{
    ForwardLimits limits;
    // Each room's sequential executor; a thread per room by default.
    RoomFiberFactory fiberFactory;
    // Whether a client is the process's own (in-memory) connection; by default the connection's
    // type decides.
    std::function<bool(ServerClient& client)> isLocalConnection;
    // What becomes of a remote call, by its method hash, from anyone but the room's server
    // participant; without it every call is relayed. Called on the poll thread.
    std::function<ClientCallRule(std::int32_t methodHash)> clientCallRule;
    // What the game tells the room of its views (server-driven views, the templates a phone may
    // instantiate, the state-frame header widths); without it the room relays state unchecked.
    ViewStateBoard* viewStates = nullptr;
};

// The room plug-in: keeps the server's rooms, lets connections enter and leave them, relays room
// traffic between the actors' connections and keeps the cache that late joiners receive. Its
// handlers run on the poll thread, one request at a time; each room's executor may call the
// leave path when an inactive actor's time runs out.
class ForwardManager final : public Plugin, public IRoomOwner
{
public:
    static constexpr bool IsThreadSafe = true;
    static constexpr std::string_view TypeName = "ForwardManager";

    // Join modes of the entry requests (MAX_VALUE bounds them).
    struct JoinModeConstants
    {
        static constexpr std::uint8_t JoinOnly = 0;
        static constexpr std::uint8_t CreateIfNotExists = 1;
        static constexpr std::uint8_t RejoinOrJoin = 2;
        static constexpr std::uint8_t RejoinOnly = 3;
        static constexpr std::uint8_t MAX_VALUE = 4;
    };

    explicit ForwardManager(const PluginLoadData& data, ForwardManagerOptions options = {});
    ~ForwardManager() override;

    // The plug-in type for the server's spawn data.
    static PluginType Type(ForwardManagerOptions options = {});

    std::string_view Name() const override { return TypeName; }
    bool ThreadSafe() const override { return IsThreadSafe; }

    // Framework events (poll thread).
    void ClientConnected(ServerClient& client);
    void ClientDisconnected(ServerClient& client, ConnectionLostCause cause);
    void OnMessage(ServerClient& client, const Message& message, SendMode sendMode);

    RoomCache& Rooms() { return *roomCache; }
    // Raised after a room was created, and when its last actor was finally removed.
    std::function<void(Room& room)> RoomCreated;
    std::function<void(Room& room)> RoomDestroyed;

    std::uint64_t RefusalCount(RoomRefusal refusal) const
    {
        return _refusals[static_cast<std::size_t>(refusal)].load();
    }
    std::uint64_t HandlerErrorCount() const { return _handlerErrors.load(); }

    // The server's own tag names: the catalogue's, 31 as "SetProperties", 255 "OpUndefined";
    // empty for any other code.
    static std::string_view OperationName(std::uint8_t code);

    // IRoomOwner; also the leave of a request and of a drop-out.
    void HandleLeaveRoomInner(Room& room, const std::shared_ptr<Actor>& actor, bool isComingBack,
                              DisconnectCause cause) override;
    void OnRoomEmptied(Room& room) override;
    void OnRoomPlayerCount(Room& room, std::size_t count) override;

private:
    // A handler's result: true when handled (also when refused); false is a handler error whose
    // text is in _error.
    using Result = bool;

    Result OnMessageInner(ServerClient& client, const Message& message, SendMode sendMode);

    // Entering and leaving.
    Result HandleCreateRoom(ServerClient& client, const Message& request, SendMode sendMode);
    Result HandleJoinRoom(ServerClient& client, const Message& request, SendMode sendMode);
    Result HandleCreateOrJoinRoom(ServerClient& client, SendMode sendMode, const EnterRoomRequest& body,
                                  const std::shared_ptr<Room>& room, bool created);
    void SetRoomProperties(Room& room, const EnterRoomRequest& body);
    void SetPlayerProperties(Actor& actor, const EnterRoomRequest& body);
    void SendJoinOrCreateRoomMsg(Room& room, ServerClient& client, SendMode sendMode);
    void SendJoinFailedMsg(ServerClient& client, SendMode sendMode, ErrorCode code);
    void HandleCachedMessage(ServerClient& client, Room& room);
    Result HandleLeaveRoom(ServerClient& client, const Message& request);
    Result HandleGetRoomClients(ServerClient& client);
    // Checks an entry request's tables before anything changes.
    bool EntryTablesOk(ServerClient& client, const EnterRoomRequest& body, bool creating);

    // In-room traffic. Handlers that take a room and sender get them looked up once by the dispatch.
    Result HandleSendToAll(ServerClient& client, const Message& request, SendMode sendMode);
    Result HandleSendToPlayer(ServerClient& client, const Message& request, SendMode sendMode,
                              const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleSendToOthers(ServerClient& client, const Message& request, SendMode sendMode,
                              const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleSendSerialize(ServerClient& client, const Message& request, SendMode sendMode,
                               const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleSendRpc(ServerClient& client, const Message& request, SendMode sendMode,
                         const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleCustomEvent(ServerClient& client, const Message& request, SendMode sendMode,
                             const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleSendInstantiate(ServerClient& client, const Message& request, SendMode sendMode,
                                 const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleSendDeInstantiate(ServerClient& client, const Message& request, SendMode sendMode,
                                   const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleCleanRPCBuffer(ServerClient& client, const Message& request);
    Result HandleSetPropertiesOperation(ServerClient& client, const Message& request, SendMode sendMode,
                                        const std::shared_ptr<Room>& room,
                                        const std::shared_ptr<Actor>& sender);
    Result HandleChangeGroupsOperation(ServerClient& client, const Message& request);
    Result HandlePing(ServerClient& client, const Message& request);
    Result HandleOwnershipEvent(ServerClient& client, const Message& request, SendMode sendMode,
                                const std::shared_ptr<Room>& room, const std::shared_ptr<Actor>& sender);
    Result HandleCloseConnectionEvent(ServerClient& client, const Message& request, SendMode sendMode,
                                      const std::shared_ptr<Room>& room,
                                      const std::shared_ptr<Actor>& sender);

    // Whether a client's state-frame message (215 or 214) names only views it may write; refuses
    // it otherwise. `content` is the event's byte array.
    bool StateRecordsAllowed(ServerClient& client, const Room& room, const Actor& sender,
                             std::uint8_t eventCode, std::span<const std::uint8_t> content);
    // Whether a client may write the state of the view; refuses it otherwise.
    bool MayWriteState(ServerClient& client, const Room& room, const Actor& sender, std::int32_t viewId,
                       const char* what);

    // The requester's room and actor; a handler error when it is in none.
    bool FindRoom(ServerClient& client, std::shared_ptr<Room>& room, std::shared_ptr<Actor>& actor);
    // Whether the cache may take `bytes` more for `owner` (none: the room's own entries).
    bool CacheHasRoom(const Room& room, const Actor* owner, std::size_t bytes) const;
    void AddToCache(Room& room, Actor* owner, std::uint8_t code, std::int32_t actorNr, std::int32_t viewId,
                    const Message& request);
    // Drops the cached instantiations under this first view id and the cached calls of their views.
    void RemoveCachedObject(Room& room, std::int32_t firstViewId);

    void SendToAllActive(Room& room, const Message& message, SendMode sendMode,
                         const Actor* except = nullptr);
    void SendToMaster(Room& room, const Message& message, SendMode sendMode);
    bool IsMaster(const Room& room, const Actor& actor) const
    {
        return room.MasterClientId() == actor.ActorNr;
    }
    bool IsLocal(ServerClient& client) const;

    void Refuse(RoomRefusal refusal, ServerClient& client, std::string_view detail);
    Result Fail(const char* text)
    {
        _error = text;
        return false;
    }
    void ReportRoomCount(Room& room);
    std::shared_ptr<const std::string> GameIdOf(const Room& room) const;

    std::shared_ptr<ClientManager> _clients;
    std::shared_ptr<const ServerLogger> _log;
    ForwardManagerOptions _options;
    std::unique_ptr<RoomCache> roomCache;
    MetricsReporter _metrics;

    std::array<std::atomic<std::uint64_t>, RoomRefusalCount> _refusals{};
    std::atomic<std::uint64_t> _handlerErrors{0};

    // Poll-thread scratch of the relay path, reused so that a warm relay allocates nothing.
    const char* _error = nullptr;
    std::string _errorText;
    NetworkRpcEvent _rpc;
    CustomEvent _event;
    InstantiateEvent _instantiate;
    InstantiateEvent _cachedInstantiate;
};

} // namespace Corvid::Network::Server
