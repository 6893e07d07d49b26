#include "net/objects/pools/DefaultPool.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"
#include "net/objects/pools/InactiveCopy.h"

namespace Corvid::Network
{

Engine::SceneObject* DefaultPool::Instantiate(const std::string& templateName,
                                              const Engine::Vector3& position,
                                              const Engine::Quaternion& rotation)
{
    auto it = ResourceCache.find(templateName);
    if (it == ResourceCache.end())
    {
        std::shared_ptr<const Engine::ObjectTemplate> loaded =
            Engine::AssetStore::Main().LoadTemplate(std::string(ResourcesFolder) + templateName);
        if (!loaded)
        {
            FrameWork::LogUtils::Error("DefaultPool failed to load \"" + templateName +
                                       "\". Make sure it's in a \"Resources\" folder. Or use a custom "
                                       "INetworkTemplatePool.");
            return nullptr;
        }
        ++_loads;
        it = ResourceCache.emplace(templateName, std::move(loaded)).first;
    }
    const Engine::ObjectTemplate& source = *it->second;
    return MakeInactiveCopy([&](Engine::Transform* parent)
                            { return source.Instantiate(position, rotation, parent); });
}

void DefaultPool::Destroy(Engine::SceneObject* object)
{
    Engine::Object::Destroy(object);
}

void DefaultPool::RegisterTemplate(const std::string& templateName,
                                   std::shared_ptr<const Engine::ObjectTemplate> templateObject)
{
    ResourceCache.try_emplace(templateName, std::move(templateObject));
}

} // namespace Corvid::Network
