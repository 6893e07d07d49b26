#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/room/model/Hashtable.h"

namespace Corvid::Network
{

class Room;

// One room participant. A class apart from the game's own character.
class Player : public std::enable_shared_from_this<Player>
{
public:
    Player(std::string nickName, std::int32_t actorNumber, bool isLocal,
           const Utilities::Hashtable* properties = nullptr);
    virtual ~Player() = default;

    // The room that holds the player; set and cleared by the room.
    Room* RoomReference = nullptr;
    // Free slot for the game's own reference.
    std::any TagObject;
    // Why the player left (a DisconnectCause), from its leave notice.
    std::uint8_t LeaveReason = 0;

    bool IsLocal() const { return _isLocal; }
    std::int32_t ActorNumber() const { return actorNumber; }
    const std::string& NickName() const { return nickName; }
    // A local player publishes a changed name.
    void SetNickName(const std::string& value);
    const std::optional<std::string>& UserId() const { return _userId; }
    void SetUserId(std::optional<std::string> value) { _userId = std::move(value); }
    bool HasRejoined() const { return _hasRejoined; }
    void SetHasRejoined(bool value) { _hasRejoined = value; }
    bool IsInactive() const { return _isInactive; }
    void SetIsInactive(bool value) { _isInactive = value; }
    const Utilities::Hashtable& CustomProperties() const { return _customProperties; }
    // The published punch information, as JSON text (empty when none).
    const std::string& PunchInfo() const { return _punchInfo; }

    bool IsMasterClient() const;
    // The player with that number in the same room; null without a room.
    Player* Get(std::int32_t actorNumber) const;
    // Gives the local player a new number, moving it in its room. Others are left as they are.
    void ChangeLocalID(std::int32_t newId);

    // Sends the nick name as player property 255: false without a room, true offline.
    bool SetPlayerNameProperty();

    // Applies a received property table: name, user id, inactive flag, punch information, custom
    // properties (null deletes). The local player's own name wins over the server's. False when a
    // protocol key holds a value of another type.
    virtual bool InternalCacheProperties(const Utilities::Hashtable* properties);

    bool SetCustomProperties(const Utilities::Hashtable& properties,
                             const Utilities::Hashtable* expectedProperties = nullptr);
    // Publishes the local player's punch information (JSON text) as player property 252.
    bool SetPunchInfo(const std::string& infoJson);

    bool IsSpectator() const;
    void SetIsSpectator(bool value);

private:
    std::int32_t actorNumber = -1;
    Utilities::Hashtable _customProperties;
    bool _isLocal = false;
    std::string nickName;
    std::optional<std::string> _userId;
    bool _hasRejoined = false;
    bool _isInactive = false;
    std::string _punchInfo;
};

} // namespace Corvid::Network
