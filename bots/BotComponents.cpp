#include "bots/BotComponents.h"

#include "bots/AIProvider.h"
#include "bots/BotCharacter.h"
#include "bots/NpcBehaviour.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/navigation/AIPathPointManager.h"
#include "bots/navigation/JumpArea.h"
#include "bots/navigation/PathSection.h"
#include "bots/navigation/PathSwitcher.h"
#include "bots/navigation/WaitArea.h"
#include "engine/animation/WaypointPath.h"
#include "engine/assets/ComponentRegistry.h"
#include "player/character/Player_AI.h"

namespace Wobbly
{

void RegisterBotComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<AIProvider>("AIProvider");
    ComponentRegistry::Register<BotCharacter>("BotCharacter");
    ComponentRegistry::Register<NpcBehaviour>("NpcBehaviour");
    ComponentRegistry::Register<NpcCharacterInput>("NpcCharacterInput");
    ComponentRegistry::Register<PathSection>("PathSection");
    ComponentRegistry::Register<PathSwitcher>("PathSwitcher");
    ComponentRegistry::Register<SectionPath>("SectionPath");
    ComponentRegistry::Register<PathController>("PathController");
    ComponentRegistry::Register<AIPathPointManager>("AIPathPointManager");
    ComponentRegistry::Register<AIPathPointLevel19>("AIPathPointLevel19");
    ComponentRegistry::Register<JumpArea>("JumpArea");
    ComponentRegistry::Register<JumpArea19>("JumpArea19");
    ComponentRegistry::Register<AutoAddJumpArea>("AutoAddJumpArea");
    ComponentRegistry::Register<WaitArea>("WaitArea");
    // Path sections sit beside the engine's smooth path, which nothing else registers yet.
    if (!ComponentRegistry::Contains("WaypointPath"))
        ComponentRegistry::Register<Engine::WaypointPath>("WaypointPath");
    // A bot character's hits, attacks, ragdoll and avatar follow the bots' rules.
    IBotCharacterRules::SetCurrent(&BotCharacter::Rules());
}

} // namespace Wobbly
