#include "gear/hazards/ThrowerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/hazards/Catapult.h"
#include "gear/hazards/Seesaw.h"

namespace Wobbly
{

void RegisterThrowerComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Catapult>("Catapult");
    ComponentRegistry::Register<Ejector>("Ejector");
    ComponentRegistry::Register<SeesawGear>("SeesawGear");
}

} // namespace Wobbly
