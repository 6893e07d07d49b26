#include "gear/hazards/ThrowerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/hazards/Catapult.h"
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/WallCreator.h"
#include "gear/hazards/WoodLogs.h"

namespace Wobbly
{

void RegisterThrowerComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Catapult>("Catapult");
    ComponentRegistry::Register<Ejector>("Ejector");
    ComponentRegistry::Register<SeesawGear>("SeesawGear");
    ComponentRegistry::Register<WallCreator>("WallCreator");
    ComponentRegistry::Register<WoodLog>("WoodLog");
    ComponentRegistry::Register<WoodLogCleaner>("WoodLogCleaner");
    ComponentRegistry::Register<WoodBroken>("WoodBroken");
    ComponentRegistry::Register<WallBroken>("WallBroken");
    ComponentRegistry::Register<WoodLogSpawner>("WoodLogSpawner");
    ComponentRegistry::Register<WoodLogSimple>("WoodLogSimple");
    ComponentRegistry::Register<WoodLogSpawnerSimple>("WoodLogSpawnerSimple");
}

} // namespace Wobbly
