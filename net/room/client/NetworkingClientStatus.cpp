// Status changes of the links (connected, authenticated, disconnected), the room entry that follows a
// connection, disconnecting and rejoining.
#include "net/room/client/NetworkingClient.h"

#include "framework/log/LogUtils.h"
#include "net/room/client/IMasterServerLink.h"
#include "net/room/model/Extensions.h"
#include "net/room/protocol/ActorProperties.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;
using Utilities::Extensions;
using Utilities::Hashtable;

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

} // namespace Corvid::Network
