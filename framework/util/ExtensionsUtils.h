#pragma once
// Component helpers that accept null objects.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace FrameWork
{

class ExtensionsUtils
{
public:
    // The object's T, else a newly added one; null for null.
    template <typename T> static T* SafeAddComponent(Engine::SceneObject* object)
    {
        return object != nullptr ? object->GetOrAddComponent<T>() : nullptr;
    }
    template <typename T> static T* SafeAddComponent(Engine::Component* component)
    {
        return component != nullptr ? SafeAddComponent<T>(component->GetSceneObject()) : nullptr;
    }
    template <typename T> static T* SafeGetComponent(Engine::SceneObject* object)
    {
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    template <typename T> static void SafeRemoveComponent(Engine::SceneObject* object)
    {
        if (object == nullptr)
            return;
        if (T* component = object->GetComponent<T>())
            Engine::Object::Destroy(component);
    }
};

} // namespace FrameWork
