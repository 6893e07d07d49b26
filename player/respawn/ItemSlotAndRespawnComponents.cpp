/*
 * Fills the engine's component registry with the classes of the item slot and the respawn system,
 * each under a fixed text name.
 */
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/respawn/AIResetBehaviour.h"
#include "player/respawn/PlayerResetBehaviour.h"
#include "player/respawn/ResetTrigger.h"
#include "player/respawn/SavePoint.h"
#include "player/respawn/SavePointGroup.h"
#include "player/respawn/SavePointGroupWithTeam.h"

namespace Wobbly
{

// The names are plain strings, not derived from the types. Renaming a class therefore must not
// change its string, or existing templates and scenes would no longer find it.
void RegisterItemSlotAndRespawnComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<PlayerItemBehaviour>("PlayerItemBehaviour");
    ComponentRegistry::Register<PlayerResetBehaviour>("PlayerResetBehaviour");
    ComponentRegistry::Register<AIResetBehaviour>("AIResetBehaviour");
    ComponentRegistry::Register<SavePoint>("SavePoint");
    ComponentRegistry::Register<SavePointGroup>("SavePointGroup");
    // Level variants are registered under their own names, so a scene picks the variant by name
    // and no code here chooses between them.
    ComponentRegistry::Register<SavePointGroupLevel31>("SavePointGroupLevel31");
    ComponentRegistry::Register<SavePointGroupWithTeam>("SavePointGroupWithTeam");
    ComponentRegistry::Register<ResetTrigger>("ResetTrigger");
    ComponentRegistry::Register<ResetTriggerForLevel32>("ResetTriggerForLevel32");
    ComponentRegistry::Register<ResetTriggerForLevel6>("ResetTriggerForLevel6");
}

} // namespace Wobbly
