// The walker's attack button: a dash while held running, a push lunge or a special attack when
// pressed, and a diving jump attack when pressed again high enough in the air. The walker moves the
// body and tells the character when the hit happens; the hit itself is the character's.
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/Mover.h"

namespace Wobbly
{

using Engine::ForceMode;
using Engine::Vector3;

namespace
{
// Seconds DoDash waits before it looks at the button again: still held means dash, released means
// attack.
constexpr float kDashTapWait = 0.1f;
// Seconds from the special attack's hit and lunge to the state that gives input back.
constexpr float kSpecialAttackRecovery = 0.6f;
} // namespace

// ---------------------------------------------------------------------------------------------
// State machine

void AdvancedWalkerController::UpdateAttackState()
{
    // Handles one state per call. CommonAttacking, JumpAttackWaiting and SpecialAttacking have no
    // exit here: a timer, a routine or an outside call moves them on.
    switch (playerAttackState)
    {
    case AttackState::DetectAttackIdle:
        if (enableSpeedUpRun)
        {
            // The same 0.9 input threshold as in CanDash, so the special button appears when the
            // stick is pushed far enough to dash.
            if (IsGrounded() && InputForce().Magnitude() > 0.9f)
                SetAttackButtonToSpecial();
            else
                SetAttackButtonToNormal();
        }
        if (attackKeyDown)
        {
            // The press is used up even if no attack follows, so it cannot fire later by itself.
            attackKeyDown = false;
            if (!IsBot())
            {
                if (!dashing && CanDash())
                {
                    // DoDash decides between tap and hold. Leaving the switch here keeps the same
                    // press from also attacking at once.
                    StartRoutine(DoDash());
                    break;
                }
                // A dashing human cannot attack; a bot can, and DoAttack makes the same
                // distinction.
                if (!enableAttack || dashing)
                    break;
            }
            else if (!enableAttack)
            {
                break;
            }
            if (IsGrounded())
                playerAttackState = AttackState::CommonAttackStart;
        }
        else if (IsBot() && !dashing && !dashRoutinePending && CanDash())
        {
            // Bots dash without a press. dashRoutinePending covers the 0.1 seconds before dashing
            // turns true, when further updates would otherwise start more routines.
            StartRoutine(DoDash());
        }
        break;
    case AttackState::CommonAttackStart:
        if (attackType == AttackType::CatchAttack)
            CatchAttackStart();
        else
            SpecialAttackStart();
        break;
    case AttackState::CommonAttacking:
        // Presses during the lunge are dropped, so they do not start another attack when it ends.
        attackKeyDown = false;
        break;
    case AttackState::JumpAttackStart:
        JumpAttackStart();
        break;
    case AttackState::JumpAttacking:
        JumpAttacking();
        break;
    case AttackState::JumpAttackWaiting:
        // JumpAttacking set the flag on landing, so it lasts from there to the next update.
        isAttacking = false;
        break;
    case AttackState::JumpAttackEnd:
        // The push lunge leaves through this state too. Clearing jumpKeyDown discards a jump
        // pressed during the attack, which would otherwise act now.
        playerAttackState = AttackState::DetectAttackIdle;
        SetJumpButtonToNormal();
        jumpKeyDown = false;
        break;
    case AttackState::SpecialAttackStart:
        SpecialAttackStart();
        break;
    case AttackState::SpecialAttacking:
        break;
    case AttackState::SpecialAttackEnd:
        // Gives back the input that SpecialAttackStart took away.
        EnableInput();
        playerAttackState = AttackState::DetectAttackIdle;
        inSpecialAttack = false;
        break;
    }
}

void AdvancedWalkerController::DoAttack()
{
    // Sets the state only; the attack itself begins at the next UpdateAttackState.
    if (enableAttack && (!dashing || IsBot()) && IsGrounded())
        playerAttackState = AttackState::CommonAttackStart;
}

bool AdvancedWalkerController::CanDash()
{
    if (!IsGrounded() || !enableSpeedUpRun)
        return false;
    // A bot without a pending press needs just the ground and enableSpeedUpRun. With one pending
    // it has to pass the button and stick test like a human.
    if (IsBot() && !attackKeyDown)
        return true;
    return characterInput != nullptr && characterInput->IsAttackKeyPressing() &&
           InputForce().Magnitude() > 0.9f;
}

// ---------------------------------------------------------------------------------------------
// Dash

Engine::Routine AdvancedWalkerController::DoDash()
{
    // Set before the first wait, so updates that run during the wait can see that a dash is being
    // decided.
    dashRoutinePending = true;
    co_await Engine::WaitForSeconds(kDashTapWait);
    dashRoutinePending = false;
    if (characterInput == nullptr || !characterInput->IsAttackKeyPressing())
    {
        // A tap attacks.
        DoAttack();
        co_return;
    }
    // Saved before they are overwritten, because EndDash restores these values and not fixed
    // defaults.
    dashSavedSpeedUpAcc = speedUpAcc;
    dashSavedMoveSpeed = moveSpeed;
    // Remembered so that EndDash revokes the animation scale exactly when it was applied, even if
    // IsHuman() has changed by then.
    dashAnimated = IsHuman();
    dashing = true;
    speedUpAcc = dashSpeedUpAcc;
    moveSpeed = dashSpeed;
    if (dashAnimated)
        ApplyAnimationSpeedScale(kDashAnimationScale);
    // The test that started the dash also keeps it going: ground, button and stick for a human.
    co_await Engine::WaitWhile([this] { return CanDash(); });
    // Letting go of the stick (or leaving the ground) with the button held ends it at once.
    if (characterInput == nullptr || !characterInput->IsAttackKeyPressing())
        co_await Engine::WaitForSeconds(dashExitDelay);
    // Normal speed comes back on the ground, so a dash that runs off an edge keeps its speed until
    // landing.
    if (!IsGrounded())
        co_await Engine::WaitUntil([this] { return IsGrounded(); });
    EndDash();
}

void AdvancedWalkerController::EndDash()
{
    // Does nothing unless a dash is running, so a second call cannot restore stale speeds or
    // revoke the scale twice.
    if (!dashing)
        return;
    speedUpAcc = dashSavedSpeedUpAcc;
    moveSpeed = dashSavedMoveSpeed;
    dashing = false;
    if (dashAnimated)
        RevokeAnimationSpeedScale(kDashAnimationScale);
}

// ---------------------------------------------------------------------------------------------
// Push lunge

void AdvancedWalkerController::CatchAttackStart()
{
    DisableRagdoll(true);
    enableAttack = false;
    // Set before StartCatch, which may put the state back to DetectAttackIdle when the last push
    // animation is still running.
    playerAttackState = AttackState::CommonAttacking;
    StartCatch();
}

void AdvancedWalkerController::StartCatch()
{
    if (animationControl != nullptr && !animationControl->AttackPushFinished())
    {
        playerAttackState = AttackState::DetectAttackIdle;
        return;
    }
    // An older routine would still add its own lunge and schedule its own end, so it is stopped
    // before a new one starts.
    if (catchAttackRoutine)
        StopRoutine(catchAttackRoutine);
    // Input stays off until StopGhostAttack.
    DisableInput();
    catchAttackRoutine = StartRoutine(TriggerGhostAttackAfterAWhile());
}

Engine::Routine AdvancedWalkerController::TriggerGhostAttackAfterAWhile()
{
    IWalkerPresentation* p = IWalkerPresentation::Current();
    // The cooldown shown is the sum of the phases: the pause before the hit, the lunge, the
    // standing time that DoStopGhostAttack waits, and an extra pause.
    if (p != nullptr && IsLocalHuman() && selfPlayer->TeamColor() == kTeamColorWhite)
        p->SetAttackCD(ghostPushAttackStandDuration + pushAttackDuration + pauseBeforeAttack +
                       ghostPauseAttackAfterCD);
    // A bot's animation goes out as a call, while a human's is played directly on this walker.
    if (IsBot())
        Raise(WalkerCall::RpcOnAttackPushAI);
    else if (animationControl != nullptr)
        animationControl->OnAttackPush();
    co_await Engine::WaitForSeconds(pauseBeforeAttack);

    // Fetched again because the presentation may have changed or gone during the wait.
    p = IWalkerPresentation::Current();
    if (p != nullptr)
        p->PlaySoundAt(WalkerSound::Catch, GetTransform()->Position());
    WalkerCallArgs type;
    type.number = static_cast<int32_t>(attackType);
    if (IsBot())
    {
        Raise(WalkerCall::PushAttackAI, type);
    }
    else
    {
        if (curActiveStatus == PlayerConfigStatus::Ghost)
        {
            WalkerCallArgs on;
            on.flag = true;
            Raise(WalkerCall::SpawnGhostAttackEffect, on);
        }
        // Sent for the battle's own local player alone; another human's walker lunges here without
        // sending the command.
        if (IsHuman() && selfPlayer->IsBattleLocalPlayer())
            Raise(WalkerCall::CmdPushAttack, type);
    }
    // The cross product gives the forward direction along the ground: normal (0,1,0) and right
    // (1,0,0) yield (0,0,1), and on a slope it follows the surface. It is applied as a velocity
    // change, so ghostAttackDashDistance acts as added speed, whatever the mass.
    const Vector3 lunge = Vector3::Cross(mover != nullptr ? mover->GetGroundNormal() : Vector3::Up(),
                                         -GetTransform()->Right()) *
                          ghostAttackDashDistance;
    if (!isPlayerOutOfControl)
    {
        Queue(ForceMode::VelocityChange, lunge);
        Engine::RagdollMaster* master = ragdollMaster.Get();
        if (master != nullptr && !master->muscles.empty())
        {
            // The first ragdoll muscle gets the same push as the body, so the two do not drift
            // apart at the start of the lunge.
            if (Engine::Rigidbody* rb = master->muscles.front().rigidbody.Get())
                rb->AddForce(lunge, ForceMode::VelocityChange);
        }
    }
    co_await Engine::WaitForSeconds(pushAttackDuration);
    DoStopGhostAttack();
}

bool AdvancedWalkerController::GhostAttackFinish()
{
    return animationControl != nullptr && animationControl->AttackPushFinished();
}

void AdvancedWalkerController::DoStopGhostAttack()
{
    // Cancelling first makes a repeated call restart the wait instead of queueing a second end.
    CancelInvoke("StopGhostAttack");
    Invoke("StopGhostAttack", ghostPushAttackStandDuration, [this] { StopGhostAttack(); });
}

void AdvancedWalkerController::StopGhostAttack()
{
    enableAttack = true;
    EnableInput();
    if (animationControl != nullptr)
        animationControl->SetGhostAttckingStatus(false);
    // Reuses the jump attack's exit: the next update resets the jump button and returns to
    // DetectAttackIdle.
    playerAttackState = AttackState::JumpAttackEnd;
}

// ---------------------------------------------------------------------------------------------
// Jump attack

void AdvancedWalkerController::UpdateAirAttackTrigger()
{
    if (jumpAttackCDCount > 0.0f)
    {
        // The return also applies to the call that brings the count to zero, so a dive is possible
        // from the following call on.
        jumpAttackCDCount -= Engine::Time::DeltaTime();
        return;
    }
    // High above the ground a second press dives instead of double-jumping.
    if (!IsBot() && !bIsAI && !IsGrounded() && jumpKeyDown && getGroundDistance() >= jumpAttackDistance)
    {
        // The dive takes over the press: the jump state is reset and the key cleared so that it
        // does not also cause a jump.
        jumpState = JumpState::jumpIdle;
        playerAttackState = AttackState::JumpAttackStart;
        jumpKeyDown = false;
    }
}

void AdvancedWalkerController::JumpAttackStart()
{
    // The cooldown runs from the start of the dive, not from the landing.
    jumpAttackCDCount = jumpAttackCD;
    if (animationControl != nullptr)
        animationControl->OnJumpAttack();
    playerAttackState = AttackState::JumpAttacking;
    if (mover != nullptr)
    {
        const Vector3 v = mover->GetVelocity();
        // Vertical speed is removed so the dive begins alike whether the walker was rising or
        // falling; sideways speed is kept.
        mover->SetVelocity({v.x, 0.0f, v.z});
    }
    DisableInput();
    IWalkerPresentation* p = IWalkerPresentation::Current();
    if (p != nullptr && IsLocalHuman())
    {
        p->PlaySound(WalkerSound::FallAttack, GetTransform());
        if (enableAirAttack && jumpAttackCD > 0.0f)
            p->PlayJumpAttackCD(jumpAttackCD);
    }
}

void AdvancedWalkerController::JumpAttacking()
{
    attackKeyDown = false;
    if (!IsGrounded())
    {
        // Repeated at each update in the air, with one more downward velocity change queued each
        // time until the walker lands.
        Queue(ForceMode::VelocityChange, gravityDirection * jumpAttackFallingSpeed);
        return;
    }
    // Reached on landing, so this is where the hit is reported, not at the press.
    if (IsBot())
        Raise(WalkerCall::JumpAttackAI);
    else if (IsHuman() && selfPlayer->IsBattleLocalPlayer())
        Raise(WalkerCall::CmdJumpAttack);
    Raise(WalkerCall::SpawnJumpAttackEffect);
    playerAttackState = AttackState::JumpAttackWaiting;
    isAttacking = true;
}

void AdvancedWalkerController::DoStopJumpAttack()
{
    CancelInvoke("StopJumpAttack");
    // JumpAttackWaiting does not end by itself; this timer gives it an end after
    // jumpAttackDurationTime.
    Invoke("StopJumpAttack", jumpAttackDurationTime, [this] { StopJumpAttack(); });
}

void AdvancedWalkerController::StopJumpAttack()
{
    if (animationControl != nullptr)
        animationControl->OnJumpAttackEnd();
    playerAttackState = AttackState::JumpAttackEnd;
    EnableInput();
}

void AdvancedWalkerController::AI_DoRealJumpAttack()
{
    // Ends the jump attack at once, without the delay and without the OnJumpAttackEnd animation.
    playerAttackState = AttackState::JumpAttackEnd;
    EnableInput();
}

bool AdvancedWalkerController::IsInJumpAttack() const
{
    // Relies on the declaration order of AttackState: the jump states must stay together between
    // JumpAttackStart and JumpAttackEnd. A push lunge ends through JumpAttackEnd, so this is also
    // true briefly after one.
    return playerAttackState >= AttackState::JumpAttackStart &&
           playerAttackState <= AttackState::JumpAttackEnd;
}

Engine::Routine AdvancedWalkerController::DelayedAttackKey(bool p_attackKeyDown, float delay)
{
    co_await Engine::WaitForSeconds(delay);
    const bool pushBusy = animationControl != nullptr && !animationControl->AttackPushFinished();
    // Tested after the delay, so what counts is the situation when the key takes effect, not when
    // AI_attack was called.
    const bool refused = isPlayerOutOfControl || characterInput == nullptr || pushBusy || isBlockInput ||
                         isBlockAttackOnly || isBlockAttackKeyPress;
    // Assigned in either case, so a refused press or a false argument also clears a press that was
    // still pending.
    attackKeyDown = p_attackKeyDown && !refused;
}

void AdvancedWalkerController::AI_attack(bool p_attackKeyDown, float delay)
{
    StartRoutine(DelayedAttackKey(p_attackKeyDown, delay));
}

// ---------------------------------------------------------------------------------------------
// Special attack

void AdvancedWalkerController::SpecialAttackStart()
{
    inSpecialAttack = true;
    // Left behind before the routine starts, so the next update does not begin a second special
    // attack.
    playerAttackState = AttackState::SpecialAttacking;
    if (animationControl != nullptr)
        animationControl->OnSpecialAttack();
    if (IsBot())
        Raise(WalkerCall::RpcOnSpecialAttackAI);
    else if (IsHuman() && selfPlayer->IsBattleLocalPlayer())
        Raise(WalkerCall::CmdOnSpecialAttack);
    DisableInput();
    StartRoutine(InvokeSpecialAttack());
}

Engine::Routine AdvancedWalkerController::InvokeSpecialAttack()
{
    co_await Engine::WaitForSeconds(pauseBeforeAttack);
    IWalkerPresentation* p = IWalkerPresentation::Current();
    if (p != nullptr && IsLocalHuman())
    {
        const std::string prefix = EquipmentPrefixOf(selfPlayer->RoleId());
        // A role without an equipment prefix makes no attack sound.
        if (!prefix.empty())
            p->PlaySound("Attack_" + prefix, GetTransform());
    }
    if (IsBot())
        Raise(WalkerCall::SpecialAttackAI);
    else if (IsHuman() && selfPlayer->IsBattleLocalPlayer())
        Raise(WalkerCall::CmdSpecialAttack);
    // Tested after the pause, so a walker that lost control or the ground in the meantime gets no
    // lunge, although its attack call has already gone out.
    if (!isPlayerOutOfControl && IsGrounded())
    {
        const Vector3 lunge =
            Vector3::Cross(mover->GetGroundNormal(), -GetTransform()->Right()) * attackDashDistance;
        Queue(ForceMode::VelocityChange, lunge);
        Engine::RagdollMaster* master = ragdollMaster.Get();
        if (master != nullptr && !master->muscles.empty())
        {
            if (Engine::Rigidbody* rb = master->muscles.front().rigidbody.Get())
                rb->AddForce(lunge, ForceMode::VelocityChange);
        }
    }
    co_await Engine::WaitForSeconds(kSpecialAttackRecovery);
    // UpdateAttackState picks this up at its next call, enables input and clears inSpecialAttack.
    playerAttackState = AttackState::SpecialAttackEnd;
}

// ---------------------------------------------------------------------------------------------
// Buttons, effects and animation pass-throughs

void AdvancedWalkerController::SetAttackButtonToSpecial()
{
    // The button is on the local player's screen, so bots and other players' walkers change
    // nothing.
    if (IsLocalHuman())
        Raise(WalkerCall::SetAttackButtonToSpecial);
}

void AdvancedWalkerController::SetAttackButtonToNormal()
{
    if (IsLocalHuman())
        Raise(WalkerCall::SetAttackButtonToNormal);
}

void AdvancedWalkerController::SetJumpButtonToSpecial()
{
    if (IsLocalHuman())
        Raise(WalkerCall::SetJumpButtonToSpecial);
}

void AdvancedWalkerController::SetJumpButtonToNormal()
{
    if (IsLocalHuman())
        Raise(WalkerCall::SetJumpButtonToNormal);
}

void AdvancedWalkerController::SpawnAttackEffect(Vector3 position)
{
    const Vector3 f = GetTransform()->Forward();
    const float halfHeight = mover != nullptr ? mover->colliderHeight * 0.5f : 0.0f;
    WalkerCallArgs args;
    // Slightly behind the given point and half a collider up: position (0,0,0), forward (0,0,1)
    // and a height of 2 give (0,1,-0.2). Without a mover the height offset is 0.
    args.vector = {position.x - 0.2f * f.x, position.y + halfHeight, position.z - 0.2f * f.z};
    Raise(WalkerCall::SpawnBeAttackEffect, args);
}

void AdvancedWalkerController::SpawnMonsterHornEffect()
{
    Raise(WalkerCall::SpawnMonsterHornEffect);
}

void AdvancedWalkerController::PlayerThrowAnimatorTrigger()
{
    if (animationControl != nullptr)
        animationControl->OnThrow();
}

void AdvancedWalkerController::SetPlayerFirstJumpTrigger()
{
    if (animationControl != nullptr)
        animationControl->OnFirstJump();
}

void AdvancedWalkerController::SetPlayerHideAnimation()
{
    // Plays the blow animation on this walker directly, while SetPlayerToBlowState raises a call
    // for it instead.
    if (animationControl != nullptr)
        animationControl->OnBlowState();
}

void AdvancedWalkerController::SetPlayerToBlowState()
{
    Raise(WalkerCall::RpcOnBlowState);
}

} // namespace Wobbly
