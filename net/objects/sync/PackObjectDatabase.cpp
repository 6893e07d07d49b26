#include "net/objects/sync/PackObjectDatabase.h"

#include "engine/scene/Component.h"
#include "engine/services/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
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

std::unordered_map<std::string, PackObjectDatabase::InitializeDelegate>& Packers()
{
    static std::unordered_map<std::string, PackObjectDatabase::InitializeDelegate> packers;
    return packers;
}

} // namespace

const PackObjectDatabase::PackObjectInfo* PackObjectDatabase::Registered(std::type_index type)
{
    const auto& lookup = Lookup();
    const auto found = lookup.find(type);
    return found == lookup.end() ? nullptr : &found->second;
}

const PackObjectDatabase::PackObjectInfo* PackObjectDatabase::GetPackObjectInfo(std::type_index type)
{
    if (const PackObjectInfo* info = Registered(type))
        return info;
    const auto& packers = Packers();
    if (packers.empty())
        return nullptr;
    const std::string name = SimpleName(type);
    const auto packer = packers.find("Pack_" + name);
    if (packer == packers.end())
        return nullptr;
    Engine::Log::Error("BRUTE FORCE Pack_" + name + ". This shouldn't happen.");
    packer->second();
    return Registered(type);
}

bool PackObjectDatabase::DeclarePacker(std::string name, InitializeDelegate initialize)
{
    if (initialize == nullptr)
        return false;
    const auto [at, added] = Packers().emplace(std::move(name), initialize);
    if (!added && at->second != initialize)
    {
        Engine::Log::Error("Two packers are named " + at->first);
        return false;
    }
    return true;
}

std::string PackObjectDatabase::SimpleName(std::type_index type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // "Wobbly::Door<int>" → "Door": template arguments go first, then the namespaces.
    if (const size_t open = name.find('<'); open != std::string::npos)
        name.erase(open);
    if (const size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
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
