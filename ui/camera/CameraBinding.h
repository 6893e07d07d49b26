#pragma once
// The follow camera of the local player, on the level camera object (one per process). It drives the
// object's three-orbit rig: drags turn it, the character's ground speed widens and narrows the lens, the
// orbit radii and the aim dead zone ease toward their targets, save points put the camera behind them,
// and gear, level flows, the interface and spectating use its presets through ICameraBinding.
//
// Instance() is the last one created and reads as absent once that camera's object is destroyed.
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/ICameraBinding.h"

#include <array>
#include <cstdint>

namespace Engine
{
class Camera;
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class CameraBinding : public Engine::Component, public ICameraBinding
{
public:
    using CameraLock = ICameraBinding::CameraLock;
    static constexpr int kIdleCallsPerDeadZoneCheck = 11;

    Engine::Ref<Engine::FreeLookCamera> FollowVcam;
    float sensitivityY = 0.01f;
    float sensitivityX = 0.2f;
    Engine::Ref<Engine::CameraBrain> cameraBrain;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Transform> savePointTransform;
    bool cameraControllable = true;
    float targetDeadZoneWidth = 0.3f;
    float targetDeadZoneHeight = 0.3f;
    Engine::Vector2 minDeadZone{0.0f, 0.0f};
    Engine::Vector2 maxDeadZone{0.3f, 0.3f};
    float deadZoneSpeed = 0.1f;
    float defaultFov = 60.0f;
    float targetFov = 60.0f;
    float fovZoomSpeed = 10.0f;
    float radiusZoomSpeed = 10.0f;
    float defaultRadius = 10.0f;
    float targetRadius = 10.0f;
    // Top, middle, bottom; at least three entries once Init has run (fewer: none yet).
    std::vector<float> targetRadiusList;
    bool _targetRadiusModified = false;
    int32_t frame = 0;
    Engine::Vector3 resetDir{4.0f, 6.0f, 0.0f};
    float mediumFov = 50.0f;
    float mediumSpeed = 7.0f;
    float minFov = 40.0f;
    float maxSpeed = 15.0f;
    Engine::Vector3 lastPosition;
    float lastFov = 60.0f;
    int32_t lastDirectionFov = 0;
    bool lockFov = false;
    CameraLock xLock = CameraLock::None;
    CameraLock yLock = CameraLock::None;
    bool disableDaedZoneUpdate = false;

    // The last one created, or null once its object is gone.
    static CameraBinding* Instance();

    Engine::Camera* Camera() const { return camera_.Get(); }
    void SetCamera(Engine::Camera* camera);
    float TargetRadius() const { return targetRadius; }
    void SetTargetRadius(float radius) { targetRadius = radius; }

    // ---------------- ICameraBinding ----------------
    void Init(Engine::Transform* targetTransform, Engine::Camera* mainCamera) override;
    void Rotate(Engine::Vector2 lookDelta) override { Rotate(lookDelta.x, lookDelta.y); }
    void SetUpdateMode(int mode) override;
    void setWorldUp(Engine::Transform* up) override;
    void setTargetRadius(float radius) override;
    void resetRadius() override;
    bool targetRadiusModified() const override { return _targetRadiusModified; }
    void ResetCamera() override;
    void ResetCamera(Engine::Transform& savePoint) override;
    void EnableFollowRig() override;
    void SetHorizontalOrbit(float degrees) override;
    void UseSimpleFollowWithWorldUp() override;
    void FollowAndLookAtPlayer() override;
    void SetCameraFollowTarget(Engine::Transform* follow) override;
    void SetCameraLookAt(Engine::Transform* lookAt) override;
    bool IsLocked() const override { return _isLocked; }
    void SetLocked(bool locked) override { _isLocked = locked; }
    void LockCamera() override;
    void UnLockCameraUseItem() override {}
    float TargetYValue() const override { return _targetYValue; }
    void SetTargetYValue(float value) override { _targetYValue = value; }
    void SetAxisLocks(CameraLock x, CameraLock y) override;
    void EnableCameraControl(bool controllable) override { cameraControllable = controllable; }
    void DeadZoneOut() override;
    void DeadZoneIn() override;
    void setTargetFov(float degrees) override { targetFov = degrees; }
    void resetFov() override { targetFov = defaultFov; }
    void SetTargetRadiusAndHeight4Level9(float radius, float height) override;
    void ReSetTargetRadiusAndHeight4Level9() override;
    void SetObserveAimMiddleRigParam() override;
    void SetNormalAimMiddleRigParam() override;
    Engine::Vector3 GetCameraForward() const override;

    void Rotate(float dx, float dy);
    static float CalculateCameraLock(float value, CameraLock lock);
    void UpdateYAxisValue();
    // 0.3 s later resetDir := rig position - t's position.
    void SetDir(Engine::Transform& t);

    // One decision of the speed rule for a ground speed (units per second); the physics step calls it.
    void ApplySpeed(float speed);
    // The same for a rounded candidate lens.
    void DecideFov(float candidate);
    // The raw lens of a ground speed, before rounding.
    float FovOfSpeed(float speed) const;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Routine FirstReset();
    Engine::Routine SetDirLater(Engine::Ref<Engine::Transform> t);
    void EaseLens(float dt);
    void EaseOrbits(float dt);
    void EaseDeadZone(float dt);
    void SetTargetDeadZone(Engine::Vector2 size);

    Engine::Ref<Engine::Camera> camera_;
    bool _isLocked = false;
    float _targetYValue = 0.0f;
    static Engine::Ref<CameraBinding> _instance;
};

} // namespace Wobbly
