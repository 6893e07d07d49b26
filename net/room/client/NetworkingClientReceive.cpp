// Received room messages: the dispatch by operation code and the handler of each.
#include "net/room/client/NetworkingClient.h"

#include <stdexcept>

#include "framework/log/LogUtils.h"
#include "net/room/client/IPunchManager.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/http/IpAddressUtils.h"
#include "net/room/monitor/MonitorMessageInfo.h"
#include "net/room/monitor/MonitorRecords.h"
#include "net/room/monitor/NetworkMonitor.h"
#include "net/room/protocol/ActorProperties.h"
#include "net/room/protocol/BackfillEvent.h"
#include "net/room/protocol/CloseConnectionEvent.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/InstantiateEvent.h"
#include "net/room/protocol/NetworkRpcEvent.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/OwnershipEvent.h"
#include "net/room/protocol/RoomMessageBodies.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;
using Utilities::Hashtable;

namespace
{
// A body that does not read ends the handling of its message; the driver logs the failure.
[[noreturn]] void BodyFailed(std::uint8_t tag, const std::string& detail)
{
    // The message ends in ": " plus the detail when there is one; with an empty detail it stops
    // after the operation name, so no dangling colon is logged.
    throw std::runtime_error("Could not read the body of " + std::string(OperationCode::NameOrNumber(tag)) +
                             (detail.empty() ? std::string() : ": " + detail));
}

// Returns only when the body was read in full; a failure throws through BodyFailed. Handlers
// therefore use the body straight after the call without a check of their own.
template <class Body> void ReadBody(const Message& message, Body& body)
{
    MessageReader reader = message.GetReader();
    if (!body.Read(reader))
    {
        BodyFailed(message.Tag(), reader.ErrorText());
    }
}

// Counterpart of ReadBody for bodies whose Read reports the failure through a separate string
// instead of the reader's own error text.
template <class Body> void ReadDictionaryBody(const Message& message, Body& body)
{
    MessageReader reader = message.GetReader();
    std::string error;
    if (!body.Read(reader, &error))
    {
        BodyFailed(message.Tag(), error);
    }
}

// Gives "#3 'Ann'" for actor 3 with the nickname Ann, and empty text for a null player, so a
// caller may pass the result of a failed lookup.
std::string PlayerText(const Player* player)
{
    if (!player)
    {
        return "";
    }
    return "#" + std::to_string(player->ActorNumber()) + " '" + player->NickName() + "'";
}
} // namespace

// --- receiving ---

void NetworkingClient::MessageReceived(const ReceivedMessageArgs& arguments)
{
    const Message& message = *arguments.message;
    // Recording comes before the dispatch, so a message whose body later fails to read is still
    // recorded and reported to the monitor callbacks.
    if (CorvidNetworkServices::Get().EnableNetworkMonitor())
    {
        const std::string_view name = OperationCode::NameOrNumber(message.Tag());
        const int size = static_cast<int>(message.DataLength());
        NetworkMonitor::Record(MessageRecord("receive message " + std::string(name), size,
                                             FrameWork::LocalDateTime::Now(), arguments.sendMode));
        _callbacks.MonitorCallbacksTargets.OnMonitorMessageIn(MonitorMessageInfo(name, size));
    }
    switch (message.Tag())
    {
    case OperationCode::SendSerialize:
        HandleSerialize(message);
        break;
    case OperationCode::JoinRoom:
        HandleJoinRoomEvent(message);
        break;
    case OperationCode::LeaveRoom:
        HandleLeftRoomEvent(message);
        break;
    case OperationCode::JoinRoomFailed:
        // The message is only borrowed for this call, so a clone is kept. It is stored before the
        // disconnect starts, which makes it available to whatever runs during that.
        failedRoomEntryOperation = message.Clone();
        DisconnectToReconnect();
        break;
    case OperationCode::RpcEvent:
        HandleRpc(message);
        break;
    case OperationCode::RaiseEvent:
        HandleCustomEvent(message);
        break;
    case OperationCode::Instantiate:
        HandleInstantiate(message);
        break;
    case OperationCode::DeInstantiate:
        HandleDestroy(message);
        break;
    case OperationCode::PropertiesChanged:
        HandleProperties(message);
        break;
    case OperationCode::Ping:
        HandlePing(message);
        break;
    case OperationCode::OwnershipEvent:
        HandleOwnership(message);
        break;
    case OperationCode::CloseConnection:
        HandleCloseConnection(message);
        break;
    case OperationCode::Backfill:
        HandleBackfill(message);
        break;
    case OperationCode::CancelBackfill:
        HandleCancelBackfill(message);
        break;
    default:
        // Codes without a case here are handed on unread, with the whole argument object rather
        // than just the message.
        InRoomCallbackTargets().OnRawMessage(arguments);
        break;
    }
}

// Runs for the own join and for the join of another player. Both share the steps that register the
// client id and the player; the comparison of the answer's client id with ID() then separates
// them.
void NetworkingClient::HandleJoinRoomEvent(const Message& message)
{
    JoinAnswer answer;
    ReadDictionaryBody(message, answer);

    // Only a join without a current room starts with an empty id table. Later joins add to the
    // same room and keep the pairs already known.
    if (!CurrentRoom)
    {
        CurrentRoom = CreateRoom(answer.roomName);
        _actorsByClientId.clear();
    }
    RememberClientId(answer.clientId, answer.actorNr);
    CurrentRoom->NetworkingClient = this;
    CurrentRoom->SetMasterClientIdLocal(answer.masterClientId);
    LogUtils::Log("HandleJoinRoomEvent,roomName:{0},actorNr:{1}, clientId:{2}", answer.roomName,
                  answer.actorNr, static_cast<int>(answer.clientId));

    Hashtable actorProperties;
    std::optional<Hashtable> enteringProperties;
    // The answer's tables are gathered into one Hashtable keyed by actor number, the shape
    // ReadoutProperties expects when its target is -1. The joining actor's own table is also set
    // aside for its player entry.
    for (const auto& [actorNr, table] : answer.actorProperties)
    {
        actorProperties.Set(Value(actorNr), Value(table));
        if (actorNr == answer.actorNr)
        {
            enteringProperties = Hashtable(table);
        }
    }
    // Stays null when the answer holds no table for the joining actor. The pointer refers to the
    // local optional, so it is valid only within this call.
    const Hashtable* entering = enteringProperties ? &*enteringProperties : nullptr;

    std::shared_ptr<Player> player = CurrentRoom->GetPlayerShared(answer.actorNr);
    // An entry already in the room means the actor is coming back: it is updated in place and made
    // active again. The rejoined mark is left off when the number is the local player's current
    // one.
    if (player)
    {
        player->InternalCacheProperties(entering);
        player->SetIsInactive(false);
        if (answer.actorNr != LocalPlayer->ActorNumber())
        {
            player->SetHasRejoined(true);
        }
    }
    else
    {
        player = CreatePlayer("", answer.actorNr, false, entering);
        player->SetUserId(answer.userId);
        CurrentRoom->StorePlayer(player);
    }

    const Hashtable roomProperties(answer.gameProperties);
    // For another player's join the handling ends here. The room properties, the actor list and
    // the client state are left as they are.
    if (answer.clientId != ID())
    {
        InRoomCallbackTargets().OnPlayerEnteredRoom(player.get());
        return;
    }

    // The own join: the local player takes the number, replacing the entry made above.
    LocalPlayer->ChangeLocalID(answer.actorNr);
    // StorePlayer is given no number, so the local player must already carry its new one when it
    // is stored.
    CurrentRoom->StorePlayer(LocalPlayer);
    for (const std::int32_t actorNr : answer.actorList)
    {
        // Listed actors without an entry get one with an empty nickname, so that even those
        // without a property table are present. ReadoutProperties below fills in the ones that
        // have a table.
        if (!CurrentRoom->GetPlayer(actorNr))
        {
            CurrentRoom->StorePlayer(CreatePlayer("", actorNr, false, nullptr));
        }
    }
    // Address and port are used only when both came with the answer. If the address is not an IP
    // literal, the punch manager still receives the port, together with an empty optional.
    if (answer.externalIp && answer.externalPort)
    {
        std::optional<std::string> address;
        if (IpAddressUtils::IsIpLiteral(*answer.externalIp))
        {
            address = *answer.externalIp;
        }
        else
        {
            LogUtils::Error("Could not parse external IP");
        }
        if (PunchManager)
        {
            PunchManager->SetExternalAddress(address, *answer.externalPort);
        }
    }
    // Properties are cached before the state changes and the callbacks run, so a handler of
    // OnJoinedRoom already finds them in the room and its players.
    ReadoutProperties(&roomProperties, &actorProperties, -1);
    SetState(ClientState::Joined);
    // Being the master client on the own join is taken as having created the room. Actor 1 with
    // master 1 gets OnCreatedRoom and then OnJoinedRoom; actor 2 with master 1 gets only
    // OnJoinedRoom.
    if (answer.actorNr == answer.masterClientId)
    {
        MatchMakingCallbackTargets().OnCreatedRoom();
    }
    MatchMakingCallbackTargets().OnJoinedRoom();
    if (ServerMode != Corvid::Network::ServerMode::Client)
    {
        if (NetworkHandler* driver = NetworkHandler::Instance())
        {
            driver->ExposeEmbeddedServer();
        }
    }
    RoomFacadeServices::Get().LoadLevelIfSynced();
}

void NetworkingClient::HandleLeftRoomEvent(const Message& message)
{
    LeaveNotice notice;
    ReadBody(message, notice);
    LogUtils::Log("HandleLeftRoomEvent, actorNr:{0}, isInactive: {1}", notice.actorNr, notice.isInactive);
    // A rejoin comes over a new connection and enters again.
    ForgetActorClientId(notice.actorNr);
    // The own leave goes straight to the disconnect; the notice is not applied to the room.
    if (notice.actorNr == LocalPlayer->ActorNumber())
    {
        DisconnectToReconnect();
        return;
    }
    if (!CurrentRoom)
    {
        return;
    }
    const Room::LeaveOutcome outcome = CurrentRoom->ApplyLeaveNotice(notice);
    // Objects are destroyed only if the room knew the player and the outcome asks for it, so a
    // notice for an unknown actor has no effect on them.
    if (outcome.knownPlayer && outcome.destroyPlayerObjects)
    {
        LogUtils::Log("DestroyPlayerObjects, actorNr:" + std::to_string(notice.actorNr));
        RoomFacadeServices::Get().DestroyPlayerObjects(notice.actorNr, true);
    }
}

// After the header the message holds entries back to back, each a view id followed by that view's
// data. The facade reads the data from the same reader and must leave it at the start of the next
// entry.
void NetworkingClient::HandleSerialize(const Message& message)
{
    MessageReader reader = message.GetReader();
    SendSerializeHeader header;
    if (!header.Read(reader))
    {
        BodyFailed(message.Tag(), reader.ErrorText());
    }
    IRoomFacade& facade = RoomFacadeServices::Get();
    // The server checked the client id against the connection the update came over.
    const std::int32_t senderActorNr = ActorOfClientId(header.clientId);
    // A message with nothing after the header makes no facade call.
    while (reader.Position() < reader.Length())
    {
        const std::int32_t viewId = reader.ReadInt32();
        if (!reader.Ok())
        {
            BodyFailed(message.Tag(), reader.ErrorText());
        }
        if (!facade.HandleReceiveSerializeForView(viewId, reader, header.serverTimestamp, header.levelPrefix,
                                                  senderActorNr))
        {
            // Entries carry no length here, so once a view's data is not taken, the start of the
            // next entry is unknown and the rest of the message is dropped.
            return;
        }
    }
}

// Returns -1 for an id that is not registered, for instance after its actor left. HandleSerialize
// passes that on to the facade as the sender.
std::int32_t NetworkingClient::ActorOfClientId(std::uint16_t clientId) const
{
    for (const auto& [id, actorNr] : _actorsByClientId)
    {
        if (id == clientId)
        {
            return actorNr;
        }
    }
    return -1;
}

// Drops every pair that shares either number before adding the new one. With (5,1) and (6,2)
// stored, remembering client 5 as actor 2 removes both and leaves only (5,2).
void NetworkingClient::RememberClientId(std::uint16_t clientId, std::int32_t actorNr)
{
    // A connection id belongs to one actor and an actor to one connection at a time.
    std::erase_if(_actorsByClientId,
                  [&](const auto& entry) { return entry.first == clientId || entry.second == actorNr; });
    _actorsByClientId.emplace_back(clientId, actorNr);
}

void NetworkingClient::ForgetActorClientId(std::int32_t actorNr)
{
    std::erase_if(_actorsByClientId, [&](const auto& entry) { return entry.second == actorNr; });
}

void NetworkingClient::HandleRpc(const Message& message)
{
    // The kept body keeps its argument array's capacity between calls; a call handled while
    // another runs (a handler that drains the queue) reads into its own.
    if (_rpcEventInUse)
    {
        // Reading into the shared body here would overwrite the arguments of the call that is
        // still running further up the stack.
        NetworkRpcEvent nested;
        ReadBody(message, nested);
        RoomFacadeServices::Get().ExecuteRpc(nested);
        return;
    }
    // Clears the flag on every way out, including an exception from the read or from the RPC
    // itself. Otherwise the flag would stay set and all later calls would take the nested path.
    struct InUse
    {
        bool& flag;
        ~InUse() { flag = false; }
    } inUse{_rpcEventInUse};
    _rpcEventInUse = true;
    // The body still holds the previous call's values, so its Read has to replace all of them.
    ReadBody(message, _rpcEvent);
    RoomFacadeServices::Get().ExecuteRpc(_rpcEvent);
}

void NetworkingClient::HandleCustomEvent(const Message& message)
{
    _callbacks.UpdateCallbackTargets();
    // Without handlers the body is not read at all, so a malformed one raises no error in that
    // case.
    if (!_callbacks.HasCustomEventHandlers())
    {
        return;
    }
    CustomEvent customEvent;
    ReadBody(message, customEvent);
    _callbacks.RaiseCustomEvent(customEvent);
}

void NetworkingClient::HandleInstantiate(const Message& message)
{
    InstantiateEvent instantiateEvent;
    ReadBody(message, instantiateEvent);
    // The acting actor is always set to the sender, whatever the read left in this field.
    instantiateEvent.actorNr = instantiateEvent.senderActorNr;
    RoomFacadeServices::Get().NetworkInstantiate(instantiateEvent, instantiateEvent.isRoomObject);
}

void NetworkingClient::HandleDestroy(const Message& message)
{
    DeInstantiateBody body;
    ReadBody(message, body);
    // A view that is already gone is only logged, so a repeated destroy does not stop the message
    // handling.
    if (!RoomFacadeServices::Get().RemoveViewObjectLocally(body.id))
    {
        LogUtils::Error("Could not find View with ID {0} to destroy", body.id);
    }
}

void NetworkingClient::HandleProperties(const Message& message)
{
    SetPropertiesRequest request;
    ReadDictionaryBody(message, request);
    // The table is moved out of the request; from here on only the request's actor number is still
    // needed.
    const Hashtable properties(std::move(request.properties));
    if (request.IsForActor())
    {
        // Here the table holds the actor's properties directly, not keyed by actor number.
        // ReadoutPropertiesForActorNr accepts that shape too.
        ReadoutProperties(nullptr, &properties, *request.actorNr);
    }
    else
    {
        ReadoutProperties(&properties, nullptr, -1);
    }
}

// Uses the answer to set the offset between the local and the server tick count, unless it arrived
// too late to give a good estimate.
void NetworkingClient::HandlePing(const Message& message)
{
    PingAnswer answer;
    ReadBody(message, answer);
    const std::int32_t rtt = GameServerPeer->GetPing();
    const std::int32_t now = TickCount();
    // 32-bit arithmetic that wraps with the tick count.
    const auto lateness = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                    static_cast<std::uint32_t>(answer.clientTickCount) -
                                                    static_cast<std::uint32_t>(rtt));
    // With now 1000, client tick 900 and a round trip of 50, the lateness is 50 and the answer
    // counts. With client tick 874 it is 76: the offset stays as it was and the driver is told to
    // force a new sync.
    if (lateness >= 76)
    {
        if (NetworkHandler* driver = NetworkHandler::Instance())
        {
            driver->ForceServerTimeSync = true;
        }
        return;
    }
    // Halves rounding down for negative values as well: 51 gives 25 and -3 gives -2, where plain
    // division would give -1.
    const std::int32_t halfRtt = rtt >= 0 ? rtt / 2 : -((1 - rtt) / 2);
    // Adding the offset to the local tick count yields the server's. Server tick 5000, half trip
    // 25 and now 1000 give 4025, so the server is taken to be at 5025 now.
    GameServerPeer->ServerTimeOffset =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(answer.serverTickCount) +
                                  static_cast<std::uint32_t>(halfRtt) - static_cast<std::uint32_t>(now));
}

void NetworkingClient::HandleOwnership(const Message& message)
{
    OwnershipEvent ownership;
    ReadBody(message, ownership);
    if (ownership.viewsToOperate.empty())
    {
        return;
    }
    IRoomFacade& facade = RoomFacadeServices::Get();
    switch (ownership.operationType)
    {
    case OwnershipOperationType::REQUEST:
        facade.RequestViewOwnershipInternal(ownership.viewsToOperate, ownership.targetActorNr,
                                            ownership.senderActorNr);
        break;
    case OwnershipOperationType::TRANSFER:
        facade.TransferViewOwnershipInternal(ownership.viewsToOperate, ownership.targetActorNr,
                                             ownership.senderActorNr);
        break;
    // An update passes on no target actor, only the views and the sender.
    case OwnershipOperationType::UPDATE:
        facade.UpdateViewOwnershipInternal(ownership.viewsToOperate, ownership.senderActorNr);
        break;
    }
}

void NetworkingClient::HandleCloseConnection(const Message& message)
{
    CloseConnectionEvent closeEvent;
    ReadBody(message, closeEvent);
    IRoomFacade& facade = RoomFacadeServices::Get();
    // The room may be null in either mode; the sender then stays null and the request is refused
    // below.
    const Room* room = CorvidNetworkServices::Get().OfflineMode() ? facade.OfflineRoom() : CurrentRoom.get();
    const Player* sender = room ? room->GetPlayer(closeEvent.senderActorNr) : nullptr;
    // The request is followed only if its sender is found in the room and is the master client
    // there. An unknown sender is refused just like an ordinary player.
    if (sender && sender->IsMasterClient())
    {
        LogUtils::Log("Got Kicked out of current room with reason:" + closeEvent.closeConnectionMsg);
        facade.LeaveRoom(false);
        return;
    }
    LogUtils::Error("Error: Someone else(" + PlayerText(sender) +
                    ") then the masterserver requests a disconnect!");
    facade.KickRefused(closeEvent.senderActorNr);
}

void NetworkingClient::HandleBackfill(const Message& message)
{
    BackfillAnswer answer;
    ReadBody(message, answer);
    if (answer.success)
    {
        MatchMakingCallbackTargets().OnBackfill(answer.remainingSlots);
    }
    else
    {
        MatchMakingCallbackTargets().OnBackfillFailed(answer.error);
    }
}

void NetworkingClient::HandleCancelBackfill(const Message& message)
{
    CancelBackfillAnswer answer;
    ReadBody(message, answer);
    if (answer.success)
    {
        MatchMakingCallbackTargets().OnCancelBackfill();
    }
    else
    {
        MatchMakingCallbackTargets().OnCancelBackfillFailed(answer.error);
    }
}

// Accepts a table keyed by actor number or the actor's bare properties. For actor 3, {3: {a: 1}}
// yields {a: 1} by way of scratch, while {a: 1} is returned itself. The result refers to one of
// the two arguments, so both must outlive its use.
const Hashtable& NetworkingClient::ReadoutPropertiesForActorNr(const Hashtable& actorProperties,
                                                               std::int32_t actorNr, Hashtable& scratch)
{
    if (const Value* entry = actorProperties.Find(Value(actorNr)))
    {
        if (const Table* table = entry->Get<Table>())
        {
            scratch = Hashtable(*table);
            return scratch;
        }
    }
    return actorProperties;
}

// Either table may be null, and without a current room nothing happens. A target of 0 or more
// addresses one actor; a negative one means the table is keyed by actor number and covers several.
void NetworkingClient::ReadoutProperties(const Hashtable* roomProperties, const Hashtable* actorProperties,
                                         std::int32_t targetActorNr)
{
    if (roomProperties && CurrentRoom)
    {
        // The cache is updated even when InRoom() is false; only the callback depends on it.
        CurrentRoom->InternalCacheProperties(roomProperties);
        if (InRoom())
        {
            InRoomCallbackTargets().OnRoomPropertiesUpdate(*roomProperties);
        }
    }
    if (!actorProperties || actorProperties->Empty() || !CurrentRoom)
    {
        return;
    }
    if (targetActorNr >= 0)
    {
        Player* player = CurrentRoom->GetPlayer(targetActorNr);
        if (!player)
        {
            // An update for an unknown actor is dropped, whereas the loop below creates the
            // missing player.
            return;
        }
        Hashtable scratch;
        const Hashtable& table = ReadoutPropertiesForActorNr(*actorProperties, targetActorNr, scratch);
        player->InternalCacheProperties(&table);
        InRoomCallbackTargets().OnPlayerPropertiesUpdate(player, table);
        return;
    }
    // This path raises no OnPlayerPropertiesUpdate; it only brings the room's players up to date.
    for (const ValuePair& entry : *actorProperties)
    {
        const std::int32_t* actorNr = entry.key.Get<std::int32_t>();
        const Table* table = entry.value.Get<Table>();
        if (!actorNr || !table)
        {
            // Entries whose key is not a 32-bit number or whose value is not a table are skipped,
            // and the rest are still applied.
            continue;
        }
        const Hashtable properties(*table);
        std::shared_ptr<Player> player = CurrentRoom->GetPlayerShared(*actorNr);
        if (!player)
        {
            const std::string* nick = properties[ActorProperties::PlayerName].Get<std::string>();
            player = CreatePlayer(nick ? *nick : std::string(), *actorNr, false, &properties);
            CurrentRoom->StorePlayer(player);
        }
        player->InternalCacheProperties(&properties);
    }
}

} // namespace Corvid::Network
