/*
 * Binds a networked item to the character that uses it and ends the item's object when its time is
 * over. On the server `SetPlayer` resolves the view id, fills the owner references and sends the
 * same id to the clients, where `RpcSetPlayerNrClient` repeats the lookup among that peer's own
 * views. The frame hook then offers the aim step only where the owner is the local player. Removal
 * has two paths set up in `OnBegin`: a server routine that waits for the level, and a client
 * subscription that drops the local copy.
 */
#include "items/ItemBase.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

ItemBase::ItemBase() = default;

// The subscribed callback captures `this`, so it must not outlive the component. After
// `OnDestroyed` the handle is 0 and nothing is removed twice.
ItemBase::~ItemBase()
{
    // Engine teardown frees components without their destruction hook.
    if (countSubscription != 0)
        GameEventAdapter::OnClientCount.Remove(countSubscription);
}

void ItemBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("type", type);
    f.Field("gearItemMainType", gearItemMainType);
    f.Field("isInstant", isInstant);
    f.Field("showSlideBar", showSlideBar);
    f.Field("_unLimited", _unLimited);
    f.Field("_hasCD", _hasCD);
    f.Field("CD", CD);
    f.Field("icon", icon);
}

// A disabled walker counts as none, so both owner tests below turn false while it is disabled.
AdvancedWalkerController* ItemBase::OwnerWalker() const
{
    AdvancedWalkerController* walker = Owner.Get();
    return walker != nullptr && walker->Enabled() ? walker : nullptr;
}

bool ItemBase::OwnerIsLocalPlayer()
{
    if (!OwnerPlayer || OwnerWalker() == nullptr)
        return false;
    Player* human = OwnerPlayer->GetComponent<Player>();
    return human != nullptr && human->isLocalPlayer();
}

// `SetPlayer` fills `OwnerPlayerBase` behind its server test; `TakeOwnerFrom`, which clients use
// too, leaves it alone.
bool ItemBase::OwnerIsLocalAI()
{
    return OwnerPlayer && OwnerPlayerBase && OwnerWalker() != nullptr && isServer();
}

void ItemBase::TakeOwnerFrom(CorvidNetworkView& view)
{
    OwnerPlayer = &view;
    if (PlayerBase* character = view.GetComponent<PlayerBase>())
    {
        OwnerGo = character->GetSceneObject();
        Owner = character->GetComponent<AdvancedWalkerController>();
    }
}

void ItemBase::SetPlayer(int32_t viewId, bool isAI)
{
    if (!isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return;
    OwnerPlayer = view;
    PlayerBase* character = view->GetComponent<PlayerBase>();
    if (character == nullptr)
        return;
    OwnerPlayerBase = character;
    TakeOwnerFrom(*view);
    RpcSetPlayerNr(viewId);
    // A bot's slot gets the item here on the server, and the item's view is not transferred. A
    // human's slot is filled in `RpcSetPlayerNrClient` on the owner's phone.
    if (isAI)
    {
        if (PlayerItemBehaviour* slot = character->GetComponent<PlayerItemBehaviour>())
            slot->SetPlayerItem(*this);
        return;
    }
    CorvidNetworkView* own = corvidView();
    if (own != nullptr && character->GetComponent<Player>() != nullptr &&
        own->OwnerActorNr() != view->OwnerActorNr())
    {
        const Corvid::Network::ViewStateScope scope(own);
        own->TransferOwnership(view->OwnerActorNr());
    }
}

void ItemBase::RpcSetPlayerNr(int32_t viewId)
{
    ClientRpc("RpcSetPlayerNrClient", Value(ObjectArray{{Value(viewId)}}));
}

void ItemBase::RpcSetPlayerNrClient(int32_t viewId)
{
    // A view id unknown on this peer leaves the item unbound here; the lookup is not retried.
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return;
    TakeOwnerFrom(*view);
    if (!OwnerIsLocalPlayer())
        return;
    if (PlayerItemBehaviour* slot = OwnerPlayer->GetComponent<PlayerItemBehaviour>())
        slot->SetPlayerItem(*this);
}

Engine::Vector3 ItemBase::GetItemPosition(float)
{
    return Engine::Vector3::Zero();
}

float ItemBase::GetItemAngle(float)
{
    return 0.0f;
}

void ItemBase::ShowItemController(AdvancedWalkerController&) {}

void ItemBase::DestroySelf()
{
    if (!IsDestroyed() && GetSceneObject() != nullptr)
        Engine::Object::Destroy(GetSceneObject());
}

bool ItemBase::LevelIsWaiting()
{
    // Without a current level the answer is false, so `WaitToDestroy` ends its loop and destroys
    // the item.
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr && level->State() == GameState::Waiting;
}

Engine::Routine ItemBase::WaitToDestroy()
{
    while (LevelIsWaiting())
        co_await Engine::NextFrame{};
    const Corvid::Network::ViewStateScope scope(corvidView());
    CorvidNetwork::Destroy(GetSceneObject());
}

void ItemBase::OnBegin()
{
    NetworkBehaviorAdapter::OnBegin();
    // The zero test keeps a repeated begin from subscribing twice. A host is not client-only and
    // takes the server branch.
    if (isClientOnly() && countSubscription == 0)
        countSubscription = GameEventAdapter::OnClientCount.Add([this] { DestroySelf(); });
    else if (isServer() && LevelIsWaiting())
        StartRoutine(kWaitToDestroyRoutine, WaitToDestroy());
}

void ItemBase::OnFrame()
{
    // The test goes by the item's type id, not by the `isInstant` field.
    if (!isClient() || IsInstant(ItemType()))
        return;
    // `OwnerIsLocalPlayer` has already found a non-null walker, which makes the dereference valid.
    if (OwnerIsLocalPlayer())
        ShowItemController(*OwnerWalker());
}

void ItemBase::OnDestroyed()
{
    if (countSubscription != 0)
        GameEventAdapter::OnClientCount.Remove(countSubscription);
    countSubscription = 0;
    NetworkBehaviorAdapter::OnDestroyed();
}

} // namespace Wobbly
