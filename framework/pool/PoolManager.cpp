#include "framework/pool/PoolManager.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace FrameWork
{
namespace
{
Engine::Ref<PoolManager>& InstanceRef()
{
    static Engine::Ref<PoolManager> instance;
    return instance;
}
} // namespace

PoolManager::PoolManager()
{
    InstanceRef() = Engine::Ref<PoolManager>(this);
}

PoolManager* PoolManager::Instance()
{
    if (PoolManager* manager = InstanceRef().Get())
        return manager;
    Engine::SceneObject* object = Engine::SceneObject::Create("PoolManager");
    PoolManager* manager = object->AddComponent<PoolManager>();
    Engine::Object::KeepAcrossLoads(object);
    return manager;
}

Pool* PoolManager::CreatePool(std::string_view poolName, std::shared_ptr<const Engine::ObjectTemplate> templ,
                              int preLoadCount)
{
    const std::string name(poolName);
    auto it = _pools.find(name);
    if (it == _pools.end())
        it = _pools
                 .emplace(name,
                          std::make_unique<Pool>(poolName, std::move(templ), preLoadCount, GetTransform()))
                 .first;
    return it->second.get();
}

Pool* PoolManager::GetPool(std::string_view poolName) const
{
    auto it = _pools.find(std::string(poolName));
    return it == _pools.end() ? nullptr : it->second.get();
}

} // namespace FrameWork
