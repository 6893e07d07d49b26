/*
 * Moves two groups of doors in opposition: at positive polarity the positive group stands open and
 * the negative one closed, and a strike swaps them. The system sets up once on the server, where
 * it records each door's closed position, opens the positive group and hooks itself into the
 * handle's callback. From then on a strike flips the handle, the callback reaches the system's
 * Switch, and that starts a smooth move on each door. On a client the polarity call turns the
 * stick and restarts the cool-down without using the callback.
 */
#include "gear/core/PolarityDoors.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "player/character/CharacterArgs.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

// ---------------- PolarityDoor ----------------

void PolarityDoor::Init()
{
    // Has to run while the door still stands closed, because later moves are measured from this
    // position. A displacement of 8.2 units over a duration of 2 s gives a speed of 4.1 units per
    // second.
    originalPos = GetTransform()->Position();
    const float length = moveDisplacement.Magnitude();
    // No duration: the move lands in one step.
    speed = duration > 0.0f ? length / duration : length / Engine::Time::MaximumDeltaTime();
}

void PolarityDoor::OpenImmediately()
{
    isOpen = true;
    GetTransform()->Translate(moveDisplacement, Engine::Space::Self);
}

void PolarityDoor::Switch(bool open)
{
    const Engine::Vector3 target = open ? originalPos + moveDisplacement : originalPos;
    Engine::Vector3 direction = moveDisplacement.Normalized();
    if (!open)
        direction = -direction;
    // The distance is taken from where the door is now, so a reversal covers just the part already
    // travelled: 3 units into an 8.2 unit opening, closing moves 3 units back.
    MoveSmooth(direction, speed, Engine::Vector3::Distance(GetTransform()->Position(), target), open);
}

void PolarityDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("duration", duration);
    f.Field("moveDisplacement", moveDisplacement);
    Door::Fields(f);
}

// ---------------- PolarityDoorsHandle ----------------

void PolarityDoorsHandle::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    Transform(IsPositive);
}

void PolarityDoorsHandle::OnFrame()
{
    if (_grabbedReady)
        return;
    coolDownRemaining -= Engine::Time::DeltaTime();
    // Readiness starts false with nothing remaining, so the first frame with a positive delta
    // makes the handle ready.
    if (coolDownRemaining < 0.0f)
        _grabbedReady = true;
}

void PolarityDoorsHandle::OnTriggerEnter(Engine::Collider& other)
{
    Attackable::OnTriggerEnter(other);
    if (!isServer() || !other.CompareTag(AttackTriggerTag))
        return;
    const AdvancedWalkerController* attacker = other.GetComponentInParent<AdvancedWalkerController>();
    if (attacker != nullptr && attacker->IsAttacking())
        Attacked();
}

void PolarityDoorsHandle::OnAttacked()
{
    // Flipped before the calls below, since Switch ignores its argument and reads this field.
    IsPositive = !IsPositive;
    _grabbedReady = false;
    coolDownRemaining = coolDown;
    Transform(IsPositive);
    Switch(IsPositive);
    if (isServer())
    {
        Engine::Log::Info("PolarityDoorsHandle: " + GetSceneObject()->GetName() + " flipped to " +
                          (IsPositive ? "positive" : "negative"));
        ClientRpc("RpcTransform", Args(IsPositive));
    }
}

void PolarityDoorsHandle::Transform(bool isPositive)
{
    if (Engine::SceneObject* lever = stick.Get())
        lever->GetTransform()->SetRotation(
            Engine::Quaternion::Euler(0.0f, 0.0f, isPositive ? kStickAngle : -kStickAngle));
}

void PolarityDoorsHandle::Switch(bool)
{
    Transform(IsPositive);
    if (OnSwitch)
        OnSwitch(IsPositive);
}

void PolarityDoorsHandle::RefreshCoolDown()
{
    _grabbedReady = false;
    coolDownRemaining = coolDown;
}

void PolarityDoorsHandle::RpcTransform(bool toPositive)
{
    // On a host the server already flipped.
    if (isServer())
        return;
    IsPositive = toPositive;
    RefreshCoolDown();
    Transform(IsPositive);
}

void PolarityDoorsHandle::Fields(Engine::FieldVisitor& f)
{
    f.Field("stick", stick);
    f.Field("coolDown", coolDown);
    Attackable::Fields(f);
}

// ---------------- PolarityDoorsSystem ----------------

void PolarityDoorsSystem::OnStartServer()
{
    if (setUp || !isServer())
        return;
    // Without this flag a second pass would record an open door's position as its closed one and
    // shift the door again.
    setUp = true;
    if (PolarityDoorsHandle* lever = handle.Get())
        lever->OnSwitch = [this](bool isPositive) { Switch(isPositive); };
    positiveDoors.clear();
    negetiveDoors.clear();
    if (Engine::Transform* group = positiveDoorsGroup.Get())
        positiveDoors = group->GetSceneObject()->GetComponentsInChildren<PolarityDoor>(true);
    if (Engine::Transform* group = negetiveDoorsGroup.Get())
        negetiveDoors = group->GetSceneObject()->GetComponentsInChildren<PolarityDoor>(true);
    for (PolarityDoor* door : positiveDoors)
    {
        door->Init();
        door->OpenImmediately();
    }
    for (PolarityDoor* door : negetiveDoors)
        door->Init();
}

void PolarityDoorsSystem::Switch(bool isPositive)
{
    for (PolarityDoor* door : positiveDoors)
        door->Switch(isPositive);
    for (PolarityDoor* door : negetiveDoors)
        door->Switch(!isPositive);
}

void PolarityDoorsSystem::Fields(Engine::FieldVisitor& f)
{
    f.Field("positiveDoorsGroup", positiveDoorsGroup);
    f.Field("negetiveDoorsGroup", negetiveDoorsGroup);
    f.Field("handle", handle);
}

} // namespace Wobbly
