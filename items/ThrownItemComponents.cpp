#include "items/ThrownItemComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/BananaPeel.h"
#include "items/Bomb.h"
#include "items/Boomerang.h"
#include "items/ItemManager.h"

namespace Wobbly
{

namespace
{
template <class T> void RegisterItem(const char* name)
{
    Engine::ComponentRegistry::Register<T>(name);
    ItemManager::RegisterItemClass(name);
}
} // namespace

void RegisterThrownItemComponents()
{
    using Engine::ComponentRegistry;
    RegisterItem<BombTransmitter>("BombTransmitter");
    RegisterItem<BoomerangTransmitter>("BoomerangTransmitter");
    RegisterItem<BananaPeelTransmitter>("BananaPeelTransmitter");
    ComponentRegistry::Register<Bomb>("Bomb");
    ComponentRegistry::Register<BoomArea>("BoomArea");
    ComponentRegistry::Register<Boomerang>("Boomerang");
    ComponentRegistry::Register<BoomerangTriggerArea>("BoomerangTriggerArea");
    ComponentRegistry::Register<BananaPeel>("BananaPeel");
}

} // namespace Wobbly
