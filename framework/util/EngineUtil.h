#pragma once
// Scene-object helpers; null arguments are ignored where noted.
#include "engine/math/Vector3.h"

#include <string_view>

namespace Engine
{
class Component;
class ObjectTemplate;
class SceneObject;
class Transform;
} // namespace Engine

namespace FrameWork::Utils
{

class EngineUtil
{
public:
    // Shows or hides the component's object; nothing for null.
    static void SetActive(Engine::Component* component, bool visible);
    static void SetLayer(Engine::SceneObject* object, int layer, bool includeChild);
    static int LayerMask(int layer) { return static_cast<int>(1u << (((layer % 32) + 32) % 32)); }
    // A child by name or path ("a/b") under this transform, else the first match depth first.
    static Engine::Transform* FindChild(Engine::Transform* transform, std::string_view name);
    static Engine::SceneObject* FindChild(Engine::SceneObject* object, std::string_view name);
    // Re-parents child under parent; initZero resets the local pose, setParentLayer copies the layer.
    static void AddChild(Engine::Transform* parent, Engine::Transform* child, bool setParentLayer,
                         bool initZero);
    // A new empty object, under parent (with its layer) when given, at the local origin.
    static Engine::SceneObject* AddChild(Engine::SceneObject* parent, std::string_view name);
    static Engine::SceneObject* AddChild(Engine::SceneObject* parent, const Engine::ObjectTemplate& templ,
                                         std::string_view name);
    // Deactivates and destroys every child now, last child first.
    static void RemoveAllChild(Engine::SceneObject* object);
    static void RemoveObject(Engine::SceneObject* object);
    static void SetLocalScale(Engine::Transform* transform, float x, float y, float z);
    static void SetLocalPosition(Engine::Transform* transform, float x, float y, float z);
    static void SetLocalPosition(Engine::SceneObject* object, float x, float y, float z);
    static void SetParent(Engine::Transform* child, Engine::Transform* parent);
    static void SetParent(Engine::SceneObject* child, Engine::SceneObject* parent);
    static void SetParent(Engine::SceneObject* child, Engine::Transform* parent);
    static void SetParent(Engine::Transform* child, Engine::SceneObject* parent);
};

} // namespace FrameWork::Utils
