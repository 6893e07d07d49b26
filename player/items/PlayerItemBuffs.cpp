// PlayerItemBehaviour: switching buffs off and cleaning banana peels.
#include "player/items/PlayerItemBehaviour.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/items/PlayerItemInternal.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::Vector3;

// ---------------------------------------------------------------------------------------------
// Switching buffs off

void PlayerItemBehaviour::NetworkDestroy(IPlayerItem* item)
{
    if (item == nullptr)
        return;
    if (Engine::SceneObject* object = item->ItemComponent().GetSceneObject())
    {
        // The scope lasts to the end of this block and so covers the Destroy call. Keep the two
        // together, with the scope first.
        const Corvid::Network::ViewStateScope scope(corvidView());
        CorvidNetwork::Destroy(object);
    }
}

// A negative type selects all active items, otherwise only those of that type. Entries whose
// object is already gone are skipped. The list itself is not changed here, so a caller that wants
// it empty must clear it.
void PlayerItemBehaviour::DestroyActiveItems(int32_t onlyType)
{
    for (const ItemRef& entry : currentItems)
    {
        if (entry && (onlyType < 0 || entry->ItemType() == onlyType))
            NetworkDestroy(entry.Get());
    }
}

// The server acts directly, a client with authority asks the server, and any other peer does
// nothing.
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
        DestroyActiveItems(PlayerItemInternal::Id(GearItemType::SeeThrough));
    else
        CommandRpc("CmdDisableSeeThroughBuff");
}

void PlayerItemBehaviour::DisableHideBuff()
{
    if (isServer())
        DestroyActiveItems(PlayerItemInternal::Id(GearItemType::Hide));
    else
        CommandRpc("CmdDisableHideBuff");
}

// The server check matters: on a client, DisableAllBuff would answer by sending this same command
// again.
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

// Acts on whatever currentBuff holds, without looking at its type. A client removes its own object
// at once, so the player sees no delay, and then asks the server to do the same.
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

// The request names no item; the server uses its own currentBuff, and NetworkDestroy ignores a
// null one.
void PlayerItemBehaviour::CmdDestroyCurrentBuffCommand()
{
    if (isServer())
        NetworkDestroy(currentBuff.Get());
}

// Sends the peel's view id, since a pointer means nothing on another machine. A peel without a
// view cannot be named, so nothing is sent.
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
    // An id with no view is dropped without counting a refusal, as the peel may simply be gone
    // already.
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(peelViewId);
    if (view == nullptr)
        return;
    Engine::SceneObject* peel = view->GetSceneObject();
    // The phone reports the peel its character slipped on, which lies where the character is.
    const Vector3 offset = peel->GetTransform()->Position() - GetTransform()->Position();
    // The distance includes height, and a peel exactly at the limit is accepted.
    if (offset.Magnitude() > kBananaPeelReach)
        return Refuse(ItemRequestRefusal::OutOfReach, "CmdCleanBananaPeelCommand");
    IItemSlotWorld* world = IItemSlotWorld::Current();
    if (world == nullptr)
        return;
    if (!world->IsPeelTouchedBy(*peel, *GetSceneObject()))
        return Refuse(ItemRequestRefusal::NotTouchedPeel, "CmdCleanBananaPeelCommand");
    world->DestroyGear(*peel);
}

} // namespace Wobbly
