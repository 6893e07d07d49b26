/*
 * Runs the lever as a chain of timed steps on the server. A pad event changes a head count; Enter
 * records the wanted side in state and Exit starts the return timer. WaitToRotate holds a tilt
 * back until canTrigger is set, DoRotate tilts and starts WaitToRotateTrap, and that moves the
 * panels through RotateTrap. The return, the tilt and the panel step have one routine handle each,
 * and a new request stops the old routine before starting its own. Clients repeat only Rotate and
 * Warning.
 */
#include "gear/core/DoorSwitch.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/TrapDoors.h"
#include "player/character/CharacterArgs.h"

#include <algorithm>

namespace Wobbly
{

void DoorSwitch::OnStartServer()
{
    _CorvidGearBase::OnStartServer();
    Init();
}

void DoorSwitch::OnStartClient()
{
    _CorvidGearBase::OnStartClient();
    Init();
}

// Must run before a warning is shown: the normal material of a side is whatever the first renderer
// of its first panel wears at this moment. The lists are cleared first, so a second call leaves no
// duplicates.
void DoorSwitch::Init()
{
    auto collect = [](Engine::SceneObject* group, std::vector<Trap_Rectangle*>& panels,
                      std::shared_ptr<Engine::Material>& normal)
    {
        panels.clear();
        if (group == nullptr)
            return;
        panels = group->GetComponentsInChildren<Trap_Rectangle>(true);
        if (panels.empty())
            return;
        if (Engine::Renderer* first = panels.front()->GetComponentInChildren<Engine::Renderer>(true))
            normal = first->GetSharedMaterial();
    };
    collect(minusGroup.Get(), minusTraps, minusMaterial);
    collect(plusGroup.Get(), plusTraps, plusMaterial);
}

// ---------------- pad entry points ----------------

void DoorSwitch::TriggerMinusEnter()
{
    if (isServer())
        MinusEnter();
    else
        CommandRpc("CmdMinusEnterCommand");
}

void DoorSwitch::TriggerMinusExit()
{
    if (isServer())
        MinusExit();
    else
        CommandRpc("CmdMinusExitCommand");
}

void DoorSwitch::TriggerPlusEnter()
{
    if (isServer())
        PlusEnter();
    else
        CommandRpc("CmdPlusEnterCommand");
}

void DoorSwitch::TriggerPlusExit()
{
    if (isServer())
        PlusExit();
    else
        CommandRpc("CmdPlusExitCommand");
}

bool DoorSwitch::OnSignal(std::string_view signalName)
{
    if (signalName == "TriggerMinusEnter")
        TriggerMinusEnter();
    else if (signalName == "TriggerMinusExit")
        TriggerMinusExit();
    else if (signalName == "TriggerPlusEnter")
        TriggerPlusEnter();
    else if (signalName == "TriggerPlusExit")
        TriggerPlusExit();
    else
        return false;
    return true;
}

void DoorSwitch::MinusEnter()
{
    Enter(SwitchState::Minus);
}

void DoorSwitch::MinusExit()
{
    Exit(SwitchState::Minus);
}

void DoorSwitch::PlusEnter()
{
    Enter(SwitchState::Plus);
}

void DoorSwitch::PlusExit()
{
    Exit(SwitchState::Plus);
}

// Counts the entry first, whatever follows, and cancels the pending return of either side. A
// change of side asks for a new tilt; a repeated entry on the active side does nothing while its
// panels are open, and otherwise opens them after doorDelay without a tilt.
void DoorSwitch::Enter(SwitchState side)
{
    if (!isServer())
        return;
    const bool plus = side == SwitchState::Plus;
    const int32_t multiplier = static_cast<int32_t>(side);
    StopRoutine(waitToResetCo);
    waitToResetCo = {};
    ++(plus ? plusHC : minusHC);
    if (state != side)
    {
        state = side;
        StopRoutine(waitToRotateCo);
        waitToRotateCo = StartRoutine(WaitToRotate(multiplier));
        ChangeWarningState(!plus, false);
        ChangeWarningState(plus, true);
        return;
    }
    if (plus ? plusOpen : minusOpen)
        return;
    ChangeWarningState(plus, true);
    StopRoutine(waitToTrap);
    waitToTrap = StartRoutine(WaitToRotateTrap(multiplier));
    currentState = multiplier;
}

void DoorSwitch::Exit(SwitchState side)
{
    if (!isServer())
        return;
    // Unpaired exits (a character gone without its event) never take a count below zero.
    int32_t& count = side == SwitchState::Plus ? plusHC : minusHC;
    count = std::max(count - 1, 0);
    // Each exit restarts the full wait: with resetTime 1, exits at 0 s and 0.4 s lead to one check
    // at 1.4 s.
    StopRoutine(waitToResetCo);
    waitToResetCo = StartRoutine(WaitToReset(side));
}

// ---------------- routines ----------------

Engine::Routine DoorSwitch::WaitToReset(SwitchState side)
{
    if (!isServer())
        co_return;
    co_await Engine::WaitForSeconds(resetTime);
    // Read after the wait, since others may still stand on the pad: two enter, one leaves, the
    // count is 1 and the lever stays.
    const int32_t count = side == SwitchState::Plus ? plusHC : minusHC;
    if (count != 0 || state != side)
        co_return;
    // Has to come before the routine starts. With the cool-down clear, WaitToRotate(0) runs
    // through to RotateTrap within StartRoutine, and RotateTrap closes both sides only if it
    // already finds Normal here.
    state = SwitchState::Normal;
    StopRoutine(waitToRotateCo);
    waitToRotateCo = StartRoutine(WaitToRotate(0));
    ChangeWarningState(side == SwitchState::Plus, false);
}

Engine::Routine DoorSwitch::ResumeTrigger()
{
    co_await Engine::WaitForSeconds(CDTime);
    canTrigger = true;
}

Engine::Routine DoorSwitch::WaitToRotate(int32_t multiplier)
{
    // A clear cool-down tilts in the frame of the pad event.
    if (!canTrigger)
        co_await Engine::WaitUntil([this] { return canTrigger; });
    // Compared after the wait, because currentState can change while the cool-down runs. A match
    // ends the routine with no tilt, sound or new cool-down.
    if (currentState == multiplier)
        co_return;
    // Cleared before DoRotate, which starts ResumeTrigger only if it finds the flag false; in the
    // other order the flag would stay false and block later tilts.
    canTrigger = false;
    DoRotate(multiplier);
}

Engine::Routine DoorSwitch::WaitToRotateTrap(int32_t multiplier)
{
    // The return to the middle closes the panels without doorDelay.
    if (multiplier == 0)
    {
        RotateTrap();
        ChangeWarningState(false, false);
        ChangeWarningState(true, false);
        co_return;
    }
    // For multiplier -1 the other side is plus. Its panels close now, while the wanted side still
    // has to wait.
    const bool otherPlus = multiplier < 0;
    bool& otherOpen = otherPlus ? plusOpen : minusOpen;
    if (otherOpen)
    {
        otherOpen = false;
        StepPanels(otherPlus ? plusTraps : minusTraps, true);
        ChangeWarningState(otherPlus, false);
    }
    co_await Engine::WaitForSeconds(doorDelay);
    // The pad must still be occupied when the delay ends; a character who stepped on and off
    // within it opens nothing. The warnings go out in both cases.
    if ((multiplier < 0 ? minusHC : plusHC) > 0)
        RotateTrap();
    ChangeWarningState(false, false);
    ChangeWarningState(true, false);
}

// ---------------- lever and panels ----------------

void DoorSwitch::DoRotate(int32_t multiplier)
{
    if (!isServer())
        return;
    Rotate(multiplier);
    RpcRotate(multiplier);
    if (!canTrigger)
        StartRoutine(ResumeTrigger());
    StopRoutine(waitToTrap);
    waitToTrap = StartRoutine(WaitToRotateTrap(multiplier));
    currentState = multiplier;
}

void DoorSwitch::RpcRotate(int32_t multiplier)
{
    ClientRpc("RpcRotateClient", Args(multiplier));
}

void DoorSwitch::RpcRotateClient(int32_t multiplier)
{
    // A larger value would scale the angle: 5 would tilt by 50 degrees at the default rotateAngle.
    if (multiplier < -1 || multiplier > 1)
        return;
    Rotate(multiplier);
}

void DoorSwitch::Rotate(int32_t multiplier)
{
    GetTransform()->SetLocalRotation(
        Engine::Quaternion::Euler(0.0f, 0.0f, rotateAngle * static_cast<float>(multiplier)));
    // The old pad gets its material back before the new one is saved. Without this, Rotate(-1)
    // called twice would save the highlight as the pad's own material and never restore the real
    // one.
    if (Engine::MeshRenderer* saved = savedMeshRenderer.Get())
        saved->SetSharedMaterial(savedMaterial);
    Engine::MeshRenderer* pad = multiplier == 1    ? plusMesh.Get()
                                : multiplier == -1 ? minusMesh.Get()
                                                   : nullptr;
    savedMeshRenderer = pad;
    if (pad == nullptr)
        savedMaterial.reset();
    else
    {
        savedMaterial = pad->GetSharedMaterial();
        pad->SetSharedMaterial(highlightMaterial);
    }
    if (multiplier != 0)
        GameSoundPlayer::Play(SoundType::Button_Push, GetTransform()->Position());
}

void DoorSwitch::StepPanels(std::vector<Trap_Rectangle*>& panels, bool otherState)
{
    for (Trap_Rectangle* panel : panels)
        if (panel != nullptr)
            panel->MoveToNext(otherState);
}

// Goes by state alone: Minus opens the minus panels and closes the plus ones, Plus the reverse,
// Normal closes both. A side without panels is skipped, so its open flag stays false.
void DoorSwitch::RotateTrap()
{
    if (!minusTraps.empty())
    {
        // Taken before minusOpen is overwritten, so the log line appears only on the change from
        // closed to open.
        const bool opening = state == SwitchState::Minus && !minusOpen;
        minusOpen = state == SwitchState::Minus;
        StepPanels(minusTraps, state != SwitchState::Minus);
        if (opening)
            Engine::Log::Info("DoorSwitch: " + GetSceneObject()->GetName() + " opened the minus panels");
    }
    if (!plusTraps.empty())
    {
        const bool opening = state == SwitchState::Plus && !plusOpen;
        plusOpen = state == SwitchState::Plus;
        StepPanels(plusTraps, state != SwitchState::Plus);
        if (opening)
            Engine::Log::Info("DoorSwitch: " + GetSceneObject()->GetName() + " opened the plus panels");
    }
}

void DoorSwitch::ChangeWarningState(bool isPlus, bool enable)
{
    if (!isServer())
        return;
    Warning(isPlus, enable);
    RpcWarning(isPlus, enable);
}

void DoorSwitch::RpcWarning(bool isPlus, bool enable)
{
    ClientRpc("RpcWarningClient", Args(isPlus, enable));
}

void DoorSwitch::RpcWarningClient(bool isPlus, bool enable)
{
    Warning(isPlus, enable);
}

void DoorSwitch::Warning(bool isPlus, bool enable)
{
    Engine::SceneObject* group = (isPlus ? plusGroup : minusGroup).Get();
    if (group == nullptr)
        return;
    const std::shared_ptr<Engine::Material>& target =
        enable ? warningMaterial : (isPlus ? plusMaterial : minusMaterial);
    for (Engine::Renderer* renderer : group->GetComponentsInChildren<Engine::Renderer>(false))
    {
        if (!renderer->Enabled())
            continue;
        const std::shared_ptr<Engine::Material> shared = renderer->GetSharedMaterial();
        // Needed before the comparison: a side without panels has a null normal material, which a
        // renderer without material would otherwise match.
        if (shared == nullptr)
            continue;
        // Only renderers that wear one of the three known materials are switched; other parts of
        // the group keep their look.
        if (shared == warningMaterial || shared == minusMaterial || shared == plusMaterial)
            renderer->SetSharedMaterial(target);
    }
}

void DoorSwitch::Fields(Engine::FieldVisitor& f)
{
    f.Field("minusMesh", minusMesh);
    f.Field("plusMesh", plusMesh);
    Engine::MaterialField(f, "highlightMaterial", highlightMaterial);
    Engine::MaterialField(f, "warningMaterial", warningMaterial);
    f.Field("minusGroup", minusGroup);
    f.Field("plusGroup", plusGroup);
    f.Field("resetTime", resetTime);
    f.Field("CDTime", CDTime);
    f.Field("doorDelay", doorDelay);
    f.Field("rotateAngle", rotateAngle);
    _CorvidGearBase::Fields(f);
}

} // namespace Wobbly
