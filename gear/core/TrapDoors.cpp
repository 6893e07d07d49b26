/*
 * Swings trap doors open and shut on the server and brings the clients to the same pose.
 * Trap_Rectangle turns its settings into a two-step waypoint list for a RotateBehaviour and
 * answers that mover's step events with remote calls, on which clients align the physics root and
 * advance their own mover. Trap_Sector builds the same list but holds the mover disabled until
 * StartGear. Trap_Ring uses no mover: its updates run a stay, opening or closing step and write
 * the angle through SetTrapAngle. The init methods must run first, because they set up the
 * waypoints, ring speeds and origin pose used later.
 */
#include "gear/core/TrapDoors.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/audio/GameSoundPlayer.h"
#include "player/character/CharacterArgs.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

namespace
{

// Shortest duration the ring speeds are computed with (level data may give 0).
constexpr float kShortestTurn = 1e-4f;

// Checks a rotation that came over the network: the four parts must be finite and the squared
// length within 0.01 of 1. Four zeros give |0 - 1| = 1 and are refused, so the Normalized call in
// RpcInit gets a usable length.
bool Finite(Engine::Quaternion q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) < 1e-2f;
}

// The stay timer both trap kinds share: the overshoot of one stay carries into the next phase.
template <class T> void AdvanceStay(T& door, float deltaTime)
{
    if (door.isOpen)
    {
        door.openTime += deltaTime;
        if (door.openTime > door.doorStayOpenDuration)
        {
            door.doorState = T::DoorState::Close;
            // With a 2 s stay and openTime at 2.01 s, the closed stay begins with 0.01 s already
            // counted, so frame rounding does not add up over the cycles. isOpen is not touched
            // here; the ring changes it when the turn has ended.
            door.closeTime = door.openTime - door.doorStayOpenDuration;
        }
        return;
    }
    door.closeTime += deltaTime;
    if (door.closeTime > door.doorStayCloseDuration)
    {
        door.doorState = T::DoorState::Open;
        door.openTime = door.closeTime - door.doorStayCloseDuration;
    }
}

} // namespace

void SetTrapAngle(Engine::Transform& root, bool useZAxisForRotation, float angle)
{
    const Engine::Quaternion turn =
        useZAxisForRotation ? Engine::Quaternion::Identity() : Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // Only the z angle of the pose is replaced; x and y are read back and kept. For a door on the
    // x axis the 90 degree yaw is taken off before the split and put back afterwards, so the same
    // z angle turns the root about its own x axis. The angle is absolute, so calls do not add up.
    const Engine::Vector3 euler = (root.Rotation() * turn.Inverse()).EulerAngles();
    root.SetRotation(Engine::Quaternion::Euler(euler.x, euler.y, angle) * turn);
}

// ---------------- Trap_Rectangle ----------------

Engine::Vector3 Trap_Rectangle::GetRotationVector(float angle) const
{
    Engine::Vector3 axis =
        useZAxisForRotation ? Engine::Vector3(0.0f, 0.0f, angle) : Engine::Vector3(angle, 0, 0);
    return inverseRotateDirection ? -axis : axis;
}

bool Trap_Rectangle::InitInformation()
{
    // Opening is the negative direction unless inverted: 90 degrees on the x axis give an opening
    // step of (-90, 0, 0) and a closing step of (90, 0, 0), which cancel out.
    const float angle = inverseRotateDirection ? doorMaxAngle : -doorMaxAngle;
    const Engine::Vector3 axis =
        useZAxisForRotation ? Engine::Vector3(0.0f, 0.0f, angle) : Engine::Vector3(angle, 0.0f, 0.0f);
    maxRotation = Engine::Quaternion::Euler(axis);
    if (!rotateBehaviour && PY_root)
        rotateBehaviour = PY_root->GetComponent<RotateBehaviour>();
    RotateBehaviour* rotator = rotateBehaviour.Get();
    if (rotator == nullptr)
        return false;
    rotator->mode = mode;
    rotator->isLoop = isLoop;
    rotator->startDelay = startDelay;
    TransformStruct open;
    open.targetV3 = axis;
    open.ease = Engine::Ease::Linear;
    // stayTime is the wait before a step, so the opening step carries the closed stay and the
    // closing step the open stay.
    open.stayTime = doorStayCloseDuration;
    open.moveDuration = doorOpenTime;
    TransformStruct close = open;
    close.targetV3 = -axis;
    close.stayTime = doorStayOpenDuration;
    close.moveDuration = doorCloseTime;
    rotator->wayPointList = {open, close};
    rotator->SetEnabled(true);
    return true;
}

void Trap_Rectangle::InitBehaviour(bool onServer)
{
    if (!InitInformation())
        return;
    RotateBehaviour* rotator = rotateBehaviour.Get();
    rotator->SetIsServer(onServer);
    // Keeps a repeated init from adding the listeners again, which would send RpcInit twice for
    // one step end.
    if (onServer && !subscribed)
    {
        subscribed = true;
        // The mover reports the step before the one starting: 1 when the opening swing starts.
        rotator->onStartRotate.Add(
            [this](int32_t preIndex)
            {
                // The panel counts as open from the start of its opening swing to the start of its
                // closing swing, so IsWaiting already answers true while it is still tipping.
                isOpen = preIndex == 1;
                if (isOpen && mode == RotateBehaviour::TriggerMode::Timer)
                    Engine::Log::Info("Trap_Rectangle: " + GetSceneObject()->GetName() + " opened");
            });
        rotator->onEndRotate.Add([this](int32_t preIndex) { SyncStatus(preIndex); });
    }
    rotator->Init();
}

void Trap_Rectangle::initScorMask()
{
    InitInformation();
}

void Trap_Rectangle::InitGearServer()
{
    // Must be read before the mover turns anything: ResetGear, the Trigger steps and StartGear put
    // the physics root back to this pose.
    originRotation = GetTransform()->Rotation();
    if (gearState == GearState::NotUsingNetworkTransform)
        InitBehaviour(true);
    else
        initScorMask();
}

void Trap_Rectangle::InitGearClient()
{
    // As a child the presentation root follows the physics root without a copy per frame. This
    // stands before the server check so that a host's visible door follows too.
    if (PR_root && PY_root && PR_root != PY_root)
        PR_root->GetTransform()->SetParent(PY_root->GetTransform(), true);
    if (isServer())
        return;
    // The placed pose until the server's origin arrives.
    originRotation = GetTransform()->Rotation();
    if (gearState == GearState::NotUsingNetworkTransform)
        InitBehaviour(false);
    else
        initScorMask();
}

void Trap_Rectangle::ResetGear()
{
    _CorvidGearBase::ResetGear();
    // A switch-driven panel keeps its pose, because turning it back here would part it from
    // originalState and from the mover's index.
    if (mode != RotateBehaviour::TriggerMode::Timer)
        return;
    if (PY_root)
        PY_root->GetTransform()->SetRotation(originRotation);
    if (RotateBehaviour* rotator = rotateBehaviour.Get())
        rotator->Init();
}

bool Trap_Rectangle::IsWaiting(float, float)
{
    return isOpen;
}

void Trap_Rectangle::ChangeState(float deltaTime)
{
    AdvanceStay(*this, deltaTime);
}

void Trap_Rectangle::SetRotation(float eulerX)
{
    curAngleX += eulerX;
    if (PY_root)
        SetTrapAngle(*PY_root->GetTransform(), useZAxisForRotation, curAngleX);
}

void Trap_Rectangle::MoveToNext(bool otherState)
{
    RotateBehaviour* rotator = rotateBehaviour.Get();
    // originalState tells which pose the panel is in or heading for. At the start it is true, so a
    // first false signal opens the panel and a second false one finds no difference and is
    // dropped.
    if (!isServer() || rotator == nullptr || originalState == otherState)
        return;
    if (mode == RotateBehaviour::TriggerMode::Trigger && PY_root)
    {
        // The swing is relative, so it has to start exactly from the pose being left: the origin
        // before opening, the origin turned by maxRotation before closing. This also settles a
        // swing that was cut short by a quick second signal.
        PY_root->GetTransform()->SetRotation(originalState ? originRotation : originRotation * maxRotation);
        originalState = !originalState;
    }
    // The index is sent before the server's own mover advances. Clients set that index and then
    // step, so both sides run the same waypoint.
    ClientRpc("RpcMoveNext", Args(rotator->Index()));
    rotator->MoveToNext();
}

void Trap_Rectangle::SyncStatus(int32_t)
{
    if (isServer() && PY_root)
        ClientRpc("RpcInit", Args(PY_root->GetTransform()->Rotation()));
}

void Trap_Rectangle::RpcInit(Engine::Quaternion rotation)
{
    if (!OnRemotePeer() || !Finite(rotation))
        return;
    if (PY_root)
        PY_root->GetTransform()->SetRotation(rotation.Normalized());
    RotateBehaviour* rotator = rotateBehaviour.Get();
    // A Timer client starts its next step on this message, after being aligned to the server's
    // finished one. In Trigger mode only the pose is corrected, and RpcMoveNext starts the step.
    if (rotator != nullptr && mode == RotateBehaviour::TriggerMode::Timer)
        rotator->MoveToNext();
}

void Trap_Rectangle::RpcMoveNext(int32_t index)
{
    RotateBehaviour* rotator = rotateBehaviour.Get();
    if (!OnRemotePeer() || rotator == nullptr)
        return;
    // -1 is let through as the position before the first step; with two waypoints the accepted
    // values are -1, 0 and 1.
    if (index < -1 || index >= static_cast<int32_t>(rotator->wayPointList.size()))
        return;
    rotator->SetIndex(index);
    rotator->MoveToNext();
}

void Trap_Rectangle::Fields(Engine::FieldVisitor& f)
{
    f.Field("mode", mode);
    f.Field("isLoop", isLoop);
    f.Field("startDelay", startDelay);
    f.Field("doorStayOpenDuration", doorStayOpenDuration);
    f.Field("doorStayCloseDuration", doorStayCloseDuration);
    f.Field("doorMaxAngle", doorMaxAngle);
    f.Field("doorOpenTime", doorOpenTime);
    f.Field("doorCloseTime", doorCloseTime);
    f.Field("useZAxisForRotation", useZAxisForRotation);
    f.Field("inverseRotateDirection", inverseRotateDirection);
    f.Field("gearState", gearState);
    f.Field("rotateBehaviour", rotateBehaviour);
    _CorvidGearBase::Fields(f);
}

// ---------------- Trap_Sector ----------------

void Trap_Sector::initScorMask()
{
    if (!InitInformation())
        return;
    RotateBehaviour* rotator = rotateBehaviour.Get();
    // InitInformation has just enabled the mover, so stopping it must come after that call. The
    // waypoints stay filled in and StartGear only has to enable and start it.
    rotator->tween.Kill(false);
    rotator->SetEnabled(false);
}

void Trap_Sector::StartGear()
{
    if (PY_root)
        PY_root->GetTransform()->SetRotation(originRotation);
    if (RotateBehaviour* rotator = rotateBehaviour.Get())
    {
        rotator->SetEnabled(true);
        rotator->Init();
    }
}

void Trap_Sector::RpcStartGear()
{
    if (OnRemotePeer())
        StartGear();
}

// ---------------- Trap_Ring ----------------

void Trap_Ring::InitGearServer()
{
    // A duration of 0 becomes 0.0001 s: 90 degrees then give 900000 degrees per second, a finite
    // speed that reaches the limit in one ordinary frame.
    const float open = std::max(doorOpenTime, kShortestTurn);
    const float close = std::max(doorCloseTime, kShortestTurn);
    if (inverseRotateDirection)
    {
        // An inverted ring runs from 0 down to -doorMaxAngle, so 90 becomes the limits -90 and 0
        // with a negative opening speed. The settings are overwritten in place, so this expects
        // doorMaxAngle as loaded.
        const float range = doorMaxAngle;
        doorMinAngle = -range;
        doorMaxAngle = 0.0f;
        doorOpenSpeed = -range / open;
        doorCloseSpeed = range / close;
    }
    else
    {
        const float range = doorMaxAngle - doorMinAngle;
        doorOpenSpeed = range / open;
        doorCloseSpeed = -range / close;
    }
}

void Trap_Ring::UpdateGearOrientation(float deltaTime)
{
    // At least one update is spent here even with a delay of 0. Filling closeTime to the full
    // closed stay makes the next update exceed it, so the first opening follows the delay
    // directly.
    if (startTime <= startDelay)
    {
        startTime += deltaTime;
        closeTime = doorStayCloseDuration;
        return;
    }
    switch (doorState)
    {
    case DoorState::Open:
        OpenTheDoor(deltaTime);
        break;
    case DoorState::Idle:
        ChangeState(deltaTime);
        break;
    case DoorState::Close:
        CloseTheDoor(deltaTime);
        break;
    }
}

void Trap_Ring::ChangeState(float deltaTime)
{
    AdvanceStay(*this, deltaTime);
}

void Trap_Ring::OpenTheDoor(float deltaTime)
{
    // One sound per opening, on its first frame.
    if (!openingSounded)
    {
        openingSounded = true;
        ClientRpc("RpcOpenDoorSound");
    }
    const float step = doorOpenSpeed * deltaTime;
    // A forward opening is done on reaching its limit; an inverted one has to pass it, so landing
    // exactly on -90 takes one more update.
    const bool done =
        inverseRotateDirection ? curAngleX + step < doorMinAngle : curAngleX + step >= doorMaxAngle;
    if (!done)
    {
        SetRotation(step);
        return;
    }
    // Exactly on the limit.
    curAngleX = inverseRotateDirection ? doorMinAngle : doorMaxAngle;
    // Adds nothing to the angle but writes the corrected value to the physics root.
    SetRotation(0.0f);
    isOpen = true;
    Engine::Log::Info("Trap_Ring: " + GetSceneObject()->GetName() + " opened");
    doorState = DoorState::Idle;
    openingSounded = false;
}

void Trap_Ring::CloseTheDoor(float deltaTime)
{
    const float step = doorCloseSpeed * deltaTime;
    const bool done =
        inverseRotateDirection ? curAngleX + step > doorMaxAngle : curAngleX + step < doorMinAngle;
    if (!done)
    {
        SetRotation(step);
        return;
    }
    curAngleX = inverseRotateDirection ? doorMaxAngle : doorMinAngle;
    SetRotation(0.0f);
    isOpen = false;
    doorState = DoorState::Idle;
}

void Trap_Ring::SetRotation(float eulerX)
{
    curAngleX += eulerX;
    if (PY_root)
        SetTrapAngle(*PY_root->GetTransform(), useZAxisForRotation, curAngleX);
}

// The presentation root takes the physics root's world rotation here, on top of whatever moved the
// physics root. Doors with one shared root need no copy.
void Trap_Ring::UpdateGearPresentation(float)
{
    if (PR_root && PY_root && PR_root != PY_root)
        PR_root->GetTransform()->SetRotation(PY_root->GetTransform()->Rotation());
}

void Trap_Ring::RpcOpenDoorSound()
{
    GameSoundPlayer::Play(SoundType::Trap, GetTransform()->Position());
}

void Trap_Ring::Fields(Engine::FieldVisitor& f)
{
    f.Field("startDelay", startDelay);
    f.Field("doorStayOpenDuration", doorStayOpenDuration);
    f.Field("doorStayCloseDuration", doorStayCloseDuration);
    f.Field("doorMaxAngle", doorMaxAngle);
    f.Field("doorOpenTime", doorOpenTime);
    f.Field("doorCloseTime", doorCloseTime);
    f.Field("useZAxisForRotation", useZAxisForRotation);
    f.Field("inverseRotateDirection", inverseRotateDirection);
    f.Field("doorMinAngle", doorMinAngle);
    CorvidGearBase::Fields(f);
}

} // namespace Wobbly
