/*
 * Makes the level inputs known in two places: to the component registry by type name, and to the
 * bot set-up's static tables by scene id or bot mode. The set-up calls the factory it finds there
 * with the bot's object and gets back an input of exactly that type, new or already present. This
 * has to run before bots are set up, since a scene without an entry gets the generic input.
 */
#include "bots/inputs/LevelInputs.h"

#include "bots/NpcBehaviour.h"
#include "bots/inputs/NpcCharacterInputLevel15.h"
#include "bots/inputs/NpcCharacterInputLevel19.h"
#include "bots/inputs/NpcCharacterInputLevel25.h"
#include "bots/inputs/NpcCharacterInputLevel32.h"
#include "bots/inputs/NpcCharacterInputLevel9.h"
#include "engine/assets/ComponentRegistry.h"

namespace Wobbly
{

void RegisterLevelInputs()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<NpcCharacterInputLevel32>("NpcCharacterInputLevel32");
    ComponentRegistry::Register<NpcCharacterInputLevel_15>("NpcCharacterInputLevel_15");
    ComponentRegistry::Register<NpcCharacterInputLevel9>("NpcCharacterInputLevel9");
    ComponentRegistry::Register<NpcCharacterInputLevel19>("NpcCharacterInputLevel19");
    ComponentRegistry::Register<NpcCharacterInputLevel25>("NpcCharacterInputLevel25");

    auto& scenes = NpcBehaviour::AIConfig();
    // Assigned by key, so a second call writes the same entries again and doubles none.
    scenes[LevelInputScenes::kRedLight] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputLevel32>(object); };
    scenes[LevelInputScenes::kBreakingFloor] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputLevel_15>(object); };
    scenes[LevelInputScenes::kSurviveTrack] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputLevel9>(object); };
    scenes[LevelInputScenes::kPassPoints] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputLevel19>(object); };
    NpcBehaviour::ModeInputs()[NPCType::Level25] = [](Engine::SceneObject& object)
    { return NpcBehaviour::AddInput<NpcCharacterInputLevel25>(object); };
}

} // namespace Wobbly
