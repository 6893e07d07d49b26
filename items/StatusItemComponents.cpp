/*
 * Enters the status items' types in the component registry under fixed names, to be run before
 * anything looks those names up. Types used from the item slot go through RegisterItem, and the
 * objects they leave in the world are registered directly.
 */
#include "items/StatusItemComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/Dash.h"
#include "items/ElectricBall.h"
#include "items/Flight.h"
#include "items/Hide.h"
#include "items/IceItem.h"
#include "items/InkBottle.h"
#include "items/ItemComponents.h"
#include "items/ItemManager.h"
#include "items/SeeThrough.h"
#include "items/ThunderCloud.h"

namespace Wobbly
{

void RegisterStatusItemComponents()
{
    using Engine::ComponentRegistry;
    RegisterItem<Dash2>("Dash2");
    RegisterItem<Dash>("Dash");
    RegisterItem<ElectricBall>("ElectricBall");
    RegisterItem<HeliCap>("HeliCap");
    RegisterItem<HeliCapAdd>("HeliCapAdd");
    RegisterItem<Hide>("Hide");
    RegisterItem<SeeThrough>("SeeThrough");
    RegisterItem<IceCycleTransmitter>("IceCycleTransmitter");
    // A world object has its own entry beside its transmitter's; a template that names an
    // unregistered component could not be resolved.
    ComponentRegistry::Register<IceCycle>("IceCycle");
    RegisterItem<InkBottleTransmitter>("InkBottleTransmitter");
    ComponentRegistry::Register<InkBottle>("InkBottle");
    ComponentRegistry::Register<InkBottleArea>("InkBottleArea");
    RegisterItem<ThunderCloudTransmitter>("ThunderCloudTransmitter");
    ComponentRegistry::Register<ThunderCloud>("ThunderCloud");
    ComponentRegistry::Register<ThunderBall>("ThunderBall");
}

} // namespace Wobbly
