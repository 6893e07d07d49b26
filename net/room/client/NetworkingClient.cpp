#include "net/room/client/NetworkingClient.h"

#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "framework/log/LogUtils.h"
#include "net/room/client/IMasterServerLink.h"
#include "net/room/client/IPunchManager.h"
#include "net/room/client/NetworkHandler.h"
#include "net/room/client/RoomFacadeServices.h"
#include "net/room/facade/CorvidNetworkServices.h"
#include "net/room/http/IpAddressUtils.h"
#include "net/room/master/MasterServerClient.h"
#include "net/room/model/Extensions.h"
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
#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/NetSupport.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;
using Utilities::Extensions;
using Utilities::Hashtable;

namespace
{
// A body that does not read ends the handling of its message; the driver logs the failure.
[[noreturn]] void BodyFailed(std::uint8_t tag, const std::string& detail)
{
    throw std::runtime_error("Could not read the body of " + std::string(OperationCode::NameOrNumber(tag)) +
                             (detail.empty() ? std::string() : ": " + detail));
}

template <class Body> void ReadBody(const Message& message, Body& body)
{
    MessageReader reader = message.GetReader();
    if (!body.Read(reader))
    {
        BodyFailed(message.Tag(), reader.ErrorText());
    }
}

template <class Body> void ReadDictionaryBody(const Message& message, Body& body)
{
    MessageReader reader = message.GetReader();
    std::string error;
    if (!body.Read(reader, &error))
    {
        BodyFailed(message.Tag(), error);
    }
}

// A received message on its way from the link's thread to the main thread. Its task captures only
// the slot's address, which std::function keeps in place: the hand-over allocates nothing once
// the pools are warm.
struct ReceivedSlot
{
    std::weak_ptr<int> token;
    NetworkingClient* client = nullptr;
    MessagePtr message;
    SendMode sendMode = SendMode::Reliable;
};

// Shared by every client of the process and by the link threads. A slot whose task is dropped
// unrun (a cleared queue) stays out until the process ends.
class ReceivedSlots
{
public:
    ReceivedSlot* Acquire()
    {
        std::lock_guard guard(_lock);
        if (_free.empty())
        {
            _all.push_back(std::make_unique<ReceivedSlot>());
            _free.reserve(_all.capacity());
            return _all.back().get();
        }
        ReceivedSlot* slot = _free.back();
        _free.pop_back();
        return slot;
    }

    void Release(ReceivedSlot* slot)
    {
        slot->message.reset();
        slot->token.reset();
        slot->client = nullptr;
        std::lock_guard guard(_lock);
        _free.push_back(slot);
    }

private:
    std::mutex _lock;
    std::vector<std::unique_ptr<ReceivedSlot>> _all;
    std::vector<ReceivedSlot*> _free;
};

ReceivedSlots& TheReceivedSlots()
{
    // Never destroyed: a link thread may still hand over a message while statics go at exit.
    static ReceivedSlots* slots = new ReceivedSlots();
    return *slots;
}

std::string PlayerText(const Player* player)
{
    if (!player)
    {
        return "";
    }
    return "#" + std::to_string(player->ActorNumber()) + " '" + player->NickName() + "'";
}
} // namespace

NetworkingClient::NetworkingClient()
{
    _actorsToSendTo.reserve(64);
    _reusable.reserve(64);
    GameServerPeer = std::make_unique<Corvid::Network::GameServerPeer>(*this);
    _ownMasterServer = std::make_unique<MasterServerClient>();
    _ownMasterServer->AddCallbackTarget(this);
    MasterServerPeer = _ownMasterServer.get();
    LocalPlayer = CreatePlayer("", -1, true, nullptr);
    state = ClientState::PeerCreated;
    CustomTypesVectors::Register();
}

NetworkingClient::~NetworkingClient()
{
    // The links' threads call into this client until the links are gone.
    GameServerPeer.reset();
    _ownMasterServer.reset();
}

const std::shared_ptr<DispatchQueues>& NetworkingClient::Queues()
{
    if (!_queues)
    {
        NetworkHandler* driver = NetworkHandler::Instance();
        _queues = driver ? driver->Queues() : std::make_shared<DispatchQueues>();
    }
    return _queues;
}

std::int32_t NetworkingClient::TickCount() const
{
    return _ticks ? _ticks() : NetSupport::GetTickCount();
}

void NetworkingClient::QueueTask(std::function<void()> task)
{
    std::weak_ptr<int> token = _lifeToken;
    _queues->dispatchTaskQueue.Enqueue(
        [token = std::move(token), task = std::move(task)]()
        {
            if (!token.expired())
            {
                task();
            }
        });
}

// --- state ---

ClientState NetworkingClient::State() const
{
    if (CorvidNetworkServices::Get().OfflineMode())
    {
        return RoomFacadeServices::Get().OfflineRoom() ? ClientState::Joined
                                                       : ClientState::ConnectedToMasterServer;
    }
    return state;
}

void NetworkingClient::SetState(ClientState value)
{
    if (value == state)
    {
        return;
    }
    const ClientState previous = state;
    state = value;
    for (const auto& handler : StateChanged)
    {
        handler(previous, value);
    }
}

ServerConnection NetworkingClient::Server() const
{
    if (CorvidNetworkServices::Get().OfflineMode())
    {
        return CurrentRoom ? ServerConnection::GameServer : ServerConnection::MasterServer;
    }
    return server;
}

bool NetworkingClient::IsConnected() const
{
    const ClientState s = State();
    return GameServerPeer && s != ClientState::PeerCreated && s != ClientState::Disconnected;
}

bool NetworkingClient::IsConnectedAndReady() const
{
    if (!GameServerPeer)
    {
        return false;
    }
    switch (State())
    {
    case ClientState::Authenticated:
    case ClientState::JoiningLobby:
    case ClientState::JoinedLobby:
    case ClientState::Joined:
    case ClientState::Connected:
    case ClientState::ConnectedToMasterServer:
        return true;
    default:
        return static_cast<std::int32_t>(State()) > 15;
    }
}

bool NetworkingClient::InRoom() const
{
    return state == ClientState::Joined && CurrentRoom != nullptr;
}

std::uint16_t NetworkingClient::ID() const
{
    if (server == ServerConnection::GameServer || server == ServerConnection::HostGameServer)
    {
        return GameServerPeer->ID();
    }
    LogUtils::Warning("Using Networking ID when at master server.");
    return 65535;
}

std::shared_ptr<Room> NetworkingClient::CreateRoom(const std::string& roomName)
{
    return std::make_shared<Room>(roomName, nullptr, false);
}

std::shared_ptr<Player> NetworkingClient::CreatePlayer(const std::string& nickName, std::int32_t actorNumber,
                                                       bool isLocal, const Hashtable* properties)
{
    return std::make_shared<Player>(nickName, actorNumber, isLocal, properties);
}

// --- connection ---

void NetworkingClient::SubscribeLinkEvents()
{
    // Setting replaces: each handler is subscribed once however often Connect runs.
    GameServerPeer->SetMessageReceivedHandler([this](const Message& message, SendMode sendMode)
                                              { OnMessageReceived(message, sendMode); });
    GameServerPeer->SetDisconnectedHandler([this](bool local, int socketError, const ConnectionError* error)
                                           { OnGameServerDisconnected(local, socketError, error); });
}

bool NetworkingClient::Connect(const std::string& address, int port, ServerConnection serverKind)
{
    if (State() == ClientState::Disconnecting)
    {
        return false;
    }
    DisconnectedCause = DisconnectCause::None;
    Queues();
    auto completion = [this](std::exception_ptr error) { GameServerConnectionCallback(error); };
    ClientState next = state;
    switch (serverKind)
    {
    case ServerConnection::MasterServer:
        if (MasterServerPeer)
        {
            MasterServerPeer->Connect(address, port);
        }
        next = ClientState::ConnectingToMasterServer;
        break;
    case ServerConnection::GameServer:
        SubscribeLinkEvents();
        GameServerPeer->ConnectInBackground(address, port, false, Server::SerializableObjectCacheSettings(),
                                            completion);
        next = ClientState::ConnectingToGameServer;
        break;
    case ServerConnection::HostGameServer:
        SubscribeLinkEvents();
        if (ServerMode == Corvid::Network::ServerMode::Client)
        {
            GameServerPeer->ConnectInBackground(address, port, false,
                                                Server::SerializableObjectCacheSettings(), completion);
        }
        else
        {
            GameServerPeer->ConnectInBackground(Server::SerializableObjectCacheSettings(), completion);
        }
        next = ClientState::ConnectingToHostGameServer;
        break;
    default:
        server = serverKind;
        return true;
    }
    server = serverKind;
    SetState(next);
    return true;
}

void NetworkingClient::ConnectInBackground(const std::string& address, int port,
                                           const Server::SerializableObjectCacheSettings& objectCacheSettings)
{
    Queues();
    SubscribeLinkEvents();
    GameServerPeer->ConnectInBackground(address, port, false, objectCacheSettings,
                                        [this](std::exception_ptr error)
                                        { GameServerConnectionCallback(error); });
}

void NetworkingClient::GameServerConnectionCallback(std::exception_ptr error)
{
    const bool connected = GameServerPeer->GetConnectionState() == ConnectionState::Connected;
    if (error || !connected)
    {
        if (connected)
        {
            std::string text;
            try
            {
                std::rethrow_exception(error);
            }
            catch (const std::exception& e)
            {
                text = e.what();
            }
            catch (...)
            {
            }
            LogUtils::Log("Failed to connect to server: " + text);
        }
        else
        {
            LogUtils::Log("Failed to connect to server within timeout");
        }
        OnStatusChanged(StatusCode::ExceptionOnConnect);
        OnStatusChanged(StatusCode::Disconnect);
        return;
    }
    LogUtils::Log("Connected to the game server");
    OnStatusChanged(StatusCode::Connect);
}

void NetworkingClient::OnMessageReceived(const Message& message, SendMode sendMode)
{
    // The link's thread: copy, and hand the copy to the main thread.
    MessagePtr copy = message.Clone();
    ReceivedSlot* slot = TheReceivedSlots().Acquire();
    slot->token = _lifeToken;
    slot->client = this;
    slot->message = std::move(copy);
    slot->sendMode = sendMode;
    auto task = [slot]()
    {
        // Back to the pool however the handler ends (a body that does not read throws).
        struct Return
        {
            ReceivedSlot* slot;
            ~Return() { TheReceivedSlots().Release(slot); }
        } giveBack{slot};
        if (!slot->token.expired())
        {
            ReceivedMessageArgs arguments{slot->message.get(), slot->sendMode};
            slot->client->MessageReceived(arguments);
        }
    };
    // One trivially copied pointer: std::function stores it without allocating.
    static_assert(std::is_trivially_copyable_v<decltype(task)> && sizeof(task) == sizeof(slot));
    _queues->dispatchTaskQueue.Enqueue(task);
}

void NetworkingClient::OnGameServerDisconnected(bool local, int socketError, const ConnectionError* error)
{
    if (!local)
    {
        LogUtils::Log("Disconnected from server, error: " + std::to_string(socketError));
    }
    const bool hasKind = error != nullptr;
    const ConnectionErrorKind kind = hasKind ? error->kind : ConnectionErrorKind::Socket;
    std::string text = hasKind ? error->message : std::string();
    QueueTask(
        [this, hasKind, kind, text = std::move(text)]()
        {
            if (hasKind && kind == ConnectionErrorKind::EnetTimeout)
            {
                OnStatusChanged(StatusCode::TimeoutDisconnect);
            }
            else if (hasKind && kind == ConnectionErrorKind::EnetDisconnect)
            {
                OnStatusChanged(StatusCode::DisconnectByServerLogic);
            }
            else
            {
                LogUtils::Log("Disconnected from server, unknown exception: " + text);
            }
            OnStatusChanged(StatusCode::Disconnect);
        });
}

void NetworkingClient::OnStatusChanged(StatusCode statusCode)
{
    LogUtils::Log(std::string("============== OnStatusChanged: ") + StatusCodeName(statusCode) + ", " +
                  ClientStateName(State()) + " " + ServerConnectionName(Server()));
    switch (statusCode)
    {
    case StatusCode::SecurityExceptionOnConnect:
    case StatusCode::ExceptionOnConnect:
    case StatusCode::EncryptionFailedToEstablish:
        DisconnectedCause = DisconnectCause::ExceptionOnConnect;
        SetState(ClientState::Disconnecting);
        return;
    case StatusCode::TimeoutDisconnect:
        DisconnectedCause = DisconnectCause::ClientTimeout;
        SetState(ClientState::Disconnecting);
        return;
    case StatusCode::DisconnectByServerLogic:
        DisconnectedCause = DisconnectCause::DisconnectByServerLogic;
        SetState(ClientState::Disconnecting);
        return;
    case StatusCode::EncryptionEstablished:
        if (!AuthValues || AuthValues->Token.IsNull())
        {
            LogUtils::Log(std::string("Authenticate Token is null, State: ") + ClientStateName(State()));
        }
        if (MasterServerPeer && MasterServerPeer->SendAuthenticate(AuthValues.get()))
        {
            SetState(ClientState::Authenticating);
        }
        return;
    case StatusCode::Connect:
        switch (State())
        {
        case ClientState::ConnectingToHostGameServer:
            server = ServerConnection::HostGameServer;
            SetState(ClientState::ConnectedToHostGameServer);
            QueueTask([this]() { GameServerPeer->FetchServerTimeStamp(); });
            break;
        case ClientState::ConnectingToGameServer:
            server = ServerConnection::GameServer;
            SetState(ClientState::ConnectedToGameServer);
            QueueTask([this]() { GameServerPeer->FetchServerTimeStamp(); });
            break;
        case ClientState::ConnectingToMasterServer:
            server = ServerConnection::MasterServer;
            SetState(ClientState::ConnectedToMasterServer);
            ConnectionCallbackTargets().OnConnected();
            break;
        default:
            LogUtils::Error("Should not connect to any server when state was not ConnectingToXXX");
            break;
        }
        if (Server() == ServerConnection::MasterServer && AuthMode == AuthModeOption::Auth && AuthValues &&
            AuthValues->AuthType != CustomAuthenticationType::None)
        {
            if (MasterServerPeer)
            {
                MasterServerPeer->EstablishEncryption();
            }
            return;
        }
        [[fallthrough]];
    case StatusCode::Authenticate:
        switch (Server())
        {
        case ServerConnection::MasterServer:
            SetState(ClientState::ConnectedToMasterServer);
            if (failedRoomEntryOperation)
            {
                ReportFailedRoomEntry();
            }
            else
            {
                ConnectionCallbackTargets().OnConnectedToMaster();
            }
            break;
        case ServerConnection::GameServer:
        case ServerConnection::HostGameServer:
            SetState(ClientState::Joining);
            PreparePlayerPropertiesAndEnter();
            break;
        }
        return;
    case StatusCode::Disconnect:
    {
        const std::shared_ptr<Room> room = std::move(CurrentRoom);
        CurrentRoom.reset();
        _actorsByClientId.clear();
        const ServerConnection kind = Server();
        if ((kind == ServerConnection::GameServer || kind == ServerConnection::HostGameServer) && room)
        {
            HgsId.reset();
            MatchMakingCallbackTargets().OnLeftRoom();
        }
        switch (State())
        {
        case ClientState::Disconnected:
            break;
        case ClientState::DisconnectingFromGameServer:
            Connect(MasterServerIp, MasterServerPort, ServerConnection::MasterServer);
            break;
        case ClientState::DisconnectingFromMasterServer:
            Connect(GameServerIp, GameServerPort, ServerConnection::GameServer);
            break;
        case ClientState::DisconnectingFromHostGameServer:
            if (failedRoomEntryOperation)
            {
                ReportFailedRoomEntry();
            }
            break;
        default:
            SetState(ClientState::Disconnected);
            ConnectionCallbackTargets().OnDisconnected(DisconnectedCause);
            break;
        }
        return;
    }
    default:
        return;
    }
}

void NetworkingClient::PreparePlayerPropertiesAndEnter()
{
    EnterRoomParams& entry = enterRoomParamsCache;
    if (entry.JoinMode == JoinMode::RejoinOnly)
    {
        entry.PlayerProperties.reset();
    }
    else
    {
        Hashtable properties;
        if (entry.PlayerProperties)
        {
            Extensions::Merge(properties, &*entry.PlayerProperties);
        }
        Extensions::Merge(properties, &LocalPlayer->CustomProperties());
        if (tokenUserInfoCache)
        {
            properties.Set(Value(ActorProperties::CorvidUserName), Value(tokenUserInfoCache->userName));
            properties.Set(Value(ActorProperties::CorvidFullName), Value(tokenUserInfoCache->fullName));
            properties.Set(Value(ActorProperties::CorvidGender), Value(tokenUserInfoCache->gender));
        }
        if (!entry.UserId().empty())
        {
            properties.Set(ActorProperties::UserId, Value(entry.UserId()));
        }
        entry.PlayerProperties = std::move(properties);
    }
    if (lastJoinType == JoinType::CreateRoom)
    {
        GameServerPeer->OpCreateRoom(entry);
    }
    else
    {
        GameServerPeer->OpJoinRoom(entry);
    }
}

void NetworkingClient::ReportFailedRoomEntry()
{
    MessagePtr failed = std::move(failedRoomEntryOperation);
    MessageReader reader = failed->GetReader();
    const std::int16_t code = reader.ReadInt16();
    MatchMakingCallbackTargets().OnJoinRoomFailed(code, "");
}

void NetworkingClient::DisconnectToReconnect()
{
    switch (Server())
    {
    case ServerConnection::MasterServer:
        SetState(ClientState::DisconnectingFromMasterServer);
        if (MasterServerPeer)
        {
            MasterServerPeer->Disconnect();
        }
        break;
    case ServerConnection::GameServer:
        SetState(ClientState::DisconnectingFromGameServer);
        GameServerPeer->Disconnect();
        break;
    case ServerConnection::HostGameServer:
        SetState(ClientState::DisconnectingFromHostGameServer);
        GameServerPeer->Disconnect();
        break;
    }
}

void NetworkingClient::DisconnectGameServer()
{
    SetState(ClientState::DisconnectingFromGameServer);
    GameServerPeer->Disconnect();
}

void NetworkingClient::Disconnect(DisconnectCause cause)
{
    const ClientState current = State();
    if (current == ClientState::Disconnecting || current == ClientState::PeerCreated)
    {
        LogUtils::Log(std::string("Disconnect() call gets skipped due to State ") + ClientStateName(current) +
                      ". DisconnectedCause: " + DisconnectCauseName(DisconnectedCause) +
                      " Parameter cause: " + DisconnectCauseName(cause));
        return;
    }
    if (current == ClientState::Disconnected)
    {
        return;
    }
    SetState(ClientState::Disconnecting);
    DisconnectedCause = cause;
    if (GameServerPeer->GetConnectionState() == ConnectionState::Connected)
    {
        GameServerPeer->Disconnect();
    }
    if (MasterServerPeer && MasterServerPeer->IsConnected())
    {
        MasterServerPeer->Disconnect();
    }
}

bool NetworkingClient::ReconnectAndRejoin()
{
    if (State() == ClientState::ConnectedToGameServer)
    {
        LogUtils::Error("Could not rejoin room when already ConnectedToGameServer");
        return false;
    }
    if (GameServerIp.empty() || GameServerPort <= 0)
    {
        LogUtils::Log(
            "ReconnectAndRejoin() failed. It seems the client wasn't connected to a game server before "
            "(no address).");
        return false;
    }
    if (enterRoomParamsCache.RoomName().empty())
    {
        LogUtils::Log(
            "ReconnectAndRejoin() failed. It seems the client doesn't have any previous room to re-join.");
        return false;
    }
    lastJoinType = JoinType::JoinRoom;
    enterRoomParamsCache.JoinMode = JoinMode::RejoinOnly;
    Connect(GameServerIp, GameServerPort, ServerConnection::GameServer);
    return true;
}

bool NetworkingClient::OpLeaveRoom(bool becomeInactive, bool sendAuthCookie)
{
    (void)sendAuthCookie;
    SetState(ClientState::Leaving);
    MessageWriterPtr writer = MessageWriter::Create();
    LeaveRoomRequest{ID(), becomeInactive}.Write(*writer);
    SendBuilt(OperationCode::LeaveRoom, *writer, SendMode::Reliable, 0);
    return true;
}

bool NetworkingClient::CheckIfOpCanBeSent(std::uint8_t operationCode, const char* operationName) const
{
    bool linkExists = false;
    switch (operationCode)
    {
    case 11:
    case 21:
    case 30:
    case 31:
        linkExists = GameServerPeer != nullptr;
        break;
    case 15:
    case 16:
        linkExists = MasterServerPeer != nullptr;
        break;
    default:
        linkExists = GameServerPeer != nullptr || MasterServerPeer != nullptr;
        break;
    }
    if (!linkExists)
    {
        LogUtils::Error("Operation {0} ({1}) can't be sent because peer is null", operationName,
                        static_cast<int>(operationCode));
        return false;
    }
    const ClientState s = State();
    bool ready = false;
    switch (operationCode)
    {
    case 9:
    case 10:
        ready = s == ClientState::ConnectedToMasterServer || s == ClientState::JoinedLobby ||
                s == ClientState::ConnectedToGameServer;
        break;
    case 11:
    case 21:
    case 30:
    case 31:
    case 35:
        ready = InRoom();
        break;
    case 14:
    case 15:
        ready = s == ClientState::ConnectedToMasterServer || s == ClientState::JoinedLobby;
        break;
    case 16:
        ready = s == ClientState::JoinedLobby;
        break;
    case 51:
    case 52:
        ready = IsConnectedAndReady() || s == ClientState::ConnectingToMasterServer ||
                s == ClientState::ConnectingToGameServer;
        break;
    default:
        ready = IsConnected();
        break;
    }
    if (!ready)
    {
        LogUtils::Error(
            "Operation {0} ({1}) not called because client is not connected or not ready yet, client "
            "state: {2}",
            operationName, static_cast<int>(operationCode), ClientStateName(s));
        return false;
    }
    return true;
}

// --- receiving ---

void NetworkingClient::MessageReceived(const ReceivedMessageArgs& arguments)
{
    const Message& message = *arguments.message;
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
        InRoomCallbackTargets().OnRawMessage(arguments);
        break;
    }
}

void NetworkingClient::HandleJoinRoomEvent(const Message& message)
{
    JoinAnswer answer;
    ReadDictionaryBody(message, answer);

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
    for (const auto& [actorNr, table] : answer.actorProperties)
    {
        actorProperties.Set(Value(actorNr), Value(table));
        if (actorNr == answer.actorNr)
        {
            enteringProperties = Hashtable(table);
        }
    }
    const Hashtable* entering = enteringProperties ? &*enteringProperties : nullptr;

    std::shared_ptr<Player> player = CurrentRoom->GetPlayerShared(answer.actorNr);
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
    if (answer.clientId != ID())
    {
        InRoomCallbackTargets().OnPlayerEnteredRoom(player.get());
        return;
    }

    // The own join: the local player takes the number, replacing the entry made above.
    LocalPlayer->ChangeLocalID(answer.actorNr);
    CurrentRoom->StorePlayer(LocalPlayer);
    for (const std::int32_t actorNr : answer.actorList)
    {
        if (!CurrentRoom->GetPlayer(actorNr))
        {
            CurrentRoom->StorePlayer(CreatePlayer("", actorNr, false, nullptr));
        }
    }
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
    ReadoutProperties(&roomProperties, &actorProperties, -1);
    SetState(ClientState::Joined);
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
    if (outcome.knownPlayer && outcome.destroyPlayerObjects)
    {
        LogUtils::Log("DestroyPlayerObjects, actorNr:" + std::to_string(notice.actorNr));
        RoomFacadeServices::Get().DestroyPlayerObjects(notice.actorNr, true);
    }
}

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
            return;
        }
    }
}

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
        NetworkRpcEvent nested;
        ReadBody(message, nested);
        RoomFacadeServices::Get().ExecuteRpc(nested);
        return;
    }
    struct InUse
    {
        bool& flag;
        ~InUse() { flag = false; }
    } inUse{_rpcEventInUse};
    _rpcEventInUse = true;
    ReadBody(message, _rpcEvent);
    RoomFacadeServices::Get().ExecuteRpc(_rpcEvent);
}

void NetworkingClient::HandleCustomEvent(const Message& message)
{
    _callbacks.UpdateCallbackTargets();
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
    instantiateEvent.actorNr = instantiateEvent.senderActorNr;
    RoomFacadeServices::Get().NetworkInstantiate(instantiateEvent, instantiateEvent.isRoomObject);
}

void NetworkingClient::HandleDestroy(const Message& message)
{
    DeInstantiateBody body;
    ReadBody(message, body);
    if (!RoomFacadeServices::Get().RemoveViewObjectLocally(body.id))
    {
        LogUtils::Error("Could not find View with ID {0} to destroy", body.id);
    }
}

void NetworkingClient::HandleProperties(const Message& message)
{
    SetPropertiesRequest request;
    ReadDictionaryBody(message, request);
    const Hashtable properties(std::move(request.properties));
    if (request.IsForActor())
    {
        ReadoutProperties(nullptr, &properties, *request.actorNr);
    }
    else
    {
        ReadoutProperties(&properties, nullptr, -1);
    }
}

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
    if (lateness >= 76)
    {
        if (NetworkHandler* driver = NetworkHandler::Instance())
        {
            driver->ForceServerTimeSync = true;
        }
        return;
    }
    const std::int32_t halfRtt = rtt >= 0 ? rtt / 2 : -((1 - rtt) / 2);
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
    const Room* room = CorvidNetworkServices::Get().OfflineMode() ? facade.OfflineRoom() : CurrentRoom.get();
    const Player* sender = room ? room->GetPlayer(closeEvent.senderActorNr) : nullptr;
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

void NetworkingClient::ReadoutProperties(const Hashtable* roomProperties, const Hashtable* actorProperties,
                                         std::int32_t targetActorNr)
{
    if (roomProperties && CurrentRoom)
    {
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
            return;
        }
        Hashtable scratch;
        const Hashtable& table = ReadoutPropertiesForActorNr(*actorProperties, targetActorNr, scratch);
        player->InternalCacheProperties(&table);
        InRoomCallbackTargets().OnPlayerPropertiesUpdate(player, table);
        return;
    }
    for (const ValuePair& entry : *actorProperties)
    {
        const std::int32_t* actorNr = entry.key.Get<std::int32_t>();
        const Table* table = entry.value.Get<Table>();
        if (!actorNr || !table)
        {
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

// --- sending ---

bool NetworkingClient::SendBuilt(std::uint8_t tag, const MessageWriter& writer, SendMode sendMode,
                                 int connectionId)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessagePtr message = Message::Create(tag, writer);
    return GameServerPeer->SendMessage(*message, sendMode, connectionId);
}

bool NetworkingClient::SendMessage(const Message& message, SendMode sendMode)
{
    return GameServerPeer && GameServerPeer->SendMessage(message, sendMode, 0);
}

bool NetworkingClient::OpRaiseRpcEvent(const NetworkRpcEvent& rpcEvent)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessageWriterPtr writer = MessageWriter::Create();
    if (!rpcEvent.Write(*writer))
    {
        LogUtils::Error("RPC " + rpcEvent.MethodName + " not sent: its parameters have no encoding");
        return false;
    }
    if (CorvidNetworkServices::Get().EnableNetworkMonitor())
    {
        NetworkMonitor::Record(RPCRecord("R-" + std::to_string(rpcEvent.ViewId) + "-" + rpcEvent.MethodName,
                                         static_cast<int>(writer->Length()),
                                         FrameWork::LocalDateTime::Now()));
    }
    return SendBuilt(OperationCode::RpcEvent, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpRaiseCustomEvent(CustomEvent& customEvent, const Models::SendOptions& sendOptions)
{
    if (!GameServerPeer || CorvidNetworkServices::Get().OfflineMode())
    {
        return false;
    }
    const SendMode mode = sendOptions.SendMode;
    auto sendToServer = [&]()
    {
        MessageWriterPtr writer = MessageWriter::Create();
        if (!customEvent.Write(*writer))
        {
            LogUtils::Error("Custom event {0} not sent: its content has no encoding",
                            static_cast<int>(customEvent.EventCode));
            return false;
        }
        return SendBuilt(OperationCode::RaiseEvent, *writer, mode, 0);
    };
    if (mode == SendMode::Reliable || !RoomFacadeServices::Get().PunchingEnabled() ||
        ServerMode != Corvid::Network::ServerMode::Client || !PunchManager)
    {
        return sendToServer();
    }

    auto addReceiver = [this](std::int32_t actorNr)
    {
        for (const std::int32_t known : _actorsToSendTo)
        {
            if (known == actorNr)
            {
                return;
            }
        }
        _actorsToSendTo.push_back(actorNr);
    };
    _actorsToSendTo.clear();
    RaiseEventOptions& options = customEvent.RaiseEventOptions;
    if (!options.TargetActors.empty())
    {
        for (const std::int32_t actorNr : options.TargetActors)
        {
            addReceiver(actorNr);
        }
    }
    else if (CurrentRoom)
    {
        switch (options.Receivers)
        {
        case ReceiveGroup::All:
        case ReceiveGroup::Others:
            for (const auto& [actorNr, player] : CurrentRoom->Players())
            {
                if (!player->IsInactive() && (options.Receivers == ReceiveGroup::All || !player->IsLocal()))
                {
                    addReceiver(actorNr);
                }
            }
            break;
        case ReceiveGroup::MasterClient:
            addReceiver(CurrentRoom->MasterClientId());
            break;
        default:
            LogUtils::Warning("Unrecognized send target");
            break;
        }
    }
    if (_actorsToSendTo.empty())
    {
        return true;
    }

    _reusable.clear();
    {
        MessageWriterPtr writer = MessageWriter::Create();
        if (!customEvent.Write(*writer))
        {
            _actorsToSendTo.clear();
            return false;
        }
        MessagePtr message = Message::Create(OperationCode::RaiseEvent, *writer);
        for (const std::int32_t actorNr : _actorsToSendTo)
        {
            if (PunchManager->HasPunchedConnection(actorNr))
            {
                MessagePtr copy = message->Clone();
                GameServerPeer->SendMessage(*copy, mode, actorNr);
                _reusable.push_back(actorNr);
            }
        }
    }
    std::erase_if(_actorsToSendTo,
                  [this](std::int32_t actorNr)
                  {
                      for (const std::int32_t sent : _reusable)
                      {
                          if (sent == actorNr)
                          {
                              return true;
                          }
                      }
                      return false;
                  });
    _reusable.clear();
    if (_actorsToSendTo.empty())
    {
        return true;
    }
    options.TargetActors.assign(_actorsToSendTo.begin(), _actorsToSendTo.end());
    _actorsToSendTo.clear();
    return sendToServer();
}

bool NetworkingClient::OpRaiseInstantiateEvent(const InstantiateEvent& instantiateEvent)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessageWriterPtr writer = MessageWriter::Create();
    if (!instantiateEvent.Write(*writer))
    {
        LogUtils::Error("Instantiation of " + instantiateEvent.templateName +
                        " not sent: its data has no encoding");
        return false;
    }
    return SendBuilt(OperationCode::Instantiate, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpRaiseOwnershipEvent(const OwnershipEvent& ownershipEvent)
{
    if (!GameServerPeer || CorvidNetworkServices::Get().OfflineMode())
    {
        return false;
    }
    LogUtils::Log("OpRaiseOwnershipEvent" + std::to_string(ownershipEvent.senderActorNr) + " " +
                  std::to_string(ownershipEvent.targetActorNr));
    MessageWriterPtr writer = MessageWriter::Create();
    ownershipEvent.Write(*writer);
    return SendBuilt(OperationCode::OwnershipEvent, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpCloseConnection(const CloseConnectionEvent& closeEvent)
{
    if (!GameServerPeer)
    {
        return false;
    }
    MessageWriterPtr writer = MessageWriter::Create();
    closeEvent.Write(*writer);
    return SendBuilt(OperationCode::CloseConnection, *writer, SendMode::Reliable, 0);
}

bool NetworkingClient::OpChangeGroups(const std::optional<std::vector<std::uint8_t>>& groupsToRemove,
                                      const std::optional<std::vector<std::uint8_t>>& groupsToAdd)
{
    return GameServerPeer && GameServerPeer->OpChangeGroups(groupsToRemove, groupsToAdd);
}

bool NetworkingClient::OpSetPropertiesOfRoom(const Hashtable& properties, const Hashtable* expectedProperties)
{
    if (CorvidNetworkServices::Get().OfflineMode() ||
        !CheckIfOpCanBeSent(OperationCode::SetProperties, "SetProperties"))
    {
        return false;
    }
    if (properties.Empty())
    {
        LogUtils::Log("OpSetPropertiesOfRoom() failed. gameProperties must not be null nor empty.");
        return false;
    }
    return GameServerPeer->OpSetPropertiesOfRoom(CurrentRoom ? CurrentRoom->Name() : std::string(),
                                                 properties, expectedProperties);
}

bool NetworkingClient::OpSetPropertiesOfActor(std::int32_t actorNr, const Hashtable& properties,
                                              const Hashtable* expectedProperties)
{
    if (CorvidNetworkServices::Get().OfflineMode() ||
        !CheckIfOpCanBeSent(OperationCode::SetProperties, "SetProperties"))
    {
        return false;
    }
    if (properties.Empty())
    {
        LogUtils::Log("OpSetPropertiesOfActor() failed. actorProperties must not be null nor empty.");
        return false;
    }
    return GameServerPeer->OpSetPropertiesOfActor(actorNr, properties, expectedProperties);
}

} // namespace Corvid::Network
