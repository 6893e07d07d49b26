#include "net/objects/facade/ServerCallFilter.h"

#include "net/objects/facade/RpcAuthority.h"
#include "net/objects/facade/RpcClassMethods.h"

namespace Corvid::Network
{

ServerCallFilter& ServerCallFilter::Process()
{
    static ServerCallFilter filter;
    return filter;
}

void ServerCallFilter::Rebuild()
{
    std::lock_guard guard(_mutex);
    RebuildLocked();
}

void ServerCallFilter::AllowFromAnyPeer(const std::string& methodName)
{
    std::lock_guard guard(_mutex);
    if (_anyPeer.insert(methodName).second)
    {
        RebuildLocked();
    }
}

bool ServerCallFilter::IsServerOnly(std::int32_t methodHash) const
{
    std::lock_guard guard(_mutex);
    return _serverOnly.count(methodHash) != 0;
}

void ServerCallFilter::RebuildLocked()
{
    // true: every name of the hash is a server call.
    std::unordered_map<std::int32_t, bool> kinds;
    for (const RpcClassRegistry::TableFunction table : RpcClassRegistry::All())
    {
        for (const RpcMethod& method : table().Methods())
        {
            const RpcDirection direction = RpcAuthority::DirectionOf(method.Name());
            const bool serverOnly =
                (direction == RpcDirection::ClientRpc || direction == RpcDirection::TargetRpc) &&
                _anyPeer.count(method.Name()) == 0;
            const auto [entry, fresh] = kinds.emplace(method.HashCode(), serverOnly);
            if (!fresh)
            {
                entry->second = entry->second && serverOnly;
            }
        }
    }
    _serverOnly.clear();
    for (const auto& [hash, serverOnly] : kinds)
    {
        if (serverOnly)
        {
            _serverOnly.insert(hash);
        }
    }
}

} // namespace Corvid::Network
