#pragma once
// The bots inside a hint volume, keyed by the instance id of the entering object: an object counts when
// it is tagged "Player" and carries a bot input. The list is reserved once, so entering and leaving
// allocate nothing for the usual handful of bots.
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class SceneObject;
} // namespace Engine

namespace Wobbly
{

class NpcCharacterInput;

class TrackedBots
{
public:
    struct Entry
    {
        int32_t id = 0;
        Engine::Ref<NpcCharacterInput> input;
    };

    TrackedBots() { entries.reserve(8); }

    // The bot input of a counting object, or null.
    static NpcCharacterInput* BotOf(Engine::Collider& other);
    // Records the collider's bot; the input, or null when the object does not count.
    NpcCharacterInput* Enter(Engine::Collider& other);
    // Forgets the collider's bot; its input when it was recorded and still exists.
    NpcCharacterInput* Exit(Engine::Collider& other);
    NpcCharacterInput* Find(int32_t id) const;

    std::vector<Entry>& Entries() { return entries; }
    const std::vector<Entry>& Entries() const { return entries; }
    size_t Count() const { return entries.size(); }

private:
    std::vector<Entry> entries;
};

} // namespace Wobbly
