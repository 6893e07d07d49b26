/*
 * Drives simple level furniture by two means: per-frame steps for the platform and the wall, and
 * routines for the swapping group and the stone pusher. The platform is placed on a waypoint at
 * server set-up, and its update relies on the index made valid there. The wall stays still until a
 * signal sets its flag, which its frame step then reads. The wall and the pusher hook into the
 * game start events and must unhook from the same event when destroyed.
 */
#include "gear/hazards/SimplePlatforms.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/core/MoveBehaviour.h"
#include "gear/hazards/HazardLog.h"
#include "match/common/GameEventAdapter.h"

namespace Wobbly
{

using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// MovingPlatform

void MovingPlatform::WayPoint::Fields(Engine::FieldVisitor& f)
{
    f.Field("position", position);
    f.Field("stayTime", stayTime);
}

void MovingPlatform::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("movementSpeed", movementSpeed);
    f.Field("startDelay", startDelay);
    f.Field("waitTime", waitTime);
    f.Field("wayPointList", wayPointList);
}

// Brings the index from the level into range before first use; UpdateGearOrientation indexes the
// list without a check of its own. Starting on the waypoint also means that the first moving
// update finds no distance left and goes straight on to the next one.
void MovingPlatform::InitGearServer()
{
    if (wayPointList.empty())
        return;
    if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int32_t>(wayPointList.size()))
        currentWaypointIndex = 0;
    GetTransform()->SetPosition(wayPointList[currentWaypointIndex].position);
}

void MovingPlatform::UpdateGearOrientation(float deltaTime)
{
    if (wayPointList.empty())
        return;
    if (!isStarted)
    {
        if (tickTime < startDelay)
        {
            tickTime += deltaTime;
            return;
        }
        // The same counter serves the start delay and the time since the last arrival, so it must
        // be cleared between the two. The update that ends the delay goes on and moves the
        // platform.
        tickTime = 0.0f;
        isStarted = true;
    }
    if (tickTime < waitTime)
        tickTime += deltaTime;
    Engine::Transform* self = GetTransform();
    const Vector3 to = wayPointList[currentWaypointIndex].position - self->Position();
    const Vector3 step = to.Normalized() * movementSpeed * deltaTime;
    const float stepLength = step.Magnitude();
    // A zero step is what a platform standing on its waypoint gets. It must count as an arrival,
    // or the platform would stay there.
    if (stepLength >= to.Magnitude() || stepLength == 0.0f)
    {
        self->SetPosition(wayPointList[currentWaypointIndex].position);
        UpdateWaypoint();
    }
    else
    {
        self->SetPosition(self->Position() + step);
    }
}

// Picks the next waypoint after an arrival and goes round in a ring: with three waypoints the
// order is 0, 1, 2, 0.
void MovingPlatform::UpdateWaypoint()
{
    const int32_t count = static_cast<int32_t>(wayPointList.size());
    ++currentWaypointIndex;
    if (currentWaypointIndex >= count)
        currentWaypointIndex = 0;
    else if (currentWaypointIndex < 0)
        currentWaypointIndex = count - 1;
    isWaiting = true;
    tickTime = 0.0f;
    // One line a lap, not one a waypoint.
    if (currentWaypointIndex == 0)
        HazardLog::Acted("MovingPlatform", *this, "ran its path");
}

// ---------------------------------------------------------------------------------------------
// MoveWall

void MoveWall::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("TickTime", TickTime);
    f.Field("MoveSpeed", MoveSpeed);
    f.Field("Broken", Broken);
}

// A peer may start as server and as client. Whichever start runs first takes the subscription, and
// the other finds `subscribed` set and leaves it alone, so one handler is registered.
void MoveWall::OnStartServer()
{
    CorvidGearBase::OnStartServer();
    if (subscribed == 0)
    {
        // The handler checks its reference before it calls through the raw pointer.
        subscription = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<Engine::Component>(this), this]
            {
                if (self)
                    StartMove();
            });
        subscribed = 1;
    }
}

void MoveWall::OnStartClient()
{
    CorvidGearBase::OnStartClient();
    if (subscribed == 0)
    {
        subscription = GameEventAdapter::OnClientGameStart.Add(
            [self = Engine::Ref<Engine::Component>(this), this]
            {
                if (self)
                    StartMove();
            });
        subscribed = 2;
    }
}

// The subscription id belongs to the event that issued it, so `subscribed` decides which event
// gets it back.
void MoveWall::OnDestroyed()
{
    if (subscribed == 1)
        GameEventAdapter::OnServerGameStart.Remove(subscription);
    else if (subscribed == 2)
        GameEventAdapter::OnClientGameStart.Remove(subscription);
    subscribed = 0;
    CorvidGearBase::OnDestroyed();
}

// Repeated calls are harmless: the flag stays set, and the log line is written on the first one
// only.
void MoveWall::Move()
{
    if (!_startMove)
        HazardLog::Acted("MoveWall", *this, Broken ? "rises" : "moves");
    _startMove = true;
}

// Returns whether the name was one this wall handles; other names leave the wall as it was.
bool MoveWall::OnSignal(std::string_view signalName)
{
    if (signalName != "Move")
        return false;
    Move();
    return true;
}

void MoveWall::OnFrame()
{
    if (!_startMove)
        return;
    // The axis is taken in the wall's own space, so a turned wall slides along its own forward. At
    // MoveSpeed 2, a frame of 0.05 s moves it 0.1.
    const Vector3 axis = Broken ? Vector3::Up() : Vector3::Forward();
    GetTransform()->Translate(axis * (MoveSpeed * Engine::Time::DeltaTime()), Engine::Space::Self);
}

// ---------------------------------------------------------------------------------------------
// Swap

void Swap::Fields(Engine::FieldVisitor& f)
{
    f.Field("swapTime", swapTime);
}

// Shows the first child only, which matches `current` starting at 0. Without children no routine
// is started.
void Swap::OnBegin()
{
    Engine::Transform* self = GetTransform();
    for (int i = 0; i < self->ChildCount(); ++i)
        self->GetChild(i)->GetSceneObject()->SetActive(i == 0);
    if (self->ChildCount() > 0)
        StartRoutine(DoSwap());
}

Engine::Routine Swap::DoSwap()
{
    while (GetTransform()->ChildCount() > 0)
    {
        co_await Engine::WaitForSeconds(swapTime);
        // The children are counted again after the wait, because they may have changed meanwhile.
        // If the shown index no longer exists, the cycle ends.
        Engine::Transform* self = GetTransform();
        const int count = self->ChildCount();
        if (count == 0 || current >= count)
            co_return;
        // Hiding comes before showing. With a single child both lines hit the same object, and
        // this order leaves it visible.
        self->GetChild(current)->GetSceneObject()->SetActive(false);
        current = (current + 1) % count;
        self->GetChild(current)->GetSceneObject()->SetActive(true);
        // One line a round of its children.
        if (current == 0)
            HazardLog::Acted("Swap", *this, "ran its round");
    }
}

// ---------------------------------------------------------------------------------------------
// PushStone

void PushStone::StoneRatio::Fields(Engine::FieldVisitor& f)
{
    f.Field("stone", stone);
    f.Field("ratio", ratio);
}

void PushStone::TimeDistance::Fields(Engine::FieldVisitor& f)
{
    f.Field("time", time);
    f.Field("distance", distance);
}

void PushStone::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("stonePool", stonePool);
    f.Field("rounds", rounds);
    f.Field("pushDelay", pushDelay);
    f.Field("pushSpeed", pushSpeed);
}

// The flag keeps a second set-up from adding a second handler, which would start the rounds twice.
void PushStone::InitGearServer()
{
    if (!subscribed)
    {
        subscription = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<Engine::Component>(this), this]
            {
                if (self)
                    Init();
            });
        subscribed = true;
    }
}

void PushStone::Init()
{
    HazardLog::Acted("PushStone", *this, "starts its rounds");
    StartRoutine(WaitToRound());
}

// Ends at once when the root or its mover is missing. The conditions are tested again after each
// wait, so `rounds[0]` is read only while the list has an entry.
Engine::Routine PushStone::WaitToRound()
{
    Engine::SceneObject* root = GetPY_root();
    const Engine::Ref<MoveBehaviour> mover = root != nullptr ? root->GetComponent<MoveBehaviour>() : nullptr;
    // A round of no length would spin within one frame: at least a frame per round.
    while (mover && !rounds.empty())
    {
        if (rounds[0].time > 0.0f)
            co_await Engine::WaitForSeconds(rounds[0].time);
        else
            co_yield {};
    }
}

int32_t PushStone::GetPoolIndex()
{
    if (stonePool.empty())
        return -1;
    float total = 0.0f;
    for (const StoneRatio& entry : stonePool)
        total += entry.ratio;
    (void)Engine::Random::Range(0.0f, total);
    return -1;
}

void PushStone::OnDestroyed()
{
    if (subscribed)
        GameEventAdapter::OnServerGameStart.Remove(subscription);
    subscribed = false;
    _CorvidGearBase::OnDestroyed();
}

} // namespace Wobbly
