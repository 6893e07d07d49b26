#pragma once

#include <string>

#include "net/room/wire/Value.h"

namespace Corvid::Network::Server
{

// Who may write which keys, and with which types. Room and player tables use byte keys for the
// protocol's own entries; those keep their types, and a player's identity is the server's.
class PropertyRules
{
public:
    // The well-known room keys: 255 byte, 254 and 253 bool, 250 an array of names, 248, 246 and
    // 245 int, 244 string.
    static bool RoomTypesOk(const Table& properties);
    // The well-known player keys: 255, 253 and 252 string, 254 bool.
    static bool PlayerTypesOk(const Table& properties);
    // Whether a player may write these for itself: string keys, its nick name (255) and its punch
    // information (252); its user id (253) only unchanged. Every other byte key is the server's.
    static bool PlayerMayWrite(const Table& properties, const std::string& ownUserId);
};

} // namespace Corvid::Network::Server
