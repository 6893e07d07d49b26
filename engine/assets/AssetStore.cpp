#include "engine/assets/AssetStore.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"

#include <filesystem>
#include <fstream>

namespace Engine
{
namespace
{
// Refuses empty, absolute and escaping addresses.
bool IsSafeAddress(std::string_view address)
{
    if (address.empty() || address.front() == '/' || address.find('\\') != std::string_view::npos ||
        address.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= address.size())
    {
        size_t end = address.find('/', start);
        if (end == std::string_view::npos)
            end = address.size();
        const std::string_view part = address.substr(start, end - start);
        if (part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

template <typename Buffer> std::optional<Buffer> ReadWhole(const std::string& path)
{
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || size > AssetStore::kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Buffer data(static_cast<size_t>(size), typename Buffer::value_type{});
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    // The file may have shrunk since its size was taken.
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}
} // namespace

AssetStore::AssetStore(std::string contentFolder) : folder_(std::move(contentFolder)) {}

AssetStore& AssetStore::Main()
{
    static AssetStore store(Application::StreamingAssetsPath());
    // Follows the configured folder, which tests point elsewhere and back: made once, the store would
    // keep whichever folder was set at its first use.
    std::string folder = Application::StreamingAssetsPath();
    if (folder != store.folder_)
    {
        store.folder_ = std::move(folder);
        store.cache_.clear();
    }
    return store;
}

std::optional<std::string> AssetStore::KeyOf(std::string_view address) const
{
    if (!IsSafeAddress(address))
        return std::nullopt;
    std::string key(address);
    if (IsRegularFile(folder_ + "/" + key))
        return key;
    key += ".json";
    if (IsRegularFile(folder_ + "/" + key))
        return key;
    return std::nullopt;
}

std::optional<std::string> AssetStore::FileOf(std::string_view address) const
{
    const auto key = KeyOf(address);
    if (!key)
        return std::nullopt;
    return folder_ + "/" + *key;
}

std::optional<std::string> AssetStore::LoadText(std::string_view address) const
{
    const auto file = FileOf(address);
    if (!file)
        return std::nullopt;
    return ReadWhole<std::string>(*file);
}

std::optional<std::vector<uint8_t>> AssetStore::LoadBytes(std::string_view address) const
{
    const auto file = FileOf(address);
    if (!file)
        return std::nullopt;
    return ReadWhole<std::vector<uint8_t>>(*file);
}

std::shared_ptr<AsyncOperation>
AssetStore::LoadTextAsync(std::string_view address,
                          std::function<void(const std::optional<std::string>&)> onCompleted)
{
    auto result = std::make_shared<std::optional<std::string>>();
    auto op = AsyncOperation::Start({[this, result, a = std::string(address)](AsyncOperation& o)
                                     {
                                         *result = LoadText(a);
                                         if (!*result)
                                             o.SetFailed("no text asset " + a);
                                     }});
    if (onCompleted)
        op->OnCompleted([result, cb = std::move(onCompleted)](AsyncOperation&) { cb(*result); });
    return op;
}

std::shared_ptr<AsyncOperation>
AssetStore::LoadBytesAsync(std::string_view address,
                           std::function<void(const std::optional<std::vector<uint8_t>>&)> onCompleted)
{
    auto result = std::make_shared<std::optional<std::vector<uint8_t>>>();
    auto op = AsyncOperation::Start({[this, result, a = std::string(address)](AsyncOperation& o)
                                     {
                                         *result = LoadBytes(a);
                                         if (!*result)
                                             o.SetFailed("no asset " + a);
                                     }});
    if (onCompleted)
        op->OnCompleted([result, cb = std::move(onCompleted)](AsyncOperation&) { cb(*result); });
    return op;
}

std::optional<nlohmann::json> AssetStore::LoadJson(std::string_view address, LoadErrors& errors) const
{
    const auto text = LoadText(address);
    if (!text)
    {
        errors.Add({}, "missing, unreadable or larger than the size limit");
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded())
    {
        errors.Add({}, "not valid JSON");
        return std::nullopt;
    }
    return doc;
}

void AssetStore::Remember(const std::string& key, std::shared_ptr<const void> asset, std::type_index type)
{
    Entry& e = cache_[key];
    e.asset = std::move(asset);
    e.type = type;
    e.loads = 1;
}

void AssetStore::Release(std::string_view address)
{
    // The file may be gone by now, so the address itself is tried as a key too.
    const auto key = KeyOf(address);
    auto it = cache_.find(key ? std::string_view(*key) : address);
    if (it == cache_.end())
        it = cache_.find(std::string(address) + ".json");
    if (it == cache_.end())
        return;
    if (--it->second.loads <= 0)
        cache_.erase(it);
}

bool AssetStore::ReleaseAsset(const void* asset)
{
    if (asset == nullptr)
        return false;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
    {
        if (it->second.asset.get() != asset)
            continue;
        if (--it->second.loads <= 0)
            cache_.erase(it);
        return true;
    }
    return false;
}

std::shared_ptr<const ObjectTemplate> AssetStore::LoadTemplate(std::string_view address)
{
    const std::optional<std::string> key = KeyOf(address);
    if (!key)
    {
        LoadErrors errors{folder_ + "/" + std::string(address)};
        errors.Add({}, "no such template");
        errors.LogAll();
        return nullptr;
    }
    if (auto cached = Cached<ObjectTemplate>(*key))
        return cached;
    LoadErrors errors{folder_ + "/" + *key};
    const std::optional<nlohmann::json> doc = LoadJson(address, errors);
    std::shared_ptr<const ObjectTemplate> t;
    if (doc)
        t = ObjectTemplate::Parse(*doc, errors.File(), errors);
    if (!t)
    {
        errors.LogAll();
        return nullptr;
    }
    Remember(*key, t, typeid(ObjectTemplate));
    return t;
}

std::shared_ptr<AsyncOperation>
AssetStore::LoadTemplateAsync(std::string_view address,
                              std::function<void(std::shared_ptr<const ObjectTemplate>)> onCompleted)
{
    auto result = std::make_shared<std::shared_ptr<const ObjectTemplate>>();
    auto op = AsyncOperation::Start({[this, result, a = std::string(address)](AsyncOperation& o)
                                     {
                                         *result = LoadTemplate(a);
                                         if (!*result)
                                             o.SetFailed("cannot load template " + a);
                                     }});
    if (onCompleted)
        op->OnCompleted([result, cb = std::move(onCompleted)](AsyncOperation&) { cb(*result); });
    return op;
}

SceneObject* AssetStore::Track(SceneObject* instance, const std::string& address)
{
    if (instance == nullptr)
    {
        Release(address);
        return nullptr;
    }
    instances_[instance->GetInstanceId()] = address;
    return instance;
}

SceneObject* AssetStore::Instantiate(std::string_view address, Transform* parent, bool worldSpace)
{
    const auto t = LoadTemplate(address);
    if (!t)
        return nullptr;
    return Track(t->Instantiate(parent, worldSpace), std::string(address));
}

SceneObject* AssetStore::Instantiate(std::string_view address, Vector3 position, Quaternion rotation,
                                     Transform* parent)
{
    const auto t = LoadTemplate(address);
    if (!t)
        return nullptr;
    return Track(t->Instantiate(position, rotation, parent), std::string(address));
}

std::shared_ptr<AsyncOperation> AssetStore::InstantiateAsync(std::string_view address,
                                                             std::function<void(SceneObject*)> onCompleted,
                                                             Vector3 position, Quaternion rotation,
                                                             Transform* parent, bool worldSpace)
{
    auto result = std::make_shared<Ref<SceneObject>>();
    Ref<Transform> parentRef(parent);
    const bool hasParent = parent != nullptr;
    // An all-zero rotation means "none".
    if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f && rotation.w == 0.0f)
        rotation = Quaternion::Identity();
    const bool placed = !(position == Vector3::Zero()) || !(rotation == Quaternion::Identity());
    auto op = AsyncOperation::Start(
        {[=, this, a = std::string(address)](AsyncOperation& o)
         {
             if (hasParent && !parentRef)
             {
                 o.SetFailed("the parent of " + a + " was destroyed before it was instantiated");
                 return;
             }
             SceneObject* made = placed ? Instantiate(a, position, rotation, parentRef.Get())
                                        : Instantiate(a, parentRef.Get(), worldSpace);
             *result = made;
             if (made == nullptr)
                 o.SetFailed("cannot instantiate " + a);
         }});
    if (onCompleted)
        op->OnCompleted([result, cb = std::move(onCompleted)](AsyncOperation&) { cb(result->Get()); });
    return op;
}

bool AssetStore::ReleaseInstance(SceneObject* object)
{
    if (object == nullptr)
        return false;
    const auto it = instances_.find(object->GetInstanceId());
    if (it == instances_.end())
        return false;
    const std::string address = it->second;
    instances_.erase(it);
    Object::Destroy(object);
    Release(address);
    return true;
}

} // namespace Engine
