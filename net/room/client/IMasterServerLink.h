#pragma once

#include <cstdint>
#include <string>

#include "net/room/master/MasterServerModels.h"

namespace Corvid::Network
{

class AuthenticationValues;

// What the room client's state machine and the driver ask of the master-server client. The
// request operations return the number of the request sent.
class IMasterServerLink
{
public:
    virtual ~IMasterServerLink() = default;
    virtual void Connect(const std::string& address, int port) = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    // Main thread: handles every packet the link has received.
    virtual void ProcessPackets() = 0;
    virtual void EstablishEncryption() = 0;
    // False when the authentication request could not be sent.
    virtual bool SendAuthenticate(const AuthenticationValues* values) = 0;
    virtual std::uint16_t JoinLobby(const Models::JoinLobbyRequest& request) = 0;
    virtual std::uint16_t LeaveLobby(const Models::LeaveLobbyRequest& request) = 0;
    virtual std::uint16_t CreateGame(const Models::CreateGameRequest& request) = 0;
    virtual std::uint16_t RoomJoinGame(const Models::RoomJoinGameRequest& request) = 0;
    virtual std::uint16_t CreateTicketAndJoinGame(const Models::CreateTicketRequest& request) = 0;
    virtual std::uint16_t StopMatchMaking(const Models::StopMatchMakingRequest& request) = 0;
};

} // namespace Corvid::Network
