/*
 * Slides door leaves by coroutine and runs pairs of them through endless open and close cycles. A
 * pair's cycle is started by CountStart, which the server's per-frame UpdateGearOrientation feeds
 * until the first delay has passed. The cycle then orders both leaves to move and waits on their
 * isOpen flags, which each leaf sets at the end of its own routine.
 */
#include "gear/core/DoorLeaves.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Wobbly
{

namespace
{
// RythmedDoor adds this to its start count on each call, in place of the frame time it is given.
constexpr float kPhysicsStep = 0.02f;
}

// ---------------- Door ----------------

void Door::Move(Engine::Vector3 direction, float speed, float distance, bool open)
{
    // Two running moves would both shift the leaf, so the earlier one is stopped. The new distance
    // counts from wherever the leaf then stands.
    StopRoutine(moveRoutine);
    moveRoutine = StartRoutine(Steps(direction, speed, distance, open, false));
}

void Door::MoveSmooth(Engine::Vector3 direction, float speed, float distance, bool open)
{
    StopRoutine(moveRoutine);
    moveRoutine = StartRoutine(Steps(direction.Normalized(), speed, distance, open, true));
}

Engine::Routine Door::Steps(Engine::Vector3 direction, float speed, float distance, bool open, bool perSecond)
{
    // Counts up from zero: it holds the way already covered, not the rest.
    remainDistance = 0.0f;
    // A move that cannot progress (no speed, broken level data) lands at once.
    if (!(speed > 0.0f) || !std::isfinite(distance))
    {
        if (std::isfinite(distance) && distance > 0.0f)
            GetTransform()->Translate(direction * distance, Engine::Space::Self);
        isOpen = open;
        co_return;
    }
    while (true)
    {
        // Tested before moving, so a distance of zero or less ends without a step, and isOpen
        // changes one resume after the last shift.
        if (remainDistance >= distance)
        {
            isOpen = open;
            co_return;
        }
        // Move takes speed as distance per resume, MoveSmooth as distance per second.
        const float stride = perSecond ? speed * Engine::Time::DeltaTime() : speed;
        // With distance 1 and stride 0.4 the steps are 0.4, 0.4 and then 1 - 0.8 = 0.2.
        const float before = remainDistance;
        remainDistance += stride;
        // The last step is shortened so that the leaf ends exactly at the distance.
        const float step = remainDistance >= distance ? distance - before : stride;
        GetTransform()->Translate(direction * step, Engine::Space::Self);
        co_yield {};
    }
}

void Door::Fields(Engine::FieldVisitor& f)
{
    f.Field("isOpen", isOpen);
}

// ---------------- pairs ----------------

void DoorPair::InitGearServer()
{
    startDelayTick = 0.0f;
    isActive = false;
}

bool DoorPair::IsReadyToTrigger(float)
{
    return isActive;
}

void DoorPair::CountStart(float elapsed)
{
    // The call that completes the delay still returns. With a delay of 0.05 and 0.02 per call, the
    // third call reaches 0.06 and the fourth starts the cycle.
    if (startDelayTick < firstOpenDelay)
    {
        startDelayTick += elapsed;
        return;
    }
    if (isActive)
        return;
    // Set before the routine starts, so later calls cannot start a second cycle.
    isActive = true;
    StartRoutine(Cycle());
}

void DoorPair::OpenLeaves()
{
    if (Door* left = leftDoor.Get())
        left->Move(Engine::Vector3::Left(), switchSpeed, moveDistance, true);
    if (Door* right = rightDoor.Get())
        right->Move(Engine::Vector3::Right(), switchSpeed, moveDistance, true);
}

void DoorPair::CloseLeaves()
{
    if (Door* left = leftDoor.Get())
        left->Move(Engine::Vector3::Right(), switchSpeed, moveDistance, false);
    if (Door* right = rightDoor.Get())
        right->Move(Engine::Vector3::Left(), switchSpeed, moveDistance, false);
}

// A missing leaf counts as whatever the wait needs, so a broken pair does not stall its routine.
bool DoorPair::BothOpen() const
{
    return (!leftDoor || leftDoor->isOpen) && (!rightDoor || rightDoor->isOpen);
}

bool DoorPair::NoneOpen() const
{
    return (!leftDoor || !leftDoor->isOpen) && (!rightDoor || !rightDoor->isOpen);
}

void DoorPair::PairFields(Engine::FieldVisitor& f)
{
    f.Field("firstOpenDelay", firstOpenDelay);
    f.Field("switchSpeed", switchSpeed);
    f.Field("moveDistance", moveDistance);
    f.Field("leftDoor", leftDoor);
    f.Field("rightDoor", rightDoor);
    CorvidGearBase::Fields(f);
}

void RythmedDoor::UpdateGearOrientation(float)
{
    CountStart(kPhysicsStep);
}

Engine::Routine RythmedDoor::Cycle()
{
    co_await Engine::WaitForSeconds(firstOpenDelay);
    while (true)
    {
        OpenLeaves();
        // Holds the cycle until both leaves have arrived, so closing never cuts an opening short.
        co_await Engine::WaitUntil([this] { return BothOpen(); });
        Engine::Log::Info("RythmedDoor: " + GetSceneObject()->GetName() + " opened");
        co_await Engine::WaitForSeconds(openDuration);
        CloseLeaves();
        co_await Engine::WaitUntil([this] { return NoneOpen(); });
        co_await Engine::WaitForSeconds(closeDuration);
    }
}

void RythmedDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("openDuration", openDuration);
    f.Field("closeDuration", closeDuration);
    PairFields(f);
}

void RandomDoor::UpdateGearOrientation(float deltaTime)
{
    CountStart(deltaTime);
}

bool RandomDoor::GetRandomBool() const
{
    // A draw equal to the probability counts as a yes.
    return Engine::Random::Value() <= switchProbability;
}

Engine::Routine RandomDoor::Cycle()
{
    co_await Engine::WaitForSeconds(firstOpenDelay);
    co_await Engine::WaitForSeconds(randomCycle);
    while (true)
    {
        // Each failed draw costs one more randomCycle. At a probability of 0.25 that is three
        // extra waits on average.
        while (!GetRandomBool())
            co_await Engine::WaitForSeconds(randomCycle);
        OpenLeaves();
        co_await Engine::WaitUntil([this] { return BothOpen(); });
        Engine::Log::Info("RandomDoor: " + GetSceneObject()->GetName() + " opened");
        co_await Engine::WaitForSeconds(randomCycle);
        while (!GetRandomBool())
            co_await Engine::WaitForSeconds(randomCycle);
        CloseLeaves();
        co_await Engine::WaitUntil([this] { return NoneOpen(); });
        co_await Engine::WaitForSeconds(randomCycle);
    }
}

void RandomDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("randomCycle", randomCycle);
    f.Field("switchProbability", switchProbability);
    PairFields(f);
}

} // namespace Wobbly
