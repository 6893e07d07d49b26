#pragma once
// The stages a virtual camera runs: a body that places it relative to its follow target, and an aim
// that turns it toward its look-at target with a dead zone and a soft zone on the screen.
#include "engine/camera/CameraState.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine
{

class FieldVisitor;
class Transform;

// The frame in which a body's offset is read, numbered as content stores it.
enum class CameraBindingMode : int32_t
{
    LockToTargetOnAssign = 0,    // the target's rotation when it was assigned
    LockToTargetWithWorldUp = 1, // the target's heading about world up
    LockToTargetNoRoll = 2,      // the target's rotation without roll
    LockToTarget = 3,            // the target's rotation
    WorldSpace = 4,              // world axes (turned to world up)
    SimpleFollowWithWorldUp = 5, // the camera's own heading toward the target about world up
};

// Where the horizontal axis of an orbit counts from (0 degrees).
enum class CameraHeadingDefinition : int32_t
{
    PositionDelta = 0,
    Velocity = 1,
    TargetForward = 2,
    WorldForward = 3,
};

// An input axis of a rig: a value kept in a range, wrapping or clamped.
struct CameraAxis
{
    float value = 0.0f;
    float minValue = -180.0f;
    float maxValue = 180.0f;
    bool wrap = true;

    // Brings the value back into the range (a non-finite value becomes the range's middle).
    void Validate();
    void Fields(FieldVisitor& f);
};

// Per-axis damping of the body in the binding frame (x right, y up, z forward), in seconds.
struct CameraDamping
{
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;

    static CameraDamping Lerp(const CameraDamping& a, const CameraDamping& b, float t);
    void Fields(FieldVisitor& f);
};

// The rotation of the binding frame for a target. `cameraPosition` is where the camera stood (used by
// the simple follow); `assigned` the target rotation kept when it was assigned.
Quaternion CameraBindingFrame(CameraBindingMode mode, const Transform& target, Vector3 cameraPosition,
                              Vector3 worldUp, Quaternion assigned);

// Moves `current` toward `desired`, each axis of the frame with its damping.
Vector3 DampInFrame(Vector3 current, Vector3 desired, Quaternion frame, const CameraDamping& damping,
                    float deltaTime);

enum class CameraAimMode : int32_t
{
    DoNothing = 0,
    Composer = 1,
    HardLookAt = 2,
};

// The aim stage. Zones are fractions of the screen width and height, centred on the screen point
// (screenX, screenY): inside the dead zone the target does not turn the camera; between dead and soft
// zone the camera turns after it with damping; it never leaves the soft zone.
struct CameraComposer
{
    Vector3 trackedObjectOffset;
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;
    float screenX = 0.5f;
    float screenY = 0.5f;
    float deadZoneWidth = 0.0f;
    float deadZoneHeight = 0.0f;
    float softZoneWidth = 0.8f;
    float softZoneHeight = 0.8f;

    // The rotation that frames `lookAtPoint` from `state.position`, starting from `state.rotation`
    // (a negative delta frames it exactly at the screen point).
    Quaternion Aim(const CameraState& state, Vector3 lookAtPoint, Vector3 worldUp, float deltaTime,
                   float aspect, bool orthographic) const;

    static CameraComposer Lerp(const CameraComposer& a, const CameraComposer& b, float t);
    void Fields(FieldVisitor& f);
};

// Turns `state` toward the look-at target by the aim mode (nothing without a target).
void ApplyAim(CameraAimMode mode, const CameraComposer& composer, CameraState& state, const Transform* lookAt,
              Vector3 worldUp, float deltaTime);

// A rotation whose forward is `direction` and whose up leans to `worldUp` (no roll).
Quaternion CameraLookRotation(Vector3 direction, Vector3 worldUp);

} // namespace Engine
