/*
 * Hands two component types to the engine's registry, each under a string equal to its class name.
 */
#include "gear/modes/tank/TankComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/tank/EnterTank.h"
#include "gear/modes/tank/TeamOnlyArea.h"

namespace Wobbly
{

void RegisterTankComponents()
{
    Engine::ComponentRegistry::Register<TeamOnlyArea>("TeamOnlyArea");
    Engine::ComponentRegistry::Register<EnterTank>("EnterTank");
}

} // namespace Wobbly
