#pragma once
// Loads assets by address through the engine's asset store. An address is first looked up in the
// content folder's catalogue ("catalog.json": {"addresses": {"role": "generated/tables/role.bytes"}}),
// which names the files that the content build writes; any other address is a path in the store.
// Also reads plain files and the scrambled JSON start-up files of the streaming-assets folder.
#include "engine/assets/AssetDecoder.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AsyncOperation.h"
#include "framework/config/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork
{

class ResourceLoader
{
public:
    using Bytes = std::vector<uint8_t>;

    // The store loads go through; AssetStore::Main() unless set (null goes back to Main). Setting it
    // also makes the engine's asset fields (an image's "sprite") load through this loader.
    static Engine::AssetStore& Store();
    static void SetAssetStore(Engine::AssetStore* store);
    // Makes the engine's asset fields resolve through the catalogue and load from Store(); the
    // start-up calls it once (SetAssetStore does too).
    static void InstallEngineAssetFields();

    // The store path of an address (through the catalogue); empty for an empty address.
    static std::string Resolve(std::string_view address);

    // Raw bytes, text, an asset with an Engine::AssetDecoder (sprites, textures) or a settings record (a
    // type with Fields). Null for an empty or unknown address.
    template <typename T> static std::shared_ptr<const T> Load(std::string_view assetName);
    // The result goes to onCompleted (null when the load failed), on the main thread.
    template <typename T>
    static std::shared_ptr<Engine::AsyncOperation>
    LoadAsync(std::string_view key, std::function<void(std::shared_ptr<const T>)> onCompleted);

    // Instantiates an object template by address: now (null for an empty or unknown key), or at the next
    // frame with the new object (null on failure) given to onCompleted.
    static Engine::SceneObject* Instantiate(std::string_view key);
    static std::shared_ptr<Engine::AsyncOperation>
    InstantiateAsync(std::string_view key, std::function<void(Engine::SceneObject*)> onCompleted,
                     Engine::Vector3 position = Engine::Vector3::Zero(),
                     Engine::Quaternion rotation = Engine::Quaternion::Identity(),
                     Engine::Transform* parent = nullptr, bool instantiateInWorldSpace = false);

    static std::string GetStreamingAssetsPath();
    // None when the file does not exist or is empty.
    static std::optional<std::string> LoadTextFromFileSync(const std::string& path);
    // None when the file does not exist.
    static std::optional<Bytes> LoadBytesFromFileSync(const std::string& path);
    // A local path or a "file://" location; none when it cannot be read. Other schemes are refused:
    // nothing in this system fetches start-up files over a network.
    static std::optional<Bytes> LoadBytesWithWebRequestSync(const std::string& path);

    // Reads streaming assets + "/" + subPath, unscrambles it and parses the JSON into a new T through
    // its Fields (absent keys keep T's defaults). None when the file cannot be read; a text that is not
    // JSON after unscrambling, or a value of the wrong type, is an error naming the file, written to
    // `error` when given (which stays empty for a file that is simply not there).
    template <typename T>
    static std::optional<T> LoadJsonFromStreamingAssetsSync(std::string_view subPath,
                                                            std::string* error = nullptr);

    // The unscrambled JSON document of a start-up file, as above.
    static std::optional<nlohmann::json> LoadScrambledJson(const std::string& path, std::string* error);

    // Forgets the catalogue (read again at the next load).
    static void ResetCatalog();

    // Larger files are refused.
    static constexpr uint64_t kMaxFileBytes = Engine::AssetStore::kMaxFileBytes;
};

template <typename T> std::shared_ptr<const T> ResourceLoader::Load(std::string_view assetName)
{
    if (assetName.empty())
        return nullptr;
    const std::string path = Resolve(assetName);
    if constexpr (std::is_same_v<T, Bytes>)
    {
        auto bytes = Store().LoadBytes(path);
        return bytes ? std::make_shared<const Bytes>(std::move(*bytes)) : nullptr;
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        auto text = Store().LoadText(path);
        return text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
    }
    else if constexpr (Engine::DecodableAsset<T>)
    {
        return Engine::AssetDecoder<T>::Load(Store(), path);
    }
    else
    {
        return Store().LoadSettings<T>(path);
    }
}

template <typename T>
std::shared_ptr<Engine::AsyncOperation>
ResourceLoader::LoadAsync(std::string_view key, std::function<void(std::shared_ptr<const T>)> onCompleted)
{
    auto result = std::make_shared<std::shared_ptr<const T>>();
    auto op = Engine::AsyncOperation::Start({[result, k = std::string(key)](Engine::AsyncOperation& o)
                                             {
                                                 *result = Load<T>(k);
                                                 if (!*result)
                                                     o.SetFailed("no asset " + k);
                                             }});
    if (onCompleted)
        op->OnCompleted([result, cb = std::move(onCompleted)](Engine::AsyncOperation&) { cb(*result); });
    return op;
}

template <typename T>
std::optional<T> ResourceLoader::LoadJsonFromStreamingAssetsSync(std::string_view subPath, std::string* error)
{
    const auto doc = LoadScrambledJson(GetStreamingAssetsPath() + "/" + std::string(subPath), error);
    if (!doc)
        return std::nullopt;
    T record;
    std::string problem;
    if (!JsonReader::ReadRecord(*doc, subPath, record, problem))
    {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return record;
}

} // namespace FrameWork
