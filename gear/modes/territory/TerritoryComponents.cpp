#include "gear/modes/territory/TerritoryComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/modes/territory/FloorManagerLevel25.h"
#include "gear/modes/territory/Level_25TimeLineTrigger.h"

namespace Wobbly
{

void RegisterTerritoryComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<FloorManagerLevel25>("FloorManagerLevel25");
    ComponentRegistry::Register<FloorPropertyLevel25>("FloorPropertyLevel25");
    ComponentRegistry::Register<FloorTriggerLevel25>("FloorTriggerLevel25");
    ComponentRegistry::Register<Level_25TimeLineTrigger>("Level_25TimeLineTrigger");
    ComponentRegistry::Register<FloorMaterialPropertyBlock>("FloorMaterialPropertyBlock");
}

} // namespace Wobbly
