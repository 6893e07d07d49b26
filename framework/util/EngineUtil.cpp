#include "framework/util/EngineUtil.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace FrameWork::Utils
{
namespace
{
void ResetLocal(Engine::Transform* t)
{
    t->SetLocalPosition(Engine::Vector3::Zero());
    t->SetLocalRotation(Engine::Quaternion::Identity());
    t->SetLocalScale(Engine::Vector3::One());
}

void Place(Engine::SceneObject* parent, Engine::SceneObject* child)
{
    if (parent != nullptr)
    {
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        child->SetLayer(parent->GetLayer());
    }
    ResetLocal(child->GetTransform());
}
} // namespace

void EngineUtil::SetActive(Engine::Component* component, bool visible)
{
    if (component != nullptr && component->GetSceneObject() != nullptr)
        component->GetSceneObject()->SetActive(visible);
}

void EngineUtil::SetLayer(Engine::SceneObject* object, int layer, bool includeChild)
{
    if (object == nullptr)
        return;
    object->SetLayer(layer);
    if (!includeChild)
        return;
    Engine::Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        SetLayer(t->GetChild(i)->GetSceneObject(), layer, true);
}

Engine::Transform* EngineUtil::FindChild(Engine::Transform* transform, std::string_view name)
{
    if (transform == nullptr)
        return nullptr;
    if (Engine::Transform* found = transform->Find(name))
        return found;
    for (int i = 0; i < transform->ChildCount(); ++i)
    {
        if (Engine::Transform* found = FindChild(transform->GetChild(i), name))
            return found;
    }
    return nullptr;
}

Engine::SceneObject* EngineUtil::FindChild(Engine::SceneObject* object, std::string_view name)
{
    if (object == nullptr)
        return nullptr;
    Engine::Transform* found = FindChild(object->GetTransform(), name);
    return found != nullptr ? found->GetSceneObject() : nullptr;
}

void EngineUtil::AddChild(Engine::Transform* parent, Engine::Transform* child, bool setParentLayer,
                          bool initZero)
{
    if (parent == nullptr || child == nullptr)
        return;
    child->SetParent(parent, false);
    if (initZero)
        ResetLocal(child);
    if (setParentLayer)
        child->GetSceneObject()->SetLayer(parent->GetSceneObject()->GetLayer());
}

Engine::SceneObject* EngineUtil::AddChild(Engine::SceneObject* parent, std::string_view name)
{
    Engine::SceneObject* child = Engine::SceneObject::Create(name);
    Place(parent, child);
    return child;
}

Engine::SceneObject* EngineUtil::AddChild(Engine::SceneObject* parent, const Engine::ObjectTemplate& templ,
                                          std::string_view name)
{
    Engine::SceneObject* child = templ.Instantiate(parent != nullptr ? parent->GetTransform() : nullptr);
    if (child == nullptr)
        return nullptr;
    child->SetName(name);
    Place(parent, child);
    return child;
}

void EngineUtil::RemoveAllChild(Engine::SceneObject* object)
{
    if (object == nullptr)
        return;
    Engine::Transform* t = object->GetTransform();
    for (int i = t->ChildCount() - 1; i >= 0; --i)
    {
        Engine::SceneObject* child = t->GetChild(i)->GetSceneObject();
        child->SetActive(false);
        Engine::Object::DestroyImmediate(child);
    }
}

void EngineUtil::RemoveObject(Engine::SceneObject* object)
{
    if (object != nullptr)
        Engine::Object::DestroyImmediate(object);
}

void EngineUtil::SetLocalScale(Engine::Transform* transform, float x, float y, float z)
{
    if (transform != nullptr)
        transform->SetLocalScale({x, y, z});
}

void EngineUtil::SetLocalPosition(Engine::Transform* transform, float x, float y, float z)
{
    if (transform != nullptr)
        transform->SetLocalPosition({x, y, z});
}

void EngineUtil::SetLocalPosition(Engine::SceneObject* object, float x, float y, float z)
{
    if (object != nullptr)
        SetLocalPosition(object->GetTransform(), x, y, z);
}

void EngineUtil::SetParent(Engine::Transform* child, Engine::Transform* parent)
{
    if (child != nullptr)
        child->SetParent(parent);
}

void EngineUtil::SetParent(Engine::SceneObject* child, Engine::SceneObject* parent)
{
    if (child != nullptr)
        SetParent(child->GetTransform(), parent != nullptr ? parent->GetTransform() : nullptr);
}

void EngineUtil::SetParent(Engine::SceneObject* child, Engine::Transform* parent)
{
    if (child != nullptr)
        SetParent(child->GetTransform(), parent);
}

void EngineUtil::SetParent(Engine::Transform* child, Engine::SceneObject* parent)
{
    SetParent(child, parent != nullptr ? parent->GetTransform() : nullptr);
}

void EngineUtil::SetMeshLayer(Engine::SceneObject* object, int layer, std::shared_ptr<Engine::Shader> shader)
{
    if (object == nullptr)
        return;
    for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(false))
    {
        renderer->GetSceneObject()->SetLayer(layer);
        if (shader != nullptr)
            if (const std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
                material->shader = shader;
    }
}

void EngineUtil::SetMeshAlpha(Engine::SceneObject* object, float a)
{
    static constexpr std::string_view kEchoRgba = "_echoRGBA";
    if (object == nullptr)
        return;
    for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(false))
    {
        const std::shared_ptr<Engine::Material> shared = renderer->GetSharedMaterial();
        if (shared == nullptr || !shared->HasProperty(kEchoRgba))
            continue;
        Engine::Vector4 rgba = shared->GetVector(kEchoRgba);
        rgba.w = a;
        shared->SetVector(kEchoRgba, rgba);
    }
}

std::shared_ptr<Engine::Material> EngineUtil::SetSpriteBrightness(Engine::SpriteRenderer* spriteRenderer,
                                                                  float brightness)
{
    if (spriteRenderer == nullptr)
        return nullptr;
    std::shared_ptr<Engine::Material> material = spriteRenderer->GetMaterial();
    if (material != nullptr)
        material->SetFloat("_Brightness", brightness);
    return material;
}

void EngineUtil::SetSpriteOrder(Engine::SpriteRenderer* renderer, int order)
{
    if (renderer != nullptr)
        renderer->sortingOrder = order;
}

void EngineUtil::SetShader(Engine::Material* material, std::string_view shaderName)
{
    if (material != nullptr)
        material->shader = Engine::Shader::Find(shaderName);
}

int EngineUtil::OnClick(Engine::Button* button, std::function<void()> clickCall)
{
    if (button == nullptr || !clickCall)
        return -1;
    return button->onClick.AddListener(std::move(clickCall));
}

} // namespace FrameWork::Utils
