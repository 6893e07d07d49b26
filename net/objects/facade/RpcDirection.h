#pragma once

#include <cstdint>

namespace Corvid::Network
{

// The direction of a remote-call name: read from its pattern, or declared in the class's list
// (CORVID_RPC_SERVER_ONLY, CORVID_RPC_COMMAND).
enum class RpcDirection : std::uint8_t
{
    Unrestricted, // any peer may send it
    Command,      // Cmd... or declared: a client asks; runs on the server for the owner or controller
    ClientRpc,    // Rpc...Client or declared server-only: the server tells clients
    TargetRpc,    // TargetRpc...Target: the server tells one client
};

constexpr bool IsServerOnly(RpcDirection direction)
{
    return direction == RpcDirection::ClientRpc || direction == RpcDirection::TargetRpc;
}

} // namespace Corvid::Network
