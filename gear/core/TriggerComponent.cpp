/*
 * Moves each character through two containers: entry puts it in enterPlayers with a running wait,
 * landing moves it to hitPlayers and raises triggerEnter, and leaving takes it out of whichever
 * holds it. Removal from hitPlayers is what raises triggerExit, so a character still waiting
 * leaves silently. A sweep routine started in OnBegin does the same for counted characters that
 * were destroyed.
 */
#include "gear/core/TriggerComponent.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// Also ends the wait for a walker that is gone or already counted, so WaitGrounded can always drop
// its entry instead of waiting for a landing that may not come.
bool Settled(const Engine::Ref<AdvancedWalkerController>& controller, const TriggerComponent* area)
{
    AdvancedWalkerController* walker = controller.Get();
    return walker == nullptr || area->IsCounted(*walker) || walker->IsGrounded();
}
} // namespace

void TriggerComponent::OnBegin()
{
    StartRoutine(SweepDestroyed());
}

bool TriggerComponent::IsCounted(const AdvancedWalkerController& controller) const
{
    // An entry whose walker was destroyed gives null and so matches no controller.
    return std::any_of(hitPlayers.begin(), hitPlayers.end(),
                       [&controller](const Engine::Ref<AdvancedWalkerController>& entry)
                       { return entry.Get() == &controller; });
}

bool TriggerComponent::IsWaiting(const AdvancedWalkerController& controller) const
{
    return enterPlayers.count(controller.GetInstanceId()) != 0;
}

Engine::Routine TriggerComponent::SweepDestroyed()
{
    while (true)
    {
        co_await Engine::WaitForSeconds(kSweepInterval);
        // Runs from the back because an erase shifts only the entries behind it, which were
        // already checked. With three entries of which 1 and 2 are gone, it erases 2, then 1, then
        // keeps 0.
        for (size_t i = hitPlayers.size(); i-- > 0;)
        {
            if (hitPlayers[i].Get() != nullptr)
                continue;
            triggerExit.Invoke();
            hitPlayers.erase(hitPlayers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The key comes separately because the id can no longer be read from a walker destroyed during the
// wait.
Engine::Routine TriggerComponent::WaitGrounded(Engine::Ref<AdvancedWalkerController> controller, int32_t key)
{
    co_await Engine::WaitUntil(&Settled, controller, static_cast<const TriggerComponent*>(this));
    // Erased on every outcome; a leftover entry would make IsWaiting refuse the character's next
    // entry.
    enterPlayers.erase(key);
    AdvancedWalkerController* walker = controller.Get();
    if (walker == nullptr || IsCounted(*walker))
        co_return;
    hitPlayers.emplace_back(walker);
    triggerEnter.Invoke();
}

void TriggerComponent::OnTriggerEnter(Engine::Collider& other)
{
    AdvancedWalkerController* controller = other.GetComponent<AdvancedWalkerController>();
    if (controller == nullptr || IsCounted(*controller) || IsWaiting(*controller))
        return;
    const int32_t key = controller->GetInstanceId();
    // The entry must exist before the routine starts: a wait that ends at once erases it, and one
    // added afterwards would stay behind.
    enterPlayers[key].first = controller;
    const Engine::RoutineHandle wait = StartRoutine(WaitGrounded(controller, key));
    // The wait may have ended at once (and taken its entry away).
    if (auto it = enterPlayers.find(key); it != enterPlayers.end())
        it->second.second = wait;
}

void TriggerComponent::OnTriggerExit(Engine::Collider& other)
{
    AdvancedWalkerController* controller = other.GetComponent<AdvancedWalkerController>();
    if (controller == nullptr)
        return;
    auto waiting = enterPlayers.find(controller->GetInstanceId());
    if (waiting != enterPlayers.end())
    {
        // Stopped before the erase, since the handle is stored in the entry.
        StopRoutine(waiting->second.second);
        enterPlayers.erase(waiting);
    }
    auto counted = std::find_if(hitPlayers.begin(), hitPlayers.end(),
                                [controller](const Engine::Ref<AdvancedWalkerController>& entry)
                                { return entry.Get() == controller; });
    if (counted == hitPlayers.end())
        return;
    hitPlayers.erase(counted);
    triggerExit.Invoke();
}

void TriggerComponent::Fields(Engine::FieldVisitor& f)
{
    f.Field("triggerEnter", triggerEnter);
    f.Field("triggerExit", triggerExit);
}

} // namespace Wobbly
