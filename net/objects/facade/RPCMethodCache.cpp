#include "net/objects/facade/RPCMethodCache.h"

#include "framework/log/LogUtils.h"
#include "net/objects/facade/RpcClassMethods.h"
#include "net/room/wire/Utf16.h"

namespace Corvid::Network
{

std::int32_t RPCMethodCache::GetStableHashCode(std::string_view name)
{
    return Corvid::Network::GetStableHashCode(name);
}

std::unordered_set<const RpcClassMethods*>& RPCMethodCache::Classes()
{
    static std::unordered_set<const RpcClassMethods*> classes;
    return classes;
}

std::unordered_map<std::int32_t, std::string>& RPCMethodCache::Hashes()
{
    static std::unordered_map<std::int32_t, std::string> hashes;
    return hashes;
}

const RpcClassMethods& RPCMethodCache::GetOrSetRpcMethodsCache(const RpcClassMethods& methods)
{
    if (!Classes().insert(&methods).second)
    {
        return methods;
    }
    auto& hashes = Hashes();
    for (const RpcMethod& method : methods.Methods())
    {
        const auto [entry, added] = hashes.try_emplace(method.HashCode(), method.Name());
        if (!added && entry->second != method.Name())
        {
            FrameWork::LogUtils::Error("Function " + method.Name() + " and " + entry->second +
                                       " have the same hash.  Please rename one of them");
        }
    }
    return methods;
}

const std::string* RPCMethodCache::NameOf(std::int32_t hashCode)
{
    const auto& hashes = Hashes();
    const auto it = hashes.find(hashCode);
    return it == hashes.end() ? nullptr : &it->second;
}

void RPCMethodCache::Clear()
{
    Classes().clear();
    Hashes().clear();
}

} // namespace Corvid::Network
