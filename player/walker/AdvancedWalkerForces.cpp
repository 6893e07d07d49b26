// The walker's force accumulators, knock-downs, direct motion, teleports, freezing effects and
// contact reactions.
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <cmath>

namespace Wobbly
{

using Engine::ForceMode;
using Engine::Vector3;

namespace
{
// ApplyQueuedForces drains the accumulators in this order, and ForceIndex gives each mode the slot
// with the same position, 0 to 3.
constexpr ForceMode kQueueOrder[] = {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse,
                                     ForceMode::VelocityChange};

// Unit vector from one point to the other in the ground plane. Points straight above each other,
// or identical ones, give zero, so a push scaled by the result vanishes instead of turning into
// NaN.
Vector3 HorizontalDirection(Vector3 from, Vector3 to)
{
    Vector3 d = to - from;
    d.y = 0.0f;
    return d.SqrMagnitude() > 0.0f ? d.Normalized() : Vector3::Zero();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Force queue

int AdvancedWalkerController::ForceIndex(ForceMode mode)
{
    switch (mode)
    {
    case ForceMode::Force:
        return 0;
    case ForceMode::Acceleration:
        return 1;
    case ForceMode::Impulse:
        return 2;
    case ForceMode::VelocityChange:
        return 3;
    }
    return 0;
}

void AdvancedWalkerController::Queue(ForceMode mode, Vector3 force)
{
    // Forces of the same mode add up until ApplyQueuedForces runs: two VelocityChange calls with
    // (1, 0, 0) and (2, 0, 0) reach the body as one change of (3, 0, 0).
    forceDict[static_cast<size_t>(ForceIndex(mode))] += force;
}

Vector3 AdvancedWalkerController::GetForce(ForceMode mode) const
{
    return forceDict[static_cast<size_t>(ForceIndex(mode))];
}

void AdvancedWalkerController::ResetForce(Vector3 force, ForceMode mode)
{
    // Overwrites the slot where Queue would add to it, so a zero vector cancels whatever that mode
    // has pending.
    forceDict[static_cast<size_t>(ForceIndex(mode))] = force;
}

void AdvancedWalkerController::ApplyQueuedForces()
{
    for (ForceMode mode : kQueueOrder)
    {
        // Must be a reference: clearing it at the end of the loop body has to empty the stored
        // slot, not a copy.
        Vector3& queued = forceDict[static_cast<size_t>(ForceIndex(mode))];
        if (queued.SqrMagnitude() > 0.0f)
        {
            // While the ragdoll has the body, pushes move the muscles, not the capsule.
            if (isPlayerOutOfControl)
                AddForceToRagdoll(queued, mode);
            else if (mover != nullptr)
                mover->addForce(queued, mode);
        }
        // Cleared even when nothing took the force, for example without a mover, so a push never
        // carries over into a later call.
        queued = Vector3::Zero();
    }
}

// ---------------------------------------------------------------------------------------------
// Knock-downs and direct motion

void AdvancedWalkerController::OutOfControl(Vector3 force, ForceMode mode)
{
    // A character that is already down ignores further knock-downs completely: the new force is
    // not queued either.
    if (isPlayerOutOfControl)
        return;
    // On a remote client the pin state is left alone, but the force below is still queued.
    if (!isOnRemoteClient)
    {
        // The kit raises its lose-balance event, whose handler takes the body from the walker.
        if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
            behaviour->SetState(Engine::RagdollPinState::Unpinned);
    }
    if (selfPlayer != nullptr)
    {
        if (IWalkerLevel* level = IWalkerLevel::Current())
            level->StartVibrations(kLightImpactHaptic);
    }
    // Queued after the state change. The receiver is chosen only when the queue is drained: the
    // muscles if isPlayerOutOfControl is set by then, otherwise the mover.
    Queue(mode, force);
}

// The mode argument is deliberately unnamed: the force is treated as a velocity change whatever
// the caller passes.
void AdvancedWalkerController::OutOfControlAndFallDown(Vector3 force, ForceMode)
{
    if (isPlayerOutOfControl)
        return;
    // Queues the plain force once for the whole body. The loop below then adds the tipping motion
    // directly to the rigidbodies, bypassing the queue.
    OutOfControl(force, ForceMode::VelocityChange);
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master == nullptr)
        return;
    // Muscles further from the hips are thrown harder, so the body tips over.
    for (size_t i = 1; i < master->muscles.size(); ++i)
    {
        // The factor is half the list index: muscle 1 gets 0.5 times the force, muscle 4 twice the
        // force. Muscle 0 is left out. The result depends on the order of the muscle list.
        Engine::RagdollMuscle& m = master->muscles[i];
        // Arms are skipped but still use up their index, so the factors of the muscles after them
        // do not shift.
        if (m.group == Engine::MuscleGroup::Arm)
            continue;
        if (Engine::Rigidbody* rb = m.rigidbody.Get())
            rb->AddForce(force * (static_cast<float>(i) * 0.5f), ForceMode::VelocityChange);
    }
}

void AdvancedWalkerController::AddForceToRagdoll(Vector3 force, ForceMode mode)
{
    // Drops negligible forces, up to a magnitude of 0.01 in the units of the given mode.
    if (force.Magnitude() <= 0.01f)
        return;
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->AddForceToRagdoll(force, mode);
}

void AdvancedWalkerController::addMovement(Vector3 offset)
{
    if (!TakesMovement())
        return;
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master != nullptr && master->muscles.size() > 1)
    {
        // The same offset goes to each muscle body, which keeps the pose intact while the whole
        // figure moves.
        for (Engine::RagdollMuscle& m : master->muscles)
        {
            if (Engine::Rigidbody* rb = m.rigidbody.Get())
                rb->MovePosition(rb->Position() + offset);
        }
        // While the ragdoll has the body, only the muscles are shifted and the capsule stays where
        // it is.
        if (isPlayerOutOfControl)
            return;
    }
    if (mover != nullptr)
        mover->MovePosition(GetTransform()->Position() + offset);
}

void AdvancedWalkerController::ClearSpeedStatus()
{
    if (mover != nullptr)
    {
        // Only the horizontal part is removed. The vertical speed survives, so a falling character
        // keeps falling and a jump is not cut short.
        mover->SetVelocity({0.0f, mover->GetVelocity().y, 0.0f});
        mover->SetAngularVelocity(Vector3::Zero());
    }
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        // The muscles get the same treatment as the capsule, otherwise their leftover speed would
        // pull the body away from it.
        for (Engine::RagdollMuscle& m : master->muscles)
        {
            if (Engine::Rigidbody* rb = m.rigidbody.Get())
            {
                rb->SetVelocity({0.0f, rb->Velocity().y, 0.0f});
                rb->SetAngularVelocity(Vector3::Zero());
            }
        }
    }
}

void AdvancedWalkerController::resetSpeed()
{
    if (mover != nullptr)
        mover->resetSpeed();
}

void AdvancedWalkerController::setInertia(float value)
{
    // Drag is the complement of inertia: 0.8 gives a drag of 0.2, and anything from 1 upwards is
    // clamped to 1 and gives no drag at all.
    inertia = Engine::Mathf::Clamp01(value);
    if (mover != nullptr)
        mover->SetDrag(1.0f - inertia);
}

void AdvancedWalkerController::setFreeze(bool freeze)
{
    bFreeze = freeze;
    if (mover != nullptr)
        mover->setFreeze(freeze);
    if (freeze)
        DisableRagdoll(true);
    else
        EnableRagdoll();
}

void AdvancedWalkerController::DisableMovementButNotAnimation(bool disable)
{
    // Only X and Z are locked, so gravity and vertical motion still act. Rotation stays frozen in
    // both cases, because the capsule must not tip over when the lock is lifted.
    Engine::Rigidbody* rb = mover != nullptr ? mover->GetRigidbody() : nullptr;
    if (rb != nullptr)
        rb->SetConstraints(disable ? Engine::RigidbodyConstraints::FreezeRotation |
                                         Engine::RigidbodyConstraints::FreezePositionX |
                                         Engine::RigidbodyConstraints::FreezePositionZ
                                   : Engine::RigidbodyConstraints::FreezeRotation);
    isBlockAttackKeyPress = disable;
}

void AdvancedWalkerController::SetEnableVelocityLimitation(bool enable)
{
    enableVelocityLimitation = enable;
    // Computed from the saved limit, not the current one, so repeated switching loses nothing. A
    // saved limit of 5 becomes 5 when on and infinity when off; a saved 0 stays 0 either way.
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        // The kit drags the character after a fallen body at its limit; with the walker's limit off
        // the drag is unlimited (a body that is not dragged at all stays so).
        master->targetRootSpeedLimit =
            enable || savedTargetRootSpeedLimit <= 0.0f ? savedTargetRootSpeedLimit : Engine::Mathf::Infinity;
    }
}

Engine::Routine AdvancedWalkerController::ResumeVelocityLimitation(float seconds)
{
    co_await Engine::WaitForSeconds(seconds);
    enableVelocityLimitation = true;
}

void AdvancedWalkerController::ResumeVelocityLimitationAfterDuration(float seconds)
{
    StartRoutine(ResumeVelocityLimitation(seconds));
}

// ---------------------------------------------------------------------------------------------
// Teleports

void AdvancedWalkerController::TeleportBody(Vector3 position, Engine::Quaternion rotation)
{
    // An active ragdoll has to be moved through its master so that the muscles travel along.
    // Without one, setting the transform is enough.
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master != nullptr && master->IsActiveAndEnabled())
        master->Teleport(position, Engine::Quaternion::Identity(), true);
    else
        GetTransform()->SetPosition(position);
    // The master was given the identity rotation, so the requested facing is set here, after the
    // teleport.
    GetTransform()->SetRotation(rotation);
    ResetUpperBodyLooseBalanceState();
}

void AdvancedWalkerController::ResetPosition(Vector3 position, Engine::Quaternion rotation)
{
    // The ragdoll is switched off before the body is moved, and the speed is cleared only after
    // the move, so the character arrives without its old motion.
    DisableRagdoll(true);
    isRolling = false;
    // Peers jump to the new pose instead of sliding there.
    if (teleportHook)
        teleportHook();
    TeleportBody(position, rotation);
    isPlayerOutOfControl = false;
    resetSpeed();
}

// Unlike the overload above, this one also resets the camera. ResetCamera then clears
// isPlayerOutOfControl and the muscle speeds.
void AdvancedWalkerController::ResetPosition(const Engine::Transform& target)
{
    DisableRagdoll(true);
    isRolling = false;
    if (teleportHook)
        teleportHook();
    TeleportBody(target.Position(), target.Rotation());
    resetSpeed();
    ResetCamera();
}

// Moves the character without calling teleportHook and without touching isRolling or
// isPlayerOutOfControl. The camera is handed back at once, not after the delay that ResetCamera
// uses.
void AdvancedWalkerController::ResetPositionOnly(const Engine::Transform& target)
{
    DisableRagdoll(true);
    TeleportBody(target.Position(), target.Rotation());
    resetSpeed();
    if (IWalkerPresentation* p = IWalkerPresentation::Current(); p != nullptr && p->HasFollowCamera())
    {
        p->EnableFollowCamera();
        p->SetCameraControllable(true);
        p->FollowWithWorldUp();
    }
}

void AdvancedWalkerController::ResetCamera()
{
    if (IWalkerPresentation* p = IWalkerPresentation::Current(); p != nullptr && p->HasFollowCamera())
    {
        p->EnableFollowCamera();
        // A second reset within the delay restarts it: resets at 0 s and 0.15 s lead to a single
        // ResetCameraBack at about 0.35 s.
        CancelInvoke("ResetCameraBack");
        Invoke("ResetCameraBack", 0.2f, [this] { ResetCameraBack(); });
    }
    // Runs with or without a follow camera. All muscle speed is removed here, including the
    // vertical part that ClearSpeedStatus keeps.
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        for (Engine::RagdollMuscle& m : master->muscles)
        {
            m.ClearVelocities();
            if (Engine::Rigidbody* rb = m.rigidbody.Get())
                rb->SetVelocity(Vector3::Zero());
        }
    }
    ResetUpperBodyLooseBalanceState();
    isPlayerOutOfControl = false;
}

void AdvancedWalkerController::ResetCameraBack()
{
    // Input comes back even if the follow camera has disappeared during the delay.
    EnableInput();
    if (IWalkerPresentation* p = IWalkerPresentation::Current(); p != nullptr && p->HasFollowCamera())
    {
        p->SetCameraControllable(true);
        p->FollowWithWorldUp();
    }
}

// ---------------------------------------------------------------------------------------------
// Effects that freeze or restrict the character

void AdvancedWalkerController::ApplyRigidbodyRecovery()
{
    Engine::Rigidbody* rb = mover != nullptr ? mover->GetRigidbody() : nullptr;
    if (rb == nullptr)
        return;
    // Replaces the whole constraint set, so a position lock from DisableMovementButNotAnimation is
    // lifted too.
    rb->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    rb->SetIsKinematic(false);
    rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
}

void AdvancedWalkerController::RestoreInput(float time, float animationScale)
{
    // The stopped routine would have revoked its own factor at its end, so that has to happen
    // here, before lastanimationSpeedScale is overwritten. If a freeze at 0.5 is interrupted by
    // one at 0.2, the 0.5 goes now and the 0.2 when the new routine finishes.
    if (restoreInput.IsRunning())
    {
        // Factors of an earlier freeze never pile up.
        RevokeAnimationSpeedScale(lastanimationSpeedScale);
        StopRoutine(restoreInput);
    }
    restoreInput = StartRoutine(WaitRestoreInput(time, animationScale));
    isFrozen = true;
    lastanimationSpeedScale = animationScale;
}

// Undoes the freeze when the time is up. RestoreInput may stop it during the wait, in which case
// nothing below the wait runs.
Engine::Routine AdvancedWalkerController::WaitRestoreInput(float time, float animationScale)
{
    co_await Engine::WaitForSeconds(time);
    isFrozen = false;
    EnableInput();
    SetForceRun(false);
    clampToRun = ClampToRun;
    RevokeAnimationSpeedScale(animationScale);
    Frozen(false);
    EnableRagdoll();
    enableStayCheck = true;
    isInvincible = false;
    ApplyRigidbodyRecovery();
    ControlSMRShow(true);
    Raise(WalkerCall::LeaveElectricStone);
    Raise(WalkerCall::DestroyIceCubeAll);
}

// Two stages: with a time of 3 and a protectTime of 2, input returns after 3 s and the immunity
// effect ends after 5 s. LeaveElectricStone is raised only at the second stage.
Engine::Routine AdvancedWalkerController::WaitRestoreInput(float time, float protectTime,
                                                           float animationScale)
{
    co_await Engine::WaitForSeconds(time);
    EnableInput();
    SetForceRun(false);
    clampToRun = ClampToRun;
    RevokeAnimationSpeedScale(animationScale);
    ApplyRigidbodyRecovery();
    Raise(WalkerCall::SpawnImmuneAll);
    StartRoutine(WaitRestoreImmune(protectTime));
}

Engine::Routine AdvancedWalkerController::WaitRestoreImmune(float time)
{
    co_await Engine::WaitForSeconds(time);
    Raise(WalkerCall::DestroyImmuneAll);
    Raise(WalkerCall::LeaveElectricStone);
}

void AdvancedWalkerController::ResetInkDebuff()
{
    // The skin is reset for any character, but the overlay belongs to the screen of the local
    // human player.
    Raise(WalkerCall::ResetSkin);
    if (IWalkerPresentation* p = IWalkerPresentation::Current(); p != nullptr && IsLocalHuman())
        p->HideInkOverlay();
}

void AdvancedWalkerController::ResetAllDebuff()
{
    isFrozen = false;
    EnableInput();
    ResetInkDebuff();
    SetForceRun(false);
    clampToRun = ClampToRun;
    // Speed-up factors (1 and above) stay; the animator speed is re-sent at the list's next change.
    std::erase_if(animationSpeedScales, [](float f) { return f < 1.0f; });
    Frozen(false);
    EnableRagdoll();
    enableStayCheck = true;
    isInvincible = false;
    ApplyRigidbodyRecovery();
    ControlSMRShow(true);
    Raise(WalkerCall::LeaveElectricStone);
}

void AdvancedWalkerController::Frozen(bool enable)
{
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        master->Frozen(enable);
        // Frozen muscles come back into the world as kinematic bodies inside the capsule.
        IgnoreOwnRagdoll();
    }
    WalkerCallArgs args;
    args.flag = enable;
    // Anything but a pure client counts as the server here and broadcasts for humans and bots. A
    // client may only send the command for its own player; for other humans and for bots it raises
    // nothing.
    const bool server = Corvid::Network::NetworkBehaviorAdapter::RuntimeType != Wobbly::RuntimeType::client;
    if (IsHuman())
    {
        if (server)
            Raise(WalkerCall::RpcFrozen, args);
        else if (selfPlayer->IsLocalPlayer())
            Raise(WalkerCall::CmdFrozen, args);
    }
    else if (IsBot() && server)
    {
        Raise(WalkerCall::RpcFrozen, args);
    }
}

void AdvancedWalkerController::StopAni()
{
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->StopAni();
}

void AdvancedWalkerController::SelfCharacterSetScale(float scale, bool stayCheck)
{
    // The walker and the ragdoll root must share one scale. The collider dimensions are
    // recalculated afterwards because they depend on it.
    const Vector3 uniform(scale, scale, scale);
    GetTransform()->SetLocalScale(uniform);
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->GetTransform()->SetLocalScale(uniform);
    if (mover != nullptr)
        mover->RecalculateColliderDimensions();
    DisableRagdoll(stayCheck);
}

void AdvancedWalkerController::ControlSMRShow(bool show)
{
    for (const Engine::Ref<Engine::Component>& mesh : skinnedMeshes)
    {
        // References whose mesh no longer exists are skipped.
        if (Engine::Component* c = mesh.Get())
            c->SetEnabled(show);
    }
}

void AdvancedWalkerController::SetSkinnedMeshRendererList(std::vector<Engine::Ref<Engine::Component>> list)
{
    skinnedMeshes = std::move(list);
}

// ---------------------------------------------------------------------------------------------
// Contact reactions

void AdvancedWalkerController::OnContactEnter(const Engine::Contact& contact)
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour();
    // Bumps are handled only while the ragdoll is enabled and pinned, and not on remote clients. A
    // character that has already lost its balance takes no further pushes from here.
    if (isOnRemoteClient || master == nullptr || master->Mode() == Engine::RagdollMode::Disabled ||
        behaviour == nullptr || behaviour->State() != Engine::RagdollPinState::Pinned ||
        contact.collider == nullptr)
        return;
    Engine::Transform* own = GetTransform();
    // Without a contact point the character's own position stands in. The direction then becomes
    // zero, and so do the pushes below.
    const Vector3 p = contact.contactCount > 0 ? contact.GetContact(0).point : own->Position();
    const Vector3 d = HorizontalDirection(own->Position(), p);
    const int otherLayer = contact.collider->GetSceneObject()->GetLayer();
    const int gearLayer = Engine::PhysicsLayers::NameToLayer("Gear");
    const int playerLayer = Engine::PhysicsLayers::NameToLayer("Player");
    const int defaultLayer = Engine::PhysicsLayers::NameToLayer("Default");

    // With gear on the +X side, d is (1, 0, 0) and the queued change is (-2, 0, 0), regardless of
    // mass.
    if (otherLayer == gearLayer)
    {
        // Bounce off gear.
        Queue(ForceMode::VelocityChange, d * -2.0f);
        if (IsHuman() && contact.contactCount > 0)
        {
            WalkerCallArgs args;
            args.vector = p - own->Forward();
            Raise(WalkerCall::SpawnBumpIntoEffect, args);
        }
        IWalkerLevel* level = IWalkerLevel::Current();
        if (level != nullptr && selfPlayer != nullptr && level->SceneId() == 22 &&
            Corvid::Network::NetworkBehaviorAdapter::RuntimeType != Wobbly::RuntimeType::client)
            level->AddNumOfCollision(*selfPlayer);
    }
    if (!isPlayerOutOfControl && otherLayer == playerLayer)
    {
        // The other character's motion is read from its AnimationControl, searched upwards because
        // the collider may sit on a child object. Without one its speed counts as 0, which rules
        // out the knock-down below.
        const AnimationControl* other = contact.collider->GetComponentInParent<AnimationControl>();
        const bool otherGrounded = other != nullptr && other->GetIsGroundedOnClient();
        const float otherSpeed = other != nullptr ? other->GetPlayerVelocityOnClient() : 0.0f;
        Vector3 otherForward = contact.collider->GetTransform()->Forward();
        const bool grounded = IsGrounded();
        const float ownSpeed = GetVelocity().Magnitude();
        const float push = grounded ? 3.0f : 2.0f;
        Queue(ForceMode::VelocityChange, d * -push);
        // The push grows with the list index: on the ground muscle 0 gets nothing and muscle 3
        // gets 9. It acts on the muscles at once, while the capsule's share waits in the queue.
        for (size_t i = 0; i < master->muscles.size(); ++i)
        {
            if (Engine::Rigidbody* rb = master->muscles[i].rigidbody.Get())
                rb->AddForce(d * (-push * static_cast<float>(i)), ForceMode::VelocityChange);
        }
        EnterUpperBodyLooseBalanceState();
        // A knock-down needs both characters moving faster than 0.5 and this one in the air. Even
        // then it happens in about 40 percent of cases. The force passed is zero because the push
        // is already queued.
        if (ownSpeed > 0.5f && otherSpeed > 0.5f && !grounded)
        {
            const float facing = Vector3::Dot(otherForward, d);
            const bool headOn = otherGrounded || (facing > -0.7f && facing < -0.6f);
            if (headOn && Engine::Random::Value() < 0.4f)
                OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
        }
    }
    // Gear contacts raised their effect above. Default-layer contacts count only above half the
    // collider height: with a height of 2 and the character at y = 0, a hit at 1.5 shows the
    // effect, while floor contacts near the feet do not.
    if (IsHuman() && contact.contactCount > 0)
    {
        WalkerCallArgs args;
        if (otherLayer == playerLayer)
        {
            args.vector = p;
            Raise(WalkerCall::SpawnBumpIntoEffect, args);
        }
        else if (otherLayer == defaultLayer && mover != nullptr &&
                 p.y > own->Position().y + mover->colliderHeight * 0.5f)
        {
            args.vector = p - own->Forward();
            Raise(WalkerCall::SpawnBumpIntoEffect, args);
        }
    }
}

} // namespace Wobbly
