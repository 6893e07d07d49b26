/*
 * Drags bots that enter a trigger toward a point by feeding movement to their walker controller.
 * The trigger handler filters out everything but bots and starts a routine, which applies one Pull
 * per physics step until time, distance or a lost object ends it.
 */
#include "bots/navigation/AIMovementGear.h"

#include "bots/navigation/ServerOnlyVolume.h"
#include "bots/navigation/TrackedBots.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "player/character/Player_AI.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Engine::Vector3;

void AIMovementGear::Fields(Engine::FieldVisitor& f)
{
    f.Field("endPoint", endPoint);
    f.Field("force", force);
    f.Field("radius", radius);
}

void AIMovementGear::OnCreated()
{
    SwitchOffOnPureClient(*this);
}

// The pull weakens with the square of the distance: 3 away with radius 6 and force 2, the fade is
// 1 - 9/36 = 0.75 and the step is 1.5 toward the end point.
Vector3 AIMovementGear::Pull(Vector3 offset, float force, float radius)
{
    if (!(radius > 0.0f))
        return Vector3::Zero();
    const float fade = 1.0f - offset.SqrMagnitude() / (radius * radius);
    if (fade <= 0.0f)
        return Vector3::Zero();
    Vector3 movement = offset.Normalized() * (-force * fade);
    // Caps the step at the remaining distance: at offset 1, radius 2 and force 4 the raw step of 3
    // would overshoot, so it becomes 1.
    if (movement.SqrMagnitude() > offset.SqrMagnitude())
        movement = -offset;
    return movement;
}

// Static, with the gear's values passed as copies, so a running pull does not depend on the gear.
// References are looked up again after each wait because either object may have gone meanwhile.
Engine::Routine AIMovementGear::PullRoutine(Engine::Ref<AdvancedWalkerController> walker,
                                            Engine::Ref<Engine::Transform> end, float force, float radius)
{
    float elapsed = 0.0f;
    while (AdvancedWalkerController* w = walker.Get())
    {
        elapsed += Engine::Time::DeltaTime();
        // Running out of time returns at once and leaves the jump scale alone; the `break` exits
        // below go on to set it to 1.
        if (elapsed > kPullSeconds)
            co_return;
        const Engine::Transform* target = end.Get();
        if (target == nullptr)
            co_return;
        const Vector3 offset = w->getPosition() - target->Position();
        if (1.0f - offset.SqrMagnitude() / (radius * radius) <= 0.0f || !(radius > 0.0f))
            break;
        w->addMovement(Pull(offset, force, radius));
        if (offset.Magnitude() <= 1.0f)
            break;
        co_await Engine::WaitForPhysicsStep{};
    }
    if (AdvancedWalkerController* w = walker.Get())
        w->setJumpMovementScale(1.0f);
}

void AIMovementGear::OnTriggerEnter(Engine::Collider& other)
{
    if (TrackedBots::BotOf(other) == nullptr)
        return;
    Engine::SceneObject* object = other.GetSceneObject();
    if (object->GetComponent<Player_AI>() == nullptr)
        return;
    AdvancedWalkerController* walker = object->GetComponent<AdvancedWalkerController>();
    // The controller may sit on a child of the object that was hit.
    if (walker == nullptr)
        walker = object->GetComponentInChildren<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    walker->StartRoutine(PullRoutine(walker, endPoint, force, radius));
}

} // namespace Wobbly
