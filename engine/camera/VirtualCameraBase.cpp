/*
 * Keeps the registry of active virtual cameras and drives their update. Activation and priority
 * changes stamp a camera with a rising sequence number, which can order cameras of equal priority.
 * An update goes from the transform to the state, through the subclass's ComputeState and back to
 * the transform.
 */
#include "engine/camera/VirtualCameraBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/camera/CameraCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{

namespace
{
std::vector<Ref<VirtualCameraBase>>& Registry()
{
    static std::vector<Ref<VirtualCameraBase>> registry;
    return registry;
}
uint64_t gNextRaise = 1;
} // namespace

const std::vector<Ref<VirtualCameraBase>>& VirtualCameraBase::Active()
{
    // Drops references whose camera is gone before handing out the list.
    std::erase_if(Registry(), [](const Ref<VirtualCameraBase>& c) { return !c; });
    return Registry();
}

void VirtualCameraBase::Raise()
{
    raisedSequence_ = gNextRaise++;
}

void VirtualCameraBase::SetPriority(int32_t priority)
{
    // Setting the same priority again does not raise the camera.
    if (priority != priority_)
    {
        priority_ = priority;
        Raise();
    }
}

void VirtualCameraBase::SetFollow(Transform* target)
{
    follow_ = target;
    // The target's rotation at this moment is kept for binding modes that need it; clearing the
    // target keeps the last one.
    if (target)
        assignedRotation_ = target->Rotation();
}

Vector3 VirtualCameraBase::ResolveCollision(Vector3 target, Vector3 camera) const
{
    const CameraCollider* collider = GetComponent<CameraCollider>();
    return collider && collider->Enabled() ? collider->Resolve(target, camera) : camera;
}

void VirtualCameraBase::OnActivated()
{
    Raise();
    auto& registry = Registry();
    if (std::find(registry.begin(), registry.end(), this) == registry.end())
        registry.emplace_back(this);
}

void VirtualCameraBase::OnDeactivated()
{
    std::erase_if(Registry(), [this](const Ref<VirtualCameraBase>& c) { return !c || c == this; });
    live_ = false;
}

void VirtualCameraBase::UpdateCameraState(Vector3 worldUp, float deltaTime)
{
    Transform* t = GetTransform();
    // Starting from the transform lets moves made from outside, and the last update's result, feed
    // the damping.
    state_.position = t->Position();
    state_.rotation = t->Rotation();
    state_.lens = lens;
    ComputeState(state_, worldUp, deltaTime);
    t->SetPositionAndRotation(state_.position, state_.rotation);
}

void VirtualCameraBase::BaseFields(FieldVisitor& f)
{
    // Goes through a copy and the setter, so a priority changed by the visitor also raises the
    // camera.
    int32_t priority = priority_;
    f.Field("priority", priority);
    SetPriority(priority);
    f.Field("follow", follow_);
    f.Field("lookAt", lookAt_);
    f.Field("fieldOfView", lens.fieldOfView);
    f.Field("orthographicSize", lens.orthographicSize);
    f.Field("nearClipPlane", lens.nearClipPlane);
    f.Field("farClipPlane", lens.farClipPlane);
}

} // namespace Engine
