/*
 * Takes a tutorial room from entering to leaving and reports progress through flags that callers
 * read. Enter() shows the room, hands over the guide's road and makes the guards, then raises
 * _entered at once or when the entering timeline has run out. Exit() does the same with the
 * leaving timeline and ends in GoOut(), which raises exited last. Skip() reaches both flags
 * without any timeline. The waits are routines on this component and share _playingCG and
 * currentTimeline, so only one timeline should be waited for at a time.
 */
#include "modes/tutorial/NewbieRoom.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/AnyDoor.h"
#include "gear/core/LevelUtilities.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "modes/tutorial/TutorialServices.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{
namespace
{
// Accepts an unset reference, which is what lets the callers below treat every part as optional
// without checks of their own.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(active);
}
} // namespace

void NewbieRoom::OnCreated()
{
    SetActive(arrows, false);
    SetActive(roadPoints, false);
}

// Only the renderers are switched. The objects stay active, so a hidden room keeps its other
// components and its routines running.
void NewbieRoom::SetRenderers(Engine::SceneObject* root, bool enabled)
{
    if (root == nullptr)
        return;
    for (Engine::Renderer* renderer : root->GetComponentsInChildren<Engine::Renderer>(true))
        renderer->SetEnabled(enabled);
}

// ---------------- showing ----------------

void NewbieRoom::Show()
{
    // Switching off first makes the arrows go through an activation even when they are already on.
    SetActive(arrows, false);
    SetActive(arrows, true);
    SetRenderers(roomModel.Get(), true);
    SetRenderers(GetSceneObject(), true);
}

void NewbieRoom::Hide()
{
    DisableStartPoint();
    SetRenderers(roomModel.Get(), false);
    SetRenderers(GetSceneObject(), false);
}

void NewbieRoom::DisableStartPoint()
{
    if (PointGroup* start = playerStartPoint.Get())
    {
        start->SetEnabled(false);
        start->GetSceneObject()->SetActive(false);
    }
}

// ---------------- entering ----------------

void NewbieRoom::Enter(bool playCG)
{
    Show();
    if (PointGroup* start = playerStartPoint.Get())
        start->GetSceneObject()->SetActive(true);
    SetActive(roadPoints, true);
    // The cast also gives null when there is no flow or the level has another one; the room is
    // then entered without handing over a road.
    if (auto* flow = dynamic_cast<CorvidGameFlowManager_Newbie*>(CorvidGameFlowManager::instance))
        flow->SetGuideRoadPoints(guidePoints);
    for (const Engine::Ref<Engine::Transform>& point : guardPoints)
    {
        const Engine::Transform* at = point.Get();
        if (at == nullptr || !NewbieNetwork::Instantiate)
            continue;
        Engine::SceneObject* guard =
            NewbieNetwork::Instantiate(guardTemplate, at->Position(), at->Rotation());
        // An entry is added even when the new guard has no walker, so readers must expect empty
        // references. Indices do not follow guardPoints either: with points A, none, B the guard
        // of B is entry 1, not 2.
        if (guard != nullptr)
            guards.emplace_back(guard->GetComponentInChildren<AdvancedWalkerController>(true));
    }
    if (playCG)
        TryPlayTimeLineIn();
    else
        _entered = true;
}

void NewbieRoom::TryPlayTimeLineIn()
{
    Engine::SceneObject* point = inCameraPoint.Get();
    if (point != nullptr)
    {
        point->SetActive(true);
        if (auto* player = point->GetComponentInChildren<Engine::TimelinePlayer>(true))
        {
            // Hidden only while the timeline plays; WaitToGoIn() brings the gate back.
            SetActive(lastTeleportGate, false);
            player->Play();
            // The player may sit below the point, and it is the player's own object that goes off
            // when the time is up.
            StartRoutine(WaitToGoIn(Engine::Ref<Engine::SceneObject>(player->GetSceneObject()),
                                    static_cast<float>(player->Duration())));
            return;
        }
        // Without a player there is nothing to wait for: the point goes off again and the room
        // counts as entered below.
        point->SetActive(false);
    }
    _entered = true;
}

// Waits for the given duration and does not ask the player whether it has finished. The reference
// is taken by value because the routine outlives the call that started it.
Engine::Routine NewbieRoom::WaitToGoIn(Engine::Ref<Engine::SceneObject> timeline, float duration)
{
    _playingCG = true;
    currentTimeline = timeline;
    co_await Engine::WaitForSeconds(duration);
    SetActive(timeline, false);
    currentTimeline = Engine::Ref<Engine::SceneObject>();
    _playingCG = false;
    if (Engine::SceneObject* gate = lastTeleportGate.Get())
    {
        gate->SetActive(true);
        SetRenderers(gate, true);
    }
    // Comes last, so whoever sees _entered finds the timeline off, _playingCG cleared and the gate
    // back.
    GoIn();
}

void NewbieRoom::GoIn()
{
    _entered = true;
}

// ---------------- leaving ----------------

void NewbieRoom::Exit()
{
    TryPlayTimeLineOut();
}

void NewbieRoom::TryPlayTimeLineOut()
{
    Engine::SceneObject* point = outCameraPoint.Get();
    if (point != nullptr)
    {
        point->SetActive(true);
        // Looks on the point itself, unlike the entering side, which also searches its children. A
        // player further down counts as missing and the room leaves at once.
        if (auto* player = point->GetComponent<Engine::TimelinePlayer>())
        {
            player->Play();
            StartRoutine(
                WaitToGoOut(Engine::Ref<Engine::SceneObject>(point), static_cast<float>(player->Duration())));
            return;
        }
        point->SetActive(false);
    }
    GoOut();
}

Engine::Routine NewbieRoom::WaitToGoOut(Engine::Ref<Engine::SceneObject> timeline, float duration)
{
    _playingCG = true;
    currentTimeline = timeline;
    co_await Engine::WaitForSeconds(duration);
    SetActive(timeline, false);
    currentTimeline = Engine::Ref<Engine::SceneObject>();
    _playingCG = false;
    GoOut();
}

void NewbieRoom::GoOut()
{
    Clean();
    if (!notHide)
        Hide();
    // Has to follow Hide(), which switches off every renderer under the room and would take a door
    // placed there with it.
    ShowClosedDoor();
    EnableAirwalls();
    // Raised last, so that a caller waiting for it finds the room cleaned, the door closed and the
    // walls up.
    exited = true;
}

void NewbieRoom::Clean()
{
    DisableStartPoint();
    // Guards were made through the network hook and go out through its counterpart. Entries
    // without a walker are passed over.
    for (const Engine::Ref<AdvancedWalkerController>& guard : guards)
        if (AdvancedWalkerController* walker = guard.Get(); walker != nullptr && NewbieNetwork::Destroy)
            NewbieNetwork::Destroy(walker->GetSceneObject());
    // The entering and leaving timelines are destroyed, not just switched off, so a cleaned room
    // can't play them again.
    if (Engine::SceneObject* in = inCameraPoint.Get())
        Engine::Object::Destroy(in);
    if (Engine::SceneObject* out = outCameraPoint.Get())
        Engine::Object::Destroy(out);
    SetActive(roadPoints, false);
}

// Brings the room to its left state without playing it. Unlike GoOut(), it goes by its argument
// and not by notHide, and it leaves the door as it is. Both flags are raised so that neither wait
// can hang.
void NewbieRoom::Skip(bool hide)
{
    Clean();
    if (hide)
        Hide();
    EnableAirwalls();
    _entered = true;
    exited = true;
}

void NewbieRoom::CompleteClean()
{
    // The model may be an object outside the room's own hierarchy, so it is destroyed separately.
    // This component goes with its object, so the room must not be used afterwards.
    if (Engine::SceneObject* model = roomModel.Get())
        Engine::Object::Destroy(model);
    Engine::Object::Destroy(GetSceneObject());
}

// ---------------- doors, walls, markers ----------------

void NewbieRoom::ShowClosedDoor()
{
    if (AnyDoor* d = door.Get())
    {
        d->CloseNow();
        SetRenderers(d->GetSceneObject(), true);
    }
}

void NewbieRoom::ShowOpenDoor()
{
    if (AnyDoor* d = door.Get())
    {
        d->OpenNow();
        SetRenderers(d->GetSceneObject(), true);
    }
}

// Uses Open() where ShowOpenDoor() uses OpenNow(), and does not touch the door's renderers.
void NewbieRoom::OpenDoor()
{
    if (AnyDoor* d = door.Get())
        d->Open();
}

void NewbieRoom::EnableAirwalls()
{
    for (const Engine::Ref<Engine::SceneObject>& wall : airWalls)
        SetActive(wall, true);
    SetActive(endWall, true);
}

// An index outside the list is ignored: with two walls, 0 and 1 act while -1 and 2 do nothing.
void NewbieRoom::SetAirwall(int index, bool active)
{
    if (index >= 0 && static_cast<size_t>(index) < airWalls.size())
        SetActive(airWalls[static_cast<size_t>(index)], active);
}

void NewbieRoom::ShowPlayerPoint(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < playerPoints.size())
        SetActive(playerPoints[static_cast<size_t>(index)], true);
}

// ---------------- points ----------------

Engine::Transform* NewbieRoom::GetPlayerStartPoint() const
{
    PointGroup* start = playerStartPoint.Get();
    if (start == nullptr)
        return nullptr;
    Engine::Transform* at = start->GetTransform();
    // A single child marks the exact spot. With none or several the choice would be unclear, so
    // the group's own transform is used.
    return at->ChildCount() == 1 ? at->GetChild(0) : at;
}

Engine::Transform* NewbieRoom::GetGuideStartPoint() const
{
    return guidePoints.empty() ? nullptr : guidePoints.front().Get();
}

// Null stands for both an index out of range and an entry that was left empty.
Engine::Transform* NewbieRoom::GetGuardStartPoint(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= guardPoints.size())
        return nullptr;
    return guardPoints[static_cast<size_t>(index)].Get();
}

// ---------------- mid-room timelines ----------------

void NewbieRoom::PlayMiddleCG(int index, bool autoEnd)
{
    // Any index that matches no entry, such as -1, therefore switches all of them off.
    for (size_t i = 0; i < middleCameraPoints.size(); ++i)
        if (static_cast<int>(i) != index)
            SetActive(middleCameraPoints[i], false);
    // Cancels the wait of the previous timeline, which would otherwise report this one as over too
    // early. It stops every routine of the room, a pending WaitToGoIn() or WaitToGoOut() included,
    // so call this only between entering and leaving.
    StopAllRoutines();
    middleCGOver = false;
    if (index >= 0 && static_cast<size_t>(index) < middleCameraPoints.size())
        if (Engine::SceneObject* point = middleCameraPoints[static_cast<size_t>(index)].Get())
        {
            point->SetActive(true);
            if (auto* player = point->GetComponentInChildren<Engine::TimelinePlayer>(true))
            {
                player->Play();
                StartRoutine(WaitToPlayCG(Engine::Ref<Engine::SceneObject>(point),
                                          static_cast<float>(player->Duration()), autoEnd));
                return;
            }
            point->SetActive(false);
        }
    // Reached for a bad index, an empty entry or a point without a player. Reporting it as over at
    // once keeps the caller from waiting forever.
    middleCGOver = true;
}

Engine::Routine NewbieRoom::WaitToPlayCG(Engine::Ref<Engine::SceneObject> timeline, float duration,
                                         bool autoEnd)
{
    _playingCG = true;
    currentTimeline = timeline;
    co_await Engine::WaitForSeconds(duration);
    // Without autoEnd the object stays active and currentTimeline keeps pointing at it, so that
    // EndCG() can switch it off later.
    if (autoEnd && timeline.Get() != nullptr)
    {
        timeline.Get()->SetActive(false);
        currentTimeline = Engine::Ref<Engine::SceneObject>();
    }
    _playingCG = false;
    middleCGOver = true;
}

// Only takes the picture away. A wait still running goes on and raises middleCGOver at its own
// time.
void NewbieRoom::EndCG()
{
    SetActive(currentTimeline, false);
    currentTimeline = Engine::Ref<Engine::SceneObject>();
}

// Only the settings are listed; runtime state such as _entered, exited and guards is left out.
void NewbieRoom::Fields(Engine::FieldVisitor& f)
{
    f.Field("roomModel", roomModel);
    f.Field("notHide", notHide);
    f.Field("roadPoints", roadPoints);
    f.Field("playerStartPoint", playerStartPoint);
    f.Field("guidePoints", guidePoints);
    f.Field("guardTemplate", guardTemplate);
    f.Field("guardPoints", guardPoints);
    f.Field("playerPoints", playerPoints);
    f.Field("airWalls", airWalls);
    f.Field("endWall", endWall);
    f.Field("door", door);
    f.Field("arrows", arrows);
    f.Field("lastTeleportGate", lastTeleportGate);
    f.Field("inCameraPoint", inCameraPoint);
    f.Field("outCameraPoint", outCameraPoint);
    f.Field("middleCameraPoints", middleCameraPoints);
}

} // namespace Wobbly
