/*
 * Switches the scene objects of the result stages and of a team room slot: platforms, seats,
 * cameras, fireworks and effects. The components hold Engine::Ref handles and resolve them at the
 * point of use, again after a wait or a load, since the object may be gone by then. Delays run as
 * routines started on the component. PlayerRoleContainer listens to match events between
 * OnActivated and OnDeactivated, and a token made per activation tells a late effect whether its
 * slot is still the one that asked for it.
 */
#include "ui/stages/EliminationStages.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/log/Log.h"
#include "match/common/GameEventAdapter.h"
#include "ui/stages/ResultPanel.h"
#include "ui/stages/TeamScoreBoard.h"

namespace Wobbly
{

namespace
{
void Show(const Engine::Ref<Engine::SceneObject>& object, bool show)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(show);
}

// After the delay, `times` times: the group off and on (restarting its effects), then the duration.
Engine::Routine FireWorks(Engine::Ref<Engine::SceneObject> group, float delay, int32_t times, float duration)
{
    // The group is taken by value so that the handle lives in the routine's own frame across the
    // waits. With delay 0.5, three times and duration 1, the bursts come at about 0.5, 1.5 and 2.5
    // seconds.
    if (delay > 0.0f)
        co_await Engine::WaitForSeconds(delay);
    for (int32_t i = 0; i < times; ++i)
    {
        // Resolved anew in each round; if the group went away during the wait, the routine ends.
        Engine::SceneObject* g = group.Get();
        if (g == nullptr)
            co_return;
        // An active group has to go off first, or switching it on would change nothing and the
        // effects would not restart. It stays on after the last round.
        g->SetActive(false);
        g->SetActive(true);
        co_await Engine::WaitForSeconds(duration);
    }
}
} // namespace

void EliminationAdapter::OnCreated()
{
    Show(AloneFireworkGroup, false);
    Show(TeamFireworkGroup, false);
}

void EliminationAdapter::ShowAloneStage(bool isWin)
{
    // ShowFireWork picks its group by whether this stage is active, so the stage has to be chosen
    // before the fireworks start.
    Show(AloneStage, true);
    Show(TeamStage, false);
    Show(AloneWinPlatform, isWin);
    Show(AloneLosePlatform, !isWin);
}

void EliminationAdapter::ShowTeamStage(int32_t index)
{
    Show(AloneStage, false);
    Show(TeamStage, true);
    for (size_t b = 0; b < TeamPlatforms.size(); ++b)
    {
        // A role point shows only if it has more than one child at this moment, so whatever is to
        // stand on it must be attached before the call.
        if (b < TeamRolePoints.size())
            if (Engine::SceneObject* point = TeamRolePoints[b].Get())
                point->SetActive(point->GetTransform()->ChildCount() > 1);
        Engine::Transform* platform = TeamPlatforms[b].Get();
        // Both looks are needed for the switch below; a platform with fewer than two children is
        // left as it is.
        if (platform == nullptr || platform->ChildCount() < 2)
            continue;
        // Compared as signed 64-bit values, so a negative index equals no platform. With three
        // platforms and index 1, platform 1 shows its child 1 while platforms 0 and 2 show their
        // child 0.
        const bool winner = static_cast<int64_t>(b) == index;
        platform->GetChild(0)->GetSceneObject()->SetActive(!winner);
        platform->GetChild(1)->GetSceneObject()->SetActive(winner);
    }
}

void EliminationAdapter::ShowFireWork()
{
    // ActiveInHierarchy also takes the parents into account. A missing or hidden solo stage
    // selects the team group.
    const Engine::SceneObject* alone = AloneStage.Get();
    StartRoutine(
        FireWorks(alone != nullptr && alone->ActiveInHierarchy() ? AloneFireworkGroup : TeamFireworkGroup,
                  FireWorkDelay, FireWorkTimes, FireWorkDuration));
}

void EliminationAdapter::Fields(Engine::FieldVisitor& f)
{
    f.Field("AloneStage", AloneStage);
    f.Field("AloneRolePoint", AloneRolePoint);
    f.Field("AloneLosePlatform", AloneLosePlatform);
    f.Field("AloneWinPlatform", AloneWinPlatform);
    f.Field("AloneFireworkGroup", AloneFireworkGroup);
    f.Field("TeamStage", TeamStage);
    f.Field("TeamRolePoints", TeamRolePoints);
    f.Field("TeamPlatforms", TeamPlatforms);
    f.Field("TeamFireworkGroup", TeamFireworkGroup);
    f.Field("FireWorkDelay", FireWorkDelay);
    f.Field("FireWorkDuration", FireWorkDuration);
    f.Field("FireWorkTimes", FireWorkTimes);
}

// ---------------- seats ----------------

void DisuseAdapter::OnCreated()
{
    Show(FireWorkGroup, false);
}

Engine::SceneObject* DisuseAdapter::GetRoleRoot(int32_t seatNum) const
{
    // Seat numbers are child indices: with eight children, 0 to 7 are seats and 8 gives null.
    const Engine::SceneObject* root = RolePoint.Get();
    if (root == nullptr || seatNum < 0 || seatNum >= root->GetTransform()->ChildCount())
        return nullptr;
    return root->GetTransform()->GetChild(seatNum)->GetSceneObject();
}

Engine::SceneObject* DisuseAdapter::Seat(int32_t seatNum, const char* operation)
{
    // Wraps GetRoleRoot, which fails silently, with a count and a warning. The caller still has to
    // handle null.
    Engine::SceneObject* seat = GetRoleRoot(seatNum);
    if (seat == nullptr)
    {
        ++_refusals;
        Framework::Log::Warn(std::string("DisuseAdapter: ") + operation + " of seat " +
                             std::to_string(seatNum) + ", which is not a seat; ignored");
    }
    return seat;
}

Engine::RoutineHandle DisuseAdapter::StartProcess(Engine::Routine routine)
{
    return StartRoutine(std::move(routine));
}

void DisuseAdapter::BringToFront(Engine::VirtualCameraBase* camera)
{
    // Without a camera the current view stays in front and _currentCam is kept.
    if (camera == nullptr)
        return;
    // The old camera is lowered before the new one is raised. If both are the same camera it goes
    // to 1 and then to 100; the other order would leave it at the back.
    if (Engine::VirtualCameraBase* previous = _currentCam.Get())
        previous->SetPriority(kBackPriority);
    camera->GetSceneObject()->SetActive(true);
    camera->SetPriority(kFrontPriority);
    _currentCam = camera;
}

void DisuseAdapter::ShowPlayer(int32_t seatNum)
{
    if (Engine::SceneObject* seat = Seat(seatNum, "ShowPlayer"))
        BringToFront(seat->GetComponentInChildren<Engine::VirtualCameraBase>(true));
}

void DisuseAdapter::ShowAllPlayer()
{
    BringToFront(MainVCam.Get());
}

void DisuseAdapter::WeedOut(int32_t seatNum)
{
    Engine::SceneObject* seat = Seat(seatNum, "WeedOut");
    if (seat == nullptr)
        return;
    // An empty address means no effect. The effect is placed at the seat but not attached to it
    // here, so hiding the seat later does not hide the effect with it.
    if (!EliminationEffectTemplate.empty())
        if (Engine::SceneObject* effect = FrameWork::ResourceLoader::Instantiate(EliminationEffectTemplate))
            effect->GetTransform()->SetPosition(seat->GetTransform()->Position());
    StartRoutine(HideSeat(Engine::Ref<Engine::SceneObject>(seat)));
}

Engine::Routine DisuseAdapter::HideSeat(Engine::Ref<Engine::SceneObject> seat)
{
    // The seat is deactivated rather than destroyed, so the child indices, and with them the
    // numbers of the other seats, do not shift.
    co_await Engine::WaitForSeconds(roleDelayDisappear);
    if (Engine::SceneObject* s = seat.Get())
        s->SetActive(false);
}

void DisuseAdapter::ShowFireWork()
{
    StartRoutine(FireWorks(FireWorkGroup, 0.0f, FireWorkTimes, FireWorkDuration));
}

void DisuseAdapter::Fields(Engine::FieldVisitor& f)
{
    // _currentCam is left out because BringToFront sets it at run time.
    f.Field("RolePoint", RolePoint);
    f.Field("EliminationEffectTemplate", EliminationEffectTemplate);
    f.Field("MainVCam", MainVCam);
    f.Field("FireWorkGroup", FireWorkGroup);
    f.Field("PlatformAni", PlatformAni);
    f.Field("ShowOwnTime", ShowOwnTime);
    f.Field("fade2AllTime", fade2AllTime);
    f.Field("delay2WeedOut", delay2WeedOut);
    f.Field("WeedOutSpeedCurve", WeedOutSpeedCurve);
    f.Field("roleDelayDisappear", roleDelayDisappear);
    f.Field("FireWorkDuration", FireWorkDuration);
    f.Field("FireWorkTimes", FireWorkTimes);
}

void RoleIconListContainer::Fields(Engine::FieldVisitor& f)
{
    f.Field("OffsetCurve", OffsetCurve);
    f.Field("SpacingRatio", SpacingRatio);
    f.Field("SpacingCurve", SpacingCurve);
    f.Field("ScaleCurve", ScaleCurve);
    f.Field("AlphaCurve", AlphaCurve);
}

void RolePosSetting::Fields(Engine::FieldVisitor& f)
{
    f.Field("CharaterVCam", CharaterVCam);
    f.Field("InfoRoot", InfoRoot);
    f.Field("MyArrow", MyArrow);
    f.Field("PlayerInfo", PlayerInfo);
    f.Field("PlayerName", PlayerName);
    f.Field("TeamFlag", TeamFlag);
    f.Field("TeamNum", TeamNum);
}

void TabConfig::Fields(Engine::FieldVisitor& f)
{
    f.Field("m_MainTabId", m_MainTabId);
    f.Field("m_SubTabId", m_SubTabId);
}

void RegisterStageComponents()
{
    using Engine::ComponentRegistry;
    // The string is the key the type is registered under; PlayerRoleContainer's carries its
    // namespace.
    ComponentRegistry::Register<TeamScoreAdapter>("TeamScoreAdapter");
    ComponentRegistry::Register<TeamScoreSetting>("TeamScoreSetting");
    ComponentRegistry::Register<EliminationAdapter>("EliminationAdapter");
    ComponentRegistry::Register<DisuseAdapter>("DisuseAdapter");
    ComponentRegistry::Register<Game::PlayerRoleContainer>("Game.PlayerRoleContainer");
    ComponentRegistry::Register<RoleIconListContainer>("RoleIconListContainer");
    ComponentRegistry::Register<RolePosSetting>("RolePosSetting");
    ComponentRegistry::Register<TabConfig>("TabConfig");
    ComponentRegistry::Register<ResultPanel>("ResultPanel");
    ComponentRegistry::Register<ResultRow>("ResultRow");
}

} // namespace Wobbly

namespace Game
{

void PlayerRoleContainer::OnActivated()
{
    // A fresh token for each activation: a load begun before a deactivation holds the old one and
    // stays cancelled even if the slot is active again when it finishes.
    _listening = std::make_shared<bool>(true);
    // The handlers capture a Ref instead of this, so an event that comes after the slot is gone
    // does nothing.
    Engine::Ref<PlayerRoleContainer> self(this);
    _beginSubscription = Wobbly::GameEventAdapter::OnTeamBeginMatch.Add(
        [self](bool started)
        {
            if (PlayerRoleContainer* me = self.Get())
                me->OnBeginMatch(started);
        });
    _successSubscription = Wobbly::GameEventAdapter::OnTeamMatchSuccess.Add(
        [self]
        {
            if (PlayerRoleContainer* me = self.Get())
                me->OnMatchSuccess();
        });
}

void PlayerRoleContainer::OnDeactivated()
{
    Wobbly::GameEventAdapter::OnTeamBeginMatch.Remove(_beginSubscription);
    Wobbly::GameEventAdapter::OnTeamMatchSuccess.Remove(_successSubscription);
    // Resetting the token makes lock fail in a pending load; the flag covers a callback that
    // already holds it.
    if (_listening)
        *_listening = false;
    _listening.reset();
    if (Engine::SceneObject* effect = EffectObj.Get())
        Engine::Object::Destroy(effect);
    EffectObj = nullptr;
}

void PlayerRoleContainer::ResetState()
{
    // isEmpty is left alone, unlike in SetDark, so OnMatchSuccess still treats a lit slot as
    // taken.
    Wobbly::Show(_selectRoadWay, false);
}

void PlayerRoleContainer::SetLight()
{
    isEmpty = false;
    if (Engine::SceneObject* road = _selectRoadWay.Get())
        road->SetActive(true);
}

void PlayerRoleContainer::SetDark()
{
    isEmpty = true;
    if (Engine::SceneObject* road = _selectRoadWay.Get())
        road->SetActive(false);
}

void PlayerRoleContainer::OnBeginMatch(bool started)
{
    if (Engine::Animator* road = _teamRoadAnim.Get())
        road->speed = started ? _speed : 1.0f;
}

void PlayerRoleContainer::OnMatchSuccess()
{
    if (isEmpty)
        return;
    // Held weakly, so that a pending load does not keep the token alive past OnDeactivated.
    std::weak_ptr<bool> listening = _listening;
    Engine::Ref<PlayerRoleContainer> self(this);
    FrameWork::ResourceLoader::InstantiateAsync(kMatchEffect,
                                                [self, listening](Engine::SceneObject* effect)
                                                {
                                                    if (effect == nullptr)
                                                        return;
                                                    PlayerRoleContainer* me = self.Get();
                                                    const std::shared_ptr<bool> alive = listening.lock();
                                                    if (me == nullptr || !alive || !*alive)
                                                    {
                                                        // The instance exists by now and nothing else here
                                                        // keeps it, so it has to be destroyed when the slot
                                                        // no longer wants it.
                                                        Engine::Object::Destroy(effect);
                                                        return;
                                                    }
                                                    effect->GetTransform()->SetParent(me->GetTransform(),
                                                                                      false);
                                                    // Set after the parent, because a local position is
                                                    // measured from it.
                                                    effect->GetTransform()->SetLocalPosition(me->_effectPos);
                                                    // Kept so that OnDeactivated can destroy the effect.
                                                    me->EffectObj = effect;
                                                });
}

void PlayerRoleContainer::Fields(Engine::FieldVisitor& f)
{
    // isEmpty and EffectObj are run-time state and are not offered to the visitor.
    f.Field("_selectRoadWay", _selectRoadWay);
    f.Field("_effectPos", _effectPos);
    f.Field("_teamRoadAnim", _teamRoadAnim);
    f.Field("_speed", _speed);
}

} // namespace Game
