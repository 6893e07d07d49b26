/*
 * Fills two lookups with the same three bot inputs: ComponentRegistry gets each type under its
 * string name, and the table behind NpcBehaviour::ModeInputs gets one function per NPCType that
 * adds the matching input to a given object.
 */
#include "bots/inputs/ModeInputs.h"

#include "bots/NpcBehaviour.h"
#include "bots/inputs/NpcCharacterInputBumpper.h"
#include "bots/inputs/NpcCharacterInputHunt.h"
#include "bots/inputs/NpcCharacterInputOccupy.h"
#include "engine/assets/ComponentRegistry.h"

namespace Wobbly
{

void RegisterModeInputs()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<NpcCharacterInputOccupy>("NpcCharacterInputOccupy");
    ComponentRegistry::Register<NpcCharacterInputBumpper>("NpcCharacterInputBumpper");
    ComponentRegistry::Register<NpcCharacterInputHunt>("NpcCharacterInputHunt");

    // Bound by reference so that the assignments land in NpcBehaviour's own table; a plain auto
    // would fill a copy.
    auto& modes = NpcBehaviour::ModeInputs();
    modes[NPCType::Occupy] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputOccupy>(object); };
    modes[NPCType::Bumpper] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputBumpper>(object); };
    modes[NPCType::Hunt] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputHunt>(object); };
}

} // namespace Wobbly
