#include "framework/loading/AssetAddressExt.h"

#include "engine/scene/SceneObject.h"
#include "framework/loading/ResourceLoader.h"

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

} // namespace FrameWork
