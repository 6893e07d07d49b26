#pragma once
// Results and lobby stage holders that the lobby front end drives:
// - EliminationAdapter: the solo (win or lose) and team result stages and their fireworks.
// - DisuseAdapter: seats from which eliminated players are removed, a camera per seat and an overview.
// - Game::PlayerRoleContainer: one slot of the lobby's team room (road light, match-success effect).
// - RoleIconListContainer, RolePosSetting, TabConfig: editor values the front end reads.
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Animator;
class AsyncOperation;
class FieldVisitor;
class LabelBase;
class SceneObject;
class Transform;
class VirtualCameraBase;
} // namespace Engine

namespace Wobbly
{

class EliminationAdapter : public Engine::Component
{
public:
    Engine::Ref<Engine::SceneObject> AloneStage, AloneRolePoint, AloneLosePlatform, AloneWinPlatform,
        AloneFireworkGroup;
    Engine::Ref<Engine::SceneObject> TeamStage;
    std::vector<Engine::Ref<Engine::SceneObject>> TeamRolePoints;
    std::vector<Engine::Ref<Engine::Transform>> TeamPlatforms;
    Engine::Ref<Engine::SceneObject> TeamFireworkGroup;
    float FireWorkDelay = 0.0f;
    float FireWorkDuration = 1.0f;
    int32_t FireWorkTimes = 0;

    void ShowAloneStage(bool isWin);
    // An index outside the teams highlights none.
    void ShowTeamStage(int32_t index);
    void ShowFireWork();

    void OnCreated() override;
    void Fields(Engine::FieldVisitor& f);
};

class DisuseAdapter : public Engine::Component
{
public:
    static constexpr int32_t kFrontPriority = 100;
    static constexpr int32_t kBackPriority = 1;

    Engine::Ref<Engine::SceneObject> RolePoint;
    // Address of the effect template.
    std::string EliminationEffectTemplate;
    Engine::Ref<Engine::VirtualCameraBase> MainVCam;
    Engine::Ref<Engine::SceneObject> FireWorkGroup;
    Engine::Ref<Engine::Animator> PlatformAni;
    float ShowOwnTime = 0.0f, fade2AllTime = 0.0f, delay2WeedOut = 0.0f;
    Engine::AnimationCurve WeedOutSpeedCurve;
    float roleDelayDisappear = 0.0f;
    float FireWorkDuration = 1.0f;
    int32_t FireWorkTimes = 0;
    Engine::Ref<Engine::VirtualCameraBase> _currentCam;

    // None for a seat number outside the seats.
    Engine::SceneObject* GetRoleRoot(int32_t seatNum) const;
    Engine::RoutineHandle StartProcess(Engine::Routine routine);
    void ShowPlayer(int32_t seatNum);
    void ShowAllPlayer();
    void WeedOut(int32_t seatNum);
    void ShowFireWork();
    int32_t Refusals() const { return _refusals; }

    void OnCreated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::SceneObject* Seat(int32_t seatNum, const char* operation);
    void BringToFront(Engine::VirtualCameraBase* camera);
    Engine::Routine HideSeat(Engine::Ref<Engine::SceneObject> seat);
    int32_t _refusals = 0;
};

class RoleIconListContainer : public Engine::Component
{
public:
    Engine::AnimationCurve OffsetCurve;
    float SpacingRatio = 0.0f;
    Engine::AnimationCurve SpacingCurve, ScaleCurve, AlphaCurve;
    void Fields(Engine::FieldVisitor& f);
};

class RolePosSetting : public Engine::Component
{
public:
    Engine::Ref<Engine::VirtualCameraBase> CharaterVCam;
    Engine::Ref<Engine::SceneObject> InfoRoot, MyArrow, PlayerInfo, TeamFlag;
    Engine::Ref<Engine::LabelBase> PlayerName, TeamNum;
    void Fields(Engine::FieldVisitor& f);
};

class TabConfig : public Engine::Component
{
public:
    int32_t m_MainTabId = 0;
    int32_t m_SubTabId = 0;
    int32_t MainTabId() const { return m_MainTabId; }
    int32_t SubTabId() const { return m_SubTabId; }
    void Fields(Engine::FieldVisitor& f);
};

void RegisterStageComponents();

} // namespace Wobbly

namespace Game
{

class PlayerRoleContainer : public Engine::Component
{
public:
    static constexpr const char* kMatchEffect = "Team_Effect";

    Engine::Ref<Engine::SceneObject> _selectRoadWay;
    Engine::Vector3 _effectPos;
    bool isEmpty = true;
    Engine::Ref<Engine::Animator> _teamRoadAnim;
    float _speed = 1.0f;
    Engine::Ref<Engine::SceneObject> EffectObj;

    bool IsEmpty() const { return isEmpty; }
    void ResetState();
    void SetLight();
    void SetDark();

    void OnActivated() override;
    void OnDeactivated() override;
    void Fields(Engine::FieldVisitor& f);

private:
    void OnBeginMatch(bool started);
    void OnMatchSuccess();
    // Cleared when the slot is disabled: an effect that arrives later is dropped.
    std::shared_ptr<bool> _listening;
    uint64_t _beginSubscription = 0;
    uint64_t _successSubscription = 0;
};

} // namespace Game
