#include "framework/pool/Pool.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/pool/IPoolAble.h"
#include "framework/pool/PoolAble.h"

namespace FrameWork
{

Pool::Pool(std::string_view poolName, std::shared_ptr<const Engine::ObjectTemplate> templ, int preLoadCount,
           Engine::Transform* parent)
{
    PreLoad(poolName, std::move(templ), preLoadCount, parent);
}

void Pool::PreLoad(std::string_view poolName, std::shared_ptr<const Engine::ObjectTemplate> templ,
                   int preLoadCount, Engine::Transform* parent)
{
    _template = std::move(templ);
    Engine::SceneObject* root = Engine::SceneObject::Create("Pool_" + std::string(poolName));
    if (parent != nullptr)
        root->GetTransform()->SetParent(parent, false);
    root->SetActive(false);
    _transform = Engine::Ref<Engine::SceneObject>(root);
    for (int i = 0; i < preLoadCount; ++i)
    {
        if (Engine::SceneObject* item = Make())
            _poolObjects.emplace_back(item);
    }
}

Engine::Transform* Pool::Root() const
{
    Engine::SceneObject* root = _transform.Get();
    return root != nullptr ? root->GetTransform() : nullptr;
}

Engine::SceneObject* Pool::Make()
{
    if (!_template)
        return nullptr;
    Engine::SceneObject* item = _template->Instantiate(Root());
    if (item != nullptr)
        item->GetOrAddComponent<PoolAble>()->SetPool(this);
    return item;
}

Engine::SceneObject* Pool::GetItem()
{
    // Queued objects destroyed meanwhile by other code read as absent and are skipped.
    while (!_poolObjects.empty())
    {
        Engine::SceneObject* item = _poolObjects.front().Get();
        _poolObjects.pop_front();
        if (item != nullptr && !item->IsDestroyRequested())
            return item;
    }
    return Make();
}

void Pool::Recycle(Engine::SceneObject* go)
{
    if (go == nullptr || go->GetComponent<IPoolAble>() == nullptr)
        return;
    _poolObjects.emplace_back(go);
    go->GetTransform()->SetParent(Root(), false);
    go->GetTransform()->SetLocalPosition(Engine::Vector3::Zero());
}

} // namespace FrameWork
