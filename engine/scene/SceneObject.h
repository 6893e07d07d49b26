#pragma once
// A scene object: a name, a tag, a layer, an active flag, and components, the first of which is
// always its Transform (which holds the hierarchy and the pose). Created into the active scene unless
// a scene is given; owned by the runtime until destroyed.
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{

class Scene;
class Transform;

class SceneObject final : public Object
{
public:
    // A new active object at the origin, a root of `scene` (the active scene when null).
    static SceneObject* Create(std::string_view name = "SceneObject", Scene* scene = nullptr);
    // The first active object with this name among loaded scenes; a name with '/' is a path from a
    // root ("a/b/c").
    static SceneObject* Find(std::string_view nameOrPath);
    // Every active object with this tag (in hierarchy order), or the first one.
    static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
    static SceneObject* FindWithTag(std::string_view tag);

    ~SceneObject() override;

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0..31; values outside are clamped.
    int GetLayer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Raises OnActivated / OnDeactivated on the affected components in hierarchy order (parent
    // before children, components in order).
    void SetActive(bool active);

    // --- components ---
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetOrAddComponent();
    template <class T> std::vector<T*> GetComponents() const;
    // Self first, then descendants depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `result` (cleared first), which keeps its capacity.
    template <class T> void GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const;
    // Self first, then ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;
    // Every hook any component ever added here overrides (components that went are not taken out).
    HookMask HooksOfComponents() const { return hooksOfComponents_; }

    // Takes ownership of a component made elsewhere (for example by a registry of component types).
    // `hooks` and `executionOrder` are what Detail::HookMaskOf / ExecutionOrderOf give for its type.
    Component* AddComponent(std::unique_ptr<Component> component, HookMask hooks, int executionOrder);

    // Contact and trigger hooks of every component (enabled or not) while the object is active.
    // The physics world calls these; exceptions are caught per component.
    void SendContact(ContactPhase phase, const Contact& contact);
    void SendTrigger(ContactPhase phase, Collider& other);

    // Same as Object::Destroy / DestroyImmediate on this object.
    void Destroy(float delay = 0.0f) { Object::Destroy(this, delay); }

    // Visits components in hierarchy order (self first, depth first). The visitor returns false to stop.
    using ComponentVisitor = bool (*)(Component* component, void* context);
    void VisitInChildren(bool includeInactive, ComponentVisitor visitor, void* context) const;
    void VisitInParents(bool includeInactive, ComponentVisitor visitor, void* context) const;
    // Every loaded scene's objects, in scene then hierarchy order.
    static void VisitAll(bool includeInactive, ComponentVisitor visitor, void* context);

protected:
    void DestroyNow() override;

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneRegistry;
    friend class Object;

    explicit SceneObject(std::string_view name);
    // Pre-order list of this object and its descendants; only active ones when activeOnly.
    void CollectTree(std::vector<SceneObject*>& out, bool activeOnly) const;
    void UpdateActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    HookMask hooksOfComponents_ = 0;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

// --- template definitions ---

template <class T, class... Args> T* SceneObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every scene object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    // Null when refused (the object is destroyed).
    if (AddComponent(std::move(component), Detail::HookMaskOf<T>(), Detail::ExecutionOrderOf<T>()) == nullptr)
        return nullptr;
    return raw;
}

template <class T> T* SceneObject::GetComponent() const
{
    for (const auto& c : components_)
    {
        if (c->IsDestroyed())
            continue;
        if (T* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <class T> T* SceneObject::GetOrAddComponent()
{
    if (T* t = GetComponent<T>())
        return t;
    return AddComponent<T>();
}

template <class T> std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> result;
    for (const auto& c : components_)
    {
        if (c->IsDestroyed())
            continue;
        if (T* t = dynamic_cast<T*>(c.get()))
            result.push_back(t);
    }
    return result;
}

namespace Detail
{
template <class T> bool FindFirst(Component* c, void* context)
{
    if (T* t = dynamic_cast<T*>(c))
    {
        *static_cast<T**>(context) = t;
        return false;
    }
    return true;
}
template <class T> bool CollectAll(Component* c, void* context)
{
    if (T* t = dynamic_cast<T*>(c))
        static_cast<std::vector<T*>*>(context)->push_back(t);
    return true;
}
} // namespace Detail

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    T* found = nullptr;
    VisitInChildren(includeInactive, &Detail::FindFirst<T>, &found);
    return found;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> result;
    GetComponentsInChildren(includeInactive, result);
    return result;
}

template <class T>
void SceneObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& result) const
{
    result.clear();
    VisitInChildren(includeInactive, &Detail::CollectAll<T>, &result);
}

template <class T> T* SceneObject::GetComponentInParent(bool includeInactive) const
{
    T* found = nullptr;
    VisitInParents(includeInactive, &Detail::FindFirst<T>, &found);
    return found;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const
{
    std::vector<T*> result;
    VisitInParents(includeInactive, &Detail::CollectAll<T>, &result);
    return result;
}

template <class T> T* Component::GetComponent() const
{
    return sceneObject_ != nullptr ? sceneObject_->GetComponent<T>() : nullptr;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return sceneObject_ != nullptr ? sceneObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return sceneObject_ != nullptr ? sceneObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> Component::GetComponents() const
{
    return sceneObject_ != nullptr ? sceneObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return sceneObject_ != nullptr ? sceneObject_->GetComponentsInChildren<T>(includeInactive)
                                   : std::vector<T*>{};
}

template <class T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> result;
    SceneObject::VisitAll(includeInactive, &Detail::CollectAll<T>, &result);
    return result;
}

template <class T> T* Object::FindObjectOfType(bool includeInactive)
{
    T* found = nullptr;
    SceneObject::VisitAll(includeInactive, &Detail::FindFirst<T>, &found);
    return found;
}

} // namespace Engine

#include "engine/scene/Transform.h"
