/*
 * Steers the lobby view by raising and lowering virtual camera priorities, and runs the level
 * intro, the following backdrop, billboards and light positions. In the lobby a hub event raises
 * one camera, that camera's onCameraLive event starts a delay, and the delayed call runs the
 * request's action. Listeners are therefore attached before the priority is raised. OnClientCount
 * both ends the intro and starts the backdrop. Hub subscriptions made on activation or begin are
 * removed on deactivation or destruction.
 */
#include "ui/camera/LobbyCameras.h"

#include "engine/animation/Animator.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/loop/Runtime.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/routine/RoutineManager.h"
#include "match/CorvidGameFlowManager.h"
#include "match/GameFlowController.h"
#include "match/common/GameEventAdapter.h"
#include "player/character/PlayerBase.h"

#include <cctype>

namespace FrameWork::Controller
{

using Wobbly::GameEventAdapter;

void LobbyCameraManager::CameraGroup::Fields(Engine::FieldVisitor& f)
{
    f.Field("environMent", environMent);
    f.Field("Near", Near);
    f.Field("Far", Far);
}

// The order of the handles matters: OnDeactivated removes each one by its index, so a new event
// needs a matching removal and a new count there.
void LobbyCameraManager::OnActivated()
{
    _isMatchSuccess = false;
    _subscriptions = {
        GameEventAdapter::OnSwitchEnvironmentTo.Add([this](const SwitchEnvironmentData& d) { OnSwitchTo(d); }),
        GameEventAdapter::OnSwitchEnvironmentLeave.Add([this](const std::function<void()>& c) { OnSwitchLeave(c); }),
        GameEventAdapter::OnCutEnvironmentToNear.Add([this](const SwitchEnvironmentData& d) { CutToNear(d); }),
        GameEventAdapter::OnCutEnvironmentToFar.Add([this](const SwitchEnvironmentData& d) { CutToFar(d); }),
        GameEventAdapter::OnMatchSuccessc.Add([this](bool success) { OnMatchSuccess(success); }),
    };
}

void LobbyCameraManager::OnDeactivated()
{
    // OnDestroyed runs this method too; a second run finds the list empty and skips the removals.
    if (_subscriptions.size() == 5)
    {
        GameEventAdapter::OnSwitchEnvironmentTo.Remove(_subscriptions[0]);
        GameEventAdapter::OnSwitchEnvironmentLeave.Remove(_subscriptions[1]);
        GameEventAdapter::OnCutEnvironmentToNear.Remove(_subscriptions[2]);
        GameEventAdapter::OnCutEnvironmentToFar.Remove(_subscriptions[3]);
        GameEventAdapter::OnMatchSuccessc.Remove(_subscriptions[4]);
    }
    _subscriptions.clear();
    _isMatchSuccess = false;
}

// Returns the first group with this environment, so a later duplicate is never chosen, or -1 if
// there is none.
int LobbyCameraManager::Find(EnvironmentEnum environment) const
{
    for (size_t i = 0; i < CameraGroupList.size(); ++i)
        if (CameraGroupList[i].environMent == environment)
            return static_cast<int>(i);
    return -1;
}

// Drops all listeners on the camera, so a request replaced before its camera went live doesn't run
// when that camera is raised later.
void LobbyCameraManager::ClearLive(Engine::VirtualCameraBase* camera)
{
    if (camera != nullptr)
        camera->onCameraLive.Clear();
}

// Lowers both cameras of the current group but leaves _current alone, so CurrentGroup still
// returns that group after a cut to an environment without one.
void LobbyCameraManager::ReleaseCurrent()
{
    if (_current < 0)
        return;
    CameraGroup& group = CameraGroupList[_current];
    for (Engine::VirtualCameraBase* camera : {group.Far.Get(), group.Near.Get()})
    {
        ClearLive(camera);
        if (camera != nullptr)
            camera->SetPriority(0);
    }
}

// The live event starts a DelayCall, and the end of the delay runs call. Both lambdas hold a Ref,
// because the manager may be destroyed during the delay; call is then dropped. The listener stays
// attached after it fires, until ClearLive removes it.
void LobbyCameraManager::OnLive(Engine::VirtualCameraBase& camera, float after, std::function<void()> call)
{
    Engine::Ref<LobbyCameraManager> self(this);
    camera.onCameraLive.Add(
        [self, after, call]
        {
            RoutineManager* runner = RoutineManager::Instance();
            if (runner == nullptr)
                return;
            runner->DelayCall(after,
                              [self, call]
                              {
                                  // A found match freezes the lobby camera: pending actions are dropped.
                                  LobbyCameraManager* manager = self.Get();
                                  if (manager != nullptr && !manager->_isMatchSuccess)
                                      call();
                              });
        });
}

void LobbyCameraManager::OnSwitchTo(const SwitchEnvironmentData& data)
{
    // The lookup comes before any change, so an unknown environment leaves the current view and
    // its listeners in place. Cut releases first instead.
    const int found = Find(data.environmentEnum);
    if (found < 0)
        return;
    CameraGroup& group = CameraGroupList[found];
    ClearLive(group.Far.Get());
    ReleaseCurrent();
    // The lambda outlives this call, so it keeps Refs to the cameras, not a reference into
    // CameraGroupList, and checks each one when it runs.
    Engine::Ref<Engine::VirtualCameraBase> farCamera = group.Far;
    Engine::Ref<Engine::VirtualCameraBase> nearCamera = group.Near;
    if (Engine::VirtualCameraBase* far = farCamera.Get())
        OnLive(*far, SwitchToTime,
               [action = data.action, farCamera, nearCamera]
               {
                   if (action)
                       action();
                   if (Engine::VirtualCameraBase* f = farCamera.Get())
                       f->SetPriority(0);
                   if (Engine::VirtualCameraBase* n = nearCamera.Get())
                       n->SetPriority(kLivePriority);
               });
    // Must follow ReleaseCurrent, which lowers this same camera when the requested group is
    // already the current one.
    if (Engine::VirtualCameraBase* far = farCamera.Get())
        far->SetPriority(kLivePriority);
    if (Engine::VirtualCameraBase* near = nearCamera.Get())
        near->SetPriority(0);
    _current = found;
}

// Shows one camera with no later hand-over; just the action is delayed. An environment without a
// group still lowers the old cameras.
void LobbyCameraManager::Cut(const SwitchEnvironmentData& data, bool nearCamera)
{
    ReleaseCurrent();
    const int found = Find(data.environmentEnum);
    if (found < 0)
        return;
    CameraGroup& group = CameraGroupList[found];
    Engine::VirtualCameraBase* camera = (nearCamera ? group.Near : group.Far).Get();
    // An empty camera slot gets no listener, so the action doesn't run, but the group still
    // becomes the current one.
    if (camera != nullptr)
    {
        OnLive(*camera, SwitchToTime,
               [action = data.action]
               {
                   if (action)
                       action();
               });
        camera->SetPriority(kLivePriority);
    }
    _current = found;
}

void LobbyCameraManager::CutToNear(const SwitchEnvironmentData& data)
{
    Cut(data, true);
}

void LobbyCameraManager::CutToFar(const SwitchEnvironmentData& data)
{
    Cut(data, false);
}

// Without a current group there is no camera to wait for, so the callback runs at once.
void LobbyCameraManager::OnSwitchLeave(const std::function<void()>& callback)
{
    if (_current < 0)
    {
        if (callback)
            callback();
        return;
    }
    CameraGroup& group = CameraGroupList[_current];
    // Clears what an earlier switch or cut attached; otherwise raising Far again could rerun that
    // request's action.
    ClearLive(group.Far.Get());
    ClearLive(group.Near.Get());
    if (Engine::VirtualCameraBase* far = group.Far.Get())
    {
        OnLive(*far, SwitchLeaveTime,
               [callback]
               {
                   if (callback)
                       callback();
               });
        far->SetPriority(kLivePriority);
    }
    if (Engine::VirtualCameraBase* near = group.Near.Get())
        near->SetPriority(0);
}

void LobbyCameraManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("SwitchToTime", SwitchToTime);
    f.Field("SwitchLeaveTime", SwitchLeaveTime);
    f.Field("CameraGroupList", CameraGroupList);
}

} // namespace FrameWork::Controller

namespace Wobbly
{

// ---------------- CameraAnimationManager ----------------

std::string CameraAnimationManager::IntroStateName(const std::string& sceneName)
{
    // Digits keep their order, so "Scene0_Level9" gives "Level_09". The cast is needed because
    // isdigit is undefined for negative char values.
    std::string state = "Level_";
    for (char c : sceneName)
        if (std::isdigit(static_cast<unsigned char>(c)))
            state += c;
    return state;
}

void CameraAnimationManager::OnBegin()
{
    // Comes before the Newbie check, so the intro camera is hidden there as well; that mode then
    // returns without subscribing.
    if (Engine::Animator* animator = animateCamera.Get())
        animator->GetSceneObject()->SetActive(false);
    CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    if (level != nullptr && level->FlowType == GameFlowType::Newbie)
        return;
    _subscriptions.Add(GameEventAdapter::OnClientCameraAnimation, [this] { PlayAnimation(); });
    _subscriptions.Add(GameEventAdapter::OnClientCount, [this] { EndAnimation(); });
    GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
}

void CameraAnimationManager::OnDestroyed()
{
    _subscriptions.Clear();
}

namespace
{
// PlayAnimation and EndAnimation both choose between the timeline and the animator by this result;
// null means the animator.
Engine::TimelinePlayer* LevelTimeline(CorvidGameFlowManager* level)
{
    if (level == nullptr || !level->hasTimeline)
        return nullptr;
    Engine::SceneObject* timeline = level->timeLine.Get();
    return timeline != nullptr ? timeline->GetComponentInChildren<Engine::TimelinePlayer>(true) : nullptr;
}
} // namespace

void CameraAnimationManager::PlayAnimation()
{
    CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    // The start camera gives way in both branches, before either one begins.
    if (level != nullptr)
        if (Engine::SceneObject* start = level->StartVCam.Get())
        {
            if (auto* camera = start->GetComponent<Engine::VirtualCameraBase>())
                camera->SetPriority(-10);
            start->SetActive(false);
        }
    // A player found here implies a level and an existing timeLine object, so neither is checked
    // again.
    if (Engine::TimelinePlayer* director = LevelTimeline(level))
    {
        level->timeLine.Get()->SetActive(true);
        director->Play();
        return;
    }
    if (Engine::Camera* main = Engine::Camera::Main())
        if (auto* brain = main->GetComponent<Engine::CameraBrain>())
            if (Engine::VirtualCameraBase* live = brain->ActiveVirtualCamera())
            {
                // Stored before the object is switched off, so EndAnimation can switch the same
                // one on again.
                lastLiveCamera = live->GetSceneObject();
                live->GetSceneObject()->SetActive(false);
            }
    Engine::Animator* animator = animateCamera.Get();
    if (animator == nullptr)
        return;
    animator->GetSceneObject()->SetActive(true);
    Engine::Scene* scene = Engine::Runtime::Get().Scenes().GetActiveScene();
    animator->Play(IntroStateName(scene != nullptr ? scene->Name() : std::string()), -1, 0.0f);
}

void CameraAnimationManager::EndAnimation()
{
    if (Engine::SceneObject* last = lastLiveCamera.Get())
        last->SetActive(true);
    CorvidGameFlowManager* level = CorvidGameFlowManager::instance;
    Engine::TimelinePlayer* director = LevelTimeline(level);
    if (director == nullptr)
    {
        if (Engine::Animator* animator = animateCamera.Get())
            animator->GetSceneObject()->SetActive(false);
        return;
    }
    // Skips whatever is left to play: a timeline of 4 seconds goes straight to time 4.
    director->SetTime(director->Duration());
    // The object stays for another 0.1 seconds. The lambda holds a Ref, so a timeline destroyed in
    // the meantime is skipped.
    Engine::Ref<Engine::SceneObject> timeline = level->timeLine;
    Invoke("DestroyTimeLine", 0.1f,
           [timeline]
           {
               if (Engine::SceneObject* t = timeline.Get())
                   Engine::Object::Destroy(t);
           });
}

void CameraAnimationManager::Fields(Engine::FieldVisitor& f)
{
    f.Field("animateCamera", animateCamera);
}

// ---------------- SkyboxFollow ----------------

void SkyboxFollow::OnBegin()
{
    _subscription = GameEventAdapter::OnClientCount.Add([this] { FindPlayer(); });
}

void SkyboxFollow::OnDestroyed()
{
    GameEventAdapter::OnClientCount.Remove(_subscription);
}

namespace
{
Engine::SceneObject* LocalCharacter()
{
    GameFlowController* controller = GameFlowController::Instance();
    PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    return local != nullptr ? local->GetSceneObject() : nullptr;
}
} // namespace

// Records the backdrop's position and its z distance to the player. With the backdrop at z = 50
// and the player at 10, _offset is 40, and OnFrame moves the backdrop to 65 when the player
// reaches 25.
void SkyboxFollow::FindPlayer()
{
    _tempV3 = GetTransform()->Position();
    _playerGo = LocalCharacter();
    if (Engine::SceneObject* player = _playerGo.Get())
        _offset = _tempV3.z - player->GetTransform()->Position().z;
    _findPlayer = true;
}

void SkyboxFollow::OnFrame()
{
    if (!_findPlayer || GameFlowController::Instance() == nullptr)
        return;
    // Looks the character up again when the reference is empty, for instance after its object was
    // destroyed.
    if (!_playerGo)
        _playerGo = LocalCharacter();
    Engine::SceneObject* player = _playerGo.Get();
    if (player == nullptr)
        return;
    const float z = player->GetTransform()->Position().z + _offset;
    // At or below 0 the backdrop stays put: an offset of 40 and a player at -50 give -10, so
    // nothing moves. Only z follows the player; x and y keep the recorded values.
    if (z > 0.0f)
        GetTransform()->SetPosition({_tempV3.x, _tempV3.y, z});
}

// ---------------- SimpleBillboard, SetUpLight ----------------

void SimpleBillboard::OnFrame()
{
    const Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr)
        return;
    // Points from the camera to this object. A zero vector has no direction, so the rotation is
    // then left as it was.
    const Engine::Vector3 away = GetTransform()->Position() - camera->GetTransform()->Position();
    if (away.SqrMagnitude() > 0.0f)
        GetTransform()->SetForward(away);
}

std::vector<Engine::Vector4> SetUpLight::litPosArray;

void SetUpLight::OnBegin()
{
    // The array is static, so entries from an earlier instance must go first. An empty slot in
    // litArray becomes (0, 0, 0, 1), which keeps the later lights at their own index.
    litPosArray.clear();
    for (const Engine::Ref<Engine::Light>& light : litArray)
    {
        const Engine::Light* l = light.Get();
        const Engine::Vector3 p = l != nullptr ? l->GetTransform()->Position() : Engine::Vector3::Zero();
        litPosArray.emplace_back(p.x, p.y, p.z, 1.0f);
    }
    // Sent once at begin, so a light that moves afterwards keeps its old position in the shader
    // array.
    Engine::Shader::SetGlobalVectorArray("_lightPosition", litPosArray);
}

void SetUpLight::Fields(Engine::FieldVisitor& f)
{
    f.Field("litArray", litArray);
}

} // namespace Wobbly
