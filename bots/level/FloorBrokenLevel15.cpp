/*
 * Breaks a floor under contact in two stages: OnBegin starts Arm, which sets play after its delay,
 * and OnContactStay ignores every contact before that.
 */
#include "bots/level/FloorBrokenLevel15.h"

#include "engine/animation/ClipAnimation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneObject.h"

namespace Wobbly
{

void FloorBrokenLevel15::OnBegin()
{
    StartRoutine(Arm());
}

Engine::Routine FloorBrokenLevel15::Arm()
{
    co_await Engine::WaitForSeconds(kArmDelay);
    play = true;
}

void FloorBrokenLevel15::OnContactStay(const Engine::Contact& contact)
{
    if (!play || contact.collider == nullptr ||
        contact.collider->GetSceneObject()->GetLayer() != Engine::PhysicsLayers::NameToLayer("Default"))
        return;
    // The animation is optional and is asked to play on every qualifying contact, while the
    // destruction below is scheduled once.
    if (auto* animation = GetSceneObject()->GetComponent<Engine::ClipAnimation>())
        animation->Play();
    // Every touching step would schedule another destruction; the first one decides.
    if (!breaking)
    {
        breaking = true;
        Engine::Object::Destroy(GetSceneObject(), kBreakDelay);
    }
}

} // namespace Wobbly
