#pragma once
// The client's follow camera of its own player, as the layers below the battle presentation drive it:
// the battle controller binds it to the local character, the character, its respawn and its item slot,
// level gear, level flows and spectating set its targets, lock, presets and world up. Absent on a
// dedicated server. The operations beyond the first group do nothing unless the camera implements them,
// so a test double overrides only what it records.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Engine
{
class Camera;
class Transform;
} // namespace Engine

namespace Wobbly
{

class ICameraBinding
{
public:
    // Per-axis rotation lock (None free, Minus only positive drags pass, All frozen).
    enum class CameraLock : int32_t
    {
        None = 0,
        Minus = 1,
        All = 2,
    };

    virtual ~ICameraBinding() = default;
    virtual void Rotate(Engine::Vector2 lookDelta) = 0;
    // 0 physics step, 1 late, 2 smart.
    virtual void SetUpdateMode(int mode) = 0;
    virtual void setWorldUp(Engine::Transform* up) = 0;
    // All three rig radii become `radius`; marks the radius modified.
    virtual void setTargetRadius(float radius) = 0;
    // Back to the default radii 9, 7, 4; clears the mark.
    virtual void resetRadius() = 0;
    virtual bool targetRadiusModified() const = 0;
    // Behind the current follow target.
    virtual void ResetCamera() = 0;

    // Binds the camera to the character with the main camera.
    virtual void Init(Engine::Transform* target, Engine::Camera* mainCamera) { (void)target, (void)mainCamera; }
    // Behind a save point; the rig stays disabled until EnableFollowRig.
    virtual void ResetCamera(Engine::Transform& savePoint) { (void)savePoint; }
    // The respawn's end: the rig again, in the physics step, simple follow with world up.
    virtual void EnableFollowRig() {}
    virtual void FollowAndLookAtPlayer() {}
    virtual void SetCameraFollowTarget(Engine::Transform* target) { (void)target; }
    virtual void SetCameraLookAt(Engine::Transform* target) { (void)target; }
    virtual bool IsLocked() const { return false; }
    virtual void SetLocked(bool locked) { (void)locked; }
    virtual void LockCamera() {}
    virtual void UnLockCameraUseItem() {}
    virtual float TargetYValue() const { return 0.0f; }
    virtual void SetTargetYValue(float value) { (void)value; }
    virtual void SetAxisLocks(CameraLock x, CameraLock y) { (void)x, (void)y; }
    virtual void EnableCameraControl(bool controllable) { (void)controllable; }
    virtual void DeadZoneOut() {}
    virtual void DeadZoneIn() {}
    virtual void setTargetFov(float degrees) { (void)degrees; }
    virtual void resetFov() {}
    virtual void SetTargetRadiusAndHeight4Level9(float radius, float height) { (void)radius, (void)height; }
    virtual void ReSetTargetRadiusAndHeight4Level9() {}
    virtual void SetObserveAimMiddleRigParam() {}
    virtual void SetNormalAimMiddleRigParam() {}
    virtual Engine::Vector3 GetCameraForward() const { return Engine::Vector3::Forward(); }
    // The rig's horizontal orbit angle (degrees), as the tutorial's first room starts it.
    virtual void SetHorizontalOrbit(float degrees) { (void)degrees; }
    // Binding mode simple follow with world up, the rest of the rig as it is.
    virtual void UseSimpleFollowWithWorldUp() {}

    // The camera of this process, or null (none on a dedicated server, or once its object is gone).
    static ICameraBinding* instance();
    static void SetInstance(ICameraBinding* camera);
};

} // namespace Wobbly
