#include "player/items/PlayerItemBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "framework/tables/ConfigManager.h"
#include "framework/text/StringFormat.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemRules.h"
#include "player/respawn/RespawnServices.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/WalkerHooks.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

namespace
{

constexpr int32_t Id(GearItemType type)
{
    return static_cast<int32_t>(type);
}

const char* RefusalName(ItemRequestRefusal reason)
{
    switch (reason)
    {
    case ItemRequestRefusal::NotOwnView:
        return "not its own view";
    case ItemRequestRefusal::NoItemHeld:
        return "no item held";
    case ItemRequestRefusal::ItemPending:
        return "item object still unused";
    case ItemRequestRefusal::TooFast:
        return "too fast";
    case ItemRequestRefusal::NoItemObject:
        return "no item object";
    case ItemRequestRefusal::AlreadyUsed:
        return "item object already used";
    case ItemRequestRefusal::NotANumber:
        return "not a number";
    case ItemRequestRefusal::NotOwnItem:
        return "not its own item";
    case ItemRequestRefusal::NotACharacter:
        return "aim target is no character";
    case ItemRequestRefusal::OutOfReach:
        return "out of reach";
    case ItemRequestRefusal::NotOwnCharacter:
        return "names another character";
    case ItemRequestRefusal::NotBound:
        return "item object not bound";
    case ItemRequestRefusal::CoolingDown:
        return "still cooling down";
    case ItemRequestRefusal::NotTouchedPeel:
        return "no peel the character touches";
    case ItemRequestRefusal::Count:
        break;
    }
    return "unknown";
}

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 ClampAngles(Vector3 euler)
{
    const float m = PlayerItemBehaviour::kMaxAimAngle;
    return {Engine::Mathf::Clamp(euler.x, -m, m), Engine::Mathf::Clamp(euler.y, -m, m),
            Engine::Mathf::Clamp(euler.z, -m, m)};
}

// The part of the role's bone-rig name before its first underscore ("dinosaur" of "dinosaur_Bones").
std::string RoleTypeOf(uint32_t roleId)
{
    std::string skeleton;
    try
    {
        skeleton = ConfigManager::GetSkeleton(roleId);
    }
    catch (const std::exception&)
    {
        skeleton = ConfigManager::kDefaultSkeleton;
    }
    const size_t cut = skeleton.find('_');
    return cut == std::string::npos ? skeleton : skeleton.substr(0, cut);
}

constexpr std::array<const char*, 7> kEffectRelays = {
    "RpcSpawnMagnetLineEffectClient", "RpcDestroyMagnetLineEffectClient", "RpcSpawnImmuneClient",
    "RpcDestroyImmuneClient",         "RpcSpawnElectricShockClient",      "RpcSpawnIceCubeClient",
    "RpcDestroyIceCubeClient",
};

} // namespace

PlayerItemBehaviour::PlayerItemBehaviour() = default;

PlayerItemBehaviour::~PlayerItemBehaviour()
{
    // Engine teardown frees components without their destruction hook.
    Unsubscribe();
}

void PlayerItemBehaviour::Fields(Engine::FieldVisitor& f)
{
    f.Field("getItemEffect", getItemEffect);
    f.Field("useItemAI", useItemAI);
    f.Field("AiUseItemWhenGet", AiUseItemWhenGet);
    f.Field("NeedGetItemEffect", NeedGetItemEffect);
}

// ---------------------------------------------------------------------------------------------
// Collaborators

CharacterInput* PlayerItemBehaviour::Input()
{
    if (!_input)
        _input = GetComponent<CharacterInput>();
    return _input.Get();
}

AdvancedWalkerController* PlayerItemBehaviour::Controller()
{
    if (!_controller)
        _controller = GetComponent<AdvancedWalkerController>();
    return _controller.Get();
}

PlayerBase* PlayerItemBehaviour::SelfPlayer()
{
    if (!_selfPlayer)
        _selfPlayer = GetComponent<PlayerBase>();
    return _selfPlayer.Get();
}

int32_t PlayerItemBehaviour::OwnViewId()
{
    CorvidNetworkView* view = corvidView();
    return view != nullptr ? view->ViewID() : -1;
}

bool PlayerItemBehaviour::IsBot() const
{
    return CarriesBotCharacter(*GetSceneObject());
}

ItemBase* PlayerItemBehaviour::TemplateOf(int32_t id) const
{
    IItemSlotWorld* world = IItemSlotWorld::Current();
    return world != nullptr ? world->GetItem(id) : nullptr;
}

bool PlayerItemBehaviour::IsInstant(int32_t id) const
{
    return GearItemRules::IsInstant(id);
}

bool PlayerItemBehaviour::IsBuff(int32_t id) const
{
    return GearItemRules::IsBuff(id);
}

bool PlayerItemBehaviour::UsingItem()
{
    std::erase_if(currentItems, [](const ItemRef& entry) { return !entry; });
    return !currentItems.empty();
}

void PlayerItemBehaviour::Refuse(ItemRequestRefusal reason, const char* request)
{
    ++refusals[static_cast<size_t>(reason)];
    if (refusalLog.Count())
        Engine::Log::Warning(FrameWork::Format("Refused {0} on {1}: {2} ({3} so far)", request, GetName(),
                                               RefusalName(reason), refusalLog.Occurrences()));
}

// ---------------------------------------------------------------------------------------------
// Giving items (server)

void PlayerItemBehaviour::SetItem(int32_t id)
{
    if (!isServer())
        return;
    if (id >= 0)
        itemId = id;
    if (!isAI)
    {
        ClientRpc("RpcSetItemClient", Value(ObjectArray{{Value(id), Value(NeedGetItemEffect)}}));
        return;
    }
    if (id >= 0 && useItemAI && AiUseItemWhenGet && GetSceneObject()->ActiveInHierarchy())
        StartRoutine(kWaitToUseRoutine, NpcWaitToUseItem(0.0f));
}

void PlayerItemBehaviour::DelaySetItem(int32_t id, float delay)
{
    StartRoutine(DelaySetItemRoutine(id, delay));
}

Engine::Routine PlayerItemBehaviour::DelaySetItemRoutine(int32_t id, float delay)
{
    co_await Engine::WaitForSeconds(delay);
    SetItem(id);
}

void PlayerItemBehaviour::RpcSetItemClient(int32_t id, bool showEffect)
{
    if (!isClient() || !hasAuthority())
        return;
    if (id >= 0)
    {
        itemId = id;
        GameEventAdapter::OnGetItem.Invoke(TemplateOf(id));
    }
    if (showEffect)
    {
        Engine::Transform* own = GetTransform();
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->SpawnEffect(getItemEffect, own->Position(), own->Rotation());
        if (IWalkerPresentation* walkerPresentation = IWalkerPresentation::Current())
            walkerPresentation->PlaySound(static_cast<WalkerSound>(kPropSound), own);
    }
}

// ---------------------------------------------------------------------------------------------
// Pressing and releasing the item button (the phone that controls the character)

void PlayerItemBehaviour::OnItemStartPress()
{
    if (!isClient())
        return;
    AdvancedWalkerController* walker = Controller();
    const bool restricted = walker == nullptr || walker->isPlayerOutOfControl || walker->IsBlockInput();
    if (restricted && itemId != Id(GearItemType::Invincible))
        return;
    if (itemId < 0)
        return;
    if (itemId != Id(GearItemType::UnLtdBomb) && _itemGened)
        return;
    _itemGened = true;
    CorvidNetworkView* view = walker != nullptr ? walker->GetComponent<CorvidNetworkView>() : nullptr;
    const int32_t viewId = view != nullptr ? view->ViewID() : OwnViewId();
    CommandRpc("CmdGenItemCommand", Value(ObjectArray{{Value(viewId)}}));
    if (itemId == Id(GearItemType::UnLimitedCannonballTransmitter))
    {
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->BeginTankCannonAim(*GetSceneObject());
    }
}

void PlayerItemBehaviour::OnItemEndPress()
{
    if (!isClient() || !_itemGened)
        return;
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && presentation->NeedReset())
    {
        // Released on the cancel spot: the item shows again and a new press asks for a new object.
        GameEventAdapter::OnGetItem.Invoke(TemplateOf(itemId));
        NetworkDestroy(Item.Get());
        _itemGened = false;
        presentation->ClearNeedReset();
        return;
    }
    switch (static_cast<GearItemType>(itemId))
    {
    case GearItemType::BananaPeel:
    case GearItemType::Bomb:
    case GearItemType::Boomerang:
    case GearItemType::Ice:
    case GearItemType::InkBottle:
        if (AdvancedWalkerController* walker = Controller())
            walker->PlayerThrowAnimatorTrigger();
        break;
    case GearItemType::UnLimitedCannonballTransmitter:
        if (presentation != nullptr)
            presentation->EndTankCannonAim(*GetSceneObject());
        break;
    default:
        break;
    }
    StartRoutine(kWaitToUseRoutine, WaitToUse());
}

void PlayerItemBehaviour::SetPlayerItem(IPlayerItem& item)
{
    Item = &item;
    if (IsInstant(itemId) && !isAI)
    {
        if (CharacterInput* input = Input())
            input->onItemEndPress.Invoke();
        return;
    }
    StartRoutine(kShootWhenFallRoutine, ShootWhenFall());
}

Engine::Routine PlayerItemBehaviour::ShootWhenFall()
{
    while (Item)
    {
        AdvancedWalkerController* walker = Controller();
        if (walker != nullptr && walker->isPlayerOutOfControl && !isAI)
        {
            if (CharacterInput* input = Input())
                input->onItemEndPress.Invoke();
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine PlayerItemBehaviour::WaitToUse()
{
    co_await Engine::WaitUntil(&PlayerItemBehaviour::ItemExists, this);
    IPlayerItem* item = Item.Get();
    if (itemId < 0 || item == nullptr)
        co_return;
    const bool keepsId = item->UnLimited() || itemId == Id(GearItemType::UnLtdBomb);
    const float angle = item->ShootAngle();
    const Vector3 position = item->ShootPosition();
    // The server takes the item object over before the use, so that it can remove it later.
    CorvidNetworkView* itemView = CorvidNetworkView::Get(item->ItemComponent());
    Corvid::Network::Player* server = ServerPlayer();
    if (itemView != nullptr && server != nullptr && itemView->OwnerActorNr() != server->ActorNumber())
    {
        const Corvid::Network::ViewStateScope scope(itemView);
        itemView->TransferOwnership(server->ActorNumber());
    }
    CommandRpc("CmdUseItemCommand",
               Value(ObjectArray{{Value(angle), Value(Corvid::Network::ToCorvidVector3(position))}}));
    GameEventAdapter::OnGetItem.Invoke(nullptr);
    if (!keepsId)
        itemId = -1;
    _itemGened = false;
    StopRoutine(kWaitToUseRoutine);
    StopRoutine(kShootWhenFallRoutine);
}

// ---------------------------------------------------------------------------------------------
// Generating and using items (server)

void PlayerItemBehaviour::CountItemUse()
{
    PlayerBase* character = SelfPlayer();
    if (character == nullptr || !character->PlayerWrap())
        return;
    PlayerWrapper& record = *character->PlayerWrap();
    ++record.UseItemCount;
    const IPlayerLevelFlow* flow = IPlayerLevelFlow::Current();
    record.UseItemTimer = flow != nullptr ? flow->GameTimeTick() : 0.0f;
}

void PlayerItemBehaviour::GenerateItem()
{
    const int32_t viewId = OwnViewId();
    IItemSlotWorld* world = IItemSlotWorld::Current();
    if (viewId < 0 || world == nullptr)
        return;
    const std::string objectName = world->ObjectNameOf(itemId);
    if (objectName.empty())
        return;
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
    Item = item;
    item->SetPlayer(viewId, isAI);
}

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
    if (Item && !lastUsedItem.Is(Item.Get()) && itemId != Id(GearItemType::UnLtdBomb))
        return Refuse(ItemRequestRefusal::ItemPending, "CmdGenItemCommand");
    const double now = Engine::Time::TimeSinceStartAsDouble();
    if (lastGenRequest >= 0.0 && now - lastGenRequest < kMinItemRequestInterval)
        return Refuse(ItemRequestRefusal::TooFast, "CmdGenItemCommand");
    lastGenRequest = now;
    CountItemUse();
    GenerateItem();
}

bool PlayerItemBehaviour::MixScan(int32_t newType, std::vector<IPlayerItem*>& overridden)
{
    bool refused = false;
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

bool PlayerItemBehaviour::ApplyUse(IPlayerItem& item, float angle, Vector3 position, bool humanUse)
{
    std::vector<IPlayerItem*> overridden;
    const bool refused = MixScan(item.ItemType(), overridden);
    if (refused && (!humanUse || itemId != Id(GearItemType::UnLtdBomb)))
        return false;
    for (IPlayerItem* entry : overridden)
        NetworkDestroy(entry);
    currentItems.emplace_back(&item);
    lastUsedItem = &item;
    if (!item.HasOwner())
        return true;
    if (IsBuff(item.ItemType()))
        currentBuff = &item;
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

void PlayerItemBehaviour::CmdUseItemCommand(float angle, Vector3 position)
{
    if (!isServer())
        return;
    if (!std::isfinite(angle) || !Finite(position))
        return Refuse(ItemRequestRefusal::NotANumber, "CmdUseItemCommand");
    IPlayerItem* item = Item.Get();
    if (item == nullptr)
        return Refuse(ItemRequestRefusal::NoItemObject, "CmdUseItemCommand");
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
        if (last != lastCooledUse.end() && now - last->second < coolDown - kCoolDownTolerance)
        {
            // The id stays: the honest phone holds it too, behind its cool-down.
            DestroyRefused(*item);
            return Refuse(ItemRequestRefusal::CoolingDown, "CmdUseItemCommand");
        }
    }
    angle = Engine::Mathf::Clamp(angle, -kMaxAimAngle, kMaxAimAngle);
    const Vector3 own = GetTransform()->Position();
    position = own + Vector3::ClampMagnitude(position - own, kMaxAimReach);

    const int32_t type = item->ItemType();
    AdvancedWalkerController* walker = Controller();
    const bool inked = walker != nullptr && walker->IsInked();
    if (inked && (type == Id(GearItemType::SeeThrough) || type == Id(GearItemType::Hide)))
    {
        DestroyRefused(*item);
        return ClearSlot();
    }
    if (!ApplyUse(*item, angle, position, true))
    {
        DestroyRefused(*item);
        return ClearSlot();
    }
    if (coolDown > 0.0f)
    {
        auto last = std::find_if(lastCooledUse.begin(), lastCooledUse.end(),
                                 [&](const auto& entry) { return entry.first == type; });
        if (last == lastCooledUse.end())
            lastCooledUse.emplace_back(type, now);
        else
            last->second = now;
    }
    if (itemId == Id(GearItemType::UnLtdBomb) || item->UnLimited())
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

void PlayerItemBehaviour::DestroyRefused(IPlayerItem& item)
{
    if (Item.Is(&item))
        Item.Reset();
    NetworkDestroy(&item);
}

void PlayerItemBehaviour::ClearSlot()
{
    itemId = -1;
    Item.Reset();
}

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
    item->SetItemControllerEuler(euler, euler.y);
    CountItemUse();
    const float angle = item->GetItemAngle(ratio);
    const Vector3 position = item->GetItemPosition(ratio);
    // A refused item ends the use at once: nothing is listed and its object goes.
    if (!ApplyUse(*item, angle, position, false))
        DestroyRefused(*item);
    else if (itemId != Id(GearItemType::UnLtdBomb))
        ClearSlot();
    if (itemId != Id(GearItemType::UnLtdBomb))
        itemId = -1;
    _itemGened = false;
    StopRoutine(kWaitToUseRoutine);
    StopRoutine(kShootWhenFallRoutine);
    return true;
}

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
    if (view == nullptr)
        return;
    if (!Finite(euler) || !std::isfinite(yaw))
        return Refuse(ItemRequestRefusal::NotANumber, "CmdSyncVarTransform");
    IPlayerItem* item = ItemRef::On(*view->GetSceneObject());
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

// ---------------------------------------------------------------------------------------------
// Switching buffs off

void PlayerItemBehaviour::NetworkDestroy(IPlayerItem* item)
{
    if (item == nullptr)
        return;
    if (Engine::SceneObject* object = item->ItemComponent().GetSceneObject())
    {
        const Corvid::Network::ViewStateScope scope(corvidView());
        CorvidNetwork::Destroy(object);
    }
}

void PlayerItemBehaviour::DestroyActiveItems(int32_t onlyType)
{
    for (const ItemRef& entry : currentItems)
    {
        if (entry && (onlyType < 0 || entry->ItemType() == onlyType))
            NetworkDestroy(entry.Get());
    }
}

void PlayerItemBehaviour::DisableAllBuff()
{
    if (isServer())
    {
        DestroyActiveItems(-1);
        currentItems.clear();
    }
    else if (isClient() && hasAuthority())
    {
        CommandRpc("CmdDisableAllBuff");
    }
}

void PlayerItemBehaviour::DisableSeeThroughBuff()
{
    if (isServer())
        DestroyActiveItems(Id(GearItemType::SeeThrough));
    else
        CommandRpc("CmdDisableSeeThroughBuff");
}

void PlayerItemBehaviour::DisableHideBuff()
{
    if (isServer())
        DestroyActiveItems(Id(GearItemType::Hide));
    else
        CommandRpc("CmdDisableHideBuff");
}

void PlayerItemBehaviour::CmdDisableAllBuff()
{
    if (isServer())
        DisableAllBuff();
}

void PlayerItemBehaviour::CmdDisableSeeThroughBuff()
{
    if (isServer())
        DisableSeeThroughBuff();
}

void PlayerItemBehaviour::CmdDisableHideBuff()
{
    if (isServer())
        DisableHideBuff();
}

void PlayerItemBehaviour::DestroyStickyBuff()
{
    IPlayerItem* buff = currentBuff.Get();
    if (buff == nullptr)
        return;
    if (isServer())
    {
        NetworkDestroy(buff);
        return;
    }
    Engine::Object::Destroy(buff->ItemComponent().GetSceneObject());
    CommandRpc("CmdDestroyCurrentBuffCommand");
}

void PlayerItemBehaviour::CmdDestroyCurrentBuffCommand()
{
    if (isServer())
        NetworkDestroy(currentBuff.Get());
}

void PlayerItemBehaviour::CmdCleanBananaPeel(Engine::SceneObject* peel)
{
    CorvidNetworkView* view = peel != nullptr ? CorvidNetworkView::Get(*peel) : nullptr;
    if (view != nullptr)
        CommandRpc("CmdCleanBananaPeelCommand", Value(ObjectArray{{Value(view->ViewID())}}));
}

void PlayerItemBehaviour::CmdCleanBananaPeelCommand(int32_t peelViewId)
{
    if (!isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(peelViewId);
    if (view == nullptr)
        return;
    Engine::SceneObject* peel = view->GetSceneObject();
    // The phone reports the peel its character slipped on, which lies where the character is.
    const Vector3 offset = peel->GetTransform()->Position() - GetTransform()->Position();
    if (offset.Magnitude() > kBananaPeelReach)
        return Refuse(ItemRequestRefusal::OutOfReach, "CmdCleanBananaPeelCommand");
    IItemSlotWorld* world = IItemSlotWorld::Current();
    if (world == nullptr)
        return;
    if (!world->IsPeelTouchedBy(*peel, *GetSceneObject()))
        return Refuse(ItemRequestRefusal::NotTouchedPeel, "CmdCleanBananaPeelCommand");
    world->DestroyGear(*peel);
}

// ---------------------------------------------------------------------------------------------
// Effect relays

void PlayerItemBehaviour::SendToOthers(const char* method, const Value& arguments)
{
    CorvidNetworkView* view = corvidView();
    if (view != nullptr && CorvidNetwork::InRoom())
        view->RPC(method, Corvid::Network::RpcTarget::Others, arguments);
}

void PlayerItemBehaviour::SendToAll(const char* method, const Value& arguments)
{
    CorvidNetworkView* view = corvidView();
    if (view != nullptr && CorvidNetwork::InRoom())
        view->RPC(method, Corvid::Network::RpcTarget::All, arguments);
}

void PlayerItemBehaviour::SpawnMagnetLineEffectAll(Vector3 position)
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->SpawnMagnetLineEffect(*GetSceneObject(), position);
    SendToOthers("RpcSpawnMagnetLineEffectClient",
                 Value(ObjectArray{{Value(Corvid::Network::ToCorvidVector3(position))}}));
}

void PlayerItemBehaviour::DestroyMagnetLineEffectAll()
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyMagnetLineEffect(*GetSceneObject());
    SendToOthers("RpcDestroyMagnetLineEffectClient", Value());
}

void PlayerItemBehaviour::SpawnImmuneAll()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->SpawnInvincibleEffect(*GetSceneObject());
    SendToOthers("RpcSpawnImmuneClient", Value());
}

void PlayerItemBehaviour::DestroyImmuneAll()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->DestroyInvincibleEffect(*GetSceneObject());
    SendToOthers("RpcDestroyImmuneClient", Value());
}

void PlayerItemBehaviour::SpawnIceCubeAll(float time)
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->SpawnIceCubeEffect(*GetSceneObject(), time);
    SendToOthers("RpcSpawnIceCubeClient", Value(ObjectArray{{Value(OwnViewId()), Value(time)}}));
}

void PlayerItemBehaviour::DestroyIceCubeAll()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->DestroyIceCubeEffect(*GetSceneObject());
    SendToOthers("RpcDestroyIceCubeClient", Value());
}

void PlayerItemBehaviour::SpawnElectricShockAll(float time)
{
    if (Controller() == nullptr)
        return;
    PlayerBase* character = SelfPlayer();
    const int32_t viewId = character != nullptr ? character->ViewId() : OwnViewId();
    SendToAll("RpcSpawnElectricShockClient", Value(ObjectArray{{Value(viewId), Value(time)}}));
}

void PlayerItemBehaviour::RpcSpawnMagnetLineEffectClient(Vector3 position)
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation == nullptr || hasAuthority())
        return;
    if (!Finite(position))
        return Refuse(ItemRequestRefusal::NotANumber, "RpcSpawnMagnetLineEffectClient");
    presentation->SpawnMagnetLineEffect(*GetSceneObject(), position);
}

void PlayerItemBehaviour::RpcDestroyMagnetLineEffectClient()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && !hasAuthority())
        presentation->DestroyMagnetLineEffect(*GetSceneObject());
}

void PlayerItemBehaviour::RpcSpawnImmuneClient()
{
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && !hasAuthority())
        presentation->SpawnInvincibleEffect(*GetSceneObject());
}

void PlayerItemBehaviour::RpcDestroyImmuneClient()
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyInvincibleEffect(*GetSceneObject());
}

void PlayerItemBehaviour::RpcSpawnElectricShockClient(int32_t viewId, float time)
{
    // Sent through this character's own view: it may only name this character.
    if (viewId != OwnViewId())
        return Refuse(ItemRequestRefusal::NotOwnCharacter, "RpcSpawnElectricShockClient");
    if (!std::isfinite(time))
        return Refuse(ItemRequestRefusal::NotANumber, "RpcSpawnElectricShockClient");
    ShowElectricShock(Engine::Mathf::Clamp(time, 0.0f, kMaxEffectSeconds));
}

void PlayerItemBehaviour::RpcSpawnIceCubeClient(int32_t viewId, float time)
{
    if (viewId != OwnViewId())
        return Refuse(ItemRequestRefusal::NotOwnCharacter, "RpcSpawnIceCubeClient");
    if (!std::isfinite(time))
        return Refuse(ItemRequestRefusal::NotANumber, "RpcSpawnIceCubeClient");
    IItemSlotPresentation* presentation = IItemSlotPresentation::Current();
    if (presentation != nullptr && Controller() != nullptr)
        presentation->SpawnIceCubeEffect(*GetSceneObject(),
                                         Engine::Mathf::Clamp(time, 0.0f, kMaxEffectSeconds));
}

void PlayerItemBehaviour::RpcDestroyIceCubeClient()
{
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyIceCubeEffect(*GetSceneObject());
}

void PlayerItemBehaviour::ShowElectricShock(float time)
{
    AdvancedWalkerController* walker = Controller();
    if (walker == nullptr)
        return;
    // A shock that replaces a running one ends that one first.
    if (electricShockRoutine.IsRunning())
    {
        StopRoutine(electricShockRoutine);
        RemoveElectricEffect();
    }
    const PlayerBase* character = SelfPlayer();
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->SpawnElectricShockEffect(*GetSceneObject(),
                                               RoleTypeOf(character ? character->RoleId() : 0));
    walker->ControlSMRShow(false);
    electricShockShown = true;
    electricShockRoutine = StartRoutine(ElectricShockRoutine(time));
}

Engine::Routine PlayerItemBehaviour::ElectricShockRoutine(float time)
{
    co_await Engine::WaitForSecondsRealtime(time);
    RemoveElectricEffect();
}

void PlayerItemBehaviour::RemoveElectricEffect()
{
    electricShockShown = false;
    if (AdvancedWalkerController* walker = Controller())
        walker->ControlSMRShow(true);
    if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
        presentation->DestroyElectricShockEffect(*GetSceneObject());
}

// ---------------------------------------------------------------------------------------------
// Resets

void PlayerItemBehaviour::ResetSelfServer()
{
    NetworkDestroy(Item.Get());
    Item.Reset();
    itemId = -1;
    _itemGened = false;
    currentItems.clear();
}

void PlayerItemBehaviour::ResetSelfClient()
{
    Item.Reset();
    if (hasAuthority() && !IsBot())
        GameEventAdapter::OnGetItem.Invoke(nullptr);
    itemId = -1;
    _itemGened = false;
    currentItems.clear();
    StopRoutine(kWaitToUseRoutine);
    StopRoutine(kShootWhenFallRoutine);
}

void PlayerItemBehaviour::Reset()
{
    if (isServer())
        ResetSelfServer();
    if (isClient())
        ResetSelfClient();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void PlayerItemBehaviour::OnCreated()
{
    NetworkBehaviorAdapter::OnCreated();
    // The effect relays go from whichever peer applies the effect to every other one.
    for (const char* name : kEffectRelays)
        CorvidNetwork::Authority().AllowFromAnyPeer(name);
}

void PlayerItemBehaviour::OnStartServer()
{
    NetworkBehaviorAdapter::OnStartServer();
    IAiTriggerArea* area = GetSceneObject()->GetComponentInChildren<IAiTriggerArea>();
    _aiTriggerArea = dynamic_cast<Engine::Component*>(area);
    isAI = IsBot();
    if (serverGameStartSubscription == 0)
        serverGameStartSubscription = GameEventAdapter::OnServerGameStart.Add([this] { ResetSelfServer(); });
}

void PlayerItemBehaviour::OnStartClient()
{
    NetworkBehaviorAdapter::OnStartClient();
    if (cameraAnimationSubscription == 0)
        cameraAnimationSubscription =
            GameEventAdapter::OnClientCameraAnimation.Add([this] { ResetSelfClient(); });
    if (levelCompletedSubscription == 0)
        levelCompletedSubscription =
            GameEventAdapter::OnClientLevelCompleted.Add([this](const std::string&) { ResetSelfClient(); });
}

void PlayerItemBehaviour::OnStartLocalPlayer()
{
    NetworkBehaviorAdapter::OnStartLocalPlayer();
    CharacterInput* input = Input();
    if (!isClient() || input == nullptr || subscribedInput)
        return;
    subscribedInput = input;
    itemStartPressListener = input->onItemStartPress.Add([this] { OnItemStartPress(); });
    itemEndPressListener = input->onItemEndPress.Add([this] { OnItemEndPress(); });
}

void PlayerItemBehaviour::OnDeactivated()
{
    NetworkBehaviorAdapter::OnDeactivated();
    RemoveElectricEffect();
}

void PlayerItemBehaviour::OnDestroyed()
{
    Unsubscribe();
    NetworkBehaviorAdapter::OnDestroyed();
}

void PlayerItemBehaviour::Unsubscribe()
{
    if (CharacterInput* input = subscribedInput.Get())
    {
        input->onItemStartPress.Remove(itemStartPressListener);
        input->onItemEndPress.Remove(itemEndPressListener);
    }
    subscribedInput = nullptr;
    if (serverGameStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(serverGameStartSubscription);
    if (cameraAnimationSubscription != 0)
        GameEventAdapter::OnClientCameraAnimation.Remove(cameraAnimationSubscription);
    if (levelCompletedSubscription != 0)
        GameEventAdapter::OnClientLevelCompleted.Remove(levelCompletedSubscription);
    serverGameStartSubscription = cameraAnimationSubscription = levelCompletedSubscription = 0;
}

} // namespace Wobbly
