/*
 * Seats a character on the tank and turns the barrel with the camera. On the server a contact
 * reaches OnContactStay, which binds the character and sends its view id; on a client SetParent
 * looks that id up and runs the same Bind, so both sides apply the same changes. The `player`
 * reference is the latch both paths test before binding, and OnLateFrame reads it to find the
 * rider.
 */
#include "gear/modes/tank/EnterTank.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;
using Engine::RigidbodyConstraints;

namespace
{
constexpr int kCharacterLayer = 8;
} // namespace

void EnterTank::Fields(Engine::FieldVisitor& f)
{
    f.Field("dontFreezenAxis", dontFreezenAxis);
    f.Field("GunBarrelTF", GunBarrelTF);
    f.Field("isAiming", isAiming);
}

Engine::Transform* EnterTank::Barrel() const
{
    Engine::Transform* barrel = GunBarrelTF.Get();
    return barrel != nullptr ? barrel : GetTransform();
}

// Relies on Bind having put the tank under the character, so that a search of its children finds
// it.
EnterTank* EnterTank::Of(const PlayerBase& character)
{
    const Engine::SceneObject* object = character.GetSceneObject();
    return object != nullptr ? object->GetComponentInChildren<EnterTank>() : nullptr;
}

RigidbodyConstraints EnterTank::RiderConstraints() const
{
    // The height always stays free: a rider that cannot fall or climb would hang over slopes.
    const int32_t kept =
        static_cast<int32_t>(dontFreezenAxis) | static_cast<int32_t>(RigidbodyConstraints::FreezePositionY);
    // With no extra free axis the result is 122, which is FreezeAll without the 4 of
    // FreezePositionY.
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(RigidbodyConstraints::FreezeAll) & ~kept);
}

bool EnterTank::Bind(PlayerBase& character)
{
    Engine::Rigidbody* body = character.GetComponent<Engine::Rigidbody>();
    // Leaving here keeps `player` empty, so the seat is still open to another character.
    if (body == nullptr)
        return false;
    body->SetConstraints(RiderConstraints());
    if (!body->IsKinematic())
        body->SetVelocity(Engine::Vector3::Zero());
    GetTransform()->SetParent(character.GetTransform(), true);
    player = &character;
    return true;
}

void EnterTank::OnContactStay(const Engine::Contact& contact)
{
    if (!isServer() || player)
        return;
    const IWalkerLevel* level = IWalkerLevel::Current();
    if (level == nullptr || level->State() != GameState::Counting)
        return;
    Engine::Collider* other = contact.collider;
    Engine::SceneObject* object = other != nullptr ? other->GetSceneObject() : nullptr;
    if (object == nullptr || object->GetLayer() != kCharacterLayer)
        return;
    PlayerBase* character = object->GetComponent<PlayerBase>();
    CorvidNetworkView* view = character != nullptr ? character->View() : nullptr;
    // The view is tested before Bind runs, because a rider without a view id could not be named to
    // the clients. After a failed Bind nothing is sent and a later contact may try again.
    if (view == nullptr || !Bind(*character))
        return;
    ++setParentSent;
    ClientRpc("SetParent", Value(ObjectArray{{Value(view->ViewID())}}));
}

void EnterTank::SetParent(int32_t viewId)
{
    // A host's server side bound the rider already.
    if (!isClient() || player)
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(viewId);
    PlayerBase* character = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
    if (character != nullptr)
        Bind(*character);
}

void EnterTank::OnLateFrame()
{
    if (isAiming || !isClient())
        return;
    PlayerBase* rider = player.Get();
    Player* human = rider != nullptr ? rider->GetComponent<Player>() : nullptr;
    if (human == nullptr || !human->isLocalPlayer())
        return;
    Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr)
        return;
    Engine::Vector3 heading = camera->GetTransform()->Forward();
    heading.y = 0.0f;
    // A camera looking straight up or down leaves no heading to normalise, so the barrel keeps its
    // last direction. Otherwise a forward of (0.6, -0.8, 0) is flattened to (0.6, 0, 0) and
    // becomes (1, 0, 0).
    if (heading.SqrMagnitude() < 1e-8f)
        return;
    Barrel()->SetForward(heading.Normalized());
}

} // namespace Wobbly
