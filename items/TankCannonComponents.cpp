#include "items/TankCannonComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/ItemManager.h"
#include "items/TankCannon.h"

namespace Wobbly
{

void RegisterTankCannonComponents()
{
    Engine::ComponentRegistry::Register<UnLimitedCannonballTransmitter>("UnLimitedCannonballTransmitter");
    ItemManager::RegisterItemClass("UnLimitedCannonballTransmitter");
    Engine::ComponentRegistry::Register<LaserCannonBullet>("LaserCannonBullet");
}

} // namespace Wobbly
