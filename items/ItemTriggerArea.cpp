/*
 * Filters trigger events before they reach the gear's normal trigger relay. OnActivated starts the
 * protection and its timer; while it lasts, the enter and exit handlers drop the owner's events
 * and pass the others to the base class. The timer, a solid hit or the owner's exit ends it
 * through EndSelfProtect.
 */
#include "items/ItemTriggerArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "items/ItemObjectBase.h"
#include "player/character/PlayerBase.h"

namespace Wobbly
{

namespace
{
// Invoke and CancelInvoke must use the same key, or the timer can't be cancelled.
constexpr const char* kEndSelfProtect = "EndSelfProtect";
}

void ItemTriggerArea::Fields(Engine::FieldVisitor& f)
{
    CorvidGearTriggerArea::Fields(f);
    f.Field("selfProtectTime", selfProtectTime);
    f.Field("exitEndProtect", exitEndProtect);
}

void WallType::Fields(Engine::FieldVisitor& f)
{
    f.Field("wallType", wallType);
}

void ItemTriggerArea::OnCreated()
{
    item = dynamic_cast<ItemObjectBase*>(gear.Get());
}

// The flag is kept twice, here and on the world object; changing it through this method keeps both
// equal.
void ItemTriggerArea::SetSelfProtecting(bool value)
{
    selfProtecting = value;
    if (ItemObjectBase* world = item.Get())
        world->selfProtecting = value;
}

void ItemTriggerArea::OnActivated()
{
    CorvidGearTriggerArea::OnActivated();
    // Second try, for a gear that was not yet linked when OnCreated ran.
    if (!item)
        item = dynamic_cast<ItemObjectBase*>(gear.Get());
    if (!item || selfProtectTime <= 0.0f)
        return;
    // Cleared first, so enabling the object again doesn't list its colliders twice.
    colliders.clear();
    for (Engine::Collider* collider : GetSceneObject()->GetComponentsInChildren<Engine::Collider>(true))
    {
        collider->SetIsTrigger(true);
        colliders.emplace_back(collider);
    }
    SetSelfProtecting(true);
    Invoke(kEndSelfProtect, selfProtectTime, [this] { EndSelfProtect(); });
}

void ItemTriggerArea::EndSelfProtect()
{
    // The protection may end before its time. Without the cancel, the old timer could cut short a
    // protection started later.
    CancelInvoke(kEndSelfProtect);
    SetSelfProtecting(false);
}

PlayerBase* ItemTriggerArea::GetPlayerID(Engine::SceneObject& object)
{
    // Bodies and ragdoll bones both lie below the character's object.
    return object.GetComponentInParent<PlayerBase>(true);
}

// With owner 7, the entry of character 7 is dropped. Character 9 is passed on, and if its collider
// is solid the protection ends first. A trigger collider is passed on too but leaves the
// protection running. While the owner id is 0, any character's entry is dropped.
void ItemTriggerArea::OnTriggerEnter(Engine::Collider& other)
{
    ItemObjectBase* world = item.Get();
    if (selfProtecting && world != nullptr)
    {
        PlayerBase* character = GetPlayerID(*other.GetSceneObject());
        if (character != nullptr && (world->OwnerId() == 0 || character->ViewId() == world->OwnerId()))
            return;
        if (!other.IsTrigger())
            EndSelfProtect();
    }
    CorvidGearTriggerArea::OnTriggerEnter(other);
}

void ItemTriggerArea::OnTriggerExit(Engine::Collider& other)
{
    ItemObjectBase* world = item.Get();
    if (selfProtecting && world != nullptr)
    {
        PlayerBase* character = GetPlayerID(*other.GetSceneObject());
        if (character != nullptr && character->ViewId() == world->OwnerId())
        {
            if (exitEndProtect)
                EndSelfProtect();
            // Dropped even when it has just ended the protection, because the owner's entry was
            // dropped as well.
            return;
        }
    }
    CorvidGearTriggerArea::OnTriggerExit(other);
}

} // namespace Wobbly
