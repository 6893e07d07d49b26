#include "engine/scene/Component.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{

Component::~Component() = default;

Transform* Component::GetTransform() const
{
    return sceneObject_ != nullptr ? sceneObject_->GetTransform() : nullptr;
}

const std::string& Component::GetName() const
{
    return sceneObject_ != nullptr ? sceneObject_->GetName() : Object::GetName();
}

void Component::SetName(std::string_view name)
{
    if (sceneObject_ != nullptr)
        sceneObject_->SetName(name);
    else
        Object::SetName(name);
}

const std::string& Component::GetTag() const
{
    static const std::string untagged = "Untagged";
    return sceneObject_ != nullptr ? sceneObject_->GetTag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const
{
    return GetTag() == tag;
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled || sceneObject_ == nullptr || this == sceneObject_->GetTransform())
        return;
    enabled_ = enabled;
    if (IsDestroyed())
        return;
    if (enabled)
    {
        if (created_ && sceneObject_->ActiveInHierarchy())
            Activate();
    }
    else
    {
        Deactivate();
    }
}

void Component::ActivateFromHierarchy()
{
    if (IsDestroyed())
        return;
    if (!created_)
    {
        created_ = true;
        if (hooks_ & static_cast<HookMask>(Hook::Created))
            Runtime::Guard(this, "OnCreated", [this] { OnCreated(); });
    }
    Activate();
}

void Component::Activate()
{
    if (IsDestroyed() || activated_ || !enabled_ || !sceneObject_->ActiveInHierarchy())
        return;
    activated_ = true;
    Runtime::Get().OnComponentActivated(this);
    if (hooks_ & static_cast<HookMask>(Hook::Activated))
        Runtime::Guard(this, "OnActivated", [this] { OnActivated(); });
}

void Component::Deactivate()
{
    if (!activated_)
        return;
    activated_ = false;
    Runtime::Get().OnComponentDeactivated(this);
    if (hooks_ & static_cast<HookMask>(Hook::Deactivated))
        Runtime::Guard(this, "OnDeactivated", [this] { OnDeactivated(); });
}

void Component::DestroyNow()
{
    if (IsDestroyed())
        return;
    Runtime& runtime = Runtime::Get();
    Deactivate();
    if (IsDestroyed())
        return;
    if (created_ && (hooks_ & static_cast<HookMask>(Hook::Destroyed)))
        Runtime::Guard(this, "OnDestroyed", [this] { OnDestroyed(); });
    if (IsDestroyed())
        return;
    MarkDestroyed();
    runtime.Routines().StopAll(this);
    runtime.Routines().CancelAllInvokes(this);
    // Hand the memory to the runtime; it is released at the end of the frame.
    auto& list = sceneObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (it->get() == this)
        {
            std::unique_ptr<Component> self = std::move(*it);
            list.erase(it);
            runtime.Retire(std::move(self));
            break;
        }
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return Runtime::Get().Routines().Start(std::move(routine), this);
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine routine)
{
    return Runtime::Get().Routines().Start(std::move(routine), this, name);
}

void Component::StopRoutine(const RoutineHandle& handle)
{
    Runtime::Get().Routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name)
{
    Runtime::Get().Routines().Stop(this, name);
}

void Component::StopAllRoutines()
{
    Runtime::Get().Routines().StopAll(this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call)
{
    Runtime::Get().Routines().Invoke(this, name, delay, 0.0f, false, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float interval,
                                std::function<void()> call)
{
    Runtime::Get().Routines().Invoke(this, name, delay, interval, true, std::move(call));
}

void Component::CancelInvoke(std::string_view name)
{
    Runtime::Get().Routines().CancelInvoke(this, name);
}

void Component::CancelInvoke()
{
    Runtime::Get().Routines().CancelAllInvokes(this);
}

bool Component::IsInvoking(std::string_view name) const
{
    return Runtime::Get().Routines().IsInvoking(this, name);
}

bool Component::IsInvoking() const
{
    return Runtime::Get().Routines().IsInvoking(this);
}

} // namespace Engine
