#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Corvid::Network
{

// The method hashes that only the server participant may have relayed: every Rpc...Client and
// TargetRpc...Target name of the registered remote-callable classes, less the names any peer may
// send. A hash that a name of another kind shares is left to the receivers to judge. Built on the
// main thread; read by the room plug-in on the poll thread.
class ServerCallFilter
{
public:
    static ServerCallFilter& Process();

    // Reads every registered class's names again.
    void Rebuild();
    void AllowFromAnyPeer(const std::string& methodName);
    bool IsServerOnly(std::int32_t methodHash) const;

private:
    void RebuildLocked();

    mutable std::mutex _mutex;
    std::unordered_set<std::string> _anyPeer;
    std::unordered_set<std::int32_t> _serverOnly;
};

} // namespace Corvid::Network
