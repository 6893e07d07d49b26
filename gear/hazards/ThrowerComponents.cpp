/*
 * Ties the throwers family's C++ component types to the string names under which the component
 * registry knows them. A single call installs the cannon shots and then registers the types one
 * after another. The string is the key and the template argument the type, so renaming a class
 * does not change its key, and a new component of the family needs its own line here to be found
 * by name.
 */
#include "gear/hazards/ThrowerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/hazards/Bubbles.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/Catapult.h"
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/SmallSpawners.h"
#include "gear/hazards/WallCreator.h"
#include "gear/hazards/WoodLogs.h"

namespace Wobbly
{

void RegisterThrowerComponents()
{
    using Engine::ComponentRegistry;
    InstallCannonShots();
    ComponentRegistry::Register<Catapult>("Catapult");
    ComponentRegistry::Register<Ejector>("Ejector");
    ComponentRegistry::Register<SeesawGear>("SeesawGear");
    ComponentRegistry::Register<WallCreator>("WallCreator");
    ComponentRegistry::Register<SmoothPath>("SmoothPath");
    ComponentRegistry::Register<DropBoomArea>("DropBoomArea");
    ComponentRegistry::Register<Cannon>("Cannon");
    ComponentRegistry::Register<CannonBullet>("CannonBullet");
    ComponentRegistry::Register<CannonBulletDolly>("CannonBulletDolly");
    // The leading underscore is part of the key: "Cannon" and "_Cannon" are separate entries for
    // separate types, so neither can stand in for the other.
    ComponentRegistry::Register<_Cannon>("_Cannon");
    ComponentRegistry::Register<_DuckCannon>("_DuckCannon");
    ComponentRegistry::Register<CannonSwitch>("CannonSwitch");
    ComponentRegistry::Register<Bubble>("Bubble");
    ComponentRegistry::Register<BubbleGenerator>("BubbleGenerator");
    ComponentRegistry::Register<BoomGenerator>("BoomGenerator");
    ComponentRegistry::Register<BoomerangTransmitterGear>("BoomerangTransmitterGear");
    ComponentRegistry::Register<Point_warningQuad>("Point_warningQuad");
    ComponentRegistry::Register<Stone>("Stone");
    ComponentRegistry::Register<WoodLog>("WoodLog");
    ComponentRegistry::Register<WoodLogCleaner>("WoodLogCleaner");
    ComponentRegistry::Register<WoodBroken>("WoodBroken");
    ComponentRegistry::Register<WallBroken>("WallBroken");
    ComponentRegistry::Register<WoodLogSpawner>("WoodLogSpawner");
    ComponentRegistry::Register<WoodLogSimple>("WoodLogSimple");
    ComponentRegistry::Register<WoodLogSpawnerSimple>("WoodLogSpawnerSimple");
}

} // namespace Wobbly
