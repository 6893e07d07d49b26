/*
 * Computes the rotations and damped moves that place and aim a virtual camera. Most of the work is
 * done in heading and pitch: a direction is turned into a frame aligned with world up, split into
 * two angles, changed there and rebuilt without roll. ApplyAim is the entry to the aim stage and
 * chooses between a direct look and the composer, which corrects each angle separately through
 * ComposeAxis. The functions keep no state between calls, so the caller passes in the previous
 * rotation or position.
 */
#include "engine/camera/CameraPipeline.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine
{

namespace
{
constexpr float kMaxPitch = 89.0f;

Quaternion UpAlignment(Vector3 worldUp)
{
    return Quaternion::FromToRotation(Vector3::Up(), worldUp);
}

// Heading (about world up, degrees from the aligned forward) and pitch (degrees, down positive).
bool HeadingAndPitch(Vector3 direction, Quaternion align, float& yaw, float& pitch)
{
    const Vector3 d = Quaternion::Inverse(align) * direction;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Only a vector of almost no length fails. Straight up or down has no heading, so yaw becomes
    // 0 and pitch -90 or 90.
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f)
        return false;
    yaw = flat < 1e-6f ? 0.0f : std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    pitch = -std::atan2(d.y, flat) * Mathf::Rad2Deg;
    return true;
}

Quaternion FromHeadingAndPitch(Quaternion align, float yaw, float pitch)
{
    return align * Quaternion::Euler(pitch, yaw, 0.0f);
}

Vector3 SafeUp(Vector3 worldUp)
{
    return worldUp.SqrMagnitude() < 1e-12f ? Vector3::Up() : Vector3::Normalize(worldUp);
}

// One axis of the composer: moves `camera` toward `desired` past the dead half-angle, then keeps it
// within the soft half-angle.
float ComposeAxis(float camera, float desired, float deadHalf, float softHalf, float damping, float deltaTime)
{
    // The signed short way round: a camera at 170 and a desired angle of -170 are 20 degrees
    // apart, not 340.
    float error = Mathf::DeltaAngle(camera, desired);
    if (std::fabs(error) > deadHalf)
    {
        const float excess = (std::fabs(error) - deadHalf) * (error < 0.0f ? -1.0f : 1.0f);
        camera += Damp(excess, damping, deltaTime);
        error = Mathf::DeltaAngle(camera, desired);
    }
    // With desired at 30, the camera moved to 3 and a soft half of 20, the error of 27 is too
    // large and the camera is set to 10.
    if (std::fabs(error) > softHalf)
        camera = desired - (error < 0.0f ? -softHalf : softHalf);
    return camera;
}
} // namespace

void CameraAxis::Validate()
{
    if (!std::isfinite(value))
        value = (minValue + maxValue) * 0.5f;
    // An empty or reversed range leaves only minValue. Returning here also keeps the loops below
    // from running with a step of zero or less.
    if (maxValue <= minValue)
    {
        value = minValue;
        return;
    }
    // In -180..180 a value of 190 becomes -170, while exactly 180 or -180 stays as it is.
    if (wrap)
    {
        const float range = maxValue - minValue;
        while (value > maxValue)
            value -= range;
        while (value < minValue)
            value += range;
    }
    else
        value = Mathf::Clamp(value, minValue, maxValue);
}

void CameraAxis::Fields(FieldVisitor& f)
{
    f.Field("value", value);
    f.Field("minValue", minValue);
    f.Field("maxValue", maxValue);
    f.Field("wrap", wrap);
}

CameraDamping CameraDamping::Lerp(const CameraDamping& a, const CameraDamping& b, float t)
{
    // The values are filled in by position, so their order must follow the declaration: x, y, z.
    return {Mathf::Lerp(a.xDamping, b.xDamping, t), Mathf::Lerp(a.yDamping, b.yDamping, t),
            Mathf::Lerp(a.zDamping, b.zDamping, t)};
}

void CameraDamping::Fields(FieldVisitor& f)
{
    f.Field("xDamping", xDamping);
    f.Field("yDamping", yDamping);
    f.Field("zDamping", zDamping);
}

Quaternion CameraLookRotation(Vector3 direction, Vector3 worldUp)
{
    const Quaternion align = UpAlignment(SafeUp(worldUp));
    float yaw = 0.0f;
    float pitch = 0.0f;
    // Target and camera at the same point give no direction; the result is then the level, aligned
    // forward.
    if (!HeadingAndPitch(direction, align, yaw, pitch))
        return align;
    return FromHeadingAndPitch(align, yaw, pitch);
}

Quaternion CameraBindingFrame(CameraBindingMode mode, const Transform& target, Vector3 cameraPosition,
                              Vector3 worldUp, Quaternion assigned)
{
    const Vector3 up = SafeUp(worldUp);
    const Quaternion align = UpAlignment(up);
    float yaw = 0.0f;
    float pitch = 0.0f;
    switch (mode)
    {
    case CameraBindingMode::WorldSpace:
        return align;
    case CameraBindingMode::LockToTarget:
        return target.Rotation();
    case CameraBindingMode::LockToTargetOnAssign:
        return assigned;
    case CameraBindingMode::LockToTargetNoRoll:
        return Quaternion::LookRotation(target.Forward(), up);
    case CameraBindingMode::SimpleFollowWithWorldUp:
        // Fails only when the camera stands practically on the target; the target's own heading
        // then takes over. The pitch is dropped, so the frame stays level.
        if (HeadingAndPitch(target.Position() - cameraPosition, align, yaw, pitch))
            return FromHeadingAndPitch(align, yaw, 0.0f);
        [[fallthrough]];
    case CameraBindingMode::LockToTargetWithWorldUp:
    default:
        if (HeadingAndPitch(target.Forward(), align, yaw, pitch))
            return FromHeadingAndPitch(align, yaw, 0.0f);
        return align;
    }
}

Vector3 DampInFrame(Vector3 current, Vector3 desired, Quaternion frame, const CameraDamping& damping,
                    float deltaTime)
{
    // The damping axes belong to the frame, not the world: with the frame turned to a heading of
    // 90, a gap along world x is damped by zDamping.
    Vector3 local = Quaternion::Inverse(frame) * (desired - current);
    local.x = Damp(local.x, damping.xDamping, deltaTime);
    local.y = Damp(local.y, damping.yDamping, deltaTime);
    local.z = Damp(local.z, damping.zDamping, deltaTime);
    return current + frame * local;
}

Quaternion CameraComposer::Aim(const CameraState& state, Vector3 lookAtPoint, Vector3 worldUp,
                               float deltaTime, float aspect, bool orthographic) const
{
    const Quaternion align = UpAlignment(SafeUp(worldUp));
    const Vector3 toTarget = lookAtPoint + trackedObjectOffset - state.position;
    float targetYaw = 0.0f;
    float targetPitch = 0.0f;
    // A target at the camera's own position gives no direction, so the rotation is left alone.
    if (!HeadingAndPitch(toTarget, align, targetYaw, targetPitch))
        return state.rotation;
    const float distance = toTarget.Magnitude();
    // Half the view height at distance 1. An orthographic view does not widen with distance, so
    // its size is divided by it: size 5 at distance 10 gives 0.5.
    const float tanV =
        orthographic ? state.lens.orthographicSize / Mathf::Max(distance, 1e-4f)
                     : std::tan(Mathf::Clamp(state.lens.fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    const float tanH = tanV * aspect;
    auto halfAngle = [](float fraction, float tangent)
    { return std::atan(Mathf::Max(fraction, 0.0f) * tangent) * Mathf::Rad2Deg; };
    // To show the target right of centre the camera must look left of it: with screenX 0.75 and
    // tanH 1 the offset is atan(0.5), about 26.6 degrees. For screenY the sign flips because
    // positive pitch looks down.
    const float desiredYaw = targetYaw - std::atan((2.0f * screenX - 1.0f) * tanH) * Mathf::Rad2Deg;
    const float desiredPitch = targetPitch + std::atan((2.0f * screenY - 1.0f) * tanV) * Mathf::Rad2Deg;
    if (deltaTime < 0.0f)
        return FromHeadingAndPitch(align, desiredYaw, Mathf::Clamp(desiredPitch, -kMaxPitch, kMaxPitch));

    float yaw = 0.0f;
    float pitch = 0.0f;
    if (!HeadingAndPitch(state.rotation * Vector3::Forward(), align, yaw, pitch))
        return FromHeadingAndPitch(align, desiredYaw, Mathf::Clamp(desiredPitch, -kMaxPitch, kMaxPitch));
    const float deadH = halfAngle(deadZoneWidth, tanH);
    const float deadV = halfAngle(deadZoneHeight, tanV);
    // A soft zone smaller than the dead zone would pull the camera while the target is still in
    // the dead zone, so it is widened to match.
    const float softH = Mathf::Max(halfAngle(softZoneWidth, tanH), deadH);
    const float softV = Mathf::Max(halfAngle(softZoneHeight, tanV), deadV);
    yaw = ComposeAxis(yaw, desiredYaw, deadH, softH, horizontalDamping, deltaTime);
    pitch = ComposeAxis(pitch, desiredPitch, deadV, softV, verticalDamping, deltaTime);
    // The limit keeps the view off the vertical, where a heading can no longer be read back from
    // the forward direction.
    return FromHeadingAndPitch(align, yaw, Mathf::Clamp(pitch, -kMaxPitch, kMaxPitch));
}

CameraComposer CameraComposer::Lerp(const CameraComposer& a, const CameraComposer& b, float t)
{
    // Starts from the defaults, so a field added to the struct but not blended here would keep its
    // default value.
    CameraComposer r;
    r.trackedObjectOffset = Vector3::Lerp(a.trackedObjectOffset, b.trackedObjectOffset, t);
    r.horizontalDamping = Mathf::Lerp(a.horizontalDamping, b.horizontalDamping, t);
    r.verticalDamping = Mathf::Lerp(a.verticalDamping, b.verticalDamping, t);
    r.screenX = Mathf::Lerp(a.screenX, b.screenX, t);
    r.screenY = Mathf::Lerp(a.screenY, b.screenY, t);
    r.deadZoneWidth = Mathf::Lerp(a.deadZoneWidth, b.deadZoneWidth, t);
    r.deadZoneHeight = Mathf::Lerp(a.deadZoneHeight, b.deadZoneHeight, t);
    r.softZoneWidth = Mathf::Lerp(a.softZoneWidth, b.softZoneWidth, t);
    r.softZoneHeight = Mathf::Lerp(a.softZoneHeight, b.softZoneHeight, t);
    return r;
}

void CameraComposer::Fields(FieldVisitor& f)
{
    f.Field("trackedObjectOffset", trackedObjectOffset);
    f.Field("horizontalDamping", horizontalDamping);
    f.Field("verticalDamping", verticalDamping);
    f.Field("screenX", screenX);
    f.Field("screenY", screenY);
    f.Field("deadZoneWidth", deadZoneWidth);
    f.Field("deadZoneHeight", deadZoneHeight);
    f.Field("softZoneWidth", softZoneWidth);
    f.Field("softZoneHeight", softZoneHeight);
}

void ApplyAim(CameraAimMode mode, const CameraComposer& composer, CameraState& state, const Transform* lookAt,
              Vector3 worldUp, float deltaTime)
{
    if (!lookAt || mode == CameraAimMode::DoNothing)
        return;
    const Vector2 screen = Camera::ScreenSize();
    const Camera* main = Camera::Main();
    // The direct look ignores the composer's offset, zones and damping.
    if (mode == CameraAimMode::HardLookAt)
        state.rotation = CameraLookRotation(lookAt->Position() - state.position, worldUp);
    else
        state.rotation = composer.Aim(state, lookAt->Position(), worldUp, deltaTime, screen.x / screen.y,
                                      main && main->orthographic);
}

} // namespace Engine
