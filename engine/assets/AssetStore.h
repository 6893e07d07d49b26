#pragma once
// Assets by address over a content folder. An address is a path relative to the folder, with or
// without its ".json" ending ("tables/items", "settings/net.json"); addresses that leave the folder
// are refused. Text and bytes are read fresh on each call; settings records and object templates are
// cached per address until every load of them has been released.
#include "engine/assets/AsyncOperation.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine
{

class AssetStore
{
public:
    explicit AssetStore(std::string contentFolder);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The store over Application::StreamingAssetsPath(), made on first use. When that folder has been
    // set to another, the store moves to it and forgets its cache (holders keep their pointers).
    static AssetStore& Main();

    const std::string& ContentFolder() const { return folder_; }
    // The file an address names, or none when the address is malformed or nothing is there.
    std::optional<std::string> FileOf(std::string_view address) const;
    bool Exists(std::string_view address) const { return FileOf(address).has_value(); }

    std::optional<std::string> LoadText(std::string_view address) const;
    std::optional<std::vector<uint8_t>> LoadBytes(std::string_view address) const;
    std::shared_ptr<AsyncOperation>
    LoadTextAsync(std::string_view address,
                  std::function<void(const std::optional<std::string>&)> onCompleted);
    std::shared_ptr<AsyncOperation>
    LoadBytesAsync(std::string_view address,
                   std::function<void(const std::optional<std::vector<uint8_t>>&)> onCompleted);

    // Parses a JSON file; parse errors go to `errors`, which names the file.
    std::optional<nlohmann::json> LoadJson(std::string_view address, LoadErrors& errors) const;

    // A settings record: T is default-constructible and declares Fields. Absent keys keep T's defaults;
    // a missing or malformed file is logged and gives null. Cached: every load of an address returns the
    // same record until Release has been called as often as it was loaded.
    template <typename T>
    requires HasFields<T> std::shared_ptr<const T> LoadSettings(std::string_view address);
    template <typename T>
    requires HasFields<T> std::shared_ptr<AsyncOperation>
    LoadSettingsAsync(std::string_view address, std::function<void(std::shared_ptr<const T>)> onCompleted);

    // Object templates (cached like settings). Instantiating counts as a load of the template until
    // the instance is given back with ReleaseInstance.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view address);
    std::shared_ptr<AsyncOperation>
    LoadTemplateAsync(std::string_view address,
                      std::function<void(std::shared_ptr<const ObjectTemplate>)> onCompleted);
    // Null (error logged) for an unknown address or a bad file. See ObjectTemplate for the pose rules.
    SceneObject* Instantiate(std::string_view address, Transform* parent = nullptr, bool worldSpace = false);
    SceneObject* Instantiate(std::string_view address, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Instantiates at the next step (frame). `onCompleted` gets the new object or null; a parent that
    // is destroyed before then makes the instantiation fail.
    std::shared_ptr<AsyncOperation> InstantiateAsync(std::string_view address,
                                                     std::function<void(SceneObject*)> onCompleted,
                                                     Vector3 position = Vector3::Zero(),
                                                     Quaternion rotation = Quaternion::Identity(),
                                                     Transform* parent = nullptr, bool worldSpace = false);
    // For an object this store instantiated: destroys it (end of frame), drops its template load and
    // returns true. Other objects are left alone and give false.
    bool ReleaseInstance(SceneObject* object);

    // An asset decoded from its file by `decode` (a texture from PNG bytes, a sprite from its record),
    // cached like settings under T. `decode` gets the file's bytes and the store-relative key, which
    // names the file in messages; it returns null for a bad file (and logs why).
    template <typename T, typename Decode>
    std::shared_ptr<const T> LoadDecoded(std::string_view address, Decode&& decode);

    // Drops one load of a cached asset; at zero the store forgets it (holders keep their pointer).
    void Release(std::string_view address);
    // The same for the asset itself, found by identity; false when the store holds no such asset.
    bool ReleaseAsset(const void* asset);
    size_t CachedCount() const { return cache_.size(); }

    // Files larger than this are refused.
    static constexpr uint64_t kMaxFileBytes = 64ull << 20;

private:
    struct Entry
    {
        std::shared_ptr<const void> asset;
        std::type_index type = typeid(void);
        int loads = 0;
    };

    template <typename T> std::shared_ptr<const T> Cached(const std::string& key);
    void Remember(const std::string& key, std::shared_ptr<const void> asset, std::type_index type);
    // The cache key of an address: the resolved file relative to the folder.
    std::optional<std::string> KeyOf(std::string_view address) const;

    SceneObject* Track(SceneObject* instance, const std::string& address);

    std::string folder_;
    std::map<std::string, Entry, std::less<>> cache_;
    // Instance id of each instantiated object to the address of its template.
    std::map<int32_t, std::string> instances_;
};

template <typename T> std::shared_ptr<const T> AssetStore::Cached(const std::string& key)
{
    const auto it = cache_.find(key);
    if (it == cache_.end() || it->second.type != std::type_index(typeid(T)))
        return nullptr;
    ++it->second.loads;
    return std::static_pointer_cast<const T>(it->second.asset);
}

template <typename T>
requires HasFields<T> std::shared_ptr<const T> AssetStore::LoadSettings(std::string_view address)
{
    LoadErrors errors{folder_ + "/" + std::string(address)};
    const std::optional<std::string> key = KeyOf(address);
    if (!key)
    {
        errors.Add({}, "no such asset");
        errors.LogAll();
        return nullptr;
    }
    if (auto cached = Cached<T>(*key))
        return cached;
    errors = LoadErrors{folder_ + "/" + *key};
    const std::optional<nlohmann::json> doc = LoadJson(address, errors);
    if (!doc)
    {
        errors.LogAll();
        return nullptr;
    }
    auto record = std::make_shared<T>();
    JsonFieldReader reader(*doc, {}, errors);
    record->Fields(reader);
    if (!errors.Empty())
    {
        errors.LogAll();
        return nullptr;
    }
    Remember(*key, record, typeid(T));
    return record;
}

template <typename T>
requires HasFields<T> std::shared_ptr<AsyncOperation>
AssetStore::LoadSettingsAsync(std::string_view address,
                              std::function<void(std::shared_ptr<const T>)> onCompleted)
{
    auto result = std::make_shared<std::shared_ptr<const T>>();
    auto op = AsyncOperation::Start({[this, result, a = std::string(address)](AsyncOperation& o)
                                     {
                                         *result = LoadSettings<T>(a);
                                         if (!*result)
                                             o.SetFailed("cannot load settings " + a);
                                     }});
    if (onCompleted)
        op->OnCompleted([result, cb = std::move(onCompleted)](AsyncOperation&) { cb(*result); });
    return op;
}

template <typename T, typename Decode>
std::shared_ptr<const T> AssetStore::LoadDecoded(std::string_view address, Decode&& decode)
{
    const std::optional<std::string> key = KeyOf(address);
    if (!key)
    {
        LoadErrors errors{folder_ + "/" + std::string(address)};
        errors.Add({}, "no such asset");
        errors.LogAll();
        return nullptr;
    }
    if (auto cached = Cached<T>(*key))
        return cached;
    const std::optional<std::vector<uint8_t>> bytes = LoadBytes(address);
    if (!bytes)
        return nullptr;
    std::shared_ptr<const T> asset = decode(*bytes, *key);
    if (asset)
        Remember(*key, asset, typeid(T));
    return asset;
}

} // namespace Engine
