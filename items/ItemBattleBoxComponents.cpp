/*
 * Ties each component class to the string by which content names it, so the type can be created
 * from loaded data. Renaming a class must leave its string unchanged, or existing content no
 * longer finds it.
 */
#include "items/ItemBattleBoxComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/ItemBoxField.h"
#include "items/ItemSpawner.h"
#include "items/PropBox.h"

namespace Wobbly
{

void RegisterItemBattleBoxComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<BombChange>("BombChange");
    ComponentRegistry::Register<SetItemNum>("SetItemNum");
    ComponentRegistry::Register<ItemBoxManager>("ItemBoxManager");
    ComponentRegistry::Register<ItemBoxAddManager>("ItemBoxAddManager");
    ComponentRegistry::Register<RandomCreatItem>("RandomCreatItem");
    ComponentRegistry::Register<CreatePropPoint>("CreatePropPoint");
}

} // namespace Wobbly
