/*
 * Switches the listed bodies between simulated and kinematic and the listed colliders on and off,
 * by who controls the object and by whether a correction is running. The base class gathers both
 * lists at enable, ties callback registration to the object's life and announces filled lists
 * through OnListsReady. CommandPhysicsController turns ownership and server role into one flag and
 * writes it to the lists. CommandCorrectionCallback saves the states when a correction starts and
 * puts them back by index when it ends.
 */
#include "net/objects/commands/CommandPhysicsController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Log.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetObject.h"

namespace Corvid::Network
{

// Enable, activation, disable, deactivation and destruction all end up here, so a repeat must do
// nothing: registered == on returns early. Without a master the flag stays as it was, so a later
// call can still succeed.
void CommandPhysicsControllerBase::RegisterCallbacks(bool on)
{
    NetMaster* master = netObj != nullptr ? netObj->Master() : nullptr;
    if (master == nullptr || registered == on)
        return;
    master->Callbacks().RegisterCallbackInterfaces(*this, on);
    registered = on;
}

void CommandPhysicsControllerBase::OnPostEnable()
{
    NetComponent::OnPostEnable();
    RegisterCallbacks(true);
    if (!bodiesSet || !collidersSet)
    {
        observedRigidBodies.clear();
        for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>(true))
            observedRigidBodies.emplace_back(body);
        observedColliders.clear();
        for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(true))
            observedColliders.emplace_back(collider);
        bodiesSet = collidersSet = true;
        OnListsReady();
    }
}

void CommandPhysicsControllerBase::OnPostDisable()
{
    NetComponent::OnPostDisable();
    RegisterCallbacks(false);
}

void CommandPhysicsControllerBase::OnActivated()
{
    if (netObj != nullptr && netObj->IsActiveAndEnabled())
        RegisterCallbacks(true);
}

void CommandPhysicsControllerBase::OnDeactivated()
{
    RegisterCallbacks(false);
}

void CommandPhysicsControllerBase::OnDestroyed()
{
    RegisterCallbacks(false);
}

bool CommandPhysicsControllerBase::Unlocked() const
{
    if (!allowChange)
        Engine::Log::Error("Observed list is locked");
    return allowChange;
}

bool CommandPhysicsControllerBase::AddObservedRigidBody(Engine::Rigidbody& body)
{
    if (!Unlocked())
        return false;
    observedRigidBodies.emplace_back(&body);
    bodiesSet = true;
    // A list filled by hand goes through the same hook as a found one, so a body added on a peer
    // that only follows turns kinematic at once.
    OnListsReady();
    return true;
}

bool CommandPhysicsControllerBase::AddObservedCollider(Engine::Collider& collider)
{
    if (!Unlocked())
        return false;
    observedColliders.emplace_back(&collider);
    collidersSet = true;
    OnListsReady();
    return true;
}

bool CommandPhysicsControllerBase::ClearObservedRigidBody()
{
    if (!Unlocked())
        return false;
    observedRigidBodies.clear();
    bodiesSet = true;
    return true;
}

bool CommandPhysicsControllerBase::ClearObservedCollider()
{
    if (!Unlocked())
        return false;
    observedColliders.clear();
    collidersSet = true;
    return true;
}

void CommandPhysicsController::SetAmControllerOrSupervisor(bool value)
{
    // The flag starts as true, so the first Refresh on an owner writes nothing and the bodies keep
    // the settings they came with.
    if (value == amControllerOrSupervisor)
        return;
    amControllerOrSupervisor = value;
    for (const auto& body : observedRigidBodies)
        if (Engine::Rigidbody* b = body.Get())
            b->SetIsKinematic(!value);
    for (const auto& collider : observedColliders)
        if (Engine::Collider* c = collider.Get())
            c->SetEnabled(value);
}

void CommandPhysicsController::OnListsReady()
{
    // An authority change before the first enable may have decided already that this peer only
    // follows: the bodies found now follow too.
    if (amControllerOrSupervisor)
        return;
    for (const auto& body : observedRigidBodies)
        if (Engine::Rigidbody* b = body.Get())
            b->SetIsKinematic(true);
    for (const auto& collider : observedColliders)
        if (Engine::Collider* c = collider.Get())
            c->SetEnabled(false);
}

// Reads the current role instead of taking it from the event, so enable, authority change and
// server change share one rule. Without a master, ownership alone decides.
void CommandPhysicsController::Refresh()
{
    NetMaster* master = netObj != nullptr ? netObj->Master() : nullptr;
    SetAmControllerOrSupervisor(IsMine() || (master != nullptr && master->Network().IsServerClient()));
}

void CommandPhysicsController::OnPostEnable()
{
    CommandPhysicsControllerBase::OnPostEnable();
    // After the base call, since that fills the lists on the first enable.
    Refresh();
}

void CommandPhysicsController::OnAuthorityChanged(bool isMine, bool controllerChanged)
{
    CommandPhysicsControllerBase::OnAuthorityChanged(isMine, controllerChanged);
    Refresh();
}

void CommandPhysicsController::OnServerChanged(int32_t newServerPlayer)
{
    CommandPhysicsControllerBase::OnServerChanged(newServerPlayer);
    Refresh();
}

void CommandCorrectionCallback::OnListsReady()
{
    // The correction bracket allocates nothing.
    wasKinematic.reserve(observedRigidBodies.size());
    wasEnabled.reserve(observedColliders.size());
}

void CommandCorrectionCallback::OnCorrectionStart()
{
    // From here until OnCorrectionEnd the Add and Clear methods refuse, so index i of a saved
    // vector keeps meaning index i of its list.
    allowChange = false;
    wasKinematic.clear();
    wasEnabled.clear();
    for (const auto& body : observedRigidBodies)
    {
        Engine::Rigidbody* b = body.Get();
        // A missing body still pushes a false; leaving it out would shift the states after it.
        // With bodies A, gone, C the vector has three entries and C is read back from index 2.
        wasKinematic.push_back(b != nullptr && b->IsKinematic());
        if (b != nullptr)
            b->SetIsKinematic(true);
    }
    for (const auto& collider : observedColliders)
    {
        Engine::Collider* c = collider.Get();
        wasEnabled.push_back(c != nullptr && c->Enabled());
        if (c != nullptr)
            c->SetEnabled(false);
    }
}

void CommandCorrectionCallback::OnCorrectionEnd()
{
    for (size_t i = 0; i < observedRigidBodies.size() && i < wasKinematic.size(); ++i)
        if (Engine::Rigidbody* b = observedRigidBodies[i].Get())
            b->SetIsKinematic(wasKinematic[i]);
    for (size_t i = 0; i < observedColliders.size() && i < wasEnabled.size(); ++i)
        if (Engine::Collider* c = observedColliders[i].Get())
            c->SetEnabled(wasEnabled[i]);
    wasKinematic.clear();
    wasEnabled.clear();
    allowChange = true;
}

} // namespace Corvid::Network
