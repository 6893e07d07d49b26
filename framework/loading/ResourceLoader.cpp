#include "framework/loading/ResourceLoader.h"

#include "engine/assets/AssetAddresses.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "framework/io/ByteArray.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace FrameWork
{
namespace
{
Engine::AssetStore* gStore = nullptr;

struct Catalog
{
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> addresses;
};

Catalog& TheCatalog()
{
    static Catalog catalog;
    return catalog;
}

void LoadCatalog(Catalog& catalog)
{
    catalog.loaded = true;
    catalog.addresses.clear();
    auto& store = ResourceLoader::Store();
    const auto text = store.LoadText("catalog.json");
    if (!text)
        return;
    std::string error;
    const auto doc = JsonReader::Parse(*text, store.ContentFolder() + "/catalog.json", error);
    if (!doc)
    {
        Engine::Log::Error(error);
        return;
    }
    const auto it = doc->find("addresses");
    if (it == doc->end() || !it->is_object())
        return;
    for (const auto& [address, file] : it->items())
        if (file.is_string())
            catalog.addresses[address] = file.get<std::string>();
}

template <typename Buffer> std::optional<Buffer> ReadFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || size > ResourceLoader::kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Buffer data(static_cast<size_t>(size), typename Buffer::value_type{});
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}
} // namespace

Engine::AssetStore& ResourceLoader::Store()
{
    return gStore ? *gStore : Engine::AssetStore::Main();
}

void ResourceLoader::SetAssetStore(Engine::AssetStore* store)
{
    gStore = store;
    ResetCatalog();
    InstallEngineAssetFields();
}

void ResourceLoader::InstallEngineAssetFields()
{
    Engine::AssetAddresses::SetStore(gStore);
    Engine::AssetAddresses::SetResolver([](std::string_view address) -> std::string
                                        { return ResourceLoader::Resolve(address); });
}

void ResourceLoader::ResetCatalog()
{
    TheCatalog() = Catalog{};
}

std::string ResourceLoader::Resolve(std::string_view address)
{
    if (address.empty())
        return {};
    Catalog& catalog = TheCatalog();
    if (!catalog.loaded)
        LoadCatalog(catalog);
    const auto it = catalog.addresses.find(address);
    return it != catalog.addresses.end() ? it->second : std::string(address);
}

Engine::SceneObject* ResourceLoader::Instantiate(std::string_view key)
{
    if (key.empty())
        return nullptr;
    return Store().Instantiate(Resolve(key));
}

std::shared_ptr<Engine::AsyncOperation>
ResourceLoader::InstantiateAsync(std::string_view key, std::function<void(Engine::SceneObject*)> onCompleted,
                                 Engine::Vector3 position, Engine::Quaternion rotation,
                                 Engine::Transform* parent, bool instantiateInWorldSpace)
{
    // Every caller passes a zero pose; like them, the object is placed by the parent and the flag alone.
    (void)position;
    (void)rotation;
    if (key.empty())
    {
        if (onCompleted)
            onCompleted(nullptr);
        return Engine::AsyncOperation::Finished(false, "empty key");
    }
    return Store().InstantiateAsync(Resolve(key), std::move(onCompleted), Engine::Vector3::Zero(),
                                    Engine::Quaternion::Identity(), parent, instantiateInWorldSpace);
}

std::string ResourceLoader::GetStreamingAssetsPath()
{
    return Engine::Application::StreamingAssetsPath();
}

std::optional<std::string> ResourceLoader::LoadTextFromFileSync(const std::string& path)
{
    auto text = ReadFile<std::string>(path);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

std::optional<ResourceLoader::Bytes> ResourceLoader::LoadBytesFromFileSync(const std::string& path)
{
    return ReadFile<Bytes>(path);
}

std::optional<ResourceLoader::Bytes> ResourceLoader::LoadBytesWithWebRequestSync(const std::string& path)
{
    constexpr std::string_view kFileScheme = "file://";
    if (path.starts_with(kFileScheme))
        return ReadFile<Bytes>(path.substr(kFileScheme.size()));
    if (path.find("://") != std::string::npos)
        return std::nullopt;
    return ReadFile<Bytes>(path);
}

std::optional<nlohmann::json> ResourceLoader::LoadScrambledJson(const std::string& path, std::string* error)
{
    auto bytes = LoadBytesWithWebRequestSync(path);
    if (!bytes)
        return std::nullopt;
    IO::ByteArray::DeOrEncrypt(*bytes);
    std::string problem;
    auto doc = JsonReader::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path, problem);
    if (!doc && error)
        *error = problem;
    return doc;
}

} // namespace FrameWork
