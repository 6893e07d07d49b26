#include "framework/loading/AssetAddressExt.h"

#include "engine/rendering/Material.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/loading/TargetLoads.h"
#include "framework/log/LogUtils.h"

namespace FrameWork
{

void AssetAddressExt::AssetAddressRelease(Engine::SceneObject* obj)
{
    if (!obj || ResourceLoader::Store().ReleaseInstance(obj))
        return;
    Engine::Object::Destroy(obj);
}

void AssetAddressExt::AssetAddressRelease(Engine::SceneObject* obj, bool allowDestroyingAssets)
{
    // A scene object is never a loaded asset (templates stay in the loader), so the flag has nothing
    // to allow here; it matters for the asset form.
    (void)allowDestroyingAssets;
    if (!obj || ResourceLoader::Store().ReleaseInstance(obj))
        return;
    Engine::Object::DestroyImmediate(obj);
}

void AssetAddressExt::AssetAddressRelease(std::shared_ptr<const Engine::Sprite>& sprite, bool allowDestroyingAssets)
{
    const void* texture = sprite != nullptr ? sprite->GetTexture().get() : nullptr;
    if (ReleaseAsset(sprite.get(), texture, allowDestroyingAssets))
        sprite.reset();
}

bool AssetAddressExt::ReleaseAsset(const void* asset, const void* source, bool allowDestroyingAssets)
{
    if (asset == nullptr)
        return false;
    Engine::AssetStore& store = ResourceLoader::Store();
    if (store.ReleaseAsset(asset) || (source != nullptr && store.ReleaseAsset(source)))
        return true;
    if (!allowDestroyingAssets)
    {
        LogUtils::Warning("AssetAddressRelease: destroying an asset the loader did not load is not allowed");
        return false;
    }
    return true;
}

std::shared_ptr<TargetLoad<Engine::Sprite>>
AssetAddressExt::LoadSpriteAsync(Engine::Image* image, std::string_view address, bool releasePrevious)
{
    return Detail::LoadInto<Engine::Sprite>(
        image, address, releasePrevious, {"LoadSpriteAsync", true},
        [](const Engine::Image& target) { return target.GetSprite(); },
        [](Engine::Image& target, std::shared_ptr<const Engine::Sprite> sprite)
        {
            target.SetSprite(std::move(sprite));
            return target.GetSprite();
        });
}

std::shared_ptr<TargetLoad<Engine::Sprite>>
AssetAddressExt::LoadSpriteAsync(Engine::SpriteRenderer* renderer, std::string_view address, bool releasePrevious)
{
    return Detail::LoadInto<Engine::Sprite>(
        renderer, address, releasePrevious, {"LoadSpriteAsync", false},
        [](const Engine::SpriteRenderer& target) { return target.sprite; },
        [](Engine::SpriteRenderer& target, std::shared_ptr<const Engine::Sprite> sprite)
        {
            target.sprite = std::move(sprite);
            return target.sprite;
        });
}

std::shared_ptr<TargetLoad<Engine::Material>>
AssetAddressExt::LoadMaterialAsync(Engine::Image* image, std::string_view address, bool releasePrevious)
{
    return Detail::LoadInto<Engine::Material>(
        image, address, releasePrevious, {"LoadMaterialAsync", false},
        [](const Engine::Image& target) { return std::shared_ptr<const Engine::Material>(target.material); },
        [](Engine::Image& target, std::shared_ptr<const Engine::Material> material)
        {
            target.material = std::make_shared<Engine::Material>(*material);
            target.SetMaterialDirty();
            return std::shared_ptr<const Engine::Material>(target.material);
        });
}

} // namespace FrameWork
