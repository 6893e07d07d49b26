/*
 * Ties the names used in scene and template data to the component types that implement them, then
 * makes the bots' rules the current ones for bot characters. Some types are registered here
 * directly and others through helper functions that cover a whole family, such as inputs or tree
 * tasks. It has to run before anything looks up one of these names, and before a bot is hit or
 * attacks.
 */
#include "bots/BotComponents.h"

#include "bots/AIProvider.h"
#include "bots/BotCharacter.h"
#include "bots/Duck_AI.h"
#include "bots/NpcBehaviour.h"
#include "bots/inputs/LevelInputs.h"
#include "bots/inputs/ModeInputs.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/level/DispatchBoxLunch.h"
#include "bots/level/Floor.h"
#include "bots/level/FloorBrokenLevel15.h"
#include "bots/level/NpcReviseTarget.h"
#include "bots/level/TimelineLoopSignal.h"
#include "bots/level/TrainStart.h"
#include "bots/navigation/AIMovementGear.h"
#include "bots/navigation/AIPathPointManager.h"
#include "bots/navigation/AiAttackBehaviour.h"
#include "bots/navigation/AiPoint.h"
#include "bots/navigation/AiRandomMoveBehaviour.h"
#include "bots/navigation/AiTriggerArea.h"
#include "bots/navigation/AutoAddNavMeshObstacle.h"
#include "bots/navigation/CurveAttackArea.h"
#include "bots/navigation/DefendArea.h"
#include "bots/navigation/DodgeArea.h"
#include "bots/navigation/FallArea32.h"
#include "bots/navigation/GravitationArea.h"
#include "bots/navigation/JumpArea.h"
#include "bots/navigation/PathManager.h"
#include "bots/navigation/PathSection.h"
#include "bots/navigation/PathSwitcher.h"
#include "bots/navigation/WaitArea.h"
#include "bots/navigation/WarningArea.h"
#include "bots/tree-tasks/DuckTasks.h"
#include "bots/tree-tasks/TreeTasks.h"
#include "engine/animation/WaypointPath.h"
#include "engine/assets/ComponentRegistry.h"
#include "player/character/Player_AI.h"

namespace Wobbly
{

// The names are data, not just labels: a class can be renamed freely in code, but changing its
// string cuts off the scenes and templates that mention it. A new bot component needs a line here,
// or in one of the helpers, before data can refer to it. The rules are installed last, as a
// pointer to a single object that lives until the program ends, so repeating that step changes
// nothing.
void RegisterBotComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<AIProvider>("AIProvider");
    ComponentRegistry::Register<BotCharacter>("BotCharacter");
    ComponentRegistry::Register<NpcBehaviour>("NpcBehaviour");
    ComponentRegistry::Register<NpcCharacterInput>("NpcCharacterInput");
    // The five helpers from here on register their own groups. A type that belongs to one of them
    // is added there and not in this list.
    RegisterLevelInputs();
    RegisterModeInputs();
    RegisterTreeTasks();
    RegisterDuckCharacters();
    RegisterDuckTreeTasks();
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
    ComponentRegistry::Register<DodgeArea>("DodgeArea");
    ComponentRegistry::Register<ParallelDodgeArea>("ParallelDodgeArea");
    ComponentRegistry::Register<CurveAttackArea>("CurveAttackArea");
    ComponentRegistry::Register<DefendArea>("DefendArea");
    // Here the name comes from a constant on the class, so code that needs the same name can share
    // it and the two cannot drift apart.
    ComponentRegistry::Register<NpcReviseTarget>(NpcReviseTarget::TypeName);
    ComponentRegistry::Register<WarningArea>("WarningArea");
    ComponentRegistry::Register<PathManager>("PathManager");
    ComponentRegistry::Register<PathNode>("PathNode");
    ComponentRegistry::Register<GravitationArea>("GravitationArea");
    ComponentRegistry::Register<AIMovementGear>("AIMovementGear");
    ComponentRegistry::Register<FallArea32>("FallArea32");
    ComponentRegistry::Register<ResetPosition>("ResetPosition");
    ComponentRegistry::Register<AutoAddNavMeshObstacle>("AutoAddNavMeshObstacle");
    ComponentRegistry::Register<AiTriggerArea>("AiTriggerArea");
    ComponentRegistry::Register<AiAttackBehaviour>("AiAttackBehaviour");
    ComponentRegistry::Register<AiRandomMoveBehaviour>("AiRandomMoveBehaviour");
    ComponentRegistry::Register<AiPoint>("AiPoint");
    ComponentRegistry::Register<FloorBrokenLevel15>("FloorBrokenLevel15");
    ComponentRegistry::Register<Floor>("Floor");
    ComponentRegistry::Register<DispatchBoxLunch>("DispatchBoxLunch");
    ComponentRegistry::Register<TrainStart>("TrainStart");
    ComponentRegistry::Register<TimelineLoopSignal>("TimelineLoopSignal");
    ComponentRegistry::Register<TimeLineEnd>("TimeLineEnd");
    // The unusual spelling is part of the registered name and has to match the data letter for
    // letter.
    ComponentRegistry::Register<level14Timelinelook>("level14Timelinelook");
    // Path sections sit beside the engine's smooth path, which nothing else registers yet.
    if (!ComponentRegistry::Contains("WaypointPath"))
        ComponentRegistry::Register<Engine::WaypointPath>("WaypointPath");
    // A bot character's hits, attacks, ragdoll and avatar follow the bots' rules.
    IBotCharacterRules::SetCurrent(&BotCharacter::Rules());
}

} // namespace Wobbly
