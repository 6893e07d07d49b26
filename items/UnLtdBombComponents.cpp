/*
 * Registers the four grid bomb classes by name, the held item through the item helper and the rest
 * straight with the component registry.
 */
#include "items/UnLtdBombComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/ItemComponents.h"
#include "items/UnLtdBomb.h"

namespace Wobbly
{

void RegisterUnLtdBombComponents()
{
    using Engine::ComponentRegistry;
    RegisterItem<UnLtdBombTransmitter>("UnLtdBombTransmitter");
    // The placed bomb derives from ItemObjectBase, not ItemTransmitterBase, so it bypasses
    // RegisterItem.
    ComponentRegistry::Register<UnLtdBomb>("UnLtdBomb");
    ComponentRegistry::Register<UnLtdBoomArea>("UnLtdBoomArea");
    ComponentRegistry::Register<UnLtdBombTriggerArea>("UnLtdBombTriggerArea");
}

} // namespace Wobbly
