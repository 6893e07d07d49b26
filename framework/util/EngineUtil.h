#pragma once
// Scene-object helpers; null arguments are ignored where noted.
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Engine
{
class Button;
class Component;
class Material;
class ObjectTemplate;
class SceneObject;
class Shader;
class SpriteRenderer;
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

    // Every renderer on the object and its active descendants: its object takes the layer and, with a
    // shader, its own material takes the shader. Nothing for null.
    static void SetMeshLayer(Engine::SceneObject* object, int layer, std::shared_ptr<Engine::Shader> shader = nullptr);
    // The fourth component of "_echoRGBA" on the shared material of every such renderer that has the
    // property, so every user of that material changes. Nothing for null.
    static void SetMeshAlpha(Engine::SceneObject* object, float a);
    // "_Brightness" on the renderer's own material, which is returned; null for null or no material.
    static std::shared_ptr<Engine::Material> SetSpriteBrightness(Engine::SpriteRenderer* spriteRenderer,
                                                                 float brightness);
    static void SetSpriteOrder(Engine::SpriteRenderer* renderer, int order);
    // The shader found by name (none when no shader has the name).
    static void SetShader(Engine::Material* material, std::string_view shaderName);
    // The listener's id on the button's click (for RemoveListener), or -1 for a null button or callback.
    static int OnClick(Engine::Button* button, std::function<void()> clickCall);
};

} // namespace FrameWork::Utils
