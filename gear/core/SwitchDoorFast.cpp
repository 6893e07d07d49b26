/*
 * Opens and closes doors by scaling their panels between full height and zero in a coroutine,
 * while a material clip value and the squeeze areas follow the same progress. The server's
 * ChangeDoor announces the present state, plays one change, waits out the stay and starts the next
 * round. Clients play one change per RpcInit, after snapping to the state it carries. The first
 * panel's scale serves as the progress that the completion test and the area positions read, so
 * scales must be written before these are used. Borders run on negative scales, make a single
 * change and then switch their object off. Merge folds sibling doors into the first one so that
 * one cycle drives them together.
 */
#include "gear/core/SwitchDoorFast.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "gear/core/GearCommon.h"
#include "gear/core/LevelUtilities.h"
#include "gear/core/_GearTriggerArea.h"
#include "player/character/CharacterArgs.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

// ---------------- set-up ----------------

const std::vector<Engine::Renderer*>& SwitchDoorFast::DoorRenderList()
{
    // The flag is set only once there is a presentation root, so an early call returns an empty
    // list and a later one still collects. Renderers that are disabled at that moment stay out for
    // good.
    if (!doorRendersCollected && PR_root)
    {
        doorRendersCollected = true;
        doorRenderList.clear();
        for (Engine::Renderer* renderer : PR_root->GetComponentsInChildren<Engine::Renderer>(false))
            if (renderer->Enabled())
                doorRenderList.push_back(renderer);
    }
    return doorRenderList;
}

void SwitchDoorFast::Init()
{
    isOpen = startOpen;
    // Init runs again on reset and on Inverse, so the list is rebuilt rather than extended. An
    // area without a child leaves a null entry, which the loops over this list skip.
    squzzeAreaRefList.clear();
    for (const Engine::Ref<Engine::Transform>& area : squzzeAreaDownList)
    {
        Engine::Transform* transform = area.Get();
        Engine::Transform* child =
            transform != nullptr && transform->ChildCount() > 0 ? transform->GetChild(0) : nullptr;
        squzzeAreaRefList.emplace_back(child != nullptr ? child->GetSceneObject()->GetComponent<SquzzeArea>()
                                                        : nullptr);
    }
    // One material instance drives every panel.
    const std::vector<Engine::Renderer*>& renderers = DoorRenderList();
    if (!renderers.empty())
    {
        std::shared_ptr<Engine::Material> shared = renderers.front()->GetMaterial();
        for (size_t i = 1; i < renderers.size(); ++i)
            renderers[i]->SetMaterial(shared);
    }
    CalculatePos();
    CompleteState();
}

void SwitchDoorFast::CalculatePos()
{
    if (!PR_root || !PY_root)
        return;
    PY_root->GetTransform()->SetPosition(PR_root->GetTransform()->Position());
    // Borders shift their panels sideways, other doors upwards: a distance of 4 gives (4, 0, 0) or
    // (0, 4, 0).
    const Engine::Vector3 local =
        IsBorder() ? Engine::Vector3(totalDistance, 0.0f, 0.0f) : Engine::Vector3(0.0f, totalDistance, 0.0f);
    for (const Engine::Ref<Engine::Transform>& panel : doorTransformList)
        if (Engine::Transform* transform = panel.Get())
            transform->SetLocalPosition(local);
}

float SwitchDoorFast::Progress() const
{
    // The first panel speaks for the whole door. Without one the closed value is reported, which
    // is -1 for a border and 1 otherwise.
    if (doorTransformList.empty() || !doorTransformList.front())
        return IsBorder() ? -1.0f : 1.0f;
    return doorTransformList.front()->LocalScale().y;
}

void SwitchDoorFast::SetClip(float clip)
{
    const std::vector<Engine::Renderer*>& renderers = DoorRenderList();
    if (renderers.empty())
        return;
    // Init gave the renderers of an ordinary door one shared material, so writing to the first
    // reaches them all. A border's set-up does not share it, hence the loop below.
    if (!IsBorder())
    {
        if (std::shared_ptr<Engine::Material> material = renderers.front()->GetMaterial())
            material->SetFloat(kClipProperty, clip);
        return;
    }
    for (Engine::Renderer* renderer : renderers)
        if (std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
            material->SetFloat(kClipProperty, clip);
}

void SwitchDoorFast::ApplyProgress(float scale, float clip)
{
    for (const Engine::Ref<Engine::Transform>& panel : doorTransformList)
        if (Engine::Transform* transform = panel.Get())
            transform->SetLocalScale({1.0f, scale, 1.0f});
    SetClip(clip);
}

void SwitchDoorFast::CompleteState()
{
    const bool border = IsBorder();
    for (const Engine::Ref<Engine::Transform>& panel : doorTransformList)
    {
        Engine::Transform* transform = panel.Get();
        if (transform == nullptr)
            continue;
        // Writes the exact end value, since the animation may stop up to 0.01 short of it: 0 for
        // open, 1 for closed, -1 for a closed border.
        transform->SetLocalScale({1.0f, isOpen ? 0.0f : (border ? -1.0f : 1.0f), 1.0f});
        // Closing panels come back with the closing animation.
        if (isOpen && !border)
            transform->GetSceneObject()->SetActive(false);
        else
            GearCommon::RefitColliders(*transform->GetSceneObject());
    }
    for (const Engine::Ref<Engine::SceneObject>& area : squzzeAreaUpList)
        if (Engine::SceneObject* object = area.Get())
            object->SetActive(!isOpen);
    SetClip(isOpen ? kClipHidden : kClipShown);
    UpdateSquzzeArea();
    if (!border)
        for (const Engine::Ref<SquzzeArea>& area : squzzeAreaRefList)
            if (SquzzeArea* squeeze = area.Get())
                squeeze->isForward = false;
}

void SwitchDoorFast::UpdateSquzzeArea()
{
    // The sign cancels a border's negative progress. Half open with a distance of 4, both kinds
    // give a depth of 2.
    const float depth = Progress() * totalDistance * (IsBorder() ? -1.0f : 1.0f);
    for (const Engine::Ref<Engine::Transform>& area : squzzeAreaDownList)
        if (Engine::Transform* transform = area.Get())
            transform->SetLocalPosition({0.0f, 0.0f, depth});
}

bool SwitchDoorFast::ChangeComplete() const
{
    // A tolerance of 0.01 ends the change: an ordinary door counts as open from 0.01 downwards and
    // as closed from 0.99 upwards, a border at the same values with the sign reversed.
    const float progress = Progress();
    if (IsBorder())
        return isOpen ? progress >= -0.01f : progress <= -0.99f;
    return isOpen ? progress <= 0.01f : progress >= 0.99f;
}

bool SwitchDoorFast::IsWaiting(float min, float max)
{
    if (doorTransformList.empty() || !doorTransformList.front())
        return false;
    // The absolute value lets the same limits serve a border, whose progress runs from -1 to 0.
    const float progress = std::fabs(Progress());
    return min < progress && progress < max;
}

// ---------------- cycle ----------------

void SwitchDoorFast::StartChange()
{
    // Two running changes would write different scales to the same panels.
    StopRoutine(changeRoutine);
    changeRoutine = StartRoutine(ChangeDoor());
}

void SwitchDoorFast::SyncState(bool open)
{
    if (isServer())
        ClientRpc("RpcInit", Args(open));
}

Engine::Routine SwitchDoorFast::ChangeDoor()
{
    const bool border = IsBorder();
    if (firstRound)
    {
        firstRound = false;
        // The start delay applies once after a reset. A client's border skips it, because the
        // server sends its state only after its own wait.
        if (!border || isServer())
            co_await Engine::WaitForSeconds(startDelay);
    }
    // The state goes out before the flip. A client snaps to this old state and flips it in its own
    // ChangeDoor; sending the new one would make it play the opposite change.
    SyncState(isOpen);
    isOpen = !isOpen;
    float elapsed = 0.0f;
    const float sign = border ? -1.0f : 1.0f;
    while (!ChangeComplete())
    {
        // Read anew on each pass, so a time that is altered during a change takes effect within
        // it.
        const float duration = isOpen ? openingTime : closingTime;
        // A change without duration completes at once.
        if (!(duration > 0.0f))
            break;
        const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // After 0.5 s of a 2 s opening f is 0.25: the panels stand at 0.75, or -0.75 for a border,
        // and the clip value has risen by 0.275. Closing runs from 0 back to full, with the clip
        // value falling.
        if (isOpen)
            ApplyProgress(sign * (1.0f - f), kClipShown + 1.1f * f);
        else
        {
            // CompleteState switched the open panels off, so they have to be active again to be
            // seen closing.
            for (const Engine::Ref<Engine::Transform>& panel : doorTransformList)
                if (Engine::Transform* transform = panel.Get())
                    transform->GetSceneObject()->SetActive(true);
            ApplyProgress(sign * f, kClipHidden - 1.1f * f);
        }
        // An area whose `forwardInverse` is false is set forward while the door closes, one with
        // true while it opens. CompleteState clears this after the change.
        if (!border)
            for (const Engine::Ref<SquzzeArea>& area : squzzeAreaRefList)
                if (SquzzeArea* squeeze = area.Get())
                    squeeze->isForward = squeeze->forwardInverse == isOpen;
        UpdateSquzzeArea();
        elapsed += Engine::Time::DeltaTime();
        co_yield {};
    }
    // Repeated for a closing that leaves the loop before its first step, as with a duration of
    // zero.
    if (!isOpen)
        for (const Engine::Ref<Engine::Transform>& panel : doorTransformList)
            if (Engine::Transform* transform = panel.Get())
                transform->GetSceneObject()->SetActive(true);
    CompleteState();
    if (isServer() && (border || isOpen))
        Engine::Log::Info(std::string(border ? "SwitchDoorStartBorder: " : "SwitchDoorFast: ") +
                          GetSceneObject()->GetName() + " opened");
    if (border)
    {
        GetSceneObject()->SetActive(false);
        co_return;
    }
    // A client stops after one change and waits for the next RpcInit, so its cycle cannot drift
    // away from the server's.
    if (!isServer())
        co_return;
    // `isOpen` already holds the new state here, so a door that has just opened waits for
    // openStayTime.
    co_await Engine::WaitForSeconds(isOpen ? openStayTime : closeStayTime);
    // Started directly, not through StartChange, which would first stop the routine that is
    // running this line. The stored handle is replaced, so a later stop reaches the new round.
    changeRoutine = StartRoutine(ChangeDoor());
}

Engine::Routine SwitchDoorFast::SimulateUpdate()
{
    while (StepSpeedUp(*this, Engine::Time::DeltaTime()) != SpeedUpStep::Finished)
        co_yield {};
}

void SwitchDoorFast::RpcInit(bool open)
{
    if (isServer())
        return;
    // The panels snap to the reported state first, so that the change starts from the right end
    // even if the previous one was still under way.
    isOpen = open;
    CalculatePos();
    CompleteState();
    StartChange();
}

void SwitchDoorFast::InitGearServer()
{
    Init();
    StartChange();
}

void SwitchDoorFast::InitGearClient()
{
    // A client only takes up the start pose; its changes begin with the server's message.
    if (!isServer())
        Init();
}

void SwitchDoorFast::ResetGear()
{
    // Stopped before Init, as a change still running would overwrite the start pose. Setting
    // `firstRound` again makes the next round wait for the start delay.
    StopRoutine(changeRoutine);
    firstRound = true;
    Init();
    timer = interval;
    StopRoutine(speedUpRoutine);
    speedUpRoutine = StartRoutine(SimulateUpdate());
    if (isServer())
        StartChange();
}

void SwitchDoorFast::Inverse()
{
    // The start value itself is flipped, so a later Init or reset keeps the inverted state.
    startOpen = !startOpen;
    Init();
    CalculatePos();
}

void SwitchDoorFast::Fields(Engine::FieldVisitor& f)
{
    f.Field("startDelay", startDelay);
    f.Field("openingTime", openingTime);
    f.Field("closingTime", closingTime);
    f.Field("openStayTime", openStayTime);
    f.Field("closeStayTime", closeStayTime);
    f.Field("squzzeAreaUpList", squzzeAreaUpList);
    f.Field("squzzeAreaDownList", squzzeAreaDownList);
    f.Field("doorTransformList", doorTransformList);
    f.Field("interval", interval);
    f.Field("movingDeltaTime", movingDeltaTime);
    f.Field("stayDeltaTime", stayDeltaTime);
    f.Field("maxSpeed", maxSpeed);
    f.Field("minStayTime", minStayTime);
    f.Field("totalDistance", totalDistance);
    f.Field("startOpen", startOpen);
    _CorvidGearBase::Fields(f);
}

// ---------------- start border ----------------

void SwitchDoorStartBorder::Place()
{
    // Takes up the start pose without starting a change, collecting squeeze areas or sharing a
    // material.
    isOpen = startOpen;
    CalculatePos();
    CompleteState();
}

void SwitchDoorStartBorder::Init()
{
    Place();
}

void SwitchDoorStartBorder::InitGearServer()
{
    Place();
}

void SwitchDoorStartBorder::InitGearClient()
{
    if (!isServer())
        Place();
}

void SwitchDoorStartBorder::Inverse()
{
    startOpen = !startOpen;
    Place();
    CalculatePos();
}

// ---------------- merging ----------------

int ModifySwitchDoor::Merge()
{
    Engine::Transform* own = GetTransform();
    // Merges only while this component is disabled and there is a second child to fold in;
    // otherwise nothing is touched and 0 is returned.
    if (Enabled() || own->ChildCount() < 2)
        return 0;
    SwitchDoorFast* merged = own->GetChild(0)->GetSceneObject()->GetComponent<SwitchDoorFast>();
    if (merged == nullptr)
        return 0;
    Engine::Transform* mergedPR = own->GetChild(0)->Find("PR_root");
    Engine::Transform* mergedPY = own->GetChild(0)->Find("PY_root");
    std::vector<Engine::SceneObject*> done;
    for (int i = 1; i < own->ChildCount(); ++i)
    {
        Engine::Transform* child = own->GetChild(i);
        if (SwitchDoorFast* gate = child->GetSceneObject()->GetComponent<SwitchDoorFast>())
        {
            // Appending the lists puts the other doors' panels and areas under the first door's
            // cycle.
            merged->squzzeAreaUpList.insert(merged->squzzeAreaUpList.end(), gate->squzzeAreaUpList.begin(),
                                            gate->squzzeAreaUpList.end());
            merged->squzzeAreaDownList.insert(merged->squzzeAreaDownList.end(),
                                              gate->squzzeAreaDownList.begin(),
                                              gate->squzzeAreaDownList.end());
            merged->doorTransformList.insert(merged->doorTransformList.end(), gate->doorTransformList.begin(),
                                             gate->doorTransformList.end());
        }
        Engine::Transform* physics = child->Find("PY_root");
        // The trigger relay must point to the door that remains, because its former gear is
        // destroyed at the end.
        if (physics != nullptr)
            if (_GearTriggerArea* relay =
                    physics->GetSceneObject()->GetComponentInChildren<_GearTriggerArea>(true))
                relay->gear = merged;
        auto moveChildren = [](Engine::Transform* from, Engine::Transform* to)
        {
            if (from == nullptr || to == nullptr)
                return;
            // Iterates over a copy, since reparenting takes children away from `from` during the
            // loop.
            const std::vector<Engine::Transform*> children = from->Children();
            for (Engine::Transform* moved : children)
                moved->SetParent(to, true);
        };
        moveChildren(child->Find("PR_root"), mergedPR);
        moveChildren(physics, mergedPY);
        done.push_back(child->GetSceneObject());
    }
    // Destroyed only after the loop, as removing a child earlier would shift the indices and skip
    // its neighbour. With three children, 1 and 2 are folded into 0 and the result is 2.
    for (Engine::SceneObject* object : done)
        Engine::Object::DestroyImmediate(object);
    return static_cast<int>(done.size());
}

} // namespace Wobbly
