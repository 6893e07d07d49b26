#include "engine/scene/Object.h"

#include "engine/scene/ObjectLifetime.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{

namespace
{
uint64_t gObjectsGone = 0;
} // namespace

uint64_t ObjectsGoneCount()
{
    return gObjectsGone;
}

void RefBlock::Release(RefBlock* block)
{
    if (block != nullptr && --block->count == 0)
        delete block;
}

Object::Object() : refBlock_(new RefBlock{this, 1}), instanceId_(Runtime::Get().NextInstanceId()) {}

Object::~Object()
{
    ++gObjectsGone;
    refBlock_->target = nullptr;
    RefBlock::Release(refBlock_);
}

void Object::MarkDestroyed()
{
    destroyed_ = true;
    ++gObjectsGone;
    refBlock_->target = nullptr;
}

void Object::Destroy(Object* object, float delay)
{
    if (object == nullptr || object->IsDestroyed())
        return;
    Runtime::Get().RequestDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object)
{
    if (object == nullptr || object->IsDestroyed())
        return;
    Runtime::Get().DestroyImmediate(object);
}

void Object::KeepAcrossLoads(Object* object)
{
    if (object == nullptr || object->IsDestroyed())
        return;
    SceneObject* sceneObject = dynamic_cast<SceneObject*>(object);
    if (sceneObject == nullptr)
    {
        if (auto* component = dynamic_cast<Component*>(object))
            sceneObject = component->GetSceneObject();
    }
    if (sceneObject == nullptr)
        return;
    Transform* root = sceneObject->GetTransform()->GetRoot();
    SceneObject* rootObject = root->GetSceneObject();
    Scene* kept = Runtime::Get().Scenes().KeptScene();
    if (rootObject->GetScene() == kept)
        return;
    root->Unlink();
    kept->roots_.push_back(root);
    rootObject->SetSceneRecursive(kept);
}

} // namespace Engine
