/*
 * Fills the engine's component registry with the item classes and supplies the two adapters
 * through which other gear code reaches items. The adapters hold no state of their own: they look
 * up the current item manager, the gear factory or a component on the object they are given at
 * each call. RegisterItemComponents has to run before levels load, because item templates are
 * recognised by the class names entered here.
 */
#include "items/ItemComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "gear/core/GearFactory.h"
#include "gear/hazards/CarriedItems.h"
#include "items/AcceleratedShoe.h"
#include "items/BananaPeel.h"
#include "items/Invincible.h"
#include "items/ItemBattleBoxComponents.h"
#include "items/ItemBox.h"
#include "items/ItemBoxGroup.h"
#include "items/ItemManager.h"
#include "items/ItemObjectBase.h"
#include "items/ItemTriggerArea.h"
#include "items/StatusItemComponents.h"
#include "items/ThrownItemComponents.h"
#include "items/_AirItemBox.h"
#include "items/_ItemBox.h"
#include "player/items/ItemSlotServices.h"

namespace Wobbly
{

namespace
{

// The item slot's view of the level's catalogue and of the gear factory.
class ItemSlotWorld final : public IItemSlotWorld
{
public:
    ItemBase* GetItem(int32_t id) override
    {
        // Looked up on every call because the manager belongs to the level and can change or be
        // absent; without one the id finds nothing.
        ItemManager* manager = ItemManager::instance();
        return manager != nullptr ? manager->GetItem(id) : nullptr;
    }
    std::string ObjectNameOf(int32_t id) override
    {
        ItemManager* manager = ItemManager::instance();
        return manager != nullptr ? manager->ObjectNameOf(id) : std::string();
    }
    void DestroyGear(Engine::SceneObject& object) override { GearFactory::Instance()->Destroy(&object); }
    bool IsPeelTouchedBy(Engine::SceneObject& object, Engine::SceneObject& character) override
    {
        BananaPeel* peel = object.GetComponent<BananaPeel>();
        return peel != nullptr && peel->Touches(character);
    }
};

// What belts, borders and fountains carry: banana peels and flying item boxes.
class CarriedItems final : public ICarriedItems
{
public:
    Engine::SceneObject* FindBananaPeel(Engine::SceneObject& object) override
    {
        BananaPeel* peel = BananaPeel::Of(object);
        return peel != nullptr ? peel->GetSceneObject() : nullptr;
    }
    Engine::SceneObject* FindAirItemBox(Engine::SceneObject& object) override
    {
        // A part of the box, such as a child with a collider, resolves to the object that holds
        // the box component, so the caller handles the whole box.
        _AirItemBox* box = object.GetComponentInParent<_AirItemBox>(true);
        return box != nullptr ? box->GetSceneObject() : nullptr;
    }
};

} // namespace

void RegisterItemComponents()
{
    using Engine::ComponentRegistry;
    // RegisterItem also enters the name in the manager's set of item classes; with plain Register,
    // ReadItemTemplate would skip the component and report a template without an item.
    RegisterItem<Invincible>("Invincible");
    RegisterItem<AcceleratedShoe>("AcceleratedShoe");
    RegisterItem<UnLtdAcceleratedShoe>("UnLtdAcceleratedShoe");
    ComponentRegistry::Register<ItemManager>("ItemManager");
    ComponentRegistry::Register<ItemManagerRank>("ItemManagerRank");
    ComponentRegistry::Register<ItemBoxGroup>("ItemBoxGroup");
    ComponentRegistry::Register<ItemBox>("ItemBox");
    ComponentRegistry::Register<ItemBoxAssigned>("ItemBoxAssigned");
    ComponentRegistry::Register<_ItemBox>("_ItemBox");
    ComponentRegistry::Register<_AirItemBox>("_AirItemBox");
    ComponentRegistry::Register<ItemBoxOnce>("ItemBoxOnce");
    ComponentRegistry::Register<ItemTriggerArea>("ItemTriggerArea");
    ComponentRegistry::Register<WallType>("WallType");
    RegisterThrownItemComponents();
    RegisterStatusItemComponents();
    RegisterItemBattleBoxComponents();
    // Static because SetCurrent is given only the address, which has to stay valid after this
    // function returns.
    static ItemSlotWorld world;
    IItemSlotWorld::SetCurrent(&world);
    static CarriedItems carried;
    ICarriedItems::SetCurrent(&carried);
}

} // namespace Wobbly
