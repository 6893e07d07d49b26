#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "net/room/server/room/ClientCallRule.h"

namespace Corvid::Network
{

// What the room plug-in does with a remote call from anyone but the server participant, by method
// hash: relay it when some registered method has the hash; refuse it when no registered method has
// it, or when every registered method of the hash is server-only (declared, or Rpc...Client and
// TargetRpc...Target) and not a name any peer may send. Built on the main thread; read by the room
// plug-in on the poll thread.
class ServerCallFilter
{
public:
    static ServerCallFilter& Process();

    // Reads every registered class's methods again.
    void Rebuild();
    void AllowFromAnyPeer(const std::string& methodName);
    Server::ClientCallRule RuleOf(std::int32_t methodHash) const;

private:
    void RebuildLocked();

    mutable std::mutex _mutex;
    std::unordered_set<std::string> _anyPeer;
    std::unordered_map<std::int32_t, Server::ClientCallRule> _rules;
};

} // namespace Corvid::Network
