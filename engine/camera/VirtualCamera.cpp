/*
 * Places the camera at its offset from the follow target, damped and then checked for collisions,
 * and aims it from the resulting position.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace Engine
{

void VirtualCamera::ComputeState(CameraState& state, Vector3 worldUp, float deltaTime)
{
    if (const Transform* follow = Follow())
    {
        const Quaternion frame =
            CameraBindingFrame(bindingMode, *follow, state.position, worldUp, AssignedRotation());
        const Vector3 desired = follow->Position() + frame * followOffset;
        state.position = DampInFrame(state.position, desired, frame, damping, deltaTime);
        // The obstacle check runs from the look-at target if there is one, else from the follow
        // target, since that is the point to keep in view.
        state.position =
            ResolveCollision(LookAt() ? LookAt()->Position() : follow->Position(), state.position);
    }
    ApplyAim(aimMode, composer, state, LookAt(), worldUp, deltaTime);
}

void VirtualCamera::Fields(FieldVisitor& f)
{
    BaseFields(f);
    f.Field("followOffset", followOffset);
    f.Field("bindingMode", bindingMode);
    f.Field("damping", damping);
    f.Field("aimMode", aimMode);
    f.Field("composer", composer);
}

} // namespace Engine
