/*
 * Keeps a character's save point and group up to date and supplies the steps from which the human
 * and bot resets are built. Points arrive from a downward sweep, from trigger contacts or from a
 * setter; a group offers a choice of points and takes precedence over the single point when a
 * reset picks its target. On the server `ChoosePoint` settles the target and yields an id, and
 * `TakePoint` turns that id back into a point on a client. `HideAndResumeSkin` runs beside the
 * move on a timer of its own, so the two are tied only by `resetDelay`.
 */
#include "player/respawn/ResetBehaviourBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/sync/SyncTransform.h"
#include "player/character/CharacterRendering.h"
#include "player/character/PlayerBase.h"
#include "player/respawn/RespawnServices.h"
#include "player/respawn/SavePoint.h"
#include "player/respawn/SavePointGroup.h"
#include "player/respawn/SavePointGroupWithTeam.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

ResetBehaviourBase::ResetBehaviourBase() = default;

ResetBehaviourBase::~ResetBehaviourBase() = default;

void ResetBehaviourBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("resetDelay", resetDelay);
}

// Looked up on first use and again whenever the reference is empty, so callers must still handle
// null.
AdvancedWalkerController* ResetBehaviourBase::Controller()
{
    if (!_controller)
        _controller = GetComponent<AdvancedWalkerController>();
    return _controller.Get();
}

PlayerBase* ResetBehaviourBase::SelfPlayer()
{
    if (!selfPlayer)
        selfPlayer = GetComponent<PlayerBase>();
    return selfPlayer.Get();
}

bool ResetBehaviourBase::IsBotCharacter() const
{
    return CarriesBotCharacter(*GetSceneObject());
}

void ResetBehaviourBase::DoReset()
{
    GenerateSavePoints();
}

// Does nothing without a point, a walker or authority. `ResetPositionOnlyToSavePoint` does not
// check authority, so its caller has to.
void ResetBehaviourBase::ResetPlayerPosition()
{
    SavePoint* point = savePoint.Get();
    AdvancedWalkerController* walker = Controller();
    if (point != nullptr && walker != nullptr && hasAuthority())
        walker->ResetPosition(*point->GetTransform());
}

Engine::RoutineHandle ResetBehaviourBase::WaitToReset(float delay)
{
    return StartRoutine(WaitToResetRoutine(delay));
}

Engine::Routine ResetBehaviourBase::WaitToResetRoutine(float delay)
{
    // The role is tested once, before the wait. `DoReset` is virtual, so the subclass's full reset
    // runs afterwards, with its own lock if it has one.
    if (!isServer())
        co_return;
    co_await Engine::WaitForSeconds(delay);
    DoReset();
}

void ResetBehaviourBase::SetSavePoint(SavePoint* point)
{
    if (point != nullptr)
        savePoint = point;
}

void ResetBehaviourBase::SetSaveGroup(SavePointGroup* group)
{
    if (group != nullptr)
        saveGroup = group;
}

// The save point stays, so a later reset can still fall back to the last one used.
void ResetBehaviourBase::ClearSaveGroup()
{
    saveGroup = nullptr;
}

int32_t ResetBehaviourBase::GetSavePointIndex() const
{
    const SavePoint* point = savePoint.Get();
    return point != nullptr ? point->index() : 0;
}

void ResetBehaviourBase::GenerateSavePoints()
{
    const int32_t mask = 1 << Engine::PhysicsLayers::NameToLayer("Default");
    // Triggers are included because a start point's collider may be one, and the default layer
    // keeps the sweep to that layer's colliders.
    const std::vector<Engine::RaycastHit> hits =
        Engine::Physics::SphereCastAll(GetTransform()->Position(), kDetectRadius, Engine::Vector3::Down(),
                                       kDetectDepth, mask, Engine::QueryTriggerInteraction::Collide);
    for (const Engine::RaycastHit& hit : hits)
    {
        Engine::SceneObject* object = hit.collider != nullptr ? hit.collider->GetSceneObject() : nullptr;
        const IStartPointRegister* start =
            object != nullptr ? object->GetComponent<IStartPointRegister>() : nullptr;
        SavePoint* point = start != nullptr ? object->GetComponent<SavePoint>() : nullptr;
        // The loop does not stop at the first match, so a later replaceable hit wins over an
        // earlier one. With nothing held, hits of fixed 4 and then replaceable 6 leave 6; in the
        // opposite order 6 is taken first and fixed 4 cannot displace it.
        if (point != nullptr && (!savePoint || start->IsReplacable()))
            savePoint = point;
    }
}

void ResetBehaviourBase::ResetPositionOnlyToSavePoint()
{
    SavePoint* point = savePoint.Get();
    AdvancedWalkerController* walker = Controller();
    if (point != nullptr && walker != nullptr)
        walker->ResetPositionOnly(*point->GetTransform());
}

bool ResetBehaviourBase::ChoosePoint(int32_t& pointId)
{
    pointId = -1;
    if (SavePointGroup* group = saveGroup.Get())
    {
        const int32_t id = group->GetRandomAvailablePoint();
        // A group that yields no point leaves the held point and the id of -1 untouched, so the
        // reset falls back to the earlier point. A chosen point is stored, and so outlives the
        // group.
        if (SavePoint* point = group->GetSavePoint(id))
        {
            savePoint = point;
            pointId = id;
        }
    }
    return static_cast<bool>(savePoint);
}

void ResetBehaviourBase::TakePoint(int32_t pointId)
{
    SavePointGroup* group = saveGroup.Get();
    // A negative id means the server used no group point, so this peer keeps the point it holds.
    if (pointId < 0 || group == nullptr)
        return;
    if (SavePoint* point = group->GetSavePoint(pointId))
        savePoint = point;
}

void ResetBehaviourBase::FlagTeleport()
{
    if (auto* sync = GetComponent<Corvid::Network::SyncTransform>())
        sync->FlagTeleport();
}

void ResetBehaviourBase::SetRenderersVisible(bool visible)
{
    // Hiding takes the shown renderers, showing every one, inactive ones included. The behaviour sits on
    // the character's object, as the walker does.
    for (Engine::SkinnedMeshRenderer* renderer :
         GetSceneObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(visible))
        renderer->SetEnabled(visible);
    if (AdvancedWalkerController* walker = Controller())
        walker->ControlSMRShow(visible);
}

Engine::Routine ResetBehaviourBase::HideAndResumeSkin()
{
    SetRenderersVisible(false);
    PlayerBase* character = SelfPlayer();
    // The flag is set only if the panel was showing, so a panel that was already hidden is not
    // switched on at the end.
    if (character != nullptr && character->namePanelObj && character->namePanelObj->ActiveSelf())
    {
        character->HideNamePanel();
        _needResetNamePanel = true;
    }
    // With the default delay this is 0.7 + 0.3 = 1.0 s, so the character is moved before it is
    // shown again.
    co_await Engine::WaitForSeconds(resetDelay + kHideExtraSeconds);
    if (_needResetNamePanel)
    {
        // Fetched again because the character component may have gone during the wait.
        if (PlayerBase* shown = SelfPlayer())
            shown->ShowNamePanel();
        _needResetNamePanel = false;
    }
    SetRenderersVisible(true);
}

void ResetBehaviourBase::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    // Gives the character a point to return to before it has crossed any trigger.
    GenerateSavePoints();
    selfPlayer = GetComponent<PlayerBase>();
}

void ResetBehaviourBase::OnDeactivated()
{
    NetworkBehaviorAdapter::OnDeactivated();
    // The group is kept, so a character that is activated again can still be reset to one of its
    // points.
    savePoint = nullptr;
}

void ResetBehaviourBase::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject& object = *other.GetSceneObject();
    if (SavePointGroup* group = object.GetComponent<SavePointGroup>())
    {
        const SavePointGroup* current = saveGroup.Get();
        // The comparison is strict: entering a group with the same index again changes nothing, so
        // the log entry and the enter effect are not repeated.
        if (current == nullptr || current->index < group->index)
        {
            PlayerBase* character = SelfPlayer();
            // A character without a `PlayerBase` counts as group -1. The mismatch below leaves the
            // whole method, so a start point on the same object is not looked at either.
            const int32_t characterGroup = character != nullptr ? character->GetGroupId() : -1;
            if (const auto* team = dynamic_cast<const SavePointGroupWithTeam*>(group);
                team != nullptr && team->savePointGroupTeamNum != characterGroup)
                return;
            saveGroup = group;
            IPlayerLevelFlow* flow = IPlayerLevelFlow::Current();
            // Without a running level flow the ordinary rules apply; `flow` is therefore not null
            // inside the wave branch.
            const RespawnFlowKind kind = flow != nullptr ? flow->FlowKind() : RespawnFlowKind::Other;
            const bool waveFlow = kind == RespawnFlowKind::Bump || kind == RespawnFlowKind::TeamBump;
            if (isServer())
            {
                if (waveFlow)
                {
                    // Reaching a group ends the character's wave; it keeps no group.
                    if (character != nullptr)
                        flow->PlayerEnterSavePoint(*character);
                    saveGroup = nullptr;
                }
                else if (IPlayerEventLog* log = IPlayerEventLog::Current();
                         log != nullptr && character != nullptr && !IsBotCharacter() &&
                         character->PlayerWrap() && character->PlayerWrap()->BasicInfo())
                {
                    log->SavePlayerEnterSavePoint(*character->PlayerWrap(), group->index);
                }
            }
            // A separate test, not an else, so a peer that is both server and client runs both
            // parts.
            if (isClient())
            {
                OnSaveGroupEntered();
                if (kind == RespawnFlowKind::TeamBump)
                    saveGroup = nullptr;
            }
        }
    }
    if (const IStartPointRegister* start = object.GetComponent<IStartPointRegister>())
    {
        SavePoint* point = object.GetComponent<SavePoint>();
        // The same rule as in the sweep: a held point gives way only to a replaceable one.
        if (point != nullptr && (!savePoint || start->IsReplacable()))
            savePoint = point;
    }
}

} // namespace Wobbly
