#include "engine/assets/ComponentRegistry.h"

namespace Engine
{

std::map<std::string, ComponentRegistry::Entry, std::less<>>& ComponentRegistry::Entries()
{
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName)
{
    const auto& entries = Entries();
    const auto it = entries.find(typeName);
    return it != entries.end() ? &it->second : nullptr;
}

void ComponentRegistry::Unregister(std::string_view typeName)
{
    auto& entries = Entries();
    const auto it = entries.find(typeName);
    if (it != entries.end())
        entries.erase(it);
}

} // namespace Engine
