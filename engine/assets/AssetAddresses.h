#pragma once
// How engine components load the assets their fields name by address (an image's "sprite", a label's
// "font"). The address goes through a resolver first (the framework's resource loader installs its
// catalogue look-up), then to a store (AssetStore::Main() unless set).
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class AssetAddresses
{
public:
    using Resolver = std::string (*)(std::string_view address);

    // Null restores the identity.
    static void SetResolver(Resolver resolver);
    static std::string Resolve(std::string_view address);
    // Null restores AssetStore::Main().
    static void SetStore(AssetStore* store);
    static AssetStore& Store();

    // Null for an empty address or a failed load (logged by the store).
    template <typename T> static std::shared_ptr<const T> Load(std::string_view address)
    {
        if (address.empty())
            return nullptr;
        const std::string path = Resolve(address);
        if constexpr (DecodableAsset<T>)
            return AssetDecoder<T>::Load(Store(), path);
        else
            return Store().LoadSettings<T>(path);
    }
};

} // namespace Engine
