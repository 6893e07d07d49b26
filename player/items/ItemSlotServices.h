#pragma once
// What the item slot asks of the items and of the layers above `player/`, as small interfaces: the
// item objects and the item catalogue belong to the items (the rules on item ids sit below, in
// GearItemRules.h), the pick-up effect
// and the other effects on the character to the battle presentation. Each side installs its part when
// it exists; an absent part skips its calls (a dedicated server has no presentation, a test may have no
// items).
//
// - IPlayerItem: an item object (the items' base class implements it on the item's component).
// - IItemSlotWorld: the level's item catalogue and the gear factory's removal.
// - IItemSlotPresentation: effects on the character, the item button's cancel spot and the camera of
//   the tank cannon.
// - IAiTriggerArea: marks the bot's trigger area among the character's children.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/items/GearItemType.h"

#include <cstdint>
#include <string>

namespace Engine
{
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class ItemBase;

class IPlayerItem
{
public:
    virtual ~IPlayerItem() = default;

    // The component that carries the item: the item is gone once it is destroyed.
    virtual Engine::Component& ItemComponent() = 0;
    // What the event hub's item events carry.
    virtual ItemBase* AsItemBase() = 0;

    virtual int32_t ItemType() const = 0;
    // The aim: angle in degrees and position, written by the item's aim controller and by the slot.
    virtual float ShootAngle() const = 0;
    virtual void SetShootAngle(float angle) = 0;
    virtual Engine::Vector3 ShootPosition() const = 0;
    virtual void SetShootPosition(Engine::Vector3 position) = 0;
    // The item stays in the slot after a use.
    virtual bool UnLimited() const = 0;
    // Bound to an owner.
    virtual bool HasOwner() const = 0;
    // Seconds between two uses of an item that comes back after each use; 0 for none.
    virtual float CoolDown() const { return 0.0f; }

    // Server: the item's effect starts.
    virtual void OnUsed() = 0;
    // A bot's aim for a ratio 0..1.
    virtual float GetItemAngle(float ratio) = 0;
    virtual Engine::Vector3 GetItemPosition(float ratio) = 0;
    // Server: binds the item to the character of the view. The binding hands a bot's item to its slot
    // (`SetPlayerItem`) at once, and a human's to the slot on the phone that controls the character.
    virtual void SetPlayer(int32_t characterViewId, bool isAI) = 0;

    // A thrown or placed item takes the angles of its aim controller; false for any other item.
    virtual bool SetItemControllerEuler(Engine::Vector3 euler, float yaw)
    {
        (void)euler;
        (void)yaw;
        return false;
    }
    // The cannon takes the character it aims at (null for none); false for any other item.
    virtual bool SetAutoAimTarget(Engine::Transform* target)
    {
        (void)target;
        return false;
    }
};

// A handle to an item object that reads as absent once its component is destroyed (or about to be).
class ItemRef
{
public:
    ItemRef() = default;
    ItemRef(IPlayerItem* item) : component(item ? &item->ItemComponent() : nullptr), item(item) {}

    IPlayerItem* Get() const
    {
        Engine::Component* c = component.Get();
        if (c == nullptr || c->IsDestroyed() || c->GetSceneObject() == nullptr ||
            c->GetSceneObject()->IsDestroyed())
            return nullptr;
        return item;
    }
    IPlayerItem* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The item's scene object while the item lives.
    Engine::SceneObject* Object() const { return Get() ? component.Get()->GetSceneObject() : nullptr; }
    bool Is(const IPlayerItem* other) const { return other != nullptr && Get() == other; }
    void Reset() { *this = ItemRef(); }

    // The item on an object, or null.
    static IPlayerItem* On(const Engine::SceneObject& object) { return object.GetComponent<IPlayerItem>(); }

private:
    Engine::Ref<Engine::Component> component;
    IPlayerItem* item = nullptr;
};

// The level's item catalogue (the item manager) and the gear factory, as the slot uses them.
class IItemSlotWorld
{
public:
    virtual ~IItemSlotWorld() = default;
    // The template of an id, shown on the item button; null when the catalogue has none.
    virtual ItemBase* GetItem(int32_t id) = 0;
    // The template name to instantiate for an id; empty when the catalogue has none (or it is gone).
    virtual std::string ObjectNameOf(int32_t id) = 0;
    // Server: the gear factory removes one of its gear objects over the network (others stay).
    virtual void DestroyGear(Engine::SceneObject& object) = 0;
    // Whether the object is a banana peel that the character touches, the only thing a phone may
    // have cleaned up; a world without the item system has nothing else to check.
    virtual bool IsPeelTouchedBy(Engine::SceneObject& object, Engine::SceneObject& character)
    {
        (void)object;
        (void)character;
        return true;
    }

    // Null outside levels.
    static IItemSlotWorld* Current();
    static void SetCurrent(IItemSlotWorld* world);
};

// Effects and interface parts of a phone or host; absent on a dedicated server.
class IItemSlotPresentation
{
public:
    virtual ~IItemSlotPresentation() = default;
    // An effect from the pool at a pose (the gear factory's effects).
    virtual void SpawnEffect(const std::string& templateName, Engine::Vector3 position,
                             Engine::Quaternion rotation) = 0;
    // The character's effect spawner.
    virtual void SpawnMagnetLineEffect(Engine::SceneObject& object, Engine::Vector3 end) = 0;
    virtual void DestroyMagnetLineEffect(Engine::SceneObject& object) = 0;
    virtual void SpawnInvincibleEffect(Engine::SceneObject& object) = 0;
    virtual void DestroyInvincibleEffect(Engine::SceneObject& object) = 0;
    virtual void SpawnIceCubeEffect(Engine::SceneObject& object, float seconds) = 0;
    virtual void DestroyIceCubeEffect(Engine::SceneObject& object) = 0;
    // The role's electric-shock effect ("dinosaur", "cloud", "duckling", "fish" or "star").
    virtual void SpawnElectricShockEffect(Engine::SceneObject& object, const std::string& roleType) = 0;
    virtual void DestroyElectricShockEffect(Engine::SceneObject& object) = 0;
    // The item button was released on its cancel spot.
    virtual bool NeedReset() const = 0;
    virtual void ClearNeedReset() = 0;
    // The cannon aimed from a tank the local character sits in: the press points the follow camera
    // at the gun barrel, the release back at the character with the barrel's heading. Nothing when the
    // character sits in no tank.
    virtual void BeginTankCannonAim(Engine::SceneObject& character) = 0;
    virtual void EndTankCannonAim(Engine::SceneObject& character) = 0;

    static IItemSlotPresentation* Current();
    static void SetCurrent(IItemSlotPresentation* presentation);
};

// The bots' trigger area (`AiTriggerArea`) derives from this, so that the slot finds it among the
// character's children.
class IAiTriggerArea
{
public:
    virtual ~IAiTriggerArea() = default;
};

} // namespace Wobbly
