#include "net/objects/pools/AssetPool.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/facade/CorvidNetwork.h"

namespace Corvid::Network
{

void AssetPool::RuntimeInit()
{
    CorvidNetwork::SetTemplatePool(std::make_unique<AssetPool>());
}

Engine::SceneObject* AssetPool::Instantiate(const std::string& templateName, const Engine::Vector3& position,
                                            const Engine::Quaternion& rotation)
{
    Engine::SceneObject* object = FrameWork::ResourceLoader::Instantiate(templateName);
    if (object)
    {
        object->GetTransform()->SetPositionAndRotation(position, rotation);
    }
    return object;
}

void AssetPool::Destroy(Engine::SceneObject* object)
{
    FrameWork::AssetAddressExt::AssetAddressRelease(object);
}

void AssetPool::RegisterTemplate(const std::string& templateName,
                                 std::shared_ptr<const Engine::ObjectTemplate> templateObject)
{
    ResourceCache.try_emplace(templateName, std::move(templateObject));
}

} // namespace Corvid::Network
