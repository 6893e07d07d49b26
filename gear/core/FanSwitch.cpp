/*
 * Pad signals change a head count and the wanted side on the server, and those start two kinds of
 * routine: one tilts after the cool-down, the other returns to neutral after a delay. `state` is
 * the side wanted and changes at once; `currentState` is the side last sent and changes only when
 * RpcRotate goes out. A newer request replaces the waiting routine of its kind, so requests don't
 * queue up. On clients RpcRotate turns the model, swaps the pad's material and starts or stops the
 * routine that moves the fan.
 */
#include "gear/core/FanSwitch.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/audio/GameSoundPlayer.h"
#include "gear/core/FloorGearLinks.h"
#include "net/room/wire/Value.h"

#include <algorithm>

namespace Wobbly
{

void FanSwitch::InitGearServer()
{
    RecordFan();
}

void FanSwitch::InitGearClient()
{
    RecordFan();
}

void FanSwitch::RecordFan()
{
    // Both init paths lead here. A second recording after the fan had moved would take the moved
    // place as its start.
    if (fanRecorded)
        return;
    fanRecorded = true;
    if (Engine::Transform* moved = fan.Get())
        originalPos = moved->Position();
}

bool FanSwitch::OnSignal(std::string_view signalName)
{
    if (signalName == "PlusEnter")
        PlusEnter();
    else if (signalName == "PlusExit")
        PlusExit();
    else if (signalName == "MinusEnter")
        MinusEnter();
    else if (signalName == "MinusExit")
        MinusExit();
    else
        return false;
    return true;
}

void FanSwitch::PlusEnter()
{
    if (!isServer())
        return;
    // Both pads share one reset handle, so stepping on either pad cancels a pending return.
    if (waitToResetCo.IsRunning())
        waitToResetCo.Stop();
    ++plusHC;
    if (state != SwitchState::Plus)
    {
        state = SwitchState::Plus;
        RestartTilt(1);
    }
}

void FanSwitch::MinusEnter()
{
    if (!isServer())
        return;
    if (waitToResetCo.IsRunning())
        waitToResetCo.Stop();
    ++minusHC;
    if (state != SwitchState::Minus)
    {
        state = SwitchState::Minus;
        RestartTilt(-1);
    }
}

void FanSwitch::PlusExit()
{
    if (!isServer())
        return;
    // Stopping at 0 absorbs an exit with no matching entry. At -1 the next entry would only bring
    // the count to 0, and an occupied pad would read as empty.
    plusHC = std::max(plusHC - 1, 0);
    RestartReset(1);
}

void FanSwitch::MinusExit()
{
    if (!isServer())
        return;
    minusHC = std::max(minusHC - 1, 0);
    RestartReset(-1);
}

void FanSwitch::RestartTilt(int32_t target)
{
    // Drops a tilt still waiting for the cool-down, so only the latest target can go out.
    if (waitToRotateCo.IsRunning())
        waitToRotateCo.Stop();
    waitToRotateCo = StartRoutine(WaitToRotate(target));
}

void FanSwitch::RestartReset(int32_t side)
{
    if (waitToResetCo.IsRunning())
        waitToResetCo.Stop();
    waitToResetCo = StartRoutine(WaitToReset(side));
}

Engine::Routine FanSwitch::WaitToReset(int32_t side)
{
    co_await Engine::WaitForSeconds(resetTime);
    // The count alone isn't enough: leaving plus after minus was pressed gives plusHC 0 with
    // `state` Minus, and that tilt must stay.
    const bool empty =
        side > 0 ? plusHC == 0 && state == SwitchState::Plus : minusHC == 0 && state == SwitchState::Minus;
    if (empty)
    {
        state = SwitchState::Normal;
        RestartTilt(0);
    }
}

Engine::Routine FanSwitch::WaitToRotate(int32_t target)
{
    while (!canTrigger)
        co_yield {};
    // Plus, then minus and plus again within the cool-down, ends with a target of 1 that was
    // already sent, so no call is made.
    if (currentState == target)
        co_return;
    canTrigger = false;
    if (target != 0)
        Engine::Log::Info("FanSwitch: " + GetSceneObject()->GetName() + " tilted to " +
                          (target > 0 ? "plus" : "minus"));
    FloorGear::ClientRpc(
        *this, "RpcRotate",
        Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(target)}}));
    // The timer reopens the gate, not this routine, so stopping a waiting tilt can't leave the
    // switch locked.
    Invoke("CoolDown", CDTime, [this] { canTrigger = true; });
    currentState = target;
}

void FanSwitch::RpcRotate(int32_t multiplier)
{
    if (!isClient())
        return;
    const int32_t m = std::clamp(multiplier, -1, 1);
    const Engine::Vector3 euler = GetTransform()->LocalEulerAngles();
    GetTransform()->SetLocalEulerAngles({euler.x, euler.y, -static_cast<float>(m) * rotateAngle});
    // The old pad gets its material back before the new one is saved. With two calls for the same
    // pad, the reverse order would save the highlight as the pad's own material.
    if (Engine::MeshRenderer* previous = savedMeshRenderer.Get())
        previous->SetSharedMaterial(savedMaterial);
    savedMeshRenderer = m > 0 ? plusMesh.Get() : m < 0 ? minusMesh.Get() : nullptr;
    savedMaterial = nullptr;
    if (Engine::MeshRenderer* selected = savedMeshRenderer.Get())
    {
        savedMaterial = selected->GetSharedMaterial();
        selected->SetSharedMaterial(highlightMaterial);
    }
    if (m != 0)
        GameSoundPlayer::Play(SoundType::Button_Push, GetTransform()->Position());
    // Two running moves would both change `position`. Neutral starts no new one, so the fan holds
    // its place.
    if (moveFanCo.IsRunning())
        moveFanCo.Stop();
    moveFanCo = {};
    if (m != 0)
        moveFanCo = StartRoutine(MoveFan(m));
}

Engine::Routine FanSwitch::MoveFan(int32_t multiplier)
{
    while (true)
    {
        position = Engine::Mathf::Clamp(position + Engine::Time::DeltaTime() * multiplier * moveSpeed, 0.0f,
                                        maxDistance);
        // Placed from the recorded start rather than by adding steps, so rounding doesn't build up
        // in the transform.
        if (Engine::Transform* moved = fan.Get())
            moved->SetPosition(originalPos - moved->Forward() * position);
        if (position <= 0.0f || position >= maxDistance)
            co_return;
        co_yield {};
    }
}

void FanSwitch::ResetGear()
{
    _CorvidGearBase::ResetGear();
    if (Engine::Transform* moved = fan.Get(); moved != nullptr && fanRecorded)
        moved->SetPosition(originalPos);
    position = 0.0f;
    // A move left running would carry the fan away from its start again on its next step.
    if (moveFanCo.IsRunning())
        moveFanCo.Stop();
    moveFanCo = {};
}

void FanSwitch::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("minusMesh", minusMesh);
    f.Field("plusMesh", plusMesh);
    Engine::MaterialField(f, "highlightMaterial", highlightMaterial);
    f.Field("fan", fan);
    f.Field("moveSpeed", moveSpeed);
    f.Field("maxDistance", maxDistance);
    f.Field("resetTime", resetTime);
    f.Field("CDTime", CDTime);
    f.Field("rotateAngle", rotateAngle);
}

} // namespace Wobbly
