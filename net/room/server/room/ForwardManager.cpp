#include "net/room/server/room/ForwardManager.h"

#include <cstdint>
#include <exception>

#include "net/room/protocol/GamePropertyKey.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/protocol/ParameterCode.h"
#include "net/room/protocol/RoomMessageBodies.h"
#include "net/room/server/host/InMemoryServerConnection.h"
#include "net/room/server/room/PropertyRules.h"
#include "net/room/wire/MessageWriter.h"

namespace Corvid::Network::Server
{

namespace
{
constexpr const char* Source = "ForwardManager";

struct OperationNames
{
    std::array<std::string_view, 256> names{};
    std::array<std::string, 256> exceptionNames;
    std::array<std::string, 256> exceptionDescriptions;

    OperationNames()
    {
        const std::pair<std::uint8_t, std::string_view> table[] = {
            {OperationCode::SendToAll, "SendToAll"},
            {OperationCode::SendToPlayer, "SendToPlayer"},
            {OperationCode::SendToOthers, "SendToOthers"},
            {OperationCode::SendSerialize, "SendSerialize"},
            {OperationCode::CreateRoom, "CreateRoom"},
            {OperationCode::JoinRoom, "JoinRoom"},
            {OperationCode::LeaveRoom, "LeaveRoom"},
            {OperationCode::GetRoomClients, "GetRoomClients"},
            {OperationCode::JoinRoomFailed, "JoinRoomFailed"},
            {OperationCode::JoinRandomRoom, "JoinRandomRoom"},
            {OperationCode::RpcEvent, "RpcEvent"},
            {OperationCode::RaiseEvent, "RaiseEvent"},
            {OperationCode::Instantiate, "Instantiate"},
            {OperationCode::DeInstantiate, "DeInstantiate"},
            {OperationCode::CleanRPCBuffer, "CleanRPCBuffer"},
            {OperationCode::GetProperties, "GetProperties"},
            {OperationCode::SetProperties, "SetProperties"},
            {OperationCode::ChangeGroups, "ChangeGroups"},
            {OperationCode::Ping, "Ping"},
            {OperationCode::OwnershipEvent, "OwnershipEvent"},
            {OperationCode::CloseConnection, "CloseConnection"},
            {OperationCode::Backfill, "Backfill"},
            {OperationCode::CancelBackfill, "CancelBackfill"},
            {255, "OpUndefined"},
        };
        for (const auto& [code, name] : table)
        {
            names[code] = name;
        }
        for (std::size_t i = 0; i < names.size(); ++i)
        {
            const std::string name(names[i].empty() ? std::string_view("none") : names[i]);
            exceptionNames[i] = "exception_" + name;
            exceptionDescriptions[i] = "exception happened during " + name + " processing";
        }
    }
};

const OperationNames& Names()
{
    static const OperationNames names;
    return names;
}

// Refusals are logged while they are few, then only now and then, so that a hostile client
// cannot flood the log.
bool ShouldLog(std::uint64_t count)
{
    return count <= 10 || count % 1000 == 0;
}
} // namespace

std::string_view ForwardManager::OperationName(std::uint8_t code)
{
    return Names().names[code];
}

ForwardManager::ForwardManager(const PluginLoadData& data, ForwardManagerOptions options)
    : _clients(data.clientManager), _log(data.logger), _options(std::move(options)),
      _metrics(data.metrics, data.logger)
{
    if (!_options.fiberFactory)
    {
        _options.fiberFactory = ThreadFiber::Factory();
    }
    roomCache =
        std::make_unique<RoomCache>([this](const std::string& name)
                                    { return std::make_shared<Room>(name, this, _options.fiberFactory()); },
                                    [this](Room& room, std::size_t sameGameId)
                                    {
                                        _metrics.Report(MetricKind::Gauge, "room_count", "room count",
                                                        static_cast<double>(sameGameId), room.SharedGameId());
                                    });
    Names();
    if (_clients)
    {
        _clients->AddClientConnectedHandler([this](ServerClient& client) { ClientConnected(client); });
        _clients->AddClientDisconnectedHandler([this](ServerClient& client, ConnectionLostCause cause)
                                               { ClientDisconnected(client, cause); });
    }
}

ForwardManager::~ForwardManager()
{
    // No room job may call back into the plug-in once it is gone.
    for (auto& room : roomCache->TakeAll())
    {
        room->DetachOwner();
        room->Release();
    }
}

PluginType ForwardManager::Type(ForwardManagerOptions options)
{
    return {std::string(TypeName), [options](const PluginLoadData& data) -> std::unique_ptr<Plugin> {
                return std::make_unique<ForwardManager>(data, options);
            }};
}

bool ForwardManager::IsLocal(ServerClient& client) const
{
    if (_options.isLocalConnection)
    {
        return _options.isLocalConnection(client);
    }
    return dynamic_cast<InMemoryServerConnection*>(&client.Connection()) != nullptr;
}

void ForwardManager::ClientConnected(ServerClient& client)
{
    client.AddMessageReceivedHandler([this](ServerClient& c, const Message& m, SendMode mode)
                                     { OnMessage(c, m, mode); });
    if (_log)
    {
        _log->Log(ServerLogLevel::Info, Source, "ClientConnected hashcode:{0}",
                  static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&client)));
    }
}

void ForwardManager::ClientDisconnected(ServerClient& client, ConnectionLostCause cause)
{
    std::shared_ptr<Actor> actor;
    std::shared_ptr<Room> room = roomCache->GetRoomByClientId(client.ID(), &actor);
    if (!room)
    {
        if (_log)
        {
            _log->Log(ServerLogLevel::Info, Source, "Could not find a room for client {0}",
                      static_cast<int>(client.ID()));
        }
        return;
    }
    DisconnectCause leaveCause = DisconnectCause::None;
    switch (cause)
    {
    case ConnectionLostCause::EnetTimeout:
        leaveCause = DisconnectCause::ClientTimeout;
        break;
    case ConnectionLostCause::EnetDisconnect:
        leaveCause = DisconnectCause::DisconnectByClientLogic;
        break;
    default:
        if (_log)
        {
            _log->Log(ServerLogLevel::Info, Source, "client Disconnect by unknown reason");
        }
        break;
    }
    std::lock_guard guard(room->padlock);
    // A dropped connection gets no notice of its own: the actor forgets it first.
    HandleLeaveRoomInner(*room, actor, room->PlayerTTL().value_or(0) != 0, leaveCause);
}

void ForwardManager::OnMessage(ServerClient& client, const Message& message, SendMode sendMode)
{
    const std::uint8_t tag = message.Tag();
    _error = nullptr;
    const bool ok = OnMessageInner(client, message, sendMode);
    const std::string_view name = Names().names[tag];
    _metrics.Report(MetricKind::Histogram, name.empty() ? std::string_view("none") : name, "",
                    static_cast<double>(message.DataLength()), nullptr);
    if (!ok)
    {
        ++_handlerErrors;
        _metrics.Report(MetricKind::Counter, Names().exceptionNames[tag], Names().exceptionDescriptions[tag],
                        1, nullptr);
        if (_clients)
        {
            _clients->ReportPluginFailure(_error ? _error : "handler error");
        }
    }
}

ForwardManager::Result ForwardManager::OnMessageInner(ServerClient& client, const Message& message,
                                                      SendMode sendMode)
{
    // The sender's room and actor; a sender in no room is a handler error.
    const auto inRoom = [&](auto handler) -> Result
    {
        std::shared_ptr<Room> room;
        std::shared_ptr<Actor> sender;
        if (!FindRoom(client, room, sender))
        {
            return false;
        }
        return (this->*handler)(client, message, sendMode, room, sender);
    };
    switch (message.Tag())
    {
    case OperationCode::SendToAll:
        return HandleSendToAll(client, message, sendMode);
    case OperationCode::SendToPlayer:
        return inRoom(&ForwardManager::HandleSendToPlayer);
    case OperationCode::SendToOthers:
        return inRoom(&ForwardManager::HandleSendToOthers);
    case OperationCode::SendSerialize:
        return inRoom(&ForwardManager::HandleSendSerialize);
    case OperationCode::CreateRoom:
        return HandleCreateRoom(client, message, sendMode);
    case OperationCode::JoinRoom:
        return HandleJoinRoom(client, message, sendMode);
    case OperationCode::LeaveRoom:
        return HandleLeaveRoom(client, message);
    case OperationCode::GetRoomClients:
        return HandleGetRoomClients(client);
    case OperationCode::RpcEvent:
        return inRoom(&ForwardManager::HandleSendRpc);
    case OperationCode::RaiseEvent:
        return inRoom(&ForwardManager::HandleCustomEvent);
    case OperationCode::Instantiate:
        return inRoom(&ForwardManager::HandleSendInstantiate);
    case OperationCode::DeInstantiate:
        return inRoom(&ForwardManager::HandleSendDeInstantiate);
    case OperationCode::CleanRPCBuffer:
        return HandleCleanRPCBuffer(client, message);
    case OperationCode::SetProperties:
        return inRoom(&ForwardManager::HandleSetPropertiesOperation);
    case OperationCode::ChangeGroups:
        return HandleChangeGroupsOperation(client, message);
    case OperationCode::Ping:
        return HandlePing(client, message);
    case OperationCode::OwnershipEvent:
        return inRoom(&ForwardManager::HandleOwnershipEvent);
    case OperationCode::CloseConnection:
        return inRoom(&ForwardManager::HandleCloseConnectionEvent);
    default:
        // 14, 30, 55, 56, 255 and every unlisted code: ignored, unanswered.
        return true;
    }
}

void ForwardManager::Refuse(RoomRefusal refusal, ServerClient& client, std::string_view detail)
{
    const std::uint64_t count = ++_refusals[static_cast<std::size_t>(refusal)];
    _metrics.Report(MetricKind::Counter, RoomRefusalMetric(refusal), "refused request", 1, nullptr);
    if (_log && ShouldLog(count))
    {
        _log->Log(ServerLogLevel::Warning, Source, "Refused {0} from client {1} ({2} so far): {3}",
                  RoomRefusalName(refusal), static_cast<int>(client.ID()), count, detail);
    }
}

bool ForwardManager::FindRoom(ServerClient& client, std::shared_ptr<Room>& room,
                              std::shared_ptr<Actor>& actor)
{
    room = roomCache->GetRoomByClientId(client.ID(), &actor);
    if (!room)
    {
        _error = "The requester is in no room";
        return false;
    }
    return true;
}

std::shared_ptr<const std::string> ForwardManager::GameIdOf(const Room& room) const
{
    return room.SharedGameId();
}

void ForwardManager::ReportRoomCount(Room& room)
{
    const std::string gameId = room.GameId();
    const auto names =
        roomCache->GetAllRoomNamesThat([&gameId](const Room& r) { return r.GameId() == gameId; });
    _metrics.Report(MetricKind::Gauge, "room_count", "room count", static_cast<double>(names.size()),
                    room.SharedGameId());
}

void ForwardManager::OnRoomPlayerCount(Room& room, std::size_t count)
{
    _metrics.Report(MetricKind::Gauge, "room_player", "room player count", static_cast<double>(count),
                    room.SharedGameId());
}

void ForwardManager::OnRoomEmptied(Room& room)
{
    if (RoomDestroyed)
    {
        RoomDestroyed(room);
    }
    roomCache->ReleaseRoom(room.Name());
}

// ---- Entering a room ----

bool ForwardManager::EntryTablesOk(ServerClient& client, const EnterRoomRequest& body, bool creating)
{
    if (creating && body.gameProperties && !PropertyRules::RoomTypesOk(*body.gameProperties))
    {
        Refuse(RoomRefusal::WrongKeyType, client, "room options");
        return false;
    }
    if (body.playerProperties)
    {
        if (!PropertyRules::PlayerTypesOk(*body.playerProperties))
        {
            Refuse(RoomRefusal::WrongKeyType, client, "player properties of an entry");
            return false;
        }
        if (!IsLocal(client) && !PropertyRules::PlayerMayWrite(*body.playerProperties, *body.userId))
        {
            Refuse(RoomRefusal::ServerOwnedKey, client, "player properties of an entry");
            return false;
        }
    }
    return true;
}

ForwardManager::Result ForwardManager::HandleCreateRoom(ServerClient& client, const Message& request,
                                                        SendMode sendMode)
{
    EnterRoomRequest body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader, &_errorText))
    {
        return Fail("HandleCreateRoom: the request does not decode");
    }
    if (!body.roomName || body.roomName->empty())
    {
        _log->Log(ServerLogLevel::Error, Source, "HandleCreateRoom: roomName is empty");
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    if (!body.userId)
    {
        _log->Log(ServerLogLevel::Error, Source, "HandleCreateRoom: userId is empty");
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    // Rooms are the battle server's: only its own in-process client makes one.
    if (!IsLocal(client))
    {
        Refuse(RoomRefusal::CreateNotLocal, client, *body.roomName);
        SendJoinFailedMsg(client, sendMode, ErrorCode::OperationDenied);
        return true;
    }
    if (roomCache->GetRoom(*body.roomName))
    {
        SendJoinFailedMsg(client, sendMode, ErrorCode::RoomAlreadyExists);
        return true;
    }
    if (roomCache->GetRoomByClientId(client.ID()))
    {
        Refuse(RoomRefusal::SecondRoom, client, *body.roomName);
        SendJoinFailedMsg(client, sendMode, ErrorCode::JoinFailedPeerAlreadyJoined);
        return true;
    }
    // Everything that could fail is checked before the room exists, so none stays behind.
    if (!EntryTablesOk(client, body, true))
    {
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    std::shared_ptr<Room> room;
    if (!roomCache->GetOrCreateRoom(*body.roomName, room))
    {
        SendJoinFailedMsg(client, sendMode, ErrorCode::RoomAlreadyExists);
        return true;
    }
    return HandleCreateOrJoinRoom(client, sendMode, body, room, true);
}

ForwardManager::Result ForwardManager::HandleJoinRoom(ServerClient& client, const Message& request,
                                                      SendMode sendMode)
{
    EnterRoomRequest body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader, &_errorText))
    {
        return Fail("HandleJoinRoom: the request does not decode");
    }
    if (!body.roomName || body.roomName->empty())
    {
        _log->Log(ServerLogLevel::Error, Source, "HandleJoinRoom: roomName is empty");
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    if (!body.userId)
    {
        _log->Log(ServerLogLevel::Error, Source, "HandleJoinRoom: userId is empty");
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    if (!body.joinMode || *body.joinMode >= JoinModeConstants::MAX_VALUE)
    {
        _log->Log(ServerLogLevel::Error, Source, "HandleJoinRoom: joinMode is null");
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    std::shared_ptr<Room> existing = roomCache->GetRoom(*body.roomName);
    if (std::shared_ptr<Room> current = roomCache->GetRoomByClientId(client.ID());
        current && current != existing)
    {
        Refuse(RoomRefusal::SecondRoom, client, *body.roomName);
        SendJoinFailedMsg(client, sendMode, ErrorCode::JoinFailedPeerAlreadyJoined);
        return true;
    }
    // A remote connection never creates a room, not even through create-if-absent.
    const bool mayCreate = *body.joinMode == JoinModeConstants::CreateIfNotExists && IsLocal(client);
    if (!EntryTablesOk(client, body, mayCreate && !existing))
    {
        SendJoinFailedMsg(client, sendMode, ErrorCode::InvalidRequestParameters);
        return true;
    }
    std::shared_ptr<Room> room = existing;
    bool created = false;
    if (mayCreate && !room)
    {
        created = roomCache->GetOrCreateRoom(*body.roomName, room);
    }
    return HandleCreateOrJoinRoom(client, sendMode, body, room, created);
}

ForwardManager::Result ForwardManager::HandleCreateOrJoinRoom(ServerClient& client, SendMode sendMode,
                                                              const EnterRoomRequest& body,
                                                              const std::shared_ptr<Room>& room, bool created)
{
    if (!room)
    {
        SendJoinFailedMsg(client, sendMode, ErrorCode::RoomNotExists);
        return true;
    }
    std::lock_guard guard(room->padlock);
    if (room->ContainsActorByClientId(client.ID()))
    {
        SendJoinFailedMsg(client, sendMode, ErrorCode::JoinFailedPeerAlreadyJoined);
        return true;
    }
    const std::string& userId = *body.userId;
    const std::uint8_t joinMode = body.joinMode.value_or(JoinModeConstants::JoinOnly);
    auto self = client.shared_from_this();
    if (created)
    {
        auto actor = std::make_shared<Actor>(self, room->NextActorNumber(), userId, room.get());
        SetRoomProperties(*room, body);
        SetPlayerProperties(*actor, body);
        room->AddActor(actor);
        if (RoomCreated)
        {
            RoomCreated(*room);
        }
        ReportRoomCount(*room);
    }
    else
    {
        std::shared_ptr<Actor> known = room->GetActorByUserId(userId);
        if (known && known->IsActive)
        {
            SendJoinFailedMsg(client, sendMode, ErrorCode::JoinFailedFoundActiveJoiner);
            return true;
        }
        if (known && joinMode == JoinModeConstants::RejoinOnly)
        {
            known->Reactivate(self);
        }
        else if (known)
        {
            SendJoinFailedMsg(client, sendMode, ErrorCode::JoinFailedFoundInactiveJoiner);
            return true;
        }
        else if (joinMode == JoinModeConstants::RejoinOnly)
        {
            SendJoinFailedMsg(client, sendMode, ErrorCode::JoinFailedWithRejoinerNotFound);
            return true;
        }
        else
        {
            const std::optional<bool> open = room->IsOpen();
            const std::optional<std::uint8_t> maxPlayers = room->MaxPlayers();
            if (!open || !maxPlayers)
            {
                return Fail("A well-known room property holds a value of another type");
            }
            if (!*open)
            {
                SendJoinFailedMsg(client, sendMode, ErrorCode::RoomClosed);
                return true;
            }
            if (*maxPlayers != 0 && room->PlayerCount() >= *maxPlayers)
            {
                SendJoinFailedMsg(client, sendMode, ErrorCode::RoomFull);
                return true;
            }
            auto actor = std::make_shared<Actor>(self, room->NextActorNumber(), userId, room.get());
            SetPlayerProperties(*actor, body);
            room->AddActor(actor);
        }
    }
    SendJoinOrCreateRoomMsg(*room, client, sendMode);
    if (!created)
    {
        HandleCachedMessage(client, *room);
    }
    return true;
}

void ForwardManager::SetRoomProperties(Room& room, const EnterRoomRequest& body)
{
    if (body.gameProperties)
    {
        const Table& options = *body.gameProperties;
        for (const auto& e : options.entries)
        {
            const auto* key = e.key.Get<std::uint8_t>();
            if (!key)
            {
                continue;
            }
            if (*key == GamePropertyKey::MasterClientId)
            {
                room.SetMasterClientId(*e.value.Get<std::int32_t>());
            }
            else if (*key == GamePropertyKey::GameId)
            {
                room.SetGameId(*e.value.Get<std::string>());
            }
            else if (*key == GamePropertyKey::PropsListedInLobby)
            {
                room.LobbyProperties.clear();
                if (const auto* names = e.value.Get<std::vector<std::string>>())
                {
                    for (const auto& n : *names)
                    {
                        room.LobbyProperties.emplace_back(n);
                    }
                }
                else if (const auto* items = e.value.Get<ObjectArray>())
                {
                    room.LobbyProperties = items->items;
                }
            }
        }
        room.Properties().SetProperties(options);
    }
    if (body.hgsId)
    {
        room.HgsId = *body.hgsId;
    }
    if (body.playerTtl)
    {
        room.SetPlayerTTL(*body.playerTtl);
    }
}

void ForwardManager::SetPlayerProperties(Actor& actor, const EnterRoomRequest& body)
{
    if (body.playerProperties)
    {
        actor.Properties().SetProperties(*body.playerProperties);
    }
}

void ForwardManager::SendJoinOrCreateRoomMsg(Room& room, ServerClient& client, SendMode sendMode)
{
    std::shared_ptr<Actor> entrant = room.GetActorByClientId(client.ID());
    JoinAnswer own;
    own.roomName = room.Name();
    own.masterClientId = room.MasterClientId();
    own.actorNr = entrant->ActorNr;
    own.clientId = client.ID();
    own.userId = entrant->UserId;
    for (const auto& a : room.AllActors())
    {
        if (a->IsActive)
        {
            own.actorList.push_back(a->ActorNr);
        }
    }
    own.gameProperties = room.Properties().ToGenericDictionary();

    // The others' copy: no address of the entrant and only the entrant's own properties, which
    // is all that another player's handler applies.
    JoinAnswer others = own;
    if (!entrant->Properties().Empty())
    {
        others.actorProperties.emplace_back(entrant->ActorNr, entrant->Properties().ToGenericDictionary());
    }
    if (auto endPoint = client.GetRemoteEndPoint("UDP"))
    {
        own.externalIp = endPoint->address;
        own.externalPort = static_cast<std::int32_t>(endPoint->port);
    }
    if (auto all = room.GetAllActivePlayersPropsDict())
    {
        own.actorProperties = std::move(*all);
    }

    MessageWriterPtr ownWriter = MessageWriter::Create();
    MessageWriterPtr othersWriter = MessageWriter::Create();
    std::string error;
    if (!own.Write(*ownWriter, &error) || !others.Write(*othersWriter, &error))
    {
        _log->Log(ServerLogLevel::Error, Source, "The join answer cannot be written: {0}", error);
        return;
    }
    MessagePtr ownMessage = Message::Create(OperationCode::JoinRoom, *ownWriter);
    MessagePtr othersMessage = Message::Create(OperationCode::JoinRoom, *othersWriter);
    for (const auto& a : room.AllActors())
    {
        if (a->IsActive && a->Client)
        {
            a->Client->SendMessage(a == entrant ? *ownMessage : *othersMessage, sendMode);
        }
    }
}

void ForwardManager::SendJoinFailedMsg(ServerClient& client, SendMode sendMode, ErrorCode code)
{
    MessageWriterPtr writer = MessageWriter::Create();
    JoinRoomFailedBody{code}.Write(*writer);
    MessagePtr message = Message::Create(OperationCode::JoinRoomFailed, *writer);
    client.SendMessage(*message, sendMode);
}

void ForwardManager::HandleCachedMessage(ServerClient& client, Room& room)
{
    std::lock_guard guard(room.padlock);
    for (const auto& entry : room.EventCacheList())
    {
        client.SendMessage(*entry.Message, SendMode::Reliable);
    }
}

// ---- Leaving ----

ForwardManager::Result ForwardManager::HandleLeaveRoom(ServerClient& client, const Message& request)
{
    LeaveRoomRequest body;
    MessageReader reader = request.GetReader();
    if (!body.Read(reader))
    {
        return Fail("HandleLeaveRoom: the request does not decode");
    }
    if (body.clientId != client.ID())
    {
        Refuse(RoomRefusal::SpoofedSender, client, "leave request");
        return true;
    }
    std::shared_ptr<Room> room;
    std::shared_ptr<Actor> actor;
    if (!FindRoom(client, room, actor))
    {
        return false;
    }
    std::lock_guard guard(room->padlock);
    HandleLeaveRoomInner(*room, actor, body.becomeInactive, DisconnectCause::DisconnectByClientLogic);
    return true;
}

void ForwardManager::HandleLeaveRoomInner(Room& room, const std::shared_ptr<Actor>& actor, bool isComingBack,
                                          DisconnectCause cause)
{
    std::lock_guard guard(room.padlock);
    // Keeps the room alive while its last actor leaves and the directory lets go of it.
    std::shared_ptr<Room> keep = room.shared_from_this();
    room.RemoveEventCacheByActor(actor->ActorNr);
    const bool wasMaster = room.MasterClientId() == actor->ActorNr;
    std::shared_ptr<ServerClient> connection = actor->Client;
    std::shared_ptr<Actor> removed = room.RemoveActor(actor->ActorNr, isComingBack);

    LeaveNotice notice;
    notice.actorNr = actor->ActorNr;
    notice.masterChanged = wasMaster;
    notice.newMasterClientId = room.ActiveActorsCount() > 0 ? room.MasterClientId() : LeaveNotice::NoMaster;
    notice.isInactive = isComingBack;
    notice.leaveReason = cause;
    MessageWriterPtr writer = MessageWriter::Create();
    notice.Write(*writer);
    MessagePtr message = Message::Create(OperationCode::LeaveRoom, *writer);
    SendToAllActive(room, *message, SendMode::Reliable);
    // Only a leave request reaches its sender: a dropped connection is gone, and the lost client
    // is flagged before the drop-out runs.
    if (removed && connection && connection->GetConnectionState() == ConnectionState::Connected && _clients &&
        _clients->GetClient(connection->ID()) == connection)
    {
        connection->SendMessage(*message, SendMode::Reliable);
    }
}

ForwardManager::Result ForwardManager::HandleGetRoomClients(ServerClient& client)
{
    std::shared_ptr<Room> room;
    std::shared_ptr<Actor> actor;
    if (!FindRoom(client, room, actor))
    {
        return false;
    }
    GetRoomClientsAnswer answer;
    {
        std::lock_guard guard(room->padlock);
        for (const auto& a : room->AllActors())
        {
            if (a->IsActive && a->Client)
            {
                if (!answer.clientIds.empty())
                {
                    answer.clientIds += ',';
                }
                answer.clientIds += std::to_string(a->Client->ID());
            }
        }
    }
    MessageWriterPtr writer = MessageWriter::Create();
    answer.Write(*writer);
    MessagePtr message = Message::Create(OperationCode::GetRoomClients, *writer);
    client.SendMessage(*message, SendMode::Reliable);
    return true;
}

} // namespace Corvid::Network::Server
