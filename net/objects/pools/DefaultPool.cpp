#include "net/objects/pools/DefaultPool.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/log/LogUtils.h"

namespace Corvid::Network
{

namespace
{
// Builds a copy that is inactive before any of its components is created: under an inactive
// holder, switched off itself, then taken out of the holder.
Engine::SceneObject* InactiveCopy(const Engine::ObjectTemplate& templateObject,
                                  const Engine::Vector3& position, const Engine::Quaternion& rotation)
{
    Engine::SceneObject* holder = Engine::SceneObject::Create("NetworkPoolHolder");
    holder->SetActive(false);
    Engine::SceneObject* copy = templateObject.Instantiate(position, rotation, holder->GetTransform());
    if (copy)
    {
        copy->SetActive(false);
        copy->GetTransform()->SetParent(nullptr, true);
    }
    Engine::Object::DestroyImmediate(holder);
    return copy;
}
} // namespace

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
    return InactiveCopy(*it->second, position, rotation);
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
