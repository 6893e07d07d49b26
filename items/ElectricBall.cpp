/*
 * Surrounds the owner with a trigger capsule and turns each valid touch into a shock. The server
 * opens the capsule in its use and a pure client in its own, both through the same method, and
 * every frame it is moved to the owner. A touch is filtered to a character, and the shock is then
 * applied here or sent to the victim's phone. The shocked list shared with the electric stones
 * decides who is spared, so the owner's entry has to be removed at clean-up.
 */
#include "items/ElectricBall.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/hazards/ElectricStone.h"
#include "items/StatusHits.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/character/PlayerBase.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

using Corvid::Network::CorvidNetwork;
using Corvid::Network::CorvidNetworkView;
using Corvid::Network::ObjectArray;
using Corvid::Network::Value;

void ElectricBall::Fields(Engine::FieldVisitor& f)
{
    ItemBuffBase::Fields(f);
    f.Field("effectTime", effectTime);
    f.Field("shieldMutiplier", shieldMutiplier);
}

void ElectricBall::OnUsed()
{
    ItemBuffBase::OnUsed();
    OpenShield();
}

void ElectricBall::Use()
{
    // A host opened it in its server use.
    if (!isServer())
        OpenShield();
}

void ElectricBall::OpenShield()
{
    AdvancedWalkerController* walker = OwnerWalker();
    // `cc` doubles as the mark that the shield is open, so a second call adds neither another
    // capsule nor another list entry.
    if (walker == nullptr || cc)
        return;
    // Being in the list makes the owner count as shocked, so the check in Shock of another
    // character's shield refuses it.
    ElectricStonePlain::AddShocked(*walker);
    Engine::SceneObject* object = GetSceneObject();
    Engine::Rigidbody* body = object->GetOrAddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    // Physics must not move this object: its place comes from OnFrame alone.
    body->SetIsKinematic(true);
    Engine::CapsuleCollider* shield = object->AddComponent<Engine::CapsuleCollider>();
    if (Engine::CapsuleCollider* own = walker->GetComponent<Engine::CapsuleCollider>())
    {
        // The owner's capsule lies inside the shield and would otherwise touch it at once.
        Engine::Physics::IgnoreCollision(*shield, *own);
        shield->SetCenter(own->Center());
        shield->SetDirection(own->Direction());
        // Radius and height grow by the same factor around an unscaled centre: at 1.01 a radius of
        // 0.5 becomes 0.505 and a height of 2 becomes 2.02.
        shield->SetRadius(own->Radius() * shieldMutiplier);
        shield->SetHeight(own->Height() * shieldMutiplier);
    }
    shield->SetIsTrigger(true);
    cc = shield;
    GetTransform()->SetPosition(walker->GetTransform()->Position());
}

void ElectricBall::OnFrame()
{
    if (AdvancedWalkerController* walker = OwnerWalker())
        GetTransform()->SetPosition(walker->GetTransform()->Position());
    ItemBuffBase::OnFrame();
}

AdvancedWalkerController* ElectricBall::GetCharacter(Engine::SceneObject& object)
{
    AdvancedWalkerController* owner = OwnerWalker();
    CorvidNetworkView* ownerView = OwnerPlayer.Get();
    // The search goes upwards, so a touch by a limb's collider counts for the character it belongs
    // to.
    AdvancedWalkerController* walker = object.GetComponentInParent<AdvancedWalkerController>();
    if (walker == nullptr || owner == nullptr || ownerView == nullptr || ownerView->ViewID() < 1 ||
        walker == owner || walker->IsInvincible())
        return nullptr;
    return walker;
}

void ElectricBall::OnTriggerEnter(Engine::Collider& other)
{
    // The server decides every shock; a phone's copy of the shield only shows.
    if (!isServer() || !cc || Cleaned() || CorvidNetwork::IsResimulating() ||
        other.GetSceneObject() == nullptr)
        return;
    if (AdvancedWalkerController* target = GetCharacter(*other.GetSceneObject()))
        Shock(*target);
}

bool ElectricBall::Shock(AdvancedWalkerController& target)
{
    PlayerBase* victim = target.GetComponent<PlayerBase>();
    if (victim == nullptr || ElectricStonePlain::IsShocked(target))
        return false;
    StatusHits::ServerShare(*victim, effectTime, true);
    // A character simulated here is held directly. Otherwise only a human with a participant
    // behind a view that is not ours gets the call; the steps after this run in either case.
    if (StatusHits::SimulatedHere(target))
        StatusHits::HoldWalker(target, StatusHits::Hold::Shock, effectTime);
    else if (victim->GetComponent<Player>() != nullptr)
    {
        CorvidNetworkView* view = CorvidNetworkView::Get(*victim);
        Corvid::Network::Player* participant = view != nullptr ? view->Owner() : nullptr;
        if (participant != nullptr && !view->IsMine())
            TargetRpc("TargetRpcShockTarget", participant, Value(ObjectArray{{Value(view->ViewID())}}));
    }
    AddTriggerPlayer(victim);
    if (PlayerItemBehaviour* slot = victim->GetComponent<PlayerItemBehaviour>())
        slot->SpawnElectricShockAll(effectTime);
    // True means the server decided the shock, not that the victim's phone has received it.
    return true;
}

void ElectricBall::TargetRpcShockTarget(int32_t victimViewId)
{
    // A host is also a client, but Shock has already dealt with its characters.
    if (!isClient() || isServer())
        return;
    CorvidNetworkView* view = CorvidNetwork::GetNetworkView(victimViewId);
    AdvancedWalkerController* walker =
        view != nullptr ? view->GetComponent<AdvancedWalkerController>() : nullptr;
    // Only the victim's own phone holds it; a stray call for another character changes nothing.
    if (walker == nullptr || !view->IsMine() || !StatusHits::SimulatedHere(*walker))
        return;
    ElectricStonePlain::AddShocked(*walker);
    StatusHits::HoldWalker(*walker, StatusHits::Hold::Shock, effectTime);
}

void ElectricBall::DoClean()
{
    // Undoes the entry made when the shield opened; without this the owner would stay immune after
    // the buff.
    if (AdvancedWalkerController* walker = Owner.Get())
        ElectricStonePlain::RemoveShocked(*walker);
}

} // namespace Wobbly
