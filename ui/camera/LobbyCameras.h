#pragma once
// Cameras and dressing of the lobby and of the levels' openings, on clients.
// - FrameWork::Controller::LobbyCameraManager: moves the lobby camera between the environments' far and
//   near virtual cameras in answer to the lobby front end's hub events; each request's action runs
//   SwitchToTime (a leave's callback SwitchLeaveTime) seconds after its camera goes live, and a found
//   match drops every pending action.
// - CameraAnimationManager: plays the level's camera intro at the intro event ("Level_" + the digits of
//   the scene's name on the intro animator, or the level's timeline) and ends it at the count-down.
// - SkyboxFollow: keeps a backdrop at a fixed z distance from the local character (while above 0).
// - SimpleBillboard: faces away from the main camera. SetUpLight: publishes its lights' positions as
//   the global shader array "_lightPosition".
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/MatchEnums.h"
#include "match/common/SwitchEnvironmentData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class Light;
class SceneObject;
class VirtualCameraBase;
} // namespace Engine

namespace FrameWork::Controller
{

using Wobbly::EnvironmentEnum;
using Wobbly::SwitchEnvironmentData;

class LobbyCameraManager : public Engine::Component
{
public:
    static constexpr int32_t kLivePriority = 100;

    struct CameraGroup
    {
        EnvironmentEnum environMent = EnvironmentEnum::Hall;
        Engine::Ref<Engine::VirtualCameraBase> Near;
        Engine::Ref<Engine::VirtualCameraBase> Far;
        void Fields(Engine::FieldVisitor& f);
    };

    float SwitchToTime = 0.5f;
    float SwitchLeaveTime = 0.5f;
    bool _isMatchSuccess = false;
    std::vector<CameraGroup> CameraGroupList;

    // Null until the first switch or cut.
    const CameraGroup* CurrentGroup() const { return _current < 0 ? nullptr : &CameraGroupList[_current]; }

    void OnSwitchTo(const SwitchEnvironmentData& data);
    void OnSwitchLeave(const std::function<void()>& callback);
    void CutToNear(const SwitchEnvironmentData& data);
    void CutToFar(const SwitchEnvironmentData& data);
    void OnMatchSuccess(bool success) { _isMatchSuccess = success; }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override { OnDeactivated(); }
    void Fields(Engine::FieldVisitor& f);

private:
    int Find(EnvironmentEnum environment) const;
    void ReleaseCurrent();
    void Cut(const SwitchEnvironmentData& data, bool nearCamera);
    // A live listener on `camera` whose call runs `after` seconds after each activation.
    void OnLive(Engine::VirtualCameraBase& camera, float after, std::function<void()> call);
    static void ClearLive(Engine::VirtualCameraBase* camera);

    int _current = -1;
    std::vector<uint64_t> _subscriptions;
};

} // namespace FrameWork::Controller

namespace Wobbly
{

class CameraAnimationManager : public Engine::Component
{
public:
    Engine::Ref<Engine::Animator> animateCamera;
    Engine::Ref<Engine::SceneObject> lastLiveCamera;

    // "Level_" followed by the digits of the scene name.
    static std::string IntroStateName(const std::string& sceneName);

    void PlayAnimation();
    void EndAnimation();
    void OnBegin() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

private:
    // Also ended by the component's destructor, for a teardown that runs no hooks.
    EventSubscriptions _subscriptions;
};

class SkyboxFollow : public Engine::Component
{
public:
    Engine::Vector3 _tempV3;
    Engine::Ref<Engine::SceneObject> _playerGo;
    bool _findPlayer = false;
    float _offset = 0.0f;

    void FindPlayer();
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    uint64_t _subscription = 0;
};

class SimpleBillboard : public Engine::Component
{
public:
    void OnFrame() override;
};

class SetUpLight : public Engine::Component
{
public:
    std::vector<Engine::Ref<Engine::Light>> litArray;
    static std::vector<Engine::Vector4> litPosArray;

    void OnBegin() override;
    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
