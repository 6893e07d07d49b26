/*
 * Filters trigger entries by player and raises the event either directly or through a routine that
 * WaitGrounded runs until GroundedOrGone holds.
 */
#include "gear/core/SelfTrigger.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/GearCommon.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{
namespace
{
bool GroundedOrGone(const Engine::Ref<AdvancedWalkerController>& controller)
{
    AdvancedWalkerController* walker = controller.Get();
    // A destroyed controller also ends the wait; otherwise the routine would never finish.
    return walker == nullptr || walker->IsGrounded();
}
} // namespace

void SelfTrigger::OnTriggerEnter(Engine::Collider& other)
{
    Engine::SceneObject& object = *other.GetSceneObject();
    if (!GearCommon::IsOwnPlayer(object))
        return;
    if (!onGroundCheck)
    {
        triggerEnter.Invoke();
        return;
    }
    // With the ground check on, a player object without this controller raises nothing.
    if (AdvancedWalkerController* controller = object.GetComponent<AdvancedWalkerController>())
        StartRoutine(WaitGrounded(controller));
}

Engine::Routine SelfTrigger::WaitGrounded(Engine::Ref<AdvancedWalkerController> controller)
{
    co_await Engine::WaitUntil(&GroundedOrGone, controller);
    // The wait ends for either reason, so this check separates landing from destruction.
    if (controller.Get() != nullptr)
        triggerEnter.Invoke();
}

void SelfTrigger::Fields(Engine::FieldVisitor& f)
{
    f.Field("triggerEnter", triggerEnter);
    f.Field("onGroundCheck", onGroundCheck);
}

} // namespace Wobbly
