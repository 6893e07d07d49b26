#pragma once

#include "net/room/server/room/GroupManager.h"
#include "net/room/server/room/PropertyBag.h"

namespace Corvid::Network::Server
{

// Room properties and interest groups. Every new room's properties already hold 255 = byte 0.
class GameState
{
public:
    GameState() { Properties.Set(Value(std::uint8_t{255}), Value(std::uint8_t{0})); }

    PropertyBag Properties;
    GroupManager groupManager;
};

} // namespace Corvid::Network::Server
