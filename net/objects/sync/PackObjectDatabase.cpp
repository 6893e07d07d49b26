#include "net/objects/sync/PackObjectDatabase.h"

#include "engine/scene/Component.h"
#include "engine/services/Log.h"

#include <string>
#include <unordered_map>

namespace Corvid::Network
{

namespace
{
std::unordered_map<std::type_index, PackObjectDatabase::PackObjectInfo>& Lookup()
{
    static std::unordered_map<std::type_index, PackObjectDatabase::PackObjectInfo> packObjInfoLookup;
    return packObjInfoLookup;
}
} // namespace

const PackObjectDatabase::PackObjectInfo* PackObjectDatabase::GetPackObjectInfo(std::type_index type)
{
    const auto& lookup = Lookup();
    const auto found = lookup.find(type);
    return found == lookup.end() ? nullptr : &found->second;
}

const PackObjectDatabase::PackObjectInfo*
PackObjectDatabase::GetPackObjectInfo(const Engine::Component& component)
{
    return GetPackObjectInfo(std::type_index(typeid(component)));
}

bool PackObjectDatabase::Add(std::type_index type, const PackObjectInfo& info)
{
    if (!Lookup().emplace(type, info).second)
    {
        Engine::Log::Error(std::string("Packing record registered twice for ") + type.name());
        return false;
    }
    return true;
}

int32_t PackObjectDatabase::Count()
{
    return static_cast<int32_t>(Lookup().size());
}

} // namespace Corvid::Network
