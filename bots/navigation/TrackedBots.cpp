/*
 * Keeps a list of bots by instance id that Enter fills, Exit empties and Find searches. Entries
 * hold references that are resolved at each look-up, so null from Find means either an unknown id
 * or a recorded bot whose input is gone.
 */
#include "bots/navigation/TrackedBots.h"

#include "bots/inputs/NpcCharacterInput.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Wobbly
{

NpcCharacterInput* TrackedBots::BotOf(Engine::Collider& other)
{
    Engine::SceneObject* object = other.GetSceneObject();
    if (!object->CompareTag("Player"))
        return nullptr;
    return object->GetComponent<NpcCharacterInput>();
}

NpcCharacterInput* TrackedBots::Find(int32_t id) const
{
    for (const Entry& entry : entries)
    {
        if (entry.id == id)
            return entry.input.Get();
    }
    return nullptr;
}

NpcCharacterInput* TrackedBots::Enter(Engine::Collider& other)
{
    NpcCharacterInput* input = BotOf(other);
    if (input == nullptr)
        return nullptr;
    const int32_t id = other.GetSceneObject()->GetInstanceId();
    for (Entry& entry : entries)
    {
        if (entry.id == id)
        {
            // An object that enters twice keeps its one entry with a fresh reference; ids stay
            // unique, so Exit can stop at the first match.
            entry.input = input;
            return input;
        }
    }
    entries.push_back(Entry{id, input});
    return input;
}

NpcCharacterInput* TrackedBots::Exit(Engine::Collider& other)
{
    // The tag alone is tested, so an entry can be dropped even after the object has lost its
    // input.
    if (!other.GetSceneObject()->CompareTag("Player"))
        return nullptr;
    const int32_t id = other.GetSceneObject()->GetInstanceId();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].id == id)
        {
            NpcCharacterInput* input = entries[i].input.Get();
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return input;
        }
    }
    return nullptr;
}

} // namespace Wobbly
