/*
 * Puts three scale factors on the owner's walker while the shoe lasts and takes them off again at
 * its end. Use and DoClean mirror each other: each looks up the walker, calls the base class's
 * walker step and then handles the visual effect. The unlimited variant changes only what follows
 * a use: it refills the owner's slot, at once for a human and after a delay for a bot.
 */
#include "items/AcceleratedShoe.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "framework/audio/GameSoundPlayer.h"
#include "items/ItemPresentation.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

#include <cmath>

namespace Wobbly
{

using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

void AcceleratedShoe::Fields(Engine::FieldVisitor& f)
{
    ItemBuffBase::Fields(f);
    f.Field("accelerate", accelerate);
    f.Field("maxSpeed", maxSpeed);
    f.Field("animationSpeedUp", animationSpeedUp);
}

void AcceleratedShoe::UseWalker(AdvancedWalkerController& walker)
{
    walker.ApplySpeedUpScale(accelerate);
    walker.ApplyMovementScale(maxSpeed);
    walker.ApplyAnimationSpeedScale(animationSpeedUp);
}

// Revokes by value, reading the fields again: a factor applied as 1.5 has to be revoked as 1.5, so
// the three fields must not change while the shoe is active.
void AcceleratedShoe::CleanWalker(AdvancedWalkerController& walker)
{
    walker.RevokeSpeedUpScale(accelerate);
    walker.RevokeMovementScale(maxSpeed);
    walker.RevokeAnimationSpeedScale(animationSpeedUp);
}

void AcceleratedShoe::Use()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    ApplyWalkerHere();
    // The sound is for the using player alone; the effect below appears wherever a presentation
    // exists.
    if (OwnerIsLocalPlayer())
        GameSoundPlayer::Play(SoundType::Cake, walker->GetTransform());
    if (IItemPresentation* presentation = IItemPresentation::Current())
        presentation->SpawnSpeedUpEffect(*walker->GetSceneObject());
}

void AcceleratedShoe::DoClean()
{
    AdvancedWalkerController* walker = OwnerWalker();
    if (walker == nullptr)
        return;
    RevokeWalkerHere();
    if (IItemPresentation* presentation = IItemPresentation::Current())
        presentation->DestroySpeedUpEffect(*walker->GetSceneObject());
}

void UnLtdAcceleratedShoe::OnUsed()
{
    AcceleratedShoe::OnUsed();
    AdvancedWalkerController* walker = OwnerWalker();
    PlayerBase* character = walker != nullptr ? walker->GetComponent<PlayerBase>() : nullptr;
    PlayerItemBehaviour* slot =
        character != nullptr ? character->GetComponent<PlayerItemBehaviour>() : nullptr;
    // A slot was only looked up through a character, so past this check the character is not null
    // either.
    if (slot == nullptr)
        return;
    const int32_t id = static_cast<int32_t>(GearItemType::UnLtdAcceleratedShoe);
    if (character->GetComponent<Player>() != nullptr)
    {
        slot->SetItem(id);
        // The call names the owner by view id, because the clients decide for themselves whether
        // it concerns them.
        ClientRpc("RpcStartCD", Value(ObjectArray{{Value(OwnerPlayer ? OwnerPlayer->ViewID() : -1)}}));
        return;
    }
    slot->DelaySetItem(id, CD);
}

void UnLtdAcceleratedShoe::RpcStartCD(int32_t viewID)
{
    if (!isClient())
        return;
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewID);
    Player* human = view != nullptr ? view->GetComponent<Player>() : nullptr;
    // Only the phone whose local player owns that view shows the cool-down, and a CD that is
    // infinite or NaN never reaches the button.
    if (human == nullptr || !human->isLocalPlayer() || !std::isfinite(CD))
        return;
    if (IItemPresentation* presentation = IItemPresentation::Current())
        presentation->SetItemCd(CD, true);
}

} // namespace Wobbly
