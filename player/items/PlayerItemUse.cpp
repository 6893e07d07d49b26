// PlayerItemBehaviour: generating and using items (server) and the holder's aim reports.
#include "player/items/PlayerItemBehaviour.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/text/StringFormat.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemRules.h"
#include "player/items/PlayerItemInternal.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

namespace
{

// Limits each axis on its own to -m..m. Nothing is wrapped first, so 350 is not read as -10, and
// with a limit of m the input (2m, 0, -3m) becomes (m, 0, -m).
Vector3 ClampAngles(Vector3 euler)
{
    const float m = PlayerItemBehaviour::kMaxAimAngle;
    return {Engine::Mathf::Clamp(euler.x, -m, m), Engine::Mathf::Clamp(euler.y, -m, m),
            Engine::Mathf::Clamp(euler.z, -m, m)};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Generating and using items (server)

void PlayerItemBehaviour::CountItemUse()
{
    // A character without a roster record is not counted. For a human this runs when a generate
    // request is accepted, for a bot when the item is used.
    PlayerBase* character = SelfPlayer();
    if (character == nullptr || !character->PlayerWrap())
        return;
    PlayerWrapper& record = *character->PlayerWrap();
    ++record.UseItemCount;
    const IPlayerLevelFlow* flow = IPlayerLevelFlow::Current();
    record.UseItemTimer = flow != nullptr ? flow->GameTimeTick() : 0.0f;
}

// Makes the networked object for itemId and binds it to this character. Every early return leaves
// Item as it was, so callers have to look at Item rather than assume that an object exists.
void PlayerItemBehaviour::GenerateItem()
{
    const int32_t viewId = OwnViewId();
    IItemSlotWorld* world = IItemSlotWorld::Current();
    if (viewId < 0 || world == nullptr)
        return;
    const std::string objectName = world->ObjectNameOf(itemId);
    if (objectName.empty())
        return;
    // Lives to the end of the method, so it covers both the instantiation and the removal of an
    // object that carries no item.
    const Corvid::Network::ViewStateScope scope(corvidView());
    Engine::SceneObject* object =
        CorvidNetwork::Instantiate(objectName, Vector3::Zero(), Engine::Quaternion::Identity(), 0, Value());
    if (object == nullptr)
        return;
    IPlayerItem* item = ItemRef::On(*object);
    if (item == nullptr)
    {
        Engine::Log::Error(FrameWork::Format("Item template {0} carries no item; removed", objectName));
        CorvidNetwork::Destroy(object);
        return;
    }
    // The slot points at the item before SetPlayer runs, so whatever the binding triggers already
    // finds it. CmdUseItemCommand later refuses an item whose HasOwner is false.
    Item = item;
    item->SetPlayer(viewId, isAI);
}

// Checks a phone's request in a fixed order: own view, item held, nothing pending, not too fast.
// The use is counted and the object made only after all of them pass.
void PlayerItemBehaviour::CmdGenItemCommand(int32_t viewId)
{
    if (!isServer() || viewId < 0)
        return;
    // The item is bound to this slot's own character, whatever view the phone names.
    if (viewId != OwnViewId())
        return Refuse(ItemRequestRefusal::NotOwnView, "CmdGenItemCommand");
    if (itemId < 0)
        return Refuse(ItemRequestRefusal::NoItemHeld, "CmdGenItemCommand");
    // One object per press: an unused object of the slot waits for its use (or its cancel).
    if (Item && !lastUsedItem.Is(Item.Get()) && itemId != PlayerItemInternal::Id(GearItemType::UnLtdBomb))
        return Refuse(ItemRequestRefusal::ItemPending, "CmdGenItemCommand");
    const double now = Engine::Time::TimeSinceStartAsDouble();
    // A negative lastGenRequest means that no request has been accepted yet. Refused requests do
    // not move the time: after one accepted at 10.0, a request at time t is refused while t - 10.0
    // is below the interval, however many came in between.
    if (lastGenRequest >= 0.0 && now - lastGenRequest < kMinItemRequestInterval)
        return Refuse(ItemRequestRefusal::TooFast, "CmdGenItemCommand");
    lastGenRequest = now;
    CountItemUse();
    GenerateItem();
}

// Compares a new item type with the ones in effect. It only collects the entries to override and
// destroys nothing, because a later entry may still refuse the new item. With one Override entry
// followed by one Immune entry, the list holds one item and the result is true.
bool PlayerItemBehaviour::MixScan(int32_t newType, std::vector<IPlayerItem*>& overridden)
{
    bool refused = false;
    // Emptied references go first, since the loop below dereferences every entry.
    std::erase_if(currentItems, [](const ItemRef& entry) { return !entry; });
    for (const ItemRef& entry : currentItems)
    {
        const GearItemMixType mix = GearItemRules::GetGearItemMixType(entry->ItemType(), newType);
        if (mix == GearItemMixType::Override)
            overridden.push_back(entry.Get());
        else if (mix == GearItemMixType::Immune)
            refused = true;
    }
    return refused;
}

// Shared by the human and the bot path. False means that the mix rules refused the item and
// nothing was changed, so the caller still has to get rid of the object. True means that the item
// is now listed.
bool PlayerItemBehaviour::ApplyUse(IPlayerItem& item, float angle, Vector3 position, bool humanUse)
{
    std::vector<IPlayerItem*> overridden;
    const bool refused = MixScan(item.ItemType(), overridden);
    // A refusal is overruled only when a human uses an UnLtdBomb; the same item used by a bot is
    // still turned down.
    if (refused && (!humanUse || itemId != PlayerItemInternal::Id(GearItemType::UnLtdBomb)))
        return false;
    // The destroyed items' entries are not erased from currentItems here; MixScan drops the ones
    // that have become empty on its next run.
    for (IPlayerItem* entry : overridden)
        NetworkDestroy(entry);
    currentItems.emplace_back(&item);
    // This mark makes CmdUseItemCommand refuse a second use of the same object. It also lets
    // CmdGenItemCommand accept a new request while Item still points at the used one.
    lastUsedItem = &item;
    if (!item.HasOwner())
        return true;
    if (IsBuff(item.ItemType()))
        currentBuff = &item;
    // Angle and position have to be in place before OnUsed, which takes neither as an argument.
    item.SetShootAngle(angle);
    item.SetShootPosition(position);
    PlayerBase* character = SelfPlayer();
    const PlayerWrapper* record = character != nullptr ? character->PlayerWrap().get() : nullptr;
    Engine::Log::Info(FrameWork::Format("Item: {0} used item {1} ({2})",
                                        record != nullptr ? record->NickName() : GetName(), item.ItemType(),
                                        GearItemTypeName(item.ItemType())));
    item.OnUsed();
    IPlayerEventLog* log = IPlayerEventLog::Current();
    if (humanUse && !isAI && log != nullptr && character != nullptr && character->PlayerWrap() &&
        character->PlayerWrap()->BasicInfo())
        log->LogItemUse(*character->PlayerWrap(), GetTransform()->Position(), item.ItemType());
    return true;
}

// Treats angle and position as a phone's claim: they are checked, then limited, and only then
// applied. Some refusals leave the object alone, others destroy it, and the id is cleared only
// where the slot is really used up.
void PlayerItemBehaviour::CmdUseItemCommand(float angle, Vector3 position)
{
    if (!isServer())
        return;
    // Comes before the limits below because a NaN fails every ordered comparison, so a clamp
    // cannot be relied on to catch it.
    if (!std::isfinite(angle) || !PlayerItemInternal::Finite(position))
        return Refuse(ItemRequestRefusal::NotANumber, "CmdUseItemCommand");
    IPlayerItem* item = Item.Get();
    if (item == nullptr)
        return Refuse(ItemRequestRefusal::NoItemObject, "CmdUseItemCommand");
    // A repeated command for the same object ends here, which matters for items that stay in the
    // slot after their use.
    if (lastUsedItem.Is(item))
        return Refuse(ItemRequestRefusal::AlreadyUsed, "CmdUseItemCommand");
    if (!item->HasOwner())
    {
        DestroyRefused(*item);
        return Refuse(ItemRequestRefusal::NotBound, "CmdUseItemCommand");
    }
    TakeItemViewBack(*item);
    const float coolDown = item->CoolDown();
    const double now = Engine::Time::TimeSinceStartAsDouble();
    if (coolDown > 0.0f)
    {
        auto last = std::find_if(lastCooledUse.begin(), lastCooledUse.end(),
                                 [&](const auto& entry) { return entry.first == item->ItemType(); });
        // Cool-downs are kept per item type, not per object, so a freshly generated item of the
        // same type still has to wait. With a cool-down of 5 and a last use at 100, a use is
        // refused while now - 100 is below 5 minus the tolerance.
        if (last != lastCooledUse.end() && now - last->second < coolDown - kCoolDownTolerance)
        {
            // The id stays: the honest phone holds it too, behind its cool-down.
            DestroyRefused(*item);
            return Refuse(ItemRequestRefusal::CoolingDown, "CmdUseItemCommand");
        }
    }
    angle = Engine::Mathf::Clamp(angle, -kMaxAimAngle, kMaxAimAngle);
    const Vector3 own = GetTransform()->Position();
    // Keeps the direction from the character and shortens only the distance. With the character at
    // (10, 0, 0) and a reach of R, a claimed (10 + 2R, 0, 0) becomes (10 + R, 0, 0).
    position = own + Vector3::ClampMagnitude(position - own, kMaxAimReach);

    const int32_t type = item->ItemType();
    AdvancedWalkerController* walker = Controller();
    const bool inked = walker != nullptr && walker->IsInked();
    // An inked character loses a SeeThrough or Hide item without effect: the object goes and the
    // slot is emptied, with no refusal reported and no cool-down started.
    if (inked && (type == PlayerItemInternal::Id(GearItemType::SeeThrough) ||
                  type == PlayerItemInternal::Id(GearItemType::Hide)))
    {
        DestroyRefused(*item);
        return ClearSlot();
    }
    if (!ApplyUse(*item, angle, position, true))
    {
        DestroyRefused(*item);
        return ClearSlot();
    }
    // The time is stored only after ApplyUse has succeeded, so a refused attempt neither starts
    // nor extends a cool-down. Each type has one entry, added on its first use and overwritten
    // afterwards.
    if (coolDown > 0.0f)
    {
        auto last = std::find_if(lastCooledUse.begin(), lastCooledUse.end(),
                                 [&](const auto& entry) { return entry.first == type; });
        if (last == lastCooledUse.end())
            lastCooledUse.emplace_back(type, now);
        else
            last->second = now;
    }
    // These items keep both id and Item. For UnLtdBomb the next press may then generate another
    // object, since CmdGenItemCommand does not hold the old one against it.
    if (itemId == PlayerItemInternal::Id(GearItemType::UnLtdBomb) || item->UnLimited())
        return;
    ClearSlot();
}

void PlayerItemBehaviour::TakeItemViewBack(IPlayerItem& item)
{
    // An instant item is used on the phone before the binding's hand-over reaches it, so the phone
    // cannot be relied on to give the view back: the server takes it.
    CorvidNetworkView* itemView = CorvidNetworkView::Get(item.ItemComponent());
    Corvid::Network::Player* server = ServerPlayer();
    if (itemView != nullptr && server != nullptr && itemView->OwnerActorNr() != server->ActorNumber())
    {
        const Corvid::Network::ViewStateScope scope(itemView);
        itemView->RequestOwnership();
    }
}

// Removes an object that may not be used. itemId is kept on purpose, so each caller decides
// whether the slot is emptied as well.
void PlayerItemBehaviour::DestroyRefused(IPlayerItem& item)
{
    // The reference is dropped only if it still names this item, so another object in the slot is
    // not lost.
    if (Item.Is(&item))
        Item.Reset();
    NetworkDestroy(&item);
}

// An id below zero is what the other methods test for an empty slot. Only the reference is dropped
// here; the object itself lives on, as a used item may still be in effect.
void PlayerItemBehaviour::ClearSlot()
{
    itemId = -1;
    Item.Reset();
}

// Runs generation, aiming and use for a bot without any command. True means that there is nothing
// left to try, which includes a call off the server, for a human or with an empty slot. False
// means that the bot cannot use its item now.
bool PlayerItemBehaviour::NpcUseItem(float ratio)
{
    if (!isServer() || !isAI || itemId < 0)
        return true;
    AdvancedWalkerController* walker = Controller();
    if (walker == nullptr || walker->isPlayerOutOfControl || walker->IsBlockInput())
        return false;
    if (!_itemGened)
    {
        _itemGened = true;
        GenerateItem();
        if (!_itemGened)
            return false;
    }
    IPlayerItem* item = Item.Get();
    if (item == nullptr)
        return false;
    const Vector3 euler = GetTransform()->Rotation().EulerAngles();
    // The bot's facing stands in for the aim reports that a phone would send. It is set before the
    // angle and position are asked for, so that they can depend on it.
    item->SetItemControllerEuler(euler, euler.y);
    CountItemUse();
    const float angle = item->GetItemAngle(ratio);
    const Vector3 position = item->GetItemPosition(ratio);
    // A refused item ends the use at once: nothing is listed and its object goes.
    if (!ApplyUse(*item, angle, position, false))
        DestroyRefused(*item);
    else if (itemId != PlayerItemInternal::Id(GearItemType::UnLtdBomb))
        ClearSlot();
    // DestroyRefused leaves the id, so it is cleared here for a refused item; otherwise
    // NpcWaitToUseItem would generate and try it again. UnLtdBomb keeps its id, and with
    // _itemGened cleared below the next call makes a new object.
    if (itemId != PlayerItemInternal::Id(GearItemType::UnLtdBomb))
        itemId = -1;
    _itemGened = false;
    StopRoutine(kWaitToUseRoutine);
    StopRoutine(kShootWhenFallRoutine);
    return true;
}

// Tries once a frame until the slot is empty. A buff is used at the first chance, any other item
// only while _aiTriggerArea is set. The result of NpcUseItem is ignored because itemId alone ends
// the loop.
Engine::Routine PlayerItemBehaviour::NpcWaitToUseItem(float ratio)
{
    while (itemId >= 0)
    {
        if (IsBuff(itemId) || _aiTriggerArea)
            NpcUseItem(ratio);
        co_await Engine::NextFrame{};
    }
}

// ---------------------------------------------------------------------------------------------
// Aim reports (the phone that controls the character, while the button is held)

void PlayerItemBehaviour::SyncVarTransform(int32_t itemViewId, Vector3 euler, float yaw)
{
    // The values must stay in the order of CmdSyncVarTransform's parameters, as the array carries
    // no names.
    CommandRpc(
        "CmdSyncVarTransform",
        Value(ObjectArray{{Value(itemViewId), Value(Corvid::Network::ToCorvidVector3(euler)), Value(yaw)}}));
}

void PlayerItemBehaviour::SyncVarAimTransform(int32_t itemViewId, int32_t aimedViewId)
{
    CommandRpc("CmdSyncVarAimTransform", Value(ObjectArray{{Value(itemViewId), Value(aimedViewId)}}));
}

void PlayerItemBehaviour::CmdSyncVarTransform(int32_t itemViewId, Vector3 euler, float yaw)
{
    if (!isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(itemViewId);
    // An unknown view is dropped without a refusal, since a report can arrive after the item has
    // been destroyed.
    if (view == nullptr)
        return;
    if (!PlayerItemInternal::Finite(euler) || !std::isfinite(yaw))
        return Refuse(ItemRequestRefusal::NotANumber, "CmdSyncVarTransform");
    IPlayerItem* item = ItemRef::On(*view->GetSceneObject());
    // Only the item now in this slot may be turned, so a report cannot steer another character's
    // item.
    if (item == nullptr || !Item.Is(item))
        return Refuse(ItemRequestRefusal::NotOwnItem, "CmdSyncVarTransform");
    item->SetItemControllerEuler(ClampAngles(euler), Engine::Mathf::Clamp(yaw, -kMaxAimAngle, kMaxAimAngle));
}

void PlayerItemBehaviour::CmdSyncVarAimTransform(int32_t itemViewId, int32_t aimedViewId)
{
    if (!isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(itemViewId);
    if (view == nullptr)
        return;
    IPlayerItem* item = ItemRef::On(*view->GetSceneObject());
    if (item == nullptr || !Item.Is(item))
        return Refuse(ItemRequestRefusal::NotOwnItem, "CmdSyncVarAimTransform");
    Engine::Transform* target = nullptr;
    // An id of -1 leaves target null, which clears the aim. Any other id has to belong to an
    // object with a PlayerBase, so scenery cannot be targeted.
    if (aimedViewId != -1)
    {
        CorvidNetworkView* aimed = CorvidNetwork::GetNetworkView(aimedViewId);
        PlayerBase* character = aimed != nullptr ? aimed->GetComponent<PlayerBase>() : nullptr;
        if (character == nullptr)
            return Refuse(ItemRequestRefusal::NotACharacter, "CmdSyncVarAimTransform");
        target = character->GetTransform();
    }
    item->SetAutoAimTarget(target);
}

} // namespace Wobbly
