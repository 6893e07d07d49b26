#pragma once
// The way to load an asset type that is neither text, bytes nor a settings record: a type specialises
// AssetDecoder<T> with `static std::shared_ptr<const T> Load(AssetStore&, std::string_view address)`,
// and loaders by address (FrameWork::ResourceLoader) find it.
#include <concepts>
#include <memory>
#include <string_view>

namespace Engine
{

class AssetStore;

template <typename T> struct AssetDecoder;

template <typename T>
concept DecodableAsset = requires(AssetStore& store, std::string_view address)
{
    {
        AssetDecoder<T>::Load(store, address)
        } -> std::convertible_to<std::shared_ptr<const T>>;
};

} // namespace Engine
