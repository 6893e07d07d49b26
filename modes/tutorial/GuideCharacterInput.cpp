/*
 * Moves a scripted bot by posing as its keyboard: the script sets a path or a target, OnFrame
 * turns the direction to it into two axes for the walker to read, and arrival either picks the
 * next point or stops the body. Jumps run as routines that first stand the bot still and turn it
 * to its target, then hold the jump key for a time and until it lands. The state, the target and
 * the waiting-to-jump flag are shared by walking, jumping and item search. OnBegin has to link the
 * walker first, since without one no jump key is held. Two trigger volumes start jumps and item
 * use from outside.
 */
#include "modes/tutorial/GuideCharacterInput.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "items/_ItemBox.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{
namespace
{
Engine::Vector3 Flat(Engine::Vector3 v)
{
    return {v.x, 0.0f, v.z};
}

CorvidGameFlowManager_Newbie* TutorialFlow()
{
    return dynamic_cast<CorvidGameFlowManager_Newbie*>(CorvidGameFlowManager::instance);
}

// Looks at the collider's own object, not its parents. The shield is a child object with a
// collider of its own, so the shield touching a trigger does not count as the guide entering.
GuideCharacterInput* GuideOf(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    return object != nullptr ? object->GetComponent<GuideCharacterInput>() : nullptr;
}
} // namespace

// ---------------- start ----------------

void GuideCharacterInput::OnCreated()
{
    CharacterKeyboardInput::OnCreated();
    // Never the phone's joystick, even on the peer that owns the guide.
    _canUpdate = false;
}

void GuideCharacterInput::OnBegin()
{
    awc = GetComponentInChildren<AdvancedWalkerController>(true);
    currentCheckPoint = 0;
    if (!path_waypoints.empty())
        target = CurrentPoint();
    if (awc != nullptr)
    {
        awc->characterInput = this;
        awc->bIsAI = true;
        awc->isInvincible = true;
    }
    OpenShield();
}

void GuideCharacterInput::Fields(Engine::FieldVisitor& f)
{
    CharacterKeyboardInput::Fields(f);
    f.Field("interval", interval);
    f.Field("shieldMutiplier", shieldMutiplier);
    f.Field("turnSpeed", turnSpeed);
}

// ---------------- steering ----------------

void GuideCharacterInput::OnFrame()
{
    tick += Engine::Time::DeltaTime();
    if (tick < interval)
        return;
    // Starting again from zero drops any excess, so a long frame is not caught up with. With the
    // default interval of 0.01, frames of 0.004 seconds steer on every third one (0.012), and
    // frames of 0.02 on every one.
    tick = 0.0f;
    if (state == NpcState::FindPath && !path_waypoints.empty())
    {
        const Engine::Transform* self = GetTransform();
        const Engine::Vector3 d = Engine::Vector3::Normalize(target - self->Position());
        // The axes are relative to where the guide faces, so it can walk sideways without turning.
        // A level target straight ahead gives 0 and 10; one 45 degrees to the right gives about
        // 7.07 on both.
        horizontal = kAxisScale * Engine::Vector3::Dot(d, self->Right());
        vertical = kAxisScale * Engine::Vector3::Dot(d, self->Forward());
        CheckArrival();
    }
    else if (state == NpcState::Stop)
    {
        // Stop leaves the axes as they were; they return to zero here, on the next steering pass.
        horizontal = 0.0f;
        vertical = 0.0f;
    }
}

Engine::Vector3 GuideCharacterInput::CurrentPoint() const
{
    if (currentCheckPoint >= 0 && static_cast<size_t>(currentCheckPoint) < path_waypoints.size())
        return path_waypoints[static_cast<size_t>(currentCheckPoint)];
    // Without a valid index the guide's own place is the target. An empty path given to resetPath
    // therefore measures as arrived at once and stops the guide.
    return GetTransform()->Position();
}

void GuideCharacterInput::CheckArrival()
{
    if (Flat(target - GetTransform()->Position()).Magnitude() > kArrivalDistance)
        return;
    // On a path of three points, arriving at index 1 compares 2 with 3 and goes on to index 2;
    // arriving there compares 3 with 3 and stops. One call advances by one point at most.
    if (static_cast<size_t>(currentCheckPoint) + 1 >= path_waypoints.size())
        Stop();
    else
        setCurrentCheckPoint(currentCheckPoint + 1);
}

void GuideCharacterInput::Stop()
{
    state = NpcState::Stop;
    if (auto* body = GetComponent<Engine::Rigidbody>())
    {
        body->SetVelocity(Engine::Vector3::Zero());
        body->SetAngularVelocity(Engine::Vector3::Zero());
        // Y is left free, so a stopped guide can still fall or land, while nothing can push it
        // along the ground. Go has to lift the X and Z freeze before it can walk again.
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation |
                             Engine::RigidbodyConstraints::FreezePositionX |
                             Engine::RigidbodyConstraints::FreezePositionZ);
    }
}

void GuideCharacterInput::Go()
{
    state = NpcState::FindPath;
    if (auto* body = GetComponent<Engine::Rigidbody>())
    {
        body->SetAngularVelocity(Engine::Vector3::Zero());
        body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    }
}

void GuideCharacterInput::setCurrentCheckPoint(int n)
{
    currentCheckPoint = n;
    target = CurrentPoint();
}

void GuideCharacterInput::resetPath(const std::vector<Engine::Vector3>* points)
{
    if (points == nullptr)
        return;
    path_waypoints = *points;
    currentCheckPoint = 0;
    target = CurrentPoint();
    // A guide already within 0.7 of the first point moves on to the second without waiting for a
    // frame. The path alone does not start a stopped guide; that takes Go.
    CheckArrival();
}

void GuideCharacterInput::ResetTarget(Engine::Vector3 position)
{
    itemBox = Engine::Ref<_ItemBox>();
    // Has to come before CheckArrival, which stops the guide again if it already stands at the
    // position. In the other order it would be left walking on the spot.
    Go();
    // resetPath with a one-point path, in place: the item loops call this every frame.
    path_waypoints.assign(1, position);
    currentCheckPoint = 0;
    target = CurrentPoint();
    CheckArrival();
}

// ---------------- turning ----------------

float GuideCharacterInput::TurnStepTowards(Engine::Vector3 aim)
{
    Engine::Transform* self = GetTransform();
    const Engine::Vector3 forward = Flat(self->Forward());
    const Engine::Vector3 to = Flat(aim - self->Position());
    // Too short a vector has no direction to measure. The 0 returned here reads as facing the
    // target, so the loops that wait for a turn to finish end instead of hanging.
    if (forward.SqrMagnitude() < 1e-8f || to.SqrMagnitude() < 1e-8f)
        return 0.0f;
    const float angle = Engine::Vector3::SignedAngle(forward, to, Engine::Vector3::Up());
    const float step = Engine::Mathf::Clamp(angle, -turnSpeed, turnSpeed);
    self->SetRotation(Engine::Quaternion::AngleAxis(step, Engine::Vector3::Up()) * self->Rotation());
    return angle;
}

bool GuideCharacterInput::TurnOnceToTarget()
{
    // The angle is the one before this call's turn, so true comes one call after the guide lines
    // up. At 15 degrees a step, a target 40 degrees away leaves 25, then 10, then 0, and the
    // fourth call returns true.
    const float angle = TurnStepTowards(target);
    const float step = Engine::Mathf::Clamp(angle, -turnSpeed, turnSpeed);
    lastStatic = std::fabs(step) < kStaticAngle;
    return lastStatic;
}

void GuideCharacterInput::LookAt(Engine::Transform* t)
{
    if (t == nullptr)
        return;
    if (lookAtRoutine)
        lookAtRoutine.Stop();
    Stop();
    lookAtRoutine = StartRoutine(DoLookAt(Engine::Ref<Engine::Transform>(t)));
}

void GuideCharacterInput::ClearLookAt()
{
    if (lookAtRoutine)
        lookAtRoutine.Stop();
    lookAtRoutine = Engine::RoutineHandle();
}

Engine::Routine GuideCharacterInput::DoLookAt(Engine::Ref<Engine::Transform> t)
{
    while (t.Get() != nullptr)
    {
        Engine::Transform* self = GetTransform();
        const Engine::Vector3 forward = Flat(self->Forward());
        const Engine::Vector3 to = Flat(t.Get()->Position() - self->Position());
        const float angle = forward.SqrMagnitude() < 1e-8f || to.SqrMagnitude() < 1e-8f
                                ? 0.0f
                                : Engine::Vector3::SignedAngle(forward, to, Engine::Vector3::Up());
        lastStatic = std::fabs(angle) < kStaticAngle;
        TurnStepTowards(t.Get()->Position());
        co_await Engine::NextFrame{};
    }
    lookAtRoutine = Engine::RoutineHandle();
}

// ---------------- jumping ----------------

void GuideCharacterInput::PressJump()
{
    // Keeps IsStop false although the state becomes Stop, so a script waiting for the guide to
    // stand still does not take the turn before a jump for an arrival.
    waitToJump = true;
    Stop();
}

void GuideCharacterInput::JumpStart()
{
    // Has to be read before the base call presses the key. The routines call JumpStart in every
    // frame of a hold, and this way a hold of 30 frames counts as one press.
    if (!IsJumpKeyPressing())
        ++jumpPresses;
    CharacterKeyboardInput::JumpStart();
    waitToJump = false;
    Go();
}

void GuideCharacterInput::DoJump(float jumpReleaseDelay, bool releaseUntilGrounded)
{
    if (keepJumpRoutine)
        keepJumpRoutine.Stop();
    keepJumpRoutine = StartRoutine(KeepJump(jumpReleaseDelay, releaseUntilGrounded));
}

Engine::Routine GuideCharacterInput::KeepJump(float jumpReleaseDelay, bool releaseUntilGrounded)
{
    PressJump();
    while (!TurnOnceToTarget())
        co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    float t = 0.0f;
    // Pressed again each frame until the time is used up: with a delay of 0.5 and frames of 0.2
    // seconds, t is 0, 0.2 and 0.4 at the three presses and 0.6 ends the loop. The next loop then
    // holds the key until landing if asked to.
    while (awc != nullptr && t < jumpReleaseDelay)
    {
        JumpStart();
        t += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    while (releaseUntilGrounded && awc != nullptr && !awc->IsGrounded())
    {
        JumpStart();
        co_await Engine::NextFrame{};
    }
    JumpEnd();
    keepJumpRoutine = Engine::RoutineHandle();
}

// ---------------- item boxes ----------------

bool GuideCharacterInput::HasNextItemBox() const
{
    const _ItemBox* box = itemBox.Get();
    return (state == NpcState::FindPath || waitToJump) && box != nullptr && box->IsEnabled();
}

void GuideCharacterInput::GoToNearestItemBox()
{
    const Engine::Vector3 self = GetTransform()->Position();
    _boxes.clear();
    Engine::SceneObject::VisitAll(false, &Engine::Detail::CollectAll<_ItemBox>, &_boxes);
    for (_ItemBox* box : _boxes)
    {
        if (!box->IsEnabled())
            continue;
        const float distance = Engine::Vector3::Distance(box->GetTransform()->Position(), self);
        if (distance >= kItemBoxRange)
            continue;
        // While the guide walks, a later box has to be nearer than the one chosen: of boxes at 12,
        // 8 and 20, the first is taken, the second replaces it and the third is passed over.
        if (HasNextItemBox() &&
            distance >= Engine::Vector3::Distance(itemBox.Get()->GetTransform()->Position(), self))
            continue;
        itemBox = Engine::Ref<_ItemBox>(box);
    }
    if (_ItemBox* chosen = itemBox.Get())
    {
        ClearLookAt();
        ResetTarget(chosen->GetTransform()->Position());
    }
}

// ---------------- shield ----------------

void GuideCharacterInput::OpenShield()
{
    Engine::SceneObject* shield = Engine::SceneObject::Create("Shield");
    Engine::Transform* at = shield->GetTransform();
    at->SetParent(GetTransform(), false);
    at->SetLocalPosition(Engine::Vector3::Zero());
    at->SetLocalRotation(Engine::Quaternion::Identity());
    at->SetLocalScale(Engine::Vector3::One());
    shield->SetLayer(kShieldLayer);
    auto* body = shield->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    auto* capsule = shield->AddComponent<Engine::CapsuleCollider>();
    capsule->SetIsTrigger(false);
    if (auto* own = GetComponent<Engine::CapsuleCollider>())
    {
        capsule->SetSharedMaterial(own->SharedMaterial());
        capsule->SetCenter(own->Center());
        capsule->SetDirection(own->Direction());
        capsule->SetRadius(own->Radius() * shieldMutiplier);
        capsule->SetHeight(own->Height() * shieldMutiplier);
        // The shield encloses the guide's own capsule, so without this the physics would push the
        // two overlapping bodies apart.
        Engine::Physics::IgnoreCollision(*own, *capsule, true);
    }
}

// ---------------- jump area ----------------

bool GuideJumpArea::Inside(GuideCharacterInput* guide) const
{
    const auto found = guideStay.find(guide);
    return found != guideStay.end() && found->second;
}

void GuideJumpArea::OnTriggerEnter(Engine::Collider& other)
{
    GuideCharacterInput* guide = GuideOf(other);
    CorvidGameFlowManager_Newbie* flow = TutorialFlow();
    if (guide == nullptr || flow == nullptr)
        return;
    if (!triggered)
    {
        // Comes before the jump routine, which turns the guide towards its target before jumping.
        // The flag belongs to the area and not to a guide, so a second entry by any guide jumps
        // without sending it on again.
        flow->SetGuideNextTarget();
        triggered = true;
    }
    keepJumpRoutine = StartRoutine(KeepJump(Engine::Ref<GuideCharacterInput>(guide)));
    guideStay[guide] = true;
}

void GuideJumpArea::OnTriggerExit(Engine::Collider& other)
{
    GuideCharacterInput* guide = GuideOf(other);
    if (guide == nullptr || TutorialFlow() == nullptr)
        return;
    const auto found = guideStay.find(guide);
    if (found != guideStay.end())
        found->second = false;
}

Engine::Routine GuideJumpArea::KeepJump(Engine::Ref<GuideCharacterInput> guide)
{
    if (guide.Get() == nullptr)
    {
        keepJumpRoutine = Engine::RoutineHandle();
        co_return;
    }
    ++jumps;
    guide.Get()->PressJump();
    while (true)
    {
        // The guide can be destroyed during any wait, so the reference is read again after each
        // one instead of keeping the pointer.
        GuideCharacterInput* g = guide.Get();
        if (g == nullptr)
        {
            keepJumpRoutine = Engine::RoutineHandle();
            co_return;
        }
        if (g->TurnOnceToTarget())
            break;
        co_await Engine::NextFrame{};
    }
    Engine::Ref<AdvancedWalkerController> walker(guide.Get()->Walker());
    co_await Engine::NextFrame{};
    float t = 0.0f;
    while (guide.Get() != nullptr && walker.Get() != nullptr && t < jumpReleaseDelay)
    {
        guide.Get()->JumpStart();
        t += Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    while (releaseUntilGrounded && guide.Get() != nullptr && walker.Get() != nullptr &&
           !walker.Get()->IsGrounded())
    {
        guide.Get()->JumpStart();
        co_await Engine::NextFrame{};
    }
    // Cleared before the restart below, which stores a new handle; clearing afterwards would lose
    // the handle of the running routine. The key is released first as well, so each round inside
    // the area counts as a new press.
    keepJumpRoutine = Engine::RoutineHandle();
    if (GuideCharacterInput* g = guide.Get())
    {
        g->JumpEnd();
        if (Inside(g))
            keepJumpRoutine = StartRoutine(KeepJump(guide));
    }
}

void GuideJumpArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("jumpReleaseDelay", jumpReleaseDelay);
    f.Field("releaseUntilGrounded", releaseUntilGrounded);
}

// ---------------- item area ----------------

void GuideItemArea::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (object == nullptr || object->GetComponent<GuideCharacterInput>() == nullptr)
        return;
    if (auto* slot = object->GetComponent<PlayerItemBehaviour>())
        slot->NpcUseItem(0.0f);
}

} // namespace Wobbly
