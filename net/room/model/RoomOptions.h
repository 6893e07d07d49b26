#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/room/model/Hashtable.h"

namespace Corvid::Network
{

// Options of a room to create or join; they become the room options of the request.
class RoomOptions
{
public:
    bool isVisible = true;
    bool isOpen = true;
    std::uint8_t MaxPlayers = 0;
    std::int32_t PlayerTtl = 0;
    std::string GameId;
    std::string GameScene;
    std::optional<Utilities::Hashtable> CustomRoomProperties;
    std::vector<std::string> CustomRoomPropertiesForLobby;

    bool IsVisible() const { return isVisible; }
    void SetIsVisible(bool value) { isVisible = value; }
    bool IsOpen() const { return isOpen; }
    void SetIsOpen(bool value) { isOpen = value; }

    // The room options as the create and join requests carry them: 253 open, 254 visible, 244 game
    // id ("!none" when empty), 250 lobby-listed names, the custom properties under their string
    // keys, and 255 the player limit when there is one.
    Utilities::Hashtable ToGameProperties() const;
};

} // namespace Corvid::Network
