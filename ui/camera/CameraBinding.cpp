/*
 * Steers the free-look camera that follows the character. Init connects camera, rig and target and
 * takes the starting lens and radius from the rig. After that most control goes through target
 * values: drags and presets set dead zones and radii, the physics step turns the target's speed
 * into a field of view, and OnFrame eases the rig towards them all. Orbit angles, orbit heights,
 * binding modes and resets are written to the rig directly.
 */
#include "ui/camera/CameraBinding.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/time/Time.h"
#include "framework/util/EngineUtil.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

Engine::Ref<CameraBinding> CameraBinding::_instance;

namespace
{
// Lens differences up to this size are not eased any further; kRadiusEpsilon does the same for the
// orbit radii.
constexpr float kFovEpsilon = 0.1f;
constexpr float kRadiusEpsilon = 0.1f;
// Axis units per second, as it is multiplied by the frame time; the vertical axis runs from 0 to
// 1.
constexpr float kYAxisSpeed = 1.5f;
constexpr float kYAxisSnap = 0.1f;
constexpr float kFastDamping = 0.1f;
constexpr float kNormalDamping = 1.0f;
// One value per orbit, by orbit index, like the heights below. The resets return to these numbers,
// not to what the component was configured with.
constexpr std::array<float, 3> kDefaultRadii{9.0f, 7.0f, 4.0f};
constexpr std::array<float, 3> kDefaultHeights{14.0f, 7.0f, 0.7f};
} // namespace

CameraBinding* CameraBinding::Instance()
{
    return _instance.Get();
}

// The binding created last wins, both as the class's own instance and behind the interface.
void CameraBinding::OnCreated()
{
    _instance = this;
    ICameraBinding::SetInstance(this);
}

void CameraBinding::OnDestroyed()
{
    // Checked first so that a binding going away does not unregister a newer one that has taken
    // its place.
    if (ICameraBinding::instance() == this)
        ICameraBinding::SetInstance(nullptr);
}

void CameraBinding::SetCamera(Engine::Camera* camera)
{
    camera_ = camera;
}

// ---------------- binding ----------------

void CameraBinding::Init(Engine::Transform* targetTransform, Engine::Camera* mainCamera)
{
    // Either argument may be null. Without a camera the brain is not looked up again; without a
    // target the physics step does nothing.
    camera_ = mainCamera;
    target = targetTransform;
    // A 2D level shows through an orthographic main camera.
    if (IWalkerLevel* level = IWalkerLevel::Current(); level != nullptr && level->Is2DGame() && mainCamera != nullptr)
        mainCamera->orthographic = true;
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    FrameWork::Utils::EngineUtil::SetActive(rig, true);
    // Seeds the speed measurement. Otherwise the first physics step would take the distance from
    // an old position as movement and report a huge speed.
    if (targetTransform != nullptr)
        lastPosition = targetTransform->Position();
    if (mainCamera != nullptr)
    {
        cameraBrain = mainCamera->GetComponent<Engine::CameraBrain>();
        if (!cameraBrain)
            cameraBrain = mainCamera->GetComponentInChildren<Engine::CameraBrain>(true);
    }
    if (Engine::CameraBrain* brain = cameraBrain.Get())
    {
        // The target's own up direction replaces the world's, and the brain updates in the physics
        // step, the same step in which the speed is measured.
        brain->worldUpOverride = targetTransform;
        brain->updateMethod = Engine::CameraBrain::UpdateMethod::FixedUpdate;
    }
    FollowAndLookAtPlayer();
    if (rig != nullptr)
    {
        // All three start equal, so DecideFov has a valid last value to compare with. The radius
        // comes from the top orbit alone and is the distance ResetCamera() uses.
        lastFov = defaultFov = targetFov = rig->lens.fieldOfView;
        defaultRadius = targetRadius = rig->orbits[Engine::FreeLookCamera::kTop].radius;
    }
    SetTargetDeadZone(maxDeadZone);
    // EaseOrbits needs a radius for each of three orbits. A shorter configured list is replaced as
    // a whole, not filled up.
    if (targetRadiusList.size() < 3)
        targetRadiusList.assign(kDefaultRadii.begin(), kDefaultRadii.end());
    // On an inactive object the routine is not started, so the first reset does not happen.
    if (GetSceneObject()->ActiveInHierarchy())
        StartRoutine(FirstReset());
}

Engine::Routine CameraBinding::FirstReset()
{
    co_await Engine::WaitForEndOfFrame();
    ResetCamera();
}

// Also the second half of ResetCamera(), which detaches the follow target and calls this a moment
// later. A null target clears both links.
void CameraBinding::FollowAndLookAtPlayer()
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
    {
        rig->SetFollow(target.Get());
        rig->SetLookAt(target.Get());
    }
}

// Holds only until the next FollowAndLookAtPlayer, which puts `target` back; the same goes for
// SetCameraLookAt.
void CameraBinding::SetCameraFollowTarget(Engine::Transform* follow)
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        rig->SetFollow(follow);
}

void CameraBinding::SetCameraLookAt(Engine::Transform* lookAt)
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        rig->SetLookAt(lookAt);
}

void CameraBinding::setWorldUp(Engine::Transform* up)
{
    if (Engine::CameraBrain* brain = cameraBrain.Get())
        brain->worldUpOverride = up;
}

// Without a camera the world's forward direction is returned, so callers always get a usable
// direction.
Engine::Vector3 CameraBinding::GetCameraForward() const
{
    const Engine::Camera* camera = camera_.Get();
    return camera != nullptr ? camera->GetTransform()->Forward() : Engine::Vector3::Forward();
}

// Changes only how the rig is bound to its target. It does not set _isLocked, so drags and easing
// carry on.
void CameraBinding::LockCamera()
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
    {
        rig->bindingMode = Engine::CameraBindingMode::LockToTarget;
        rig->headingDefinition = Engine::CameraHeadingDefinition::TargetForward;
    }
}

void CameraBinding::SetAxisLocks(CameraLock x, CameraLock y)
{
    xLock = x;
    yLock = y;
}

// Values outside 0 to 3 are ignored before the cast, so the brain is not given a mode outside that
// range.
void CameraBinding::SetUpdateMode(int mode)
{
    Engine::CameraBrain* brain = cameraBrain.Get();
    if (brain == nullptr || mode < 0 || mode > 3)
        return;
    const auto method = static_cast<Engine::CameraBrain::UpdateMethod>(mode);
    if (brain->updateMethod != method)
        brain->updateMethod = method;
}

// ---------------- drag input ----------------

float CameraBinding::CalculateCameraLock(float value, CameraLock lock)
{
    switch (lock)
    {
    // Only the negative direction is blocked: -3 becomes 0 while 2 stays 2.
    case CameraLock::Minus:
        return std::max(0.0f, value);
    case CameraLock::All:
        return 0.0f;
    case CameraLock::None:
        break;
    }
    return value;
}

void CameraBinding::Rotate(float dx, float dy)
{
    // A non-finite drag is no drag.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    if (dx != 0.0f || dy != 0.0f)
    {
        // Set before the lock checks, so a drag narrows the dead zone even while the camera may
        // not be turned.
        SetTargetDeadZone(minDeadZone);
        Engine::FreeLookCamera* rig = FollowVcam.Get();
        if (!cameraControllable || _isLocked || rig == nullptr)
            return;
        // The locks act on the raw drag, before sensitivity and sign. Since a positive dy lowers
        // the vertical axis, a Minus lock on y leaves only downward changes of that axis. With
        // sensitivityY 0.01, a dy of 10 takes the axis from 0.5 to 0.4.
        dx = CalculateCameraLock(dx, xLock);
        dy = CalculateCameraLock(dy, yLock);
        rig->xAxis.value += dx * sensitivityX;
        rig->yAxis.value = Engine::Mathf::Clamp(rig->yAxis.value - dy * sensitivityY, 0.0f, 1.0f);
        return;
    }
    // Calls without a drag are counted, and only every kIdleCallsPerDeadZoneCheck-th looks at the
    // player. Calls with a drag leave the count where it is.
    if (++frame < kIdleCallsPerDeadZoneCheck)
        return;
    frame = 0;
    ICharacterMatch* match = ICharacterMatch::Current();
    PlayerBase* local = match != nullptr ? match->LocalPlayer() : nullptr;
    if (local == nullptr)
        return;
    AdvancedWalkerController* walker = local->GetController();
    // A moving player gets the large dead zone; a standing one, or one without a walker, gets the
    // small one.
    SetTargetDeadZone(walker != nullptr && walker->isMoving() ? maxDeadZone : minDeadZone);
}

// Sets only the goal. EaseDeadZone moves the composers there and keeps them between minDeadZone
// and maxDeadZone, whatever is asked for here.
void CameraBinding::SetTargetDeadZone(Engine::Vector2 size)
{
    targetDeadZoneWidth = size.x;
    targetDeadZoneHeight = size.y;
}

void CameraBinding::DeadZoneOut()
{
    SetTargetDeadZone(maxDeadZone);
}

void CameraBinding::DeadZoneIn()
{
    SetTargetDeadZone(minDeadZone);
}

// ---------------- speed to lens ----------------

float CameraBinding::FovOfSpeed(float s) const
{
    if (s > maxSpeed)
        return minFov;
    // The upper curve starts 2 above mediumSpeed and falls with the square of the excess. With
    // speeds 5 and 15 and views 50 and 40, a speed of 10 gives 50 - 25/100 * 10 = 47.5, which
    // ApplySpeed rounds to 48. At maxSpeed it reaches minFov exactly.
    if (s > mediumSpeed + 2.0f)
    {
        const float a = s - mediumSpeed;
        const float b = maxSpeed - mediumSpeed;
        return mediumFov - (a * a) / (b * b) * (mediumFov - minFov);
    }
    // A flat stretch 2 wide, where small changes of speed around mediumSpeed do not move the lens.
    if (s > mediumSpeed)
        return mediumFov;
    // Standing still gives defaultFov and mediumSpeed gives mediumFov, with a square curve
    // between. mediumSpeed must not be 0, or a speed of 0 would divide 0 by 0.
    return defaultFov - (s * s) / (mediumSpeed * mediumSpeed) * (defaultFov - mediumFov);
}

void CameraBinding::ApplySpeed(float speed)
{
    DecideFov(std::nearbyint(FovOfSpeed(speed))); // a half goes to the even neighbour
}

void CameraBinding::DecideFov(float c)
{
    // Damps jitter. Changes under 2 count as none, and while lockFov is set a new direction is
    // held back for one call. From a steady 60, a first 57 is answered with 60 and clears the
    // lock; a second 57 has the same direction as the last and is accepted. A single outlier
    // therefore does not reach the lens.
    int32_t d = 0;
    if (std::fabs(c - lastFov) < 2.0f)
        c = lastFov;
    else
        d = c > lastFov ? 1 : -1;
    if (d == lastDirectionFov)
        lockFov = true;
    else if (lockFov)
    {
        c = lastFov;
        lockFov = false;
    }
    targetFov = c;
    lastFov = c;
    lastDirectionFov = d;
}

void CameraBinding::OnPhysicsStep()
{
    const Engine::Transform* t = target.Get();
    if (t == nullptr)
        return;
    // Height is left out, so jumping and falling do not count as speed. Moving 0.1 along x in a
    // step of 0.02 seconds gives 5.
    const Engine::Vector3 position = t->Position();
    const float dx = position.x - lastPosition.x;
    const float dz = position.z - lastPosition.z;
    lastPosition = position;
    ApplySpeed(std::sqrt(dx * dx + dz * dz) / Engine::Time::FixedDeltaTime());
}

// ---------------- easing ----------------

void CameraBinding::OnFrame()
{
    // These keys work while the camera is locked too. K and R ask for the extremes 0 and 1, but
    // the easing still clamps to the configured range.
    if (Engine::Input::GetKeyUp(Engine::KeyCode::K))
        SetTargetDeadZone({0.0f, 0.0f});
    if (Engine::Input::GetKeyUp(Engine::KeyCode::R))
        SetTargetDeadZone({1.0f, 1.0f});
    if (Engine::Input::GetKeyUp(Engine::KeyCode::M))
        ResetCamera();
    // Repeats the reset to the save point last given; before the first one nothing happens.
    if (Engine::Input::GetKeyUp(Engine::KeyCode::N))
        if (Engine::Transform* point = savePointTransform.Get())
            ResetCamera(*point);
    const float dt = Engine::Time::DeltaTime();
    // The lock halts lens and orbits only. The dead zones have their own switch, which the observe
    // preset uses.
    if (!_isLocked)
    {
        EaseLens(dt);
        EaseOrbits(dt);
    }
    if (!disableDaedZoneUpdate)
        EaseDeadZone(dt);
}

void CameraBinding::EaseLens(float dt)
{
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig == nullptr || std::fabs(rig->lens.fieldOfView - targetFov) <= kFovEpsilon)
        return;
    // A constant rate per second that does not overshoot the target, independent of the frame
    // rate.
    rig->lens.fieldOfView = Engine::Mathf::MoveTowards(rig->lens.fieldOfView, targetFov, fovZoomSpeed * dt);
}

void CameraBinding::EaseOrbits(float dt)
{
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig == nullptr || targetRadiusList.size() < 3)
        return;
    // Radius k of the list belongs to orbit k.
    for (size_t k = 0; k < rig->orbits.size(); ++k)
    {
        float& radius = rig->orbits[k].radius;
        if (std::fabs(radius - targetRadiusList[k]) > kRadiusEpsilon)
            radius = Engine::Mathf::MoveTowards(radius, targetRadiusList[k], radiusZoomSpeed * dt);
    }
}

void CameraBinding::EaseDeadZone(float dt)
{
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig == nullptr)
        return;
    const float step = deadZoneSpeed * dt;
    for (int k = 0; k < 3; ++k)
    {
        Engine::CameraComposer* composer = rig->GetComposer(k);
        if (composer == nullptr)
            continue;
        // The step has a fixed size and does not stop at the goal by itself. For a goal at the
        // maximum the clamp cuts the last step: 0.09 plus 0.02 with a maximum of 0.1 ends at 0.1.
        composer->deadZoneWidth += Engine::Mathf::Sign(targetDeadZoneWidth - composer->deadZoneWidth) * step;
        composer->deadZoneHeight += Engine::Mathf::Sign(targetDeadZoneHeight - composer->deadZoneHeight) * step;
        composer->deadZoneWidth = Engine::Mathf::Clamp(composer->deadZoneWidth, minDeadZone.x, maxDeadZone.x);
        composer->deadZoneHeight = Engine::Mathf::Clamp(composer->deadZoneHeight, minDeadZone.y, maxDeadZone.y);
    }
}

void CameraBinding::UpdateYAxisValue()
{
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig == nullptr)
        return;
    float& v = rig->yAxis.value;
    if (v != _targetYValue)
        v = Engine::Mathf::MoveTowards(v, _targetYValue, kYAxisSpeed * Engine::Time::DeltaTime());
    if (std::fabs(v - _targetYValue) < kYAxisSnap)
        v = _targetYValue;
}

// ---------------- resets ----------------

void CameraBinding::ResetCamera(Engine::Transform& savePoint)
{
    // Remembered before the rig is checked, so the N key knows the point even if there was no rig
    // at the time.
    savePointTransform = &savePoint;
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig == nullptr)
        return;
    rig->bindingMode = Engine::CameraBindingMode::LockToTarget;
    // The rig is switched off so that it does not pull the camera away from the save point. It
    // stays off until EnableFollowRig.
    rig->SetEnabled(false);
    // Only the lengths of resetDir count; the direction comes from the save point. With (3, 6, 4)
    // the camera stands 5 behind and 6 above it.
    const float back = std::sqrt(resetDir.x * resetDir.x + resetDir.z * resetDir.z);
    const Engine::Vector3 position =
        savePoint.Position() - savePoint.Forward() * back + savePoint.Up() * std::fabs(resetDir.y);
    rig->GetTransform()->SetPosition(position);
    if (Engine::Camera* camera = camera_.Get())
    {
        const Engine::Vector3 euler = savePoint.EulerAngles();
        camera->GetTransform()->SetPositionAndRotation(position, Engine::Quaternion::Euler(45.0f, euler.y, euler.z));
    }
}

void CameraBinding::ResetCamera()
{
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig == nullptr)
        return;
    // Read before it is cleared, because the position is computed from it. If it is already null,
    // as in a second call within the delay, nothing moves and only the reattachment is scheduled.
    Engine::Transform* follow = rig->Follow();
    rig->SetFollow(nullptr);
    if (follow != nullptr)
    {
        // Behind and above at 45 degrees, targetRadius away. With a radius of 9 that is about 6.36
        // back and 6.36 up.
        const Engine::Vector3 position =
            follow->Position() + (follow->Up() - follow->Forward()).Normalized() * targetRadius;
        rig->GetTransform()->SetPosition(position);
        if (Engine::Camera* camera = camera_.Get())
            camera->GetTransform()->SetPosition(position);
    }
    // Reattaches to `target`, not to the transform read above, so a follow target set separately
    // is replaced.
    Invoke("FollowAndLookAtPlayer", 0.1f, [this] { FollowAndLookAtPlayer(); });
}

// Ends the state left by the save point reset: the rig runs again with its usual binding, and the
// brain is back on the physics step.
void CameraBinding::EnableFollowRig()
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
    {
        rig->SetEnabled(true);
        rig->bindingMode = Engine::CameraBindingMode::SimpleFollowWithWorldUp;
    }
    SetUpdateMode(static_cast<int>(Engine::CameraBrain::UpdateMethod::FixedUpdate));
}

void CameraBinding::SetHorizontalOrbit(float degrees)
{
    // Rotate adds to this axis, so a NaN stored here would stay in it through every later drag.
    if (!std::isfinite(degrees))
        return;
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        rig->xAxis.value = degrees;
}

void CameraBinding::UseSimpleFollowWithWorldUp()
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        rig->bindingMode = Engine::CameraBindingMode::SimpleFollowWithWorldUp;
}

void CameraBinding::SetDir(Engine::Transform& t)
{
    if (GetSceneObject()->ActiveInHierarchy())
        StartRoutine(SetDirLater(Engine::Ref<Engine::Transform>(&t)));
}

// The reference is taken by value because the routine outlives the call to SetDir. After the wait
// both objects are checked again, and if either is gone the earlier resetDir stays.
Engine::Routine CameraBinding::SetDirLater(Engine::Ref<Engine::Transform> t)
{
    co_await Engine::WaitForSeconds(0.3f);
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (rig != nullptr && t.Get() != nullptr)
        resetDir = rig->GetTransform()->Position() - t.Get()->Position();
}

// ---------------- presets ----------------

void CameraBinding::setTargetRadius(float radius)
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        for (Engine::FreeLookCamera::Rig& r : rig->rigs)
            r.body.yDamping = r.body.zDamping = kFastDamping;
    // Changes only the goals of the orbits, which OnFrame then eases. targetRadius, the distance
    // used by ResetCamera(), is not touched.
    targetRadiusList = {radius, radius, radius};
    _targetRadiusModified = true;
}

void CameraBinding::resetRadius()
{
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        for (Engine::FreeLookCamera::Rig& r : rig->rigs)
            r.body.yDamping = r.body.zDamping = kNormalDamping;
    targetRadiusList.assign(kDefaultRadii.begin(), kDefaultRadii.end());
    _targetRadiusModified = false;
}

void CameraBinding::SetTargetRadiusAndHeight4Level9(float radius, float height)
{
    // The radii are eased over the next frames while the heights below jump at once.
    targetRadiusList = {radius, radius, radius};
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        for (Engine::FreeLookCamera::Orbit& orbit : rig->orbits)
            orbit.height = height;
    _targetRadiusModified = true;
}

void CameraBinding::ReSetTargetRadiusAndHeight4Level9()
{
    targetRadiusList.assign(kDefaultRadii.begin(), kDefaultRadii.end());
    if (Engine::FreeLookCamera* rig = FollowVcam.Get())
        for (size_t k = 0; k < rig->orbits.size(); ++k)
            rig->orbits[k].height = kDefaultHeights[k];
    // Stays set: the slide gear that reads it resets the camera once more, as the level expects.
    _targetRadiusModified = true;
}

void CameraBinding::SetObserveAimMiddleRigParam()
{
    // Must be set, or EaseDeadZone would pull the 0.3 below back towards its own goal on the next
    // frame.
    disableDaedZoneUpdate = true;
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (Engine::CameraComposer* composer = rig != nullptr ? rig->GetComposer(Engine::FreeLookCamera::kMiddle) : nullptr)
    {
        composer->deadZoneWidth = composer->deadZoneHeight = 0.3f;
        composer->softZoneWidth = composer->softZoneHeight = 0.6f;
    }
}

void CameraBinding::SetNormalAimMiddleRigParam()
{
    // Dead zone easing takes over again from the values below; the soft zone is not eased and
    // keeps its 0.03.
    disableDaedZoneUpdate = false;
    Engine::FreeLookCamera* rig = FollowVcam.Get();
    if (Engine::CameraComposer* composer = rig != nullptr ? rig->GetComposer(Engine::FreeLookCamera::kMiddle) : nullptr)
    {
        composer->deadZoneWidth = composer->deadZoneHeight = 0.03f;
        composer->softZoneWidth = composer->softZoneHeight = 0.03f;
    }
}

// defaultFov and defaultRadius are not among the fields, since Init reads them from the rig. The
// radius list may arrive with any length; Init makes sure of three.
void CameraBinding::Fields(Engine::FieldVisitor& f)
{
    f.Field("FollowVcam", FollowVcam);
    f.Field("sensitivityY", sensitivityY);
    f.Field("sensitivityX", sensitivityX);
    f.Field("cameraControllable", cameraControllable);
    f.Field("minDeadZone", minDeadZone);
    f.Field("maxDeadZone", maxDeadZone);
    f.Field("deadZoneSpeed", deadZoneSpeed);
    f.Field("fovZoomSpeed", fovZoomSpeed);
    f.Field("radiusZoomSpeed", radiusZoomSpeed);
    f.Field("targetRadiusList", targetRadiusList);
    f.Field("resetDir", resetDir);
    f.Field("mediumFov", mediumFov);
    f.Field("mediumSpeed", mediumSpeed);
    f.Field("minFov", minFov);
    f.Field("maxSpeed", maxSpeed);
}

} // namespace Wobbly
