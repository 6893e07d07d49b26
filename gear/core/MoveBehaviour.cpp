/*
 * Drives an object from waypoint to waypoint, one segment at a time. MoveToNext picks the waypoint
 * and works out target, delay and duration, then starts either a tween or the HighSpeedMove
 * routine. Both report through OnPhysciMoveStart and OnPhysciMoveEnd, and the latter starts the
 * next segment on the server or when a report from it is waiting. Init has to run first, because
 * it sets the origin, the body and the carried bodies that the later steps rely on.
 */
#include "gear/core/MoveBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <utility>

namespace Wobbly
{
namespace
{
constexpr float kArrivedDistance = 0.0001f;
} // namespace

void MoveBehaviour::Init()
{
    tween.Kill(false);
    isMoving = false;
    // A leftover pending move would make the next high-speed segment start from an old position,
    // and a leftover report would advance this peer without a new one from the server.
    movePending = false;
    advanceWhenDone = false;
    // MoveToNext increments before it reads the list, so -1 makes waypoint 0 the first target.
    _index = -1;
    isFirstime = true;
    originPos = GetTransform()->Position();
    parentRigid = GetComponent<Engine::Rigidbody>();
    if (useHighSpeedPhysics)
    {
        Engine::Rigidbody* body = parentRigid.Get();
        if (body == nullptr)
            body = GetSceneObject()->AddComponent<Engine::Rigidbody>();
        parentRigid = body;
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetCollisionDetectionMode(Engine::CollisionDetectionMode::ContinuousSpeculative);
    }
    else if (useBetterPhysic)
    {
        // Kinematic solid bodies below the mover become separate bodies that follow it.
        std::vector<Engine::Rigidbody*> bodies = GetComponentsInChildren<Engine::Rigidbody>(true);
        Engine::Transform* parent = GetTransform()->GetParent();
        std::vector<Engine::Rigidbody*> found;
        for (Engine::Rigidbody* body : bodies)
        {
            if (body->GetSceneObject() == GetSceneObject() || !body->IsKinematic())
                continue;
            // Bodies without a solid collider stay children and keep following through the
            // transform hierarchy.
            const Engine::Collider* collider = body->GetComponent<Engine::Collider>();
            if (collider == nullptr || collider->IsTrigger())
                continue;
            // The offset must be read before the body gets its new parent below, which changes
            // what its local position refers to. The list is not cleared: on a second Init the
            // detached bodies are no longer found under the mover, and the earlier entries keep
            // them carried.
            rigidBodyUnderControl.emplace_back(body, body->GetTransform()->LocalPosition());
            found.push_back(body);
        }
        for (Engine::Rigidbody* body : found)
            body->GetTransform()->SetParent(parent, true);
        if (!rigidBodyUnderControl.empty())
        {
            StopRoutine(carryRoutine);
            carryRoutine = StartRoutine(CarryBodies());
        }
    }
    MoveToNext();
}

void MoveBehaviour::MoveToNext()
{
    if (wayPointList.empty())
        return;
    _index += 1;
    if (_index >= static_cast<int32_t>(wayPointList.size()))
    {
        // The index stays one past the end, 2 for two waypoints, so a repeated MoveToNextIf(1) no
        // longer matches.
        if (!isLoop)
            return;
        _index = 0;
    }
    const TransformStruct& point = wayPointList[static_cast<size_t>(_index)];
    // Global targets are offsets from where Init found the object: origin (5, 0, 0) and waypoint
    // (0, 2, 0) give (5, 2, 0). Local targets are taken as they are.
    target = point.targetV3 + (moveMode == MoveMode::Global ? originPos : Engine::Vector3::Zero());
    delay = isFirstime ? startDelay : point.stayTime;
    dur = point.moveDuration;
    if (useHighSpeedPhysics)
    {
        StopRoutine(moveRoutine);
        // The routine moves the body in world space; a local target is placed through the parent.
        Engine::Vector3 destination = target;
        if (moveMode == MoveMode::Local)
        {
            // Converted once, before the delay, so a parent that moves during the segment does not
            // shift the destination.
            if (const Engine::Transform* parent = GetTransform()->GetParent())
                destination = parent->TransformPoint(target);
        }
        moveRoutine = StartRoutine(HighSpeedMove(delay, destination, dur));
    }
    else
    {
        Engine::Transform* transform = GetTransform();
        tween = moveMode == MoveMode::Global ? Engine::Tweens::Move(transform, target, dur)
                                             : Engine::Tweens::LocalMove(transform, target, dur);
        tween.SetEase(point.ease)
            .SetDelay(delay)
            .SetUpdate(Engine::TweenUpdateType::PhysicsStep)
            .OnPlay([this] { OnPhysciMoveStart(); })
            .OnComplete([this] { OnPhysciMoveEnd(); });
    }
    isFirstime = false;
}

void MoveBehaviour::MoveToNextIf(int32_t preIndex)
{
    if (_index != preIndex)
        return;
    // A client that is still running the segment the server finished goes on when its own run ends:
    // starting the next segment beside it would drive the object with two moves at once.
    if (SegmentUnderWay())
    {
        // A flag, not a count: the same index arriving twice during one segment still advances
        // only one waypoint.
        advanceWhenDone = true;
        return;
    }
    MoveToNext();
}

// Also true during the delay before the movement, when `isMoving` is still false.
bool MoveBehaviour::SegmentUnderWay() const
{
    if (useHighSpeedPhysics)
        return moveRoutine.IsRunning();
    return tween.IsActive() && !tween.IsComplete();
}

float MoveBehaviour::MovePercentage() const
{
    if (useHighSpeedPhysics)
    {
        // Both ends are set only after the delay, so during a stay this still measures the
        // finished segment and gives 1 at its target.
        const float length = Engine::Vector3::Distance(highSpeedStartPos, highSpeedEndPos);
        if (length <= 0.0f)
            return 0.0f;
        return Engine::Vector3::Distance(highSpeedStartPos, GetTransform()->Position()) / length;
    }
    // Suits a loop of two waypoints: halfway to waypoint 1 gives 0.25, halfway to waypoint 0 gives
    // 0.75.
    return tween.ElapsedPercentage() * 0.5f + (_index == 0 ? 0.5f : 0.0f);
}

void MoveBehaviour::OnPhysciMoveStart()
{
    isMoving = true;
    onStartMove.Invoke(_index);
}

void MoveBehaviour::OnPhysciMoveEnd()
{
    isMoving = false;
    onEndMove.Invoke(_index);
    // Cleared before MoveToNext so that one report covers one segment, and read after the event so
    // that a flag set by a listener still counts.
    const bool reported = std::exchange(advanceWhenDone, false);
    if (isOnServer || reported)
        MoveToNext();
}

void MoveBehaviour::MoveBodies(Engine::Vector3 position)
{
    if (Engine::Rigidbody* body = parentRigid.Get())
    {
        body->MovePosition(position);
        movePending = true;
        pendingPosition = position;
    }
    else
    {
        GetTransform()->SetPosition(position);
    }
    if (useBetterPhysic)
    {
        for (auto& [carried, offset] : rigidBodyUnderControl)
        {
            if (Engine::Rigidbody* body = carried.Get())
                body->MovePosition(position + offset);
        }
    }
}

Engine::Routine MoveBehaviour::HighSpeedMove(float wait, Engine::Vector3 destination, float duration)
{
    co_await Engine::WaitForSeconds(wait);
    OnPhysciMoveStart();
    // A body's move lands at the next physics step: a segment that starts before it starts from there.
    Engine::Vector3 position = movePending ? pendingPosition : GetTransform()->Position();
    highSpeedStartPos = position;
    highSpeedEndPos = destination;
    // No direction can be taken from a segment this short, so it starts and ends without a move.
    if (Engine::Vector3::Distance(position, destination) <= kArrivedDistance)
    {
        OnPhysciMoveEnd();
        co_return;
    }
    // A segment of no duration arrives at once (its step would be infinite).
    const Engine::Vector3 step = duration > 0.0f
                                     ? (destination - position) / duration * Engine::Time::FixedDeltaTime()
                                     : destination - position;
    while (true)
    {
        // With 0.02 s steps, 2 units in 2 s advance 0.02 a step. From 1.99 the next point would be
        // 2.01, the way back to 2 points against the travel, and the move is cut to 2.
        Engine::Vector3 next = position + step;
        const Engine::Vector3 fromNext = destination - next;
        // Passing the target, or landing on it, ends the segment exactly there.
        const bool arrived =
            fromNext == Engine::Vector3::Zero() ||
            Engine::Vector3::Dot(fromNext.Normalized(), (destination - position).Normalized()) < 0.0f;
        if (arrived)
        {
            next = destination;
            OnPhysciMoveEnd();
        }
        MoveBodies(next);
        if (arrived)
            co_return;
        co_await Engine::WaitForPhysicsStep();
        // The step has carried out the move, so the transform is current again.
        movePending = false;
        position = GetTransform()->Position();
    }
}

Engine::Routine MoveBehaviour::CarryBodies()
{
    // Has no end of its own: Init stops the old routine before starting another, or each body
    // would get two moves a step.
    while (true)
    {
        co_await Engine::WaitForPhysicsStep();
        const Engine::Vector3 position = GetTransform()->Position();
        for (auto& [carried, offset] : rigidBodyUnderControl)
        {
            if (Engine::Rigidbody* body = carried.Get())
                body->MovePosition(position + offset);
        }
    }
}

void MoveBehaviour::OnDestroyed()
{
    // The tween's callbacks hold `this` and must not run once the component is gone.
    tween.Kill(false);
}

void MoveBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("isLoop", isLoop);
    f.Field("moveMode", moveMode);
    f.Field("startDelay", startDelay);
    f.Field("wayPointList", wayPointList);
}

} // namespace Wobbly
