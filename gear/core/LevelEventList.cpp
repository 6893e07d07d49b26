/*
 * Raises the level's listeners in list order, then those added by code. Each is offered to the
 * live components of its target, and a warning is logged when none accepts it.
 */
#include "gear/core/LevelEventList.h"

#include "engine/animation/SignalReceiver.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"

namespace Wobbly
{

void LevelEventList::Invoke() const
{
    for (const Listener& listener : listeners)
    {
        Engine::SceneObject* object = listener.target.Get();
        // A target that is gone is skipped without a warning.
        if (object == nullptr)
            continue;
        bool taken = false;
        for (int i = 0; i < object->ComponentCount(); ++i)
        {
            Engine::Component* component = object->GetComponentAt(i);
            if (component->IsDestroyed())
                continue;
            if (listener.hasArgument)
            {
                // The call stands left of ||, so later components still hear a signal that one has
                // taken.
                if (auto* receiver = dynamic_cast<IArgumentSignalReceiver*>(component))
                    taken = receiver->OnSignal(listener.method, listener.argument) || taken;
            }
            else if (auto* receiver = dynamic_cast<Engine::SignalReceiver*>(component))
                taken = receiver->OnSignal(listener.method) || taken;
        }
        if (!taken)
            Engine::Log::Warning("level event: \"" + listener.method + "\" names no method of " +
                                 object->GetName());
    }
    runtime.Invoke();
}

} // namespace Wobbly
