// The walker's side of the active ragdoll: who holds the body, holding the ragdoll off and letting
// it work again, the checks that bring a character back, remote copies that mirror ragdoll episodes,
// and the blinking of a knocked-down character.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/Mover.h"

namespace Wobbly
{

using Engine::RagdollPinState;
using Engine::Vector3;

namespace
{
// Every runtime type other than client counts as a server here, so a process with a combined role
// would relay as a server too.
bool IsServerProcess()
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType != Wobbly::RuntimeType::client;
}
} // namespace

// Only stores the handle. The listeners, the target root and the ignored colliders still belong to
// the previous ragdoll until InitiateRagdollMaster runs.
void AdvancedWalkerController::SetRagdollMaster(Engine::RagdollMaster* master)
{
    ragdollMaster = master;
}

Engine::RagdollMaster* AdvancedWalkerController::GetRagdollMaster() const
{
    return ragdollMaster.Get();
}

// Binds the stored master to this walker and may run again after a rebuild. It does nothing
// without a master, so SetRagdollMaster comes first.
void AdvancedWalkerController::InitiateRagdollMaster()
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master == nullptr)
        return;
    looseBalanceRelayedUntil = -1.0; // a rebuilt ragdoll starts balanced on every copy
    master->targetRoot = GetTransform();
    // The old listeners go before the new ones are added. Binding the same behaviour twice would
    // otherwise run StartRagdoll and EndRagdoll twice for each change of balance.
    if (Engine::RagdollBehaviour* old = ragdollBehaviour.Get())
    {
        old->onLoseBalance.Remove(loseBalanceListener);
        old->onRegainBalance.Remove(regainBalanceListener);
    }
    ragdollBehaviour = master->GetComponentInChildren<Engine::RagdollBehaviour>(true);
    if (Engine::RagdollBehaviour* behaviour = ragdollBehaviour.Get())
    {
        // From here on a change of the behaviour's state calls back into the walker: unpinning it
        // leads to StartRagdoll and pinning it again to EndRagdoll. Code that calls SetState must
        // expect the control flag and the input block to change during the call.
        loseBalanceListener = behaviour->onLoseBalance.Add([this] { StartRagdoll(); });
        regainBalanceListener = behaviour->onRegainBalance.Add([this] { EndRagdoll(); });
    }
    // Once detached, the ragdoll no longer moves as a child of the character; targetRoot is what
    // ties the two together.
    master->DetachFromParent();
    savedTargetRootSpeedLimit = master->targetRootSpeedLimit;
    // The cached head belongs to the previous ragdoll; GetRagdollMasterHead looks it up again on
    // its next call.
    ragdollMasterHead = nullptr;
    // The ground probe never sees the character's own body.
    if (mover != nullptr && mover->GetSensor() != nullptr)
    {
        std::vector<const Engine::Collider*> own;
        if (Engine::Collider* collider = mover->GetCollider())
            own.push_back(collider);
        for (const Engine::RagdollMuscle& m : master->muscles)
        {
            for (const Engine::Ref<Engine::Collider>& c : m.colliders)
            {
                if (c)
                    own.push_back(c.Get());
            }
        }
        mover->GetSensor()->SetIgnoredColliders(own);
    }
    IgnoreOwnRagdoll();
}

void AdvancedWalkerController::IgnoreOwnRagdoll()
{
    // The capsule and the muscles of one character overlap; they must never push each other. A muscle
    // body is in the world only while simulated (or kept as a kinematic body), so this runs whenever
    // they come in.
    Engine::Collider* capsule = ownCollider.Get();
    Engine::RagdollMaster* master = ragdollMaster.Get();
    // A collider without a proxy is not in the physics world, so there is no pair to ignore yet.
    // Such colliders are skipped here and in the loop, and a later call picks them up.
    if (capsule == nullptr || master == nullptr || capsule->Proxy() == nullptr)
        return;
    for (const Engine::RagdollMuscle& m : master->muscles)
    {
        for (const Engine::Ref<Engine::Collider>& c : m.colliders)
        {
            if (c && c->Proxy() != nullptr)
                Engine::Physics::IgnoreCollision(*capsule, *c.Get(), true);
        }
    }
}

// Returns the bound behaviour, or asks an active master for one and caches it. The result can
// still be null, so callers check it.
Engine::RagdollBehaviour* AdvancedWalkerController::GetRagdollBehaviour()
{
    if (Engine::RagdollBehaviour* cached = ragdollBehaviour.Get())
        return cached;
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master != nullptr && master->IsActiveAndEnabled())
        ragdollBehaviour = master->Behaviour();
    return ragdollBehaviour.Get();
}

// ---------------------------------------------------------------------------------------------
// Balance events

void AdvancedWalkerController::StartRagdollAnimationRoutine()
{
    if (animationControl == nullptr || !ragdollBehaviour || !IsActiveAndEnabled())
        return;
    // Replaces a routine that is still waiting, so repeated knock-downs leave one pending switch,
    // timed from the latest.
    if (ragdollAnimationRoutine)
        StopRoutine(ragdollAnimationRoutine);
    ragdollAnimationRoutine = StartRoutine(RagdollAnimationRoutine());
}

// Delays the ragdoll animation mode until half the get-up delay has passed and the character is on
// the ground. With a delay of 2 s the switch comes after 1 s, or on landing if that is later.
Engine::Routine AdvancedWalkerController::RagdollAnimationRoutine()
{
    const Engine::RagdollBehaviour* behaviour = ragdollBehaviour.Get();
    co_await Engine::WaitForSeconds(behaviour != nullptr ? behaviour->getUpDelay * 0.5f : 0.0f);
    co_await Engine::WaitUntil([this] { return IsGrounded(); });
    // Fetched again because the ragdoll may have been replaced, destroyed or pinned during the
    // waits. A character that is balanced again must not enter the ragdoll mode late.
    behaviour = ragdollBehaviour.Get();
    if (behaviour != nullptr && behaviour->State() != RagdollPinState::Pinned && animationControl != nullptr)
        animationControl->PureSetInRagdollMode(true);
}

void AdvancedWalkerController::StartRagdoll()
{
    // Comes before the early return: the muscles enter the simulation with the loss of balance,
    // even when the walker already counts as out of control.
    IgnoreOwnRagdoll();
    // A walker already out of control has had its sound, camera change and input block, so a
    // repeated event adds nothing.
    if (isPlayerOutOfControl)
        return;
    isRolling = false;
    StartRagdollAnimationRoutine();
    IWalkerPresentation* p = IWalkerPresentation::Current();
    if (p != nullptr && IsLocalHuman())
    {
        if (p->HasFollowCamera())
            p->DeadZoneOut();
        if (IsActiveAndEnabled())
            p->PlaySoundAt(WalkerSound::Hit_Brutal, GetTransform()->Position());
    }
    // A remote copy gets the animation but keeps its control flag and input as they are; those
    // belong to the side that simulates the character.
    if (!isOnRemoteClient)
    {
        isPlayerOutOfControl = true;
        DisableInput();
    }
}

void AdvancedWalkerController::EndRagdoll()
{
    isPlayerOutOfControl = false;
    // Input can stay blocked after this, since EnableInput gives way to a server block or a
    // freeze.
    EnableInput();
    if (animationControl != nullptr)
        animationControl->PureSetInRagdollMode(false);
    IWalkerPresentation* p = IWalkerPresentation::Current();
    if (p != nullptr && IsLocalHuman() && p->HasFollowCamera())
        p->DeadZoneIn();
    // Stops the blinking now. Left alone, the routine would notice the cleared flag only after its
    // current wait and could keep the meshes hidden until then.
    EndCharacterFlash();
}

// ---------------------------------------------------------------------------------------------
// Holding the ragdoll off

void AdvancedWalkerController::DisableRagdoll(bool stayCheck)
{
    if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
    {
        // Sets up the recovery that the upside-down check in RagdollMasterStateCheck asks for
        // through hasRecover.
        behaviour->ResumeRecover();
        // Pinning a knocked-down ragdoll runs EndRagdoll through the listener. The flag and the
        // animation mode are still cleared further down, which covers a walker without a behaviour
        // or one that was pinned already.
        behaviour->SetState(RagdollPinState::Pinned);
        behaviour->enableVelocityCheck = false;
    }
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        master->SetMode(Engine::RagdollMode::Disabled);
        ResetUpperBodyLooseBalanceState();
        for (Engine::RagdollMuscle& m : master->muscles)
            m.collisionCount = 0;
    }
    isPlayerOutOfControl = false;
    if (animationControl != nullptr)
        animationControl->PureSetInRagdollMode(false);
    // Restarts the stay count from nothing, so time spent on the ground before this call does not
    // count. With stayCheck true the ragdoll comes back by itself after landing; with false it
    // stays off until EnableRagdoll is called.
    isMinStayCountStart = false;
    enableStayCheck = stayCheck;
    minStayTimeCount = 0.0f;
}

void AdvancedWalkerController::EnableRagdoll()
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    // RestoreRagdoll set to false keeps the ragdoll off, whether the timer, the stay count or a
    // direct call asks for it.
    if (master == nullptr || !RestoreRagdoll)
        return;
    // A remote copy is left in its current mode, as NotifyEnterRagdoll activates it for an
    // episode; the velocity check below is turned on for both kinds.
    if (!isOnRemoteClient)
        master->SetMode(Engine::RagdollMode::Active);
    if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
        behaviour->enableVelocityCheck = true;
}

Engine::Routine AdvancedWalkerController::DisableRagdollThenResumeRoutine(float seconds)
{
    co_await Engine::WaitForSeconds(seconds);
    EnableRagdoll();
}

void AdvancedWalkerController::DisableRagdollThenResume(float seconds)
{
    // Passing true starts the stay count next to the timer. Both end in EnableRagdoll, which sets
    // the same values again if it runs a second time.
    DisableRagdoll(true);
    StartRoutine(DisableRagdollThenResumeRoutine(seconds));
}

void AdvancedWalkerController::UpdateStayCount()
{
    // The count waits for the first ground contact. After that it keeps running even if the
    // character leaves the ground again.
    if (!isMinStayCountStart)
    {
        if (!IsGrounded())
            return;
        isMinStayCountStart = true;
        minStayTimeCount = 0.0f;
    }
    // EnableRagdoll runs once, in the frame that carries the count past minStayTimer. The count
    // then stays above the limit, which RagdollMasterStateCheck reads as the stay time having
    // passed.
    if (minStayTimeCount <= minStayTimer)
    {
        minStayTimeCount += Engine::Time::DeltaTime();
        if (minStayTimeCount > minStayTimer)
            EnableRagdoll();
    }
}

// ---------------------------------------------------------------------------------------------
// Late-frame checks

void AdvancedWalkerController::RagdollMasterStateCheck()
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (isOnRemoteClient || master == nullptr)
        return;
    if (IsGrounded() && isBlockJumpOnly && enableBlockJumpResume)
    {
        // A jump block set for one airborne phase lifts on landing, once.
        isBlockJumpOnly = false;
        enableBlockJumpResume = false;
    }
    Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour();
    if (behaviour == nullptr)
        return;
    // Pressing jump while knocked down shortens the wait: once tryGetUpTimeCount checks have found
    // the key pressed, the get-up is forced.
    if (behaviour->State() == RagdollPinState::Unpinned)
    {
        if (characterInput != nullptr && characterInput->IsJumpKeyPressed())
        {
            ++tryGetUpTimes;
            if (tryGetUpTimes >= tryGetUpTimeCount)
                behaviour->SetState(RagdollPinState::GetUp);
        }
    }
    else
    {
        // Any state other than unpinned clears the count, so presses do not carry over. Six
        // presses, a new pin and nine more presses do not add up to a limit of ten.
        tryGetUpTimes = 0;
    }
    // The upside-down check below is only for a human character that is in control and not in a
    // special attack.
    if (IsBot() || bIsAI || isPlayerOutOfControl || inSpecialAttack)
        return;
    if (behaviour->hasRecover && behaviour->State() == RagdollPinState::Pinned &&
        minStayTimeCount > minStayTimer)
    {
        const Vector3 up = master->GetPelvisUpVector();
        // With -gravityDirection as up, a dot product below -0.8 means the pelvis is tilted more
        // than about 143 degrees from upright, so lying flat, near 0, does not count.
        if (Vector3::Dot(up, -gravityDirection) < -0.8f)
        {
            // The half second must be unbroken, since one check with the pelvis above the limit
            // sets the timer back to 0.
            upsideDownTimer += Engine::Time::DeltaTime();
            if (upsideDownTimer >= 0.5f)
            {
                // Falls over, and will get up properly.
                upsideDownTimer = 0.0f;
                behaviour->SetState(RagdollPinState::Unpinned);
            }
        }
        else
        {
            upsideDownTimer = 0.0f;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Remote copies

void AdvancedWalkerController::NotifyEnterRagdoll(bool callByRPC, Vector3 force)
{
    // Remote notices are for mirrored copies; a character simulated here changes its balance
    // through its own ragdoll.
    if (!isOnRemoteClient)
        return;
    Engine::RagdollMaster* master = ragdollMaster.Get();
    Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour();
    if (behaviour != nullptr && master != nullptr)
    {
        StartRagdollAnimationRoutine();
        if (master->muscles.empty() || !master->muscles.front().rigidbody)
            return;
        master->muscles.front().rigidbody->GetSceneObject()->SetActive(true);
        master->SetMode(Engine::RagdollMode::Active);
        // An episode ordered by a remote call applies no force here. ApplyDeferredRagdollPush adds
        // a push once the copy has moved far enough from the position stored below to show a
        // direction.
        shouldAddNotifyForce = callByRPC;
        notifyForcePosition = GetTransform()->Position();
        // A copy that is already down or getting up keeps its state, so a repeated notice does not
        // restart the fall.
        if (behaviour->State() == RagdollPinState::Pinned)
            behaviour->SetState(RagdollPinState::Unpinned);
        // A force of 0.1 or less counts as none. Otherwise each muscle body gets the doubled force
        // as an impulse: a force of 3 gives each one 6, and lighter bodies gain more speed.
        if (!callByRPC && force.Magnitude() > 0.1f)
        {
            for (Engine::RagdollMuscle& m : master->muscles)
            {
                if (Engine::Rigidbody* rb = m.rigidbody.Get())
                    rb->AddForce(force * 2.0f, Engine::ForceMode::Impulse);
            }
        }
    }
    // Each notice cancels the pending recovery. A local episode starts a fresh 0.5 s, while one
    // ordered remotely has no timer here and waits for NotifyExitRagdoll.
    if (attackRagdollRecover)
        StopRoutine(attackRagdollRecover);
    attackRagdollRecover = {};
    if (!callByRPC)
        attackRagdollRecover = StartRoutine(RecoverAttackRagdoll());
}

Engine::Routine AdvancedWalkerController::RecoverAttackRagdoll()
{
    co_await Engine::WaitForSeconds(0.5f);
    NotifyExitRagdoll();
}

void AdvancedWalkerController::ApplyDeferredRagdollPush()
{
    if (!shouldAddNotifyForce)
        return;
    const Vector3 moved = GetTransform()->Position() - notifyForcePosition;
    // Short moves leave the flag set, so the wait goes on: at 0.3 from the start nothing happens,
    // at 0.8 the push is made.
    if (moved.Magnitude() <= 0.5f)
        return;
    // Cleared with the push, so an episode is thrown once. The direction is normalised, so the
    // distance moved does not change the strength.
    shouldAddNotifyForce = false;
    AddNotifyForceToRagdoll(moved.Normalized());
}

void AdvancedWalkerController::AddNotifyForceToRagdoll(Vector3 direction)
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master == nullptr)
        return;
    // Thrown horizontally the way the synchronised copy moved.
    for (size_t i = 1; i < master->muscles.size(); ++i)
    {
        // The push grows with the muscle's index: the hips at 0 are skipped, muscle 1 gets 3 and
        // muscle 10 gets 30. As a velocity change it ignores mass, and dropping the vertical part
        // makes a steep move push less.
        const float k = 3.0f * static_cast<float>(i);
        if (Engine::Rigidbody* rb = master->muscles[i].rigidbody.Get())
            rb->AddForce({direction.x * k, 0.0f, direction.z * k}, Engine::ForceMode::VelocityChange);
    }
}

void AdvancedWalkerController::NotifyExitRagdoll()
{
    if (!isOnRemoteClient)
        return;
    if (animationControl != nullptr)
        animationControl->PureSetInRagdollMode(false);
    // If this restores balance, the listener runs EndRagdoll, which also stops any blinking.
    if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
        behaviour->SetState(RagdollPinState::Pinned);
}

// ---------------------------------------------------------------------------------------------
// Loose balance, master activation, head

void AdvancedWalkerController::EnterUpperBodyLooseBalanceState()
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master == nullptr)
        return;
    master->EnterUpperBodyLooseBalanceState();
    // The copies elsewhere run the state on their own clock; a call while theirs still runs would only
    // restart it (a replayed tick sends nothing anyway).
    if (Corvid::Network::CorvidNetwork::IsResimulating())
        return;
    // Only the relay is limited; the local state has already restarted. With a duration of 0.88 s,
    // a relay at 1.0 s blocks further ones until 1.88 s, so a call at 1.2 s stays local and one at
    // 1.9 s is sent.
    const double now = Engine::Time::FixedTimeAsDouble();
    if (now < looseBalanceRelayedUntil)
        return;
    looseBalanceRelayedUntil = now + master->LooseBalanceSeconds();
    // A human's state is sent as a command. A bot's is broadcast only by a server process, so a
    // client's copy of a bot sends nothing.
    if (IsHuman())
        Raise(WalkerCall::CmdOnUpperBodyLoseBalance);
    else if (IsBot() && IsServerProcess())
        Raise(WalkerCall::RpconUpperBodyLoseBalance);
}

void AdvancedWalkerController::ExitUpperBodyLooseBalanceState()
{
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->ExitUpperBodyLooseBalanceState();
}

void AdvancedWalkerController::ResetUpperBodyLooseBalanceState()
{
    looseBalanceRelayedUntil = -1.0; // the next loose balance is a new one wherever this reset runs
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->ResetUpperBodyLooseBalanceState();
}

Engine::Routine AdvancedWalkerController::SetRagdollMasterEnableNextFrame(bool enable)
{
    // The change waits one frame, so the master is looked up only afterwards and may be gone by
    // then; the call is still relayed.
    co_await Engine::NextFrame();
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->GetSceneObject()->SetActive(enable);
    WalkerCallArgs args;
    args.flag = enable;
    // For a human, a server process broadcasts directly, while a client has to ask the server with
    // a command.
    if (IsHuman())
        Raise(IsServerProcess() ? WalkerCall::RpcSetRagdollMasterEnable
                                : WalkerCall::CmdSetRagdollMasterEnable,
              args);
    else if (IsBot() && IsServerProcess())
        Raise(WalkerCall::RpcSetRagdollMasterEnable, args);
}

void AdvancedWalkerController::SetRagdollMasterEnable(bool enable)
{
    StartRoutine(SetRagdollMasterEnableNextFrame(enable));
}

Engine::Transform* AdvancedWalkerController::GetRagdollMasterHead()
{
    // The cache is filled by the first muscle of the head group. Without such a muscle the result
    // is null and the search runs again on the next call.
    if (Engine::Transform* cached = ragdollMasterHead.Get())
        return cached;
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        for (const Engine::RagdollMuscle& m : master->muscles)
        {
            if (m.group == Engine::MuscleGroup::Head)
            {
                ragdollMasterHead = m.GetTransform();
                break;
            }
        }
    }
    return ragdollMasterHead.Get();
}

// Only leaves the ragdoll animation mode. The control flag and the input block stay until
// EndRagdoll.
void AdvancedWalkerController::OnRagdollMasterGetUp()
{
    if (animationControl != nullptr)
        animationControl->PureSetInRagdollMode(false);
}

// ---------------------------------------------------------------------------------------------
// Blinking

Engine::Routine AdvancedWalkerController::CharacterFlash()
{
    // One cycle is 0.1 s hidden and 0.3 s shown. The flag is read once per cycle, so the loop
    // itself can end up to 0.4 s late.
    while (isPlayerOutOfControl)
    {
        ControlSMRShow(false);
        co_await Engine::WaitForSeconds(0.1f);
        ControlSMRShow(true);
        co_await Engine::WaitForSeconds(0.3f);
    }
    ControlSMRShow(true);
    // Drops the handle of the finished routine, so that a later start or end does not try to stop
    // it.
    CharacterFlashRoutine = {};
}

void AdvancedWalkerController::StartCharacterFlash()
{
    if (!IsActiveAndEnabled())
        return;
    if (CharacterFlashRoutine)
        StopRoutine(CharacterFlashRoutine);
    // The stopped routine may have been in its hidden phase, so the meshes are shown before the
    // new one starts.
    ControlSMRShow(true);
    CharacterFlashRoutine = StartRoutine(CharacterFlash());
}

void AdvancedWalkerController::EndCharacterFlash()
{
    if (CharacterFlashRoutine)
        StopRoutine(CharacterFlashRoutine);
    CharacterFlashRoutine = {};
    // Runs even when no blinking was active, so the meshes are visible after this call in either
    // case.
    ControlSMRShow(true);
}

} // namespace Wobbly
