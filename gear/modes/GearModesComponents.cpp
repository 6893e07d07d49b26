/*
 * Fills the component registry with the mode gear, the goals and start-point registers directly
 * and the rest through one register function for each other mode.
 */
#include "gear/modes/GearModesComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/Goal.h"
#include "gear/modes/StartPointRegister.h"
#include "gear/modes/ball/BallComponents.h"
#include "gear/modes/bump/BumpComponents.h"
#include "gear/modes/capture/CaptureComponents.h"
#include "gear/modes/territory/TerritoryComponents.h"
#include "gear/modes/party/PartyComponents.h"
#include "gear/modes/survive/SurviveComponents.h"
#include "gear/modes/tank/TankComponents.h"

namespace Wobbly
{

void RegisterGearModesComponents()
{
    using Engine::ComponentRegistry;
    // An entry ties one name to one class, so GoalKillCorvid needs its own although it derives
    // from Goal; a new class here needs its own line too.
    ComponentRegistry::Register<Goal>("Goal");
    ComponentRegistry::Register<GoalKillCorvid>("GoalKillCorvid");
    ComponentRegistry::Register<StartPointRegister>("StartPointRegister");
    ComponentRegistry::Register<StartPointRegister_Pearl>("StartPointRegister_Pearl");
    ComponentRegistry::Register<StartPointRegister_team>("StartPointRegister_team");
    RegisterCaptureComponents();
    RegisterTerritoryComponents();
    RegisterPartyComponents();
    RegisterSurviveComponents();
    RegisterBallComponents();
    RegisterBumpComponents();
    RegisterTankComponents();
}

} // namespace Wobbly
