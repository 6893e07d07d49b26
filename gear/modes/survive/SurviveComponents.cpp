/*
 * Makes the survive mode's components known to the engine's registry, each under its class name as
 * a string, and installs the object through which other code reaches the hot stages. It is plain
 * start-up wiring with no game logic.
 */
#include "gear/modes/survive/SurviveComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/survive/CarrierAnimation.h"
#include "gear/modes/survive/ForwardDoor.h"
#include "gear/modes/survive/GhostFlyToDoor.h"
#include "gear/modes/survive/Hotstage.h"
#include "gear/modes/survive/Monster.h"
#include "gear/modes/survive/MonsterTrigger.h"
#include "gear/modes/survive/ObstacleSpawners.h"
#include "gear/modes/survive/SurviveMedals.h"

namespace Wobbly
{

// To be called before anything looks up one of these names or uses the `IHotstageLinks` instance.
void RegisterSurviveComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Hotstage>("Hotstage");
    ComponentRegistry::Register<HotStageDoor>("HotStageDoor");
    ComponentRegistry::Register<Monster>("Monster");
    ComponentRegistry::Register<MonsterLevel31>("MonsterLevel31");
    ComponentRegistry::Register<MonsterTrigger>("MonsterTrigger");
    ComponentRegistry::Register<MonsterTriggerLevel31>("MonsterTriggerLevel31");
    ComponentRegistry::Register<ObstacleDevelop>("ObstacleDevelop");
    ComponentRegistry::Register<CarrierAnimation>("CarrierAnimation");
    ComponentRegistry::Register<_Obstacle>("_Obstacle");
    ComponentRegistry::Register<Level09_ForwardDoor>("Level09_ForwardDoor");
    ComponentRegistry::Register<GhostFlyToDoor>("GhostFlyToDoor");
    ComponentRegistry::Register<NumberOfStatistics>("NumberOfStatistics");
    ComponentRegistry::Register<ObstacleLevel22>("ObstacleLevel22");
    // Static, because `SetInstance` is given its address and the object must outlive this call.
    // Calling the function again passes the same object.
    static HotstageLinks links;
    IHotstageLinks::SetInstance(&links);
}

} // namespace Wobbly
