/*
 * Turns an arming touch into a run of opening and closing swings. SelfEnter latches `trigger` and
 * sets the signs of the speeds and the end angles; UpdateGearOrientation then steps a state
 * machine in which ChangeState times the pauses and OpenTheDoor and CloseTheDoor move the angle.
 * Both pass their change to SetRotation, which adds it to curAngleX and tweens the physics root
 * towards the total.
 */
#include "gear/core/Gate_TwoWay.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/tween/Tweens.h"
#include "gear/core/GearCommon.h"

namespace Wobbly
{

void Gate_TwoWay::InitGearServer()
{
    alreadyDoorOpenNumber = 0;
}

bool Gate_TwoWay::IsWaiting(float, float)
{
    // Stays true while the gate closes, until CloseTheDoor reaches the end.
    return isOpen;
}

bool Gate_TwoWay::IsReadyToTrigger(float)
{
    return true;
}

void Gate_TwoWay::SelfEnter(Engine::SceneObject& characterObject)
{
    // One arming holds for the whole run, so a later touch cannot turn the direction while the
    // door is out.
    if (trigger)
        return;
    trigger = true;
    if (isServer())
        Engine::Log::Info("Gate_TwoWay: " + GetSceneObject()->GetName() + " armed by " +
                          GearCommon::CharacterName(characterObject));
    const Engine::Vector3 toCharacter =
        characterObject.GetTransform()->Position() - GetTransform()->Position();
    isForwardTrigger = Engine::Vector3::Angle(GetTransform()->Up(), toCharacter) < 90.0f;
    // With doorMaxAngle 90, equal flags swing from 0 down to -90 and unequal ones from 0 up to 90.
    // The closed angle is 0 both times, so the next run can go either way.
    if (isForwardTrigger == isRight)
    {
        doorAngleLimit = 0.0f;
        doorMinAngle = -doorMaxAngle;
        doorOpenSpeed = -doorMaxAngle / doorOpenTime;
        doorCloseSpeed = doorMaxAngle / doorCloseTime;
    }
    else
    {
        doorAngleLimit = doorMaxAngle;
        doorMinAngle = 0.0f;
        doorOpenSpeed = doorMaxAngle / doorOpenTime;
        doorCloseSpeed = -doorMaxAngle / doorCloseTime;
    }
}

void Gate_TwoWay::UpdateGearOrientation(float deltaTime)
{
    // With <= even a delay of 0 takes one step. closeTime is filled here so that the first
    // ChangeState passes the closed pause at once.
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
    case DoorState::Close:
        CloseTheDoor(deltaTime);
        break;
    case DoorState::Idle:
        ChangeState(deltaTime);
        break;
    }
    // Checked after the switch, so the step that completes the last close also disarms. With
    // doorOpenNumber 0 the counts match at once and the gate never opens.
    if (alreadyDoorOpenNumber == doorOpenNumber)
    {
        trigger = false;
        alreadyDoorOpenNumber = 0;
    }
}

void Gate_TwoWay::ChangeState(float deltaTime)
{
    if (isOpen)
    {
        openTime += deltaTime;
        if (openTime > doorStayOpenDuration)
        {
            doorState = DoorState::Close;
            // The excess is carried into the next pause: 2.01 s against 2 s starts the closed
            // pause at 0.01 s.
            closeTime = openTime - doorStayOpenDuration;
        }
    }
    else
    {
        closeTime += deltaTime;
        if (closeTime > doorStayCloseDuration)
        {
            // Entered armed or not: unarmed, OpenTheDoor keeps returning, so a later arming swings
            // without another pause.
            doorState = DoorState::Open;
            openTime = closeTime - doorStayCloseDuration;
        }
    }
}

void Gate_TwoWay::OpenTheDoor(float deltaTime)
{
    if (!trigger || alreadyDoorOpenNumber >= doorOpenNumber)
        return;
    const float step = doorOpenSpeed * deltaTime;
    const bool negative = doorOpenSpeed < 0.0f;
    // A step past the end is cut to the remainder: at 89 a step of 1.8 would give 90.8, so the
    // door turns by 1.
    if (negative ? curAngleX + step < doorMinAngle : curAngleX + step >= doorAngleLimit)
    {
        SetRotation((negative ? doorMinAngle : doorAngleLimit) - curAngleX);
        isOpen = true;
        doorState = DoorState::Idle;
    }
    else
    {
        SetRotation(step);
    }
}

void Gate_TwoWay::CloseTheDoor(float deltaTime)
{
    const float step = doorCloseSpeed * deltaTime;
    // The opening speed's sign tells which way the run went and so which bound is the closed one.
    const bool negative = doorOpenSpeed < 0.0f;
    if (negative ? curAngleX + step > doorAngleLimit : curAngleX + step < doorMinAngle)
    {
        SetRotation((negative ? doorAngleLimit : doorMinAngle) - curAngleX);
        isOpen = false;
        doorState = DoorState::Idle;
        ++alreadyDoorOpenNumber;
    }
    else
    {
        SetRotation(step);
    }
}

void Gate_TwoWay::SetRotation(float d)
{
    curAngleX += d;
    Engine::SceneObject* physics = PY_root.Get();
    if (physics == nullptr)
        return;
    Engine::Transform* pose = physics->GetTransform();
    const Engine::Quaternion turn =
        useZAxisForRotation ? Engine::Quaternion::Identity() : Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // Taking `turn` off first puts the swing into euler z; x and y are kept, z becomes the total
    // angle, and `turn` is put back.
    const Engine::Vector3 euler = (pose->Rotation() * Engine::Quaternion::Inverse(turn)).EulerAngles();
    const Engine::Quaternion target = Engine::Quaternion::Euler(euler.x, euler.y, curAngleX) * turn;
    // One pose tween at a time: stacked tweens would fight over the one rotation.
    if (tween.IsActive())
        tween.Kill();
    // The tween may outlast the object, so the lambdas test a handle instead of holding the raw
    // pointer.
    Engine::Ref<Engine::Transform> handle(pose);
    tween =
        Engine::Tweens::To([handle] { return handle ? handle->Rotation() : Engine::Quaternion::Identity(); },
                           [handle](Engine::Quaternion q)
                           {
                               if (handle)
                                   handle->SetRotation(q);
                           },
                           target, kPoseTweenTime);
}

void Gate_TwoWay::OnDestroyed()
{
    if (tween.IsActive())
        tween.Kill();
    CorvidGearBase::OnDestroyed();
}

void Gate_TwoWay::UpdateGearPresentation(float)
{
    Engine::SceneObject* look = PR_root.Get();
    Engine::SceneObject* physics = PY_root.Get();
    if (look != nullptr && physics != nullptr && look != physics)
        look->GetTransform()->SetRotation(physics->GetTransform()->Rotation());
}

void Gate_TwoWay::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("startDelay", startDelay);
    f.Field("doorStayOpenDuration", doorStayOpenDuration);
    f.Field("doorStayCloseDuration", doorStayCloseDuration);
    f.Field("doorMaxAngle", doorMaxAngle);
    f.Field("doorOpenTime", doorOpenTime);
    f.Field("doorCloseTime", doorCloseTime);
    f.Field("useZAxisForRotation", useZAxisForRotation);
    f.Field("isRight", isRight);
    f.Field("doorOpenNumber", doorOpenNumber);
}

} // namespace Wobbly
