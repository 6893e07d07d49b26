/*
 * Makes the cannon known as an item and its laser shot as a component, under the names given here.
 */
#include "items/TankCannonComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/ItemComponents.h"
#include "items/TankCannon.h"

namespace Wobbly
{

void RegisterTankCannonComponents()
{
    RegisterItem<UnLimitedCannonballTransmitter>("UnLimitedCannonballTransmitter");
    Engine::ComponentRegistry::Register<LaserCannonBullet>("LaserCannonBullet");
}

} // namespace Wobbly
