/*
 * Connects the network facade's template pool to the game's asset loader: copies are made from
 * resolved asset addresses and released through the address system.
 */
#include "net/objects/pools/AssetPool.h"

#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/loading/AssetAddressExt.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/InactiveCopy.h"

namespace Corvid::Network
{

void AssetPool::RuntimeInit()
{
    CorvidNetwork::SetTemplatePool(std::make_unique<AssetPool>());
}

Engine::SceneObject* AssetPool::Instantiate(const std::string& templateName, const Engine::Vector3& position,
                                            const Engine::Quaternion& rotation)
{
    if (templateName.empty())
        return nullptr;
    const std::string address = FrameWork::ResourceLoader::Resolve(templateName);
    // MakeInactiveCopy supplies the parent to instantiate under, so the copy comes back inactive,
    // with its components not yet created.
    return MakeInactiveCopy(
        [&](Engine::Transform* parent)
        { return FrameWork::ResourceLoader::Store().Instantiate(address, position, rotation, parent); });
}

void AssetPool::Destroy(Engine::SceneObject* object)
{
    FrameWork::AssetAddressExt::AssetAddressRelease(object);
}

void AssetPool::RegisterTemplate(const std::string& templateName,
                                 std::shared_ptr<const Engine::ObjectTemplate> templateObject)
{
    // The first registration of a name stays; a later one with the same name changes nothing.
    ResourceCache.try_emplace(templateName, std::move(templateObject));
}

} // namespace Corvid::Network
