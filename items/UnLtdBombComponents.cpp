#include "items/UnLtdBombComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/ItemManager.h"
#include "items/UnLtdBomb.h"

namespace Wobbly
{

void RegisterUnLtdBombComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UnLtdBombTransmitter>("UnLtdBombTransmitter");
    ItemManager::RegisterItemClass("UnLtdBombTransmitter");
    ComponentRegistry::Register<UnLtdBomb>("UnLtdBomb");
    ComponentRegistry::Register<UnLtdBoomArea>("UnLtdBoomArea");
    ComponentRegistry::Register<UnLtdBombTriggerArea>("UnLtdBombTriggerArea");
}

} // namespace Wobbly
