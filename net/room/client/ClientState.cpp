#include "net/room/client/ClientState.h"

namespace Corvid::Network
{

const char* ClientStateName(ClientState state)
{
    switch (state)
    {
    case ClientState::PeerCreated:
        return "PeerCreated";
    case ClientState::Authenticating:
        return "Authenticating";
    case ClientState::Authenticated:
        return "Authenticated";
    case ClientState::JoiningLobby:
        return "JoiningLobby";
    case ClientState::JoinedLobby:
        return "JoinedLobby";
    case ClientState::Joining:
        return "Joining";
    case ClientState::Joined:
        return "Joined";
    case ClientState::Leaving:
        return "Leaving";
    case ClientState::Connected:
        return "Connected";
    case ClientState::Disconnecting:
        return "Disconnecting";
    case ClientState::Disconnected:
        return "Disconnected";
    case ClientState::ConnectedToMasterServer:
        return "ConnectedToMasterServer";
    case ClientState::DisconnectingFromGameServer:
        return "DisconnectingFromGameServer";
    case ClientState::ConnectingToMasterServer:
        return "ConnectingToMasterServer";
    case ClientState::DisconnectingFromMasterServer:
        return "DisconnectingFromMasterServer";
    case ClientState::ConnectingToGameServer:
        return "ConnectingToGameServer";
    case ClientState::ConnectedToGameServer:
        return "ConnectedToGameServer";
    case ClientState::ConnectingToHostGameServer:
        return "ConnectingToHostGameServer";
    case ClientState::ConnectedToHostGameServer:
        return "ConnectedToHostGameServer";
    case ClientState::DisconnectingFromHostGameServer:
        return "DisconnectingFromHostGameServer";
    }
    return "";
}

const char* ServerConnectionName(ServerConnection server)
{
    switch (server)
    {
    case ServerConnection::MasterServer:
        return "MasterServer";
    case ServerConnection::GameServer:
        return "GameServer";
    case ServerConnection::HostGameServer:
        return "HostGameServer";
    }
    return "";
}

const char* StatusCodeName(StatusCode code)
{
    switch (code)
    {
    case StatusCode::SecurityExceptionOnConnect:
        return "SecurityExceptionOnConnect";
    case StatusCode::ExceptionOnConnect:
        return "ExceptionOnConnect";
    case StatusCode::Connect:
        return "Connect";
    case StatusCode::Disconnect:
        return "Disconnect";
    case StatusCode::Exception:
        return "Exception";
    case StatusCode::SendError:
        return "SendError";
    case StatusCode::ExceptionOnReceive:
        return "ExceptionOnReceive";
    case StatusCode::TimeoutDisconnect:
        return "TimeoutDisconnect";
    case StatusCode::DisconnectByServerTimeout:
        return "DisconnectByServerTimeout";
    case StatusCode::DisconnectByServerUserLimit:
        return "DisconnectByServerUserLimit";
    case StatusCode::DisconnectByServerLogic:
        return "DisconnectByServerLogic";
    case StatusCode::DisconnectByServerReasonUnknown:
        return "DisconnectByServerReasonUnknown";
    case StatusCode::EncryptionEstablished:
        return "EncryptionEstablished";
    case StatusCode::EncryptionFailedToEstablish:
        return "EncryptionFailedToEstablish";
    case StatusCode::Authenticate:
        return "Authenticate";
    }
    return "";
}

} // namespace Corvid::Network
