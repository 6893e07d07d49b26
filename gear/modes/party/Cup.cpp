/*
 * Keeps a cup bound to one character and holds pearls in two ways at once: as entries of
 * pearlListInCup and as children of the cup's transform. OtherEnter sets both, while OtherExit,
 * Spill and BankAllPearls undo them. Binding comes first, because catching, releasing and the
 * update step all return early without an owner. Both update hooks lead to FollowControl, which
 * watches the owner's walker and calls Spill once per loss of control.
 */
#include "gear/modes/party/Cup.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParentConstraint.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/party/Pearl.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
// The object that touched the cup may be a child of the pearl, so the search goes up the
// hierarchy.
Pearl* PearlOf(Engine::SceneObject& object)
{
    return object.GetComponentInParent<Pearl>();
}
} // namespace

// The lookup runs once, and its result is kept even when nothing was found. PY_root and its
// InnerTrigger child must therefore exist before the first call, or the method returns null from
// then on.
Engine::Transform* Cup::Trigger()
{
    if (!_triggerLooked)
    {
        _triggerLooked = true;
        if (PY_root)
            if (Engine::Transform* inner = PY_root->GetTransform()->Find("InnerTrigger"))
                _trigger = inner;
    }
    return _trigger.Get();
}

// Can be called again for the same or another character: the constraint in pc is reused and its
// source replaced. On a server the owner travels as a view id, which RpcSetOwnerClient turns back
// into a character before it calls this method on its side.
void Cup::Bind(PlayerBase& character)
{
    owner = &character;
    Engine::Transform* source = character.GetTransform();
    GetTransform()->SetPosition(source->Position());
    Engine::ParentConstraint* constraint = pc.Get();
    if (constraint == nullptr)
    {
        constraint = GetSceneObject()->AddComponent<Engine::ParentConstraint>();
        pc = constraint;
    }
    Engine::ConstraintSource entry;
    entry.sourceTransform = source;
    entry.weight = 1.0f;
    // One source with full weight replaces whatever was set before, so the cup never hangs between
    // an old and a new owner.
    constraint->SetSources({entry});
    constraint->SetTranslationOffset(0, cupPosOffset);
    constraint->constraintActive = true;
    // A character without a view has no id to send, so its binding stays local.
    if (isServer() && character.View() != nullptr)
        FloorGear::ClientRpc(*this, "RpcSetOwnerClient",
                             Corvid::Network::Value(Corvid::Network::ObjectArray{
                                 {Corvid::Network::Value(character.View()->ViewID())}}));
}

// An unknown view id, or a view without a PlayerBase, leaves the present owner in place. The
// comparison with the owner drops repeats, and it also keeps a peer that is server and client from
// sending the call again through Bind.
void Cup::RpcSetOwnerClient(int32_t viewId)
{
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    PlayerBase* character = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr;
    if (character != nullptr && owner.Get() != character)
        Bind(*character);
}

Cup* Cup::Of(const PlayerBase& character)
{
    for (Cup* cup : Engine::Object::FindObjectsOfType<Cup>())
        if (cup->owner.Get() == &character && !cup->IsDestroyed())
            return cup;
    return nullptr;
}

// Matters only when an owner was set before initialisation; binding here then sets up the
// constraint and announces the owner.
void Cup::InitGearServer()
{
    if (hasAuthority())
        if (PlayerBase* character = owner.Get())
            Bind(*character);
}

// Fallback for a cup with authority that has no owner yet: it takes the local player's character,
// and stays unbound if that player is not in the roster as playing.
void Cup::InitGearClient()
{
    if (!hasAuthority() || owner)
        return;
    const Corvid::Network::Player* local = Corvid::Network::CorvidNetwork::LocalPlayer();
    PlayerManager* roster = PlayerManager::Instance();
    if (local == nullptr || roster == nullptr || !roster->HasPlayingPlayerByNr(local->ActorNumber()))
        return;
    if (PlayerBase* character = roster->GetPlayingPlayer(local->ActorNumber()))
        Bind(*character);
}

void Cup::OtherEnter(Engine::SceneObject& object)
{
    Pearl* pearl = PearlOf(object);
    if (pearl == nullptr || !owner)
        return;
    if (isServer() && ((pearl->hasAuthority() && !hasAuthority()) || isClient()))
    {
        pearl->hasOwner = true;
        Engine::Log::Warning("[NOT_IMPLEMENTED] Owner transfer is not implemented for Corvid Network.");
    }
    // The peer that moves the pearl catches it: a host's client, or the server for its own cups.
    if (!pearl->hasAuthority() || !(isClient() || hasAuthority()))
        return;
    Engine::SceneObject* held = pearl->GetSceneObject();
    // A pearl resting in another cup stays there: cups of a crowd pass through each other.
    const Engine::Transform* holder = held->GetTransform()->GetParent();
    // A pearl whose parent is this cup passes the check and is simply stopped again; only a parent
    // that is a different cup refuses the catch.
    if (holder != nullptr && holder != GetTransform() &&
        holder->GetSceneObject()->GetComponent<Cup>() != nullptr)
        return;
    // The same pearl can be reported more than once. Listed twice, a pearl worth 3 would count as
    // 6 in GetPearlScore.
    if (std::none_of(pearlListInCup.begin(), pearlListInCup.end(),
                     [held](const Engine::Ref<Engine::SceneObject>& listed) { return listed.Get() == held; }))
        pearlListInCup.emplace_back(held);
    pearl->hasOwner = true;
    held->GetTransform()->SetParent(GetTransform());
    // The cup stops the pearl: the rest check then finds it still at once.
    if (Engine::Rigidbody* body =
            pearl->PY_root ? pearl->PY_root->GetComponent<Engine::Rigidbody>() : nullptr;
        body != nullptr && !body->IsKinematic())
    {
        body->SetVelocity(Engine::Vector3::Zero());
        body->SetAngularVelocity(Engine::Vector3::Zero());
    }
    pearl->StartPearlSpeedCheck();
}

void Cup::OtherExit(Engine::SceneObject& object)
{
    Pearl* pearl = PearlOf(object);
    if (!isClient() || pearl == nullptr || !owner)
        return;
    Engine::SceneObject* held = pearl->GetSceneObject();
    std::erase_if(pearlListInCup,
                  [held](const Engine::Ref<Engine::SceneObject>& listed) { return listed.Get() == held; });
    held->GetTransform()->SetParent(nullptr);
}

void Cup::UpdateGearOrientation(float)
{
    // A dedicated server runs no presentation step; its cups spill here.
    FollowControl();
}

// On a server FollowControl already runs from UpdateGearOrientation. A second run in the same
// frame would still not spill twice, since the first one lowers enableRagdoll.
void Cup::UpdateGearPresentation(float)
{
    if (!isServer())
        FollowControl();
}

// enableRagdoll works as a latch. It starts false, so an owner who is out of control from the
// beginning spills nothing; a step in control raises it, the next step out of control spills and
// lowers it, and further steps out of control do nothing.
void Cup::FollowControl()
{
    PlayerBase* character = owner.Get();
    if (character == nullptr || !hasAuthority())
        return;
    AdvancedWalkerController* walker = character->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    Engine::Transform* inner = Trigger();
    if (walker->isPlayerOutOfControl)
    {
        // Switched off before Spill runs, so the inner trigger is already inactive while the
        // pearls leave.
        if (inner != nullptr)
            inner->GetSceneObject()->SetActive(false);
        if (enableRagdoll)
        {
            AnimationTrigger("Rotation");
            Spill();
            enableRagdoll = false;
        }
        return;
    }
    if (inner != nullptr)
        inner->GetSceneObject()->SetActive(true);
    enableRagdoll = true;
}

// The sum ends at the first entry that is gone or has no Pearl: scores 2, gone, 3 give 2. An empty
// list gives 0.
int32_t Cup::GetPearlScore()
{
    int32_t score = 0;
    for (const Engine::Ref<Engine::SceneObject>& listed : pearlListInCup)
    {
        const Pearl* pearl = listed ? listed->GetComponent<Pearl>() : nullptr;
        if (pearl == nullptr)
        {
            Engine::Log::Warning("栈中存在空对象");
            break;
        }
        score += pearl->pearlScore;
    }
    return score;
}

// Read GetPearlScore before calling this, because the emptied list scores 0. Each pearl is
// detached first, so it is no longer a child of the cup when the factory gets it.
void Cup::BankAllPearls()
{
    GearFactory* factory = GearFactory::Instance();
    for (const Engine::Ref<Engine::SceneObject>& listed : pearlListInCup)
        if (Engine::SceneObject* held = listed.Get(); held != nullptr && factory != nullptr)
        {
            held->GetTransform()->SetParent(nullptr);
            factory->Destroy(held);
        }
    pearlListInCup.clear();
}

// Each round scans the list for the highest pearl and throws it, until pearlNumber are out or the
// list is empty. With pearlNumber 2 and heights 1, 3 and 2, the pearls at 3 and 2 leave and the
// one at 1 stays.
void Cup::Spill()
{
    // The scan below dereferences every entry untested, so entries whose object is gone must be
    // dropped first.
    std::erase_if(pearlListInCup, [](const Engine::Ref<Engine::SceneObject>& listed) { return !listed; });
    for (int32_t thrown = 0; thrown < pearlNumber && !pearlListInCup.empty(); ++thrown)
    {
        size_t highest = 0;
        float top = 0.0f;
        for (size_t i = 0; i < pearlListInCup.size(); ++i)
        {
            const Pearl* pearl = pearlListInCup[i]->GetComponent<Pearl>();
            const Engine::SceneObject* root = pearl != nullptr ? pearl->PY_root.Get() : nullptr;
            const float y = (root != nullptr ? root : pearlListInCup[i].Get())->GetTransform()->Position().y;
            // The first entry is taken whatever its height, so pearls below zero are found too; on
            // equal heights the earlier entry wins.
            if (i == 0 || y > top)
            {
                highest = i;
                top = y;
            }
        }
        Engine::SceneObject* held = pearlListInCup[highest].Get();
        pearlListInCup.erase(pearlListInCup.begin() + static_cast<std::ptrdiff_t>(highest));
        held->GetTransform()->SetParent(nullptr);
        Pearl* pearl = held->GetComponent<Pearl>();
        if (pearl != nullptr)
        {
            // A kinematic body does not react to forces, so the rest check is ended and the body
            // released before AddForce.
            pearl->StopPearlSpeedCheck();
            if (pearl->PY_root)
                if (Engine::Rigidbody* body = pearl->PY_root->GetComponent<Engine::Rigidbody>())
                    body->SetIsKinematic(false);
        }
        const Engine::Vector2 tilt = Engine::Random::InsideUnitCircle();
        const float angle = static_cast<float>(Engine::Random::Range(20, 40));
        const Engine::Vector3 axis(tilt.x, tilt.y, 0.0f);
        // Up is tilted by the angle around a random axis: axis (1, 0, 0) and 30 degrees give about
        // (0, 0.87, 0.5), while an axis along y leaves it straight up. A zero axis defines no
        // rotation, hence the fallback.
        const Engine::Vector3 direction =
            axis.SqrMagnitude() > 0.0f ? Engine::Quaternion::AngleAxis(angle, axis) * Engine::Vector3::Up()
                                       : Engine::Vector3::Up();
        if (Engine::Rigidbody* body = held->GetComponentInChildren<Engine::Rigidbody>(true))
            body->AddForce(direction * addPearlForce);
    }
}

// The owner, the pearl list and the latch are run-time state and are not visited.
void Cup::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("cupPosOffset", cupPosOffset);
    f.Field("pearlNumber", pearlNumber);
    f.Field("cupBeltMR", cupBeltMR);
    f.Field("addPearlForce", addPearlForce);
}

} // namespace Wobbly
