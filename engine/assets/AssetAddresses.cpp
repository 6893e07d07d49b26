#include "engine/assets/AssetAddresses.h"

namespace Engine
{

namespace
{
AssetAddresses::Resolver& TheResolver()
{
    static AssetAddresses::Resolver resolver = nullptr;
    return resolver;
}
AssetStore*& TheStore()
{
    static AssetStore* store = nullptr;
    return store;
}
} // namespace

void AssetAddresses::SetResolver(Resolver resolver)
{
    TheResolver() = resolver;
}

std::string AssetAddresses::Resolve(std::string_view address)
{
    return TheResolver() != nullptr ? TheResolver()(address) : std::string(address);
}

void AssetAddresses::SetStore(AssetStore* store)
{
    TheStore() = store;
}

AssetStore& AssetAddresses::Store()
{
    return TheStore() != nullptr ? *TheStore() : AssetStore::Main();
}

} // namespace Engine
