#include "net/objects/facade/ServerCallFilter.h"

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

Server::ClientCallRule ServerCallFilter::RuleOf(std::int32_t methodHash) const
{
    std::lock_guard guard(_mutex);
    const auto it = _rules.find(methodHash);
    return it == _rules.end() ? Server::ClientCallRule::Unregistered : it->second;
}

void ServerCallFilter::RebuildLocked()
{
    _rules.clear();
    for (const RpcClassRegistry::TableFunction table : RpcClassRegistry::All())
    {
        for (const RpcMethod& method : table().Methods())
        {
            const bool serverOnly = IsServerOnly(method.Direction()) && _anyPeer.count(method.Name()) == 0;
            const Server::ClientCallRule rule =
                serverOnly ? Server::ClientCallRule::ServerOnly : Server::ClientCallRule::Relay;
            // A hash that a method of another direction shares is left to the receivers to judge.
            const auto [entry, fresh] = _rules.emplace(method.HashCode(), rule);
            if (!fresh && entry->second != rule)
            {
                entry->second = Server::ClientCallRule::Relay;
            }
        }
    }
}

} // namespace Corvid::Network
