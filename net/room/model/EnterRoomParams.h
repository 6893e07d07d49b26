#pragma once

#include <optional>
#include <string>

#include "net/room/model/Hashtable.h"
#include "net/room/model/RoomOptions.h"
#include "net/room/model/TypedLobby.h"
#include "net/room/protocol/DictionaryBodies.h"
#include "net/room/protocol/MatchmakingTypes.h"

namespace Corvid::Network
{

// The parameters with which a room is entered. Room name, user id and password are stripped of
// invalid characters when set, with an error log.
class EnterRoomParams
{
public:
    Corvid::Network::RoomOptions RoomOptions;
    std::optional<TypedLobby> Lobby;
    std::optional<Utilities::Hashtable> PlayerProperties;
    Corvid::Network::JoinMode JoinMode = Corvid::Network::JoinMode::Default;

    const std::string& RoomName() const { return _roomName; }
    void SetRoomName(const std::string& value);
    const std::string& UserId() const { return _userId; }
    void SetUserId(const std::string& value);
    const std::string& Password() const { return _password; }
    void SetPassword(const std::string& value);

    // The create or join request body for these parameters.
    EnterRoomRequest ToRequest(const std::optional<std::string>& hgsId) const;

private:
    std::string _roomName;
    std::string _userId;
    std::string _password;
};

} // namespace Corvid::Network
