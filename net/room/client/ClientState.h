#pragma once

#include <cstdint>

namespace Corvid::Network
{

// The room client's connection state.
enum class ClientState : std::int32_t
{
    PeerCreated = 0,
    Authenticating = 1,
    Authenticated = 2,
    JoiningLobby = 3,
    JoinedLobby = 4,
    Joining = 5,
    Joined = 6,
    Leaving = 7,
    Connected = 8,
    Disconnecting = 9,
    Disconnected = 10,
    ConnectedToMasterServer = 11,
    DisconnectingFromGameServer = 12,
    ConnectingToMasterServer = 13,
    DisconnectingFromMasterServer = 14,
    ConnectingToGameServer = 15,
    ConnectedToGameServer = 16,
    ConnectingToHostGameServer = 17,
    ConnectedToHostGameServer = 18,
    DisconnectingFromHostGameServer = 19,
    DisconnectingFromGameserver = 12,
    ConnectingToMasterserver = 13,
    DisconnectingFromMasterserver = 14,
    ConnectingToGameserver = 15,
    ConnectedToGameserver = 16,
};

enum class ServerMode : std::int32_t
{
    Host = 0,
    Server = 1,
    Client = 2,
};

// The kind of the current link.
enum class ServerConnection : std::int32_t
{
    MasterServer = 0,
    GameServer = 1,
    HostGameServer = 2,
};

// The kind of the last entry request.
enum class JoinType : std::int32_t
{
    CreateRoom = 0,
    JoinRoom = 1,
    JoinRandomRoom = 2,
    JoinRandomOrCreateRoom = 3,
    JoinOrCreateRoom = 4,
};

enum class AuthModeOption : std::int32_t
{
    Auth = 0,
};

enum class CustomAuthenticationType : std::uint8_t
{
    Custom = 0,
    Corvid = 1,
    Social = 2,
    None = 255,
};

// The events that drive the state machine.
enum class StatusCode : std::int32_t
{
    SecurityExceptionOnConnect = 1022,
    ExceptionOnConnect = 1023,
    Connect = 1024,
    Disconnect = 1025,
    Exception = 1026,
    SendError = 1030,
    ExceptionOnReceive = 1039,
    TimeoutDisconnect = 1040,
    DisconnectByServerTimeout = 1041,
    DisconnectByServerUserLimit = 1042,
    DisconnectByServerLogic = 1043,
    DisconnectByServerReasonUnknown = 1044,
    EncryptionEstablished = 1048,
    EncryptionFailedToEstablish = 1049,
    Authenticate = 230,
};

// Names as the log lines show them; the first name of an aliased value.
const char* ClientStateName(ClientState state);
const char* ServerConnectionName(ServerConnection server);
const char* StatusCodeName(StatusCode code);

} // namespace Corvid::Network
