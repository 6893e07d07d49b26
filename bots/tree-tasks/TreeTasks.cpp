#include "bots/tree-tasks/TreeTasks.h"

#include "bots/tree-tasks/MovementTasks.h"
#include "bots/tree-tasks/PerceptionTasks.h"
#include "engine/behaviour/TaskRegistry.h"

namespace Wobbly
{

void RegisterTreeTasks()
{
    using Engine::TaskRegistry;
    TaskRegistry::Register<CanSeeItems>("CanSeeItems");
    TaskRegistry::Register<CanSeeItems4Target>("CanSeeItems4Target");
    TaskRegistry::Register<CanSeeBomb>("CanSeeBomb");
    TaskRegistry::Register<GetSafePosition>("GetSafePosition");
    TaskRegistry::Register<ReallyBombed>("ReallyBombed");
    TaskRegistry::Register<IsCurrBombExplode>("IsCurrBombExplode");
    TaskRegistry::Register<Wait4Bombed>("Wait4Bombed");
    TaskRegistry::Register<PutBomb>("PutBomb");
    TaskRegistry::Register<RandomTarget>("RandomTarget");
    TaskRegistry::Register<CanArriveNearby>("CanArriveNearby");
    TaskRegistry::Register<RayCastFromSelf>("RayCastFromSelf");
    TaskRegistry::Register<QueriesHitTriggers>("QueriesHitTriggers");
    TaskRegistry::Register<AIMove>("AIMove");
    TaskRegistry::Register<AIStop>("AIStop");
    TaskRegistry::Register<AIRandomMove>("AIRandomMove");
    TaskRegistry::Register<AIJump>("AIJump");
    TaskRegistry::Register<AIAttack>("AIAttack");
    TaskRegistry::Register<BeFool>("BeFool");
    TaskRegistry::Register<CheckArrival>("CheckArrival");
    TaskRegistry::Register<CheckArrival31>("CheckArrival31");
    TaskRegistry::Register<AICanStart31>("AICanStart31");
    TaskRegistry::Register<GetCountOfPlayer>("GetCountOfPlayer");
    TaskRegistry::Register<GetPassPoint>("GetPassPoint");
    TaskRegistry::Register<IsGameStart>("IsGameStart");
    TaskRegistry::Register<Timer>("Timer");
    TaskRegistry::Register<SetDestination>("SetDestination");
}

} // namespace Wobbly
