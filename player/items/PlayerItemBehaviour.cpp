// PlayerItemBehaviour: collaborators, refusals, giving items (server), resets and the life cycle.
#include "player/items/PlayerItemBehaviour.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/RpcAuthority.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/PlayerBase.h"
#include "player/items/GearItemRules.h"
#include "player/respawn/RespawnServices.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

namespace
{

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
