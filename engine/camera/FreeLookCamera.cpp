/*
 * Computes the pose of the three-orbit rig. The vertical axis picks two neighbouring rigs and a
 * weight, which blend the orbit, the damping and the composer. The position is then damped, moved
 * out of collisions and only after that used for the aim, so the camera aims from where it really
 * stands.
 */
#include "engine/camera/FreeLookCamera.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Engine
{

void FreeLookCamera::Orbit::Fields(FieldVisitor& f)
{
    f.Field("height", height);
    f.Field("radius", radius);
}

void FreeLookCamera::Rig::Fields(FieldVisitor& f)
{
    f.Field("body", body);
    f.Field("aimMode", aimMode);
    f.Field("composer", composer);
}

FreeLookCamera::Rig* FreeLookCamera::GetRig(int index)
{
    return index >= 0 && index < 3 ? &rigs[static_cast<size_t>(index)] : nullptr;
}

CameraComposer* FreeLookCamera::GetComposer(int index)
{
    Rig* rig = GetRig(index);
    return rig && rig->aimMode == CameraAimMode::Composer ? &rig->composer : nullptr;
}

// The indices run from top to bottom while the value runs upwards, so lower has the larger index.
// A value of 0.75 gives middle, top and 0.5; exactly 0.5 gives middle and top with weight 0.
void FreeLookCamera::RigsAt(float vertical, int& lower, int& upper, float& weight) const
{
    const float y = Mathf::Clamp01(vertical);
    if (y < 0.5f)
    {
        lower = kBottom;
        upper = kMiddle;
        weight = y * 2.0f;
    }
    else
    {
        lower = kMiddle;
        upper = kTop;
        weight = (y - 0.5f) * 2.0f;
    }
}

FreeLookCamera::Orbit FreeLookCamera::OrbitAt(float vertical) const
{
    int lower = 0;
    int upper = 0;
    float w = 0.0f;
    RigsAt(vertical, lower, upper, w);
    const Orbit& a = orbits[static_cast<size_t>(lower)];
    const Orbit& b = orbits[static_cast<size_t>(upper)];
    return {Mathf::Lerp(a.height, b.height, w), Mathf::Lerp(a.radius, b.radius, w)};
}

void FreeLookCamera::ComputeState(CameraState& state, Vector3 worldUp, float deltaTime)
{
    xAxis.Validate();
    yAxis.Validate();
    int lower = 0;
    int upper = 0;
    float w = 0.0f;
    RigsAt(yAxis.value, lower, upper, w);
    const Rig& a = rigs[static_cast<size_t>(lower)];
    const Rig& b = rigs[static_cast<size_t>(upper)];
    if (const Transform* follow = Follow())
    {
        const Quaternion frame =
            CameraBindingFrame(bindingMode, *follow, state.position, worldUp, AssignedRotation());
        const Orbit orbit = OrbitAt(yAxis.value);
        const Vector3 offset =
            Quaternion::AngleAxis(xAxis.value, Vector3::Up()) * Vector3(0.0f, orbit.height, -orbit.radius);
        // In this mode the turn moves the camera, and the next frame is built from that position.
        // Keeping the value would apply the same turn again on every update.
        if (bindingMode == CameraBindingMode::SimpleFollowWithWorldUp)
            xAxis.value = 0.0f;
        const Vector3 desired = follow->Position() + frame * offset;
        state.position =
            DampInFrame(state.position, desired, frame, CameraDamping::Lerp(a.body, b.body, w), deltaTime);
        // Done after the damping, which could otherwise leave the camera behind an obstacle.
        state.position =
            ResolveCollision(LookAt() ? LookAt()->Position() : follow->Position(), state.position);
    }
    // The aim of the nearer rig decides the mode; the composers blend.
    const Rig& nearer = w < 0.5f ? a : b;
    CameraComposer composer = CameraComposer::Lerp(a.composer, b.composer, w);
    ApplyAim(nearer.aimMode, composer, state, LookAt(), worldUp, deltaTime);
}

void FreeLookCamera::Fields(FieldVisitor& f)
{
    BaseFields(f);
    // The visitor gets a vector in place of the fixed array. Copying back is bounded by both
    // sizes: a shorter list leaves the remaining orbits unchanged and extra entries are dropped.
    std::vector<Orbit> o(orbits.begin(), orbits.end());
    f.Field("orbits", o);
    for (size_t i = 0; i < 3 && i < o.size(); ++i)
        orbits[i] = o[i];
    std::vector<Rig> r(rigs.begin(), rigs.end());
    f.Field("rigs", r);
    for (size_t i = 0; i < 3 && i < r.size(); ++i)
        rigs[i] = r[i];
    f.Field("xAxis", xAxis);
    f.Field("yAxis", yAxis);
    f.Field("bindingMode", bindingMode);
    f.Field("headingDefinition", headingDefinition);
}

} // namespace Engine
