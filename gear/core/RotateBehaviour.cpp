/*
 * Runs a chain of rotation tweens: MoveToNext advances `_index`, copies that waypoint into `wpt`
 * and starts one tween, whose completion calls OnStepEnd, which reports the step and may call
 * MoveToNext again. Init resets the chain and can detach child bodies, which TurnBodies then
 * rotates on physics steps. SetIndex names the step before the wanted one, because MoveToNext
 * increments first.
 */
#include "gear/core/RotateBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Wobbly
{

void RotateBehaviour::OnBegin()
{
    Init();
}

void RotateBehaviour::OnDestroyed()
{
    // The tween's callbacks capture `this`, so it must not outlive the component.
    tween.Kill(false);
}

void RotateBehaviour::Init()
{
    tween.Kill(false);
    _index = -1;
    if (useBetterPhysic)
    {
        std::vector<Engine::Rigidbody*> bodies = GetComponentsInChildren<Engine::Rigidbody>(true);
        Engine::Transform* parent = GetTransform()->GetParent();
        std::vector<Engine::Rigidbody*> found;
        for (Engine::Rigidbody* body : bodies)
        {
            if (body->GetSceneObject() == GetSceneObject())
                continue;
            const Engine::Collider* collider = body->GetComponent<Engine::Collider>();
            // Carried are bodies without a collider and kinematic bodies with a solid one; the
            // rest stay ordinary children.
            if (collider != nullptr && !(body->IsKinematic() && !collider->IsTrigger()))
                continue;
            rigidBodyUnderControl.emplace_back(body, body->GetTransform()->LocalRotation());
            found.push_back(body);
        }
        // Detaching waits until the local rotations are stored, since a new parent changes them. A
        // repeated Init no longer finds these bodies among the children, so they are not listed
        // twice.
        for (Engine::Rigidbody* body : found)
            body->GetTransform()->SetParent(parent, true);
        if (!rigidBodyUnderControl.empty())
        {
            // Keeps a second Init from leaving two loops turning the same bodies.
            StopRoutine(carryRoutine);
            carryRoutine = StartRoutine(TurnBodies());
        }
    }
    if (mode == TriggerMode::Timer)
    {
        isFirstime = true;
        MoveToNext();
    }
}

void RotateBehaviour::SetIndex(int32_t value)
{
    // With four waypoints, SetIndex(1) followed by MoveToNext starts step 2.
    _index = value;
    if (isLoop && _index >= static_cast<int32_t>(wayPointList.size()))
        _index = 0;
}

int32_t RotateBehaviour::preIndex() const
{
    if (_index == 0)
        return static_cast<int32_t>(wayPointList.size()) - 1;
    return _index - 1;
}

void RotateBehaviour::MoveToNext()
{
    if (wayPointList.empty())
        return;
    _index += 1;
    if (_index >= static_cast<int32_t>(wayPointList.size()))
    {
        // Without looping `_index` stays past the end and no tween starts, which ends the chain.
        if (!isLoop)
            return;
        _index = 0;
    }
    wpt = wayPointList[static_cast<size_t>(_index)];
    dur = wpt.moveDuration;
    if (mode == TriggerMode::Trigger)
        delay = 0.0f;
    else
        delay = isFirstime ? startDelay : wpt.stayTime;
    Engine::Transform* transform = GetTransform();
    if (rotateMode == RotateMode::Revolution)
    {
        target = transform->EulerAngles() + wpt.targetV3;
        tween = Engine::Tweens::Rotate(transform, target, dur);
    }
    else
    {
        target = transform->LocalEulerAngles() + wpt.targetV3;
        tween = Engine::Tweens::LocalRotate(transform, target, dur);
    }
    tween.SetEase(wpt.ease)
        .SetDelay(delay)
        .OnPlay([this] { onStartRotate.Invoke(preIndex()); })
        .OnComplete([this] { OnStepEnd(); });
    isFirstime = false;
}

void RotateBehaviour::OnStepEnd()
{
    onEndRotate.Invoke(preIndex());
    if (isOnServer && mode == TriggerMode::Timer)
        MoveToNext();
}

Engine::Routine RotateBehaviour::TurnBodies()
{
    while (true)
    {
        co_await Engine::WaitForPhysicsStep();
        const Engine::Quaternion rotation = GetTransform()->Rotation();
        for (auto& [carried, local] : rigidBodyUnderControl)
        {
            // A body destroyed since Init yields null and is skipped, while the others keep
            // turning.
            if (Engine::Rigidbody* body = carried.Get())
                body->MoveRotation(rotation * local);
        }
    }
}

void RotateBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("mode", mode);
    f.Field("isLoop", isLoop);
    f.Field("startDelay", startDelay);
    f.Field("wayPointList", wayPointList);
    f.Field("rotateMode", rotateMode);
}

} // namespace Wobbly
