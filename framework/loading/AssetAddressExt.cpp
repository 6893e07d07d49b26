#include "framework/loading/AssetAddressExt.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "framework/loading/ResourceLoader.h"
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
    (void)allowDestroyingAssets;
    if (!obj || ResourceLoader::Store().ReleaseInstance(obj))
        return;
    Engine::Object::DestroyImmediate(obj);
}

std::shared_ptr<Engine::AsyncOperation>
AssetAddressExt::LoadSpriteAsync(Engine::Image* image, std::string_view address, bool releasePrevious)
{
    if (image == nullptr)
        return nullptr;
    if (address.empty())
    {
        LogUtils::Log("LoadSpriteAsync: the address of the sprite for {0} is empty", Engine::Color::Red(),
                      image->GetName());
        return nullptr;
    }
    if (releasePrevious)
        image->SetSprite(nullptr);
    image->SetEnabled(false);
    Engine::Ref<Engine::Image> target(image);
    return ResourceLoader::LoadAsync<Engine::Sprite>(
        address,
        [target, a = std::string(address)](std::shared_ptr<const Engine::Sprite> sprite)
        {
            Engine::Image* img = target.Get();
            if (img == nullptr)
                return;
            if (sprite == nullptr)
            {
                LogUtils::Error("LoadSpriteAsync: no sprite at {0}", a);
                return;
            }
            img->SetSprite(std::move(sprite));
            img->SetEnabled(true);
        });
}

} // namespace FrameWork
