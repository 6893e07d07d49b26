/*
 * Plays the collide sound through the walker presentation when the local player's character
 * touches an object tagged "Player".
 */
#include "player/character/CollideWithOtherPlayer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "player/character/Player.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

void CollideWithOtherPlayer::OnCreated()
{
    // A player assigned beforehand is kept; otherwise the one on the same object is used.
    if (player == nullptr)
        player = GetComponent<Player>();
}

void CollideWithOtherPlayer::OnContactEnter(const Engine::Contact& contact)
{
    // Contacts of remote characters are ignored, so one bump does not sound for each character
    // involved.
    if (player == nullptr || !player->isLocalPlayer() || contact.collider == nullptr ||
        !contact.collider->GetSceneObject()->CompareTag("Player"))
        return;
    if (IWalkerPresentation* presentation = IWalkerPresentation::Current())
        presentation->PlaySound(WalkerSound::Collide, nullptr);
}

} // namespace Wobbly
