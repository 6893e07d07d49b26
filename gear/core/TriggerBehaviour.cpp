/*
 * Forwards the engine's three trigger callbacks to their own event and keeps no state, so a stay
 * or exit passes without a check for an earlier entry.
 */
#include "gear/core/TriggerBehaviour.h"

namespace Wobbly
{

void TriggerBehaviour::OnTriggerEnter(Engine::Collider& other)
{
    if (!onTriggerEnter.Empty())
        onTriggerEnter.Invoke(other);
}

void TriggerBehaviour::OnTriggerStay(Engine::Collider& other)
{
    if (!onTriggerStay.Empty())
        onTriggerStay.Invoke(other);
}

void TriggerBehaviour::OnTriggerExit(Engine::Collider& other)
{
    if (!onTriggerExit.Empty())
        onTriggerExit.Invoke(other);
}

} // namespace Wobbly
