#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Corvid::Network
{

class RpcClassMethods;

// The process's remote-method tables: which classes have entered their methods, and one table
// from a method name's hash to the name, shared by all classes. Main thread only.
class RPCMethodCache
{
public:
    static std::int32_t GetStableHashCode(std::string_view name);

    // Enters the class's methods into the hash table on its first use (logging hash collisions,
    // the earlier name is kept) and returns the class's list.
    static const RpcClassMethods& GetOrSetRpcMethodsCache(const RpcClassMethods& methods);
    // The name of a hash, or null when no class entered it.
    static const std::string* NameOf(std::int32_t hashCode);
    // Empties both tables.
    static void Clear();

private:
    static std::unordered_set<const RpcClassMethods*>& Classes();
    static std::unordered_map<std::int32_t, std::string>& Hashes();
};

} // namespace Corvid::Network
