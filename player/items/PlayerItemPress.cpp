// PlayerItemBehaviour: pressing and releasing the item button (the phone that controls the character).
#include "player/items/PlayerItemBehaviour.h"

#include "engine/scene/SceneObject.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/CorvidVectorConversion.h"
#include "net/room/model/Player.h"
#include "player/items/PlayerItemInternal.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Pressing and releasing the item button (the phone that controls the character)

void PlayerItemBehaviour::OnItemStartPress()
{
    if (!isClient())
        return;
    AdvancedWalkerController* walker = Controller();
    const bool restricted = walker == nullptr || walker->isPlayerOutOfControl || walker->IsBlockInput();
    // An item of type Invincible passes even while the character is out of control, input is
    // blocked or there is no walker. Any other id stops here.
    if (restricted && itemId != PlayerItemInternal::Id(GearItemType::Invincible))
        return;
    if (itemId < 0)
        return;
    // _itemGened stays set from the press until WaitToUse finishes or the press is cancelled, so a
    // repeated press asks for nothing more. UnLtdBomb is exempt, as it is from the pending test in
    // CmdGenItemCommand.
    if (itemId != PlayerItemInternal::Id(GearItemType::UnLtdBomb) && _itemGened)
        return;
    _itemGened = true;
    CorvidNetworkView* view = walker != nullptr ? walker->GetComponent<CorvidNetworkView>() : nullptr;
    // The fallback covers an Invincible press without a walker. The server compares this id with
    // its own OwnViewId and refuses a different one.
    const int32_t viewId = view != nullptr ? view->ViewID() : OwnViewId();
    CommandRpc("CmdGenItemCommand", Value(ObjectArray{{Value(viewId)}}));
    if (itemId == PlayerItemInternal::Id(GearItemType::UnLimitedCannonballTransmitter))
    {
        if (IItemSlotPresentation* presentation = IItemSlotPresentation::Current())
            presentation->BeginTankCannonAim(*GetSceneObject());
    }
}

// A release does nothing unless a press was accepted first. It then either cancels, which keeps
// itemId and drops the object, or starts WaitToUse, which sends the use to the server.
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
        // itemId is left alone, so the next press passes both the id test and the _itemGened test
        // in OnItemStartPress.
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
    // The object may not have reached this phone yet after a quick tap, so the use goes through a
    // routine that waits for it.
    StartRoutine(kWaitToUseRoutine, WaitToUse());
}

// Item is stored before anything is raised because the release leads to code that reads it. An
// instant item gets its release at once; other items are watched by ShootWhenFall until they are
// used.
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

// Checks once a frame whether the holder has lost control and, if so, raises the release event in
// the player's place. It ends when Item becomes empty or when WaitToUse or NpcUseItem stops it.
// For a bot the loop raises nothing.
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
    // Both values are read again after the wait, since the slot may have been emptied meanwhile.
    IPlayerItem* item = Item.Get();
    if (itemId < 0 || item == nullptr)
        co_return;
    // Worked out before itemId is overwritten below. It matches the server's test at the end of
    // CmdUseItemCommand, so both sides agree on whether the slot still holds an id.
    const bool keepsId = item->UnLimited() || itemId == PlayerItemInternal::Id(GearItemType::UnLtdBomb);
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
    // Items that keep their id need this cleared too, or the next press would be ignored.
    _itemGened = false;
    StopRoutine(kWaitToUseRoutine);
    // Without this stop, a later loss of control could raise another release for an item whose use
    // has already been sent.
    StopRoutine(kShootWhenFallRoutine);
}

} // namespace Wobbly
