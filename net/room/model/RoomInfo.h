#pragma once

#include <cstdint>
#include <string>

#include "net/room/model/Hashtable.h"

namespace Corvid::Network
{

// A room as lobby lists and rooms share it: its options and its custom (string-keyed) properties.
class RoomInfo
{
public:
    RoomInfo(std::string name, const Utilities::Hashtable* roomProperties);
    virtual ~RoomInfo() = default;

    const Utilities::Hashtable& CustomProperties() const { return customProperties; }
    const std::string& Name() const { return name; }
    virtual int PlayerCount() const { return playerCount; }
    void SetPlayerCount(int count) { playerCount = count; }
    std::int32_t MasterClientId() const { return masterClientId; }
    bool IsOpen() const { return isOpen; }
    bool IsVisible() const { return isVisible; }
    std::uint8_t MaxPlayers() const { return maxPlayers; }
    bool RemovedFromList() const { return removedFromList; }

    // Applies a received property table: the option keys set their fields, the string keys merge
    // into the custom properties and a custom property set to null is deleted. A removal flag of
    // true stops the reading. False when an option key holds a value of another type; the keys
    // before it have been applied then.
    virtual bool InternalCacheProperties(const Utilities::Hashtable* properties);

protected:
    bool removedFromList = false;
    Utilities::Hashtable customProperties;
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    std::uint8_t maxPlayers = 0;
    std::int32_t playerTtl = 0;
    int playerCount = 0;
    bool autoCleanUp = true;
    std::int32_t masterClientId = 0;
};

} // namespace Corvid::Network
