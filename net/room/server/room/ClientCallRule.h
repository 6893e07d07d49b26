#pragma once

#include <cstdint>

namespace Corvid::Network::Server
{

// What the room plug-in does with a remote call from anyone but the room's server participant.
enum class ClientCallRule : std::uint8_t
{
    Relay,        // a call any participant may send
    ServerOnly,   // a call only the server participant may send: refused
    Unregistered, // no registered method has the call's hash: refused
};

} // namespace Corvid::Network::Server
