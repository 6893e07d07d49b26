#include "engine/scene/SceneObject.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace Engine
{

SceneObject::SceneObject(std::string_view name)
{
    SetName(name);
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform_->sceneObject_ = this;
    transform_->hooks_ = 0;
    transform_->created_ = true;
    transform_->begun_ = true;
    transform_->sequence_ = Runtime::Get().NextSequence();
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string_view name, Scene* scene)
{
    Runtime& runtime = Runtime::Get();
    if (scene == nullptr)
        scene = runtime.DefaultScene();
    auto* object = new SceneObject(name);
    object->scene_ = scene;
    scene->roots_.push_back(object->transform_);
    ++runtime.objectCount_;
    object->activeInHierarchy_ = true;
    object->transform_->activated_ = true;
    return object;
}

void SceneObject::SetLayer(int layer)
{
    layer_ = std::clamp(layer, 0, 31);
}

Component* SceneObject::GetComponentAt(int index) const
{
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[static_cast<size_t>(index)].get();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, HookMask hooks, int executionOrder)
{
    if (component == nullptr)
        return nullptr;
    if (IsDestroyed())
    {
        Log::Error("AddComponent on a destroyed scene object '" + GetName() + "'");
        return nullptr;
    }
    Component* c = component.get();
    c->sceneObject_ = this;
    c->hooks_ = hooks;
    c->executionOrder_ = executionOrder;
    c->sequence_ = Runtime::Get().NextSequence();
    c->begun_ = (hooks & static_cast<HookMask>(Hook::Begin)) == 0;
    hooksOfComponents_ |= hooks;
    components_.push_back(std::move(component));
    if (activeInHierarchy_)
        c->ActivateFromHierarchy();
    return c;
}

void SceneObject::CollectTree(std::vector<SceneObject*>& out, bool activeOnly) const
{
    if (activeOnly && !activeInHierarchy_)
        return;
    out.push_back(const_cast<SceneObject*>(this));
    for (Transform* child : transform_->children_)
        child->sceneObject_->CollectTree(out, activeOnly);
}

void SceneObject::SetSceneRecursive(Scene* scene)
{
    scene_ = scene;
    for (Transform* child : transform_->children_)
        child->sceneObject_->SetSceneRecursive(scene);
}

void SceneObject::UpdateActiveInHierarchy()
{
    Transform* parent = transform_->parent_;
    const bool shouldBeActive =
        activeSelf_ && (parent == nullptr || parent->sceneObject_->activeInHierarchy_);
    if (shouldBeActive == activeInHierarchy_ || IsDestroyed())
        return;
    std::vector<SceneObject*> tree;
    if (shouldBeActive)
    {
        // Flags first, so that hooks see the whole subtree active.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty())
        {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf_)
                continue;
            o->activeInHierarchy_ = true;
            tree.push_back(o);
            const auto& children = o->transform_->children_;
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->sceneObject_);
        }
        for (SceneObject* o : tree)
        {
            for (int i = 0; i < o->ComponentCount(); ++i)
            {
                if (!o->activeInHierarchy_ || o->IsDestroyed())
                    break;
                o->components_[static_cast<size_t>(i)]->ActivateFromHierarchy();
            }
        }
    }
    else
    {
        CollectTree(tree, true);
        for (SceneObject* o : tree)
            o->activeInHierarchy_ = false;
        RoutineScheduler& routines = Runtime::Get().Routines();
        for (SceneObject* o : tree)
        {
            for (int i = 0; i < o->ComponentCount(); ++i)
            {
                Component* c = o->GetComponentAt(i);
                c->Deactivate();
                if (c->routineCount_ != 0)
                    routines.StopAll(c);
            }
        }
    }
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf_ == active || IsDestroyed())
        return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

namespace
{
// Raises one contact or trigger hook on every component that overrides it, stopping when the object
// is deactivated or destroyed by one of them.
template <class Call>
void SendPhaseHook(SceneObject& object, const Hook (&hooks)[3], const char* const (&names)[3],
                   ContactPhase phase, Call call)
{
    const auto index = static_cast<size_t>(phase);
    if (index > 2)
        return;
    const auto bit = static_cast<HookMask>(hooks[index]);
    // Most objects in a trigger or a contact listen to none of its phases: no component is looked at.
    if ((object.HooksOfComponents() & bit) == 0)
        return;
    for (int i = 0; i < object.ComponentCount(); ++i)
    {
        if (!object.ActiveInHierarchy() || object.IsDestroyed())
            return;
        Component* c = object.GetComponentAt(i);
        if (c->IsDestroyed() || (c->Hooks() & bit) == 0)
            continue;
        Runtime::Guard(c, names[index], [&] { call(*c); });
    }
}
} // namespace

void SceneObject::SendContact(ContactPhase phase, const Contact& contact)
{
    static constexpr Hook kHooks[] = {Hook::ContactEnter, Hook::ContactStay, Hook::ContactExit};
    static constexpr const char* kNames[] = {"OnContactEnter", "OnContactStay", "OnContactExit"};
    SendPhaseHook(*this, kHooks, kNames, phase,
                  [&](Component& c)
                  {
                      if (phase == ContactPhase::Enter)
                          c.OnContactEnter(contact);
                      else if (phase == ContactPhase::Stay)
                          c.OnContactStay(contact);
                      else
                          c.OnContactExit(contact);
                  });
}

void SceneObject::SendTrigger(ContactPhase phase, Collider& other)
{
    static constexpr Hook kHooks[] = {Hook::TriggerEnter, Hook::TriggerStay, Hook::TriggerExit};
    static constexpr const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    SendPhaseHook(*this, kHooks, kNames, phase,
                  [&](Component& c)
                  {
                      if (phase == ContactPhase::Enter)
                          c.OnTriggerEnter(other);
                      else if (phase == ContactPhase::Stay)
                          c.OnTriggerStay(other);
                      else
                          c.OnTriggerExit(other);
                  });
}

void SceneObject::DestroyNow()
{
    if (IsDestroyed())
        return;
    Runtime& runtime = Runtime::Get();
    std::vector<SceneObject*> tree;
    CollectTree(tree, false);
    // Deactivation first (OnDeactivated in hierarchy order), then OnDestroyed.
    if (activeInHierarchy_)
    {
        const bool wasActiveSelf = activeSelf_;
        activeSelf_ = false;
        UpdateActiveInHierarchy();
        activeSelf_ = wasActiveSelf;
    }
    for (SceneObject* o : tree)
    {
        for (int i = 0; i < o->ComponentCount(); ++i)
        {
            Component* c = o->GetComponentAt(i);
            if (!c->IsDestroyed() && c->created_ && (c->hooks_ & static_cast<HookMask>(Hook::Destroyed)))
                Runtime::Guard(c, "OnDestroyed", [c] { c->OnDestroyed(); });
        }
    }
    if (IsDestroyed())
        return;
    // Hooks may have added children; they go too.
    tree.clear();
    CollectTree(tree, false);
    for (SceneObject* o : tree)
    {
        for (const auto& c : o->components_)
        {
            if (c->IsDestroyed())
                continue;
            c->Deactivate();
            c->MarkDestroyed();
            runtime.Routines().StopAll(c.get());
            runtime.Routines().CancelAllInvokes(c.get());
        }
        o->MarkDestroyed();
        o->activeInHierarchy_ = false;
        --runtime.objectCount_;
    }
    transform_->Unlink();
    for (SceneObject* o : tree)
    {
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
        runtime.Retire(std::unique_ptr<Object>(o));
    }
}

namespace
{
bool VisitObject(const SceneObject* o, SceneObject::ComponentVisitor visitor, void* context)
{
    for (int i = 0; i < o->ComponentCount(); ++i)
    {
        Component* c = o->GetComponentAt(i);
        if (!c->IsDestroyed() && !visitor(c, context))
            return false;
    }
    return true;
}

bool VisitTree(const SceneObject* o, bool includeInactive, SceneObject::ComponentVisitor visitor,
               void* context)
{
    if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy()))
        return true;
    if (!VisitObject(o, visitor, context))
        return false;
    for (Transform* child : o->GetTransform()->Children())
    {
        if (!VisitTree(child->GetSceneObject(), includeInactive, visitor, context))
            return false;
    }
    return true;
}
} // namespace

void SceneObject::VisitInChildren(bool includeInactive, ComponentVisitor visitor, void* context) const
{
    VisitTree(this, includeInactive, visitor, context);
}

void SceneObject::VisitInParents(bool includeInactive, ComponentVisitor visitor, void* context) const
{
    for (const Transform* t = transform_; t != nullptr; t = t->GetParent())
    {
        const SceneObject* o = t->GetSceneObject();
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy()))
            continue;
        if (!VisitObject(o, visitor, context))
            return;
    }
}

void SceneObject::VisitAll(bool includeInactive, ComponentVisitor visitor, void* context)
{
    for (const auto& scene : Runtime::Get().Scenes().AllScenes())
    {
        if (!scene->IsLoaded())
            continue;
        for (Transform* root : scene->Roots())
        {
            if (!VisitTree(root->GetSceneObject(), includeInactive, visitor, context))
                return;
        }
    }
}

namespace
{
template <class F> SceneObject* FindInTree(SceneObject* o, F&& match)
{
    if (o->IsDestroyed() || !o->ActiveInHierarchy())
        return nullptr;
    if (match(o))
        return o;
    for (Transform* child : o->GetTransform()->Children())
    {
        if (SceneObject* found = FindInTree(child->GetSceneObject(), match))
            return found;
    }
    return nullptr;
}

template <class F> SceneObject* FindInLoaded(F&& match)
{
    for (const auto& scene : Runtime::Get().Scenes().AllScenes())
    {
        if (!scene->IsLoaded())
            continue;
        for (Transform* root : scene->Roots())
        {
            if (SceneObject* found = FindInTree(root->GetSceneObject(), match))
                return found;
        }
    }
    return nullptr;
}
} // namespace

SceneObject* SceneObject::Find(std::string_view nameOrPath)
{
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos)
        return FindInLoaded([&](SceneObject* o) { return o->GetName() == nameOrPath; });
    // A path: the first name is a root (a leading '/' says so explicitly), the rest are children.
    std::string_view path = nameOrPath;
    if (path.front() == '/')
        path.remove_prefix(1);
    const size_t first = path.find('/');
    const std::string_view rootName = path.substr(0, first);
    const std::string_view rest =
        first == std::string_view::npos ? std::string_view{} : path.substr(first + 1);
    for (const auto& scene : Runtime::Get().Scenes().AllScenes())
    {
        if (!scene->IsLoaded())
            continue;
        for (Transform* root : scene->Roots())
        {
            SceneObject* o = root->GetSceneObject();
            if (o->IsDestroyed() || !o->ActiveInHierarchy() || o->GetName() != rootName)
                continue;
            Transform* found = rest.empty() ? root : root->Find(rest);
            if (found != nullptr && found->GetSceneObject()->ActiveInHierarchy())
                return found->GetSceneObject();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag)
{
    std::vector<SceneObject*> result;
    FindInLoaded(
        [&](SceneObject* o)
        {
            if (o->CompareTag(tag))
                result.push_back(o);
            return false;
        });
    return result;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag)
{
    return FindInLoaded([&](SceneObject* o) { return o->CompareTag(tag); });
}

} // namespace Engine
