/*
 * Binds each movement-status gear class to the string by which level data and templates name it,
 * as in a component entry whose type is "IceObject", so that loading can create the class from
 * data.
 */
#include "gear/hazards/StatusComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "gear/hazards/CakeCream.h"
#include "gear/hazards/ElasticGear.h"
#include "gear/hazards/ElectricStone.h"
#include "gear/hazards/GravityGear.h"
#include "gear/hazards/IceGear.h"
#include "gear/hazards/IceSurface.h"

namespace Wobbly
{

// Has to run before content that uses these names is loaded. The strings are part of the content
// format: a renamed class keeps its old string, or existing content stops finding it.
void RegisterStatusComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<IceMaker>("IceMaker");
    ComponentRegistry::Register<IceObject>("IceObject");
    ComponentRegistry::Register<SimulatedTrajectory>("SimulatedTrajectory");
    ComponentRegistry::Register<Ice>("Ice");
    ComponentRegistry::Register<IceObstacle>("IceObstacle");
    // The plain and the underscored names are different classes, so each needs its own entry.
    ComponentRegistry::Register<BalanceCube>("BalanceCube");
    ComponentRegistry::Register<_BalanceCube>("_BalanceCube");
    ComponentRegistry::Register<Planet>("Planet");
    ComponentRegistry::Register<SphereGravity>("SphereGravity");
    ComponentRegistry::Register<CakeCream>("CakeCream");
    ComponentRegistry::Register<ElectricStone>("ElectricStone");
    ComponentRegistry::Register<ElectricStonePlain>("ElectricStonePlain");
    ComponentRegistry::Register<ElasticBehaviour>("ElasticBehaviour");
    ComponentRegistry::Register<_ElasticBehaviour>("_ElasticBehaviour");
    ComponentRegistry::Register<ElasticArea>("ElasticArea");
    ComponentRegistry::Register<FountainGear>("FountainGear");
    ComponentRegistry::Register<SpeedBump>("SpeedBump");
    ComponentRegistry::Register<AcceleratorBox>("AcceleratorBox");
    ComponentRegistry::Register<IceSurface>("IceSurface");
}

} // namespace Wobbly
