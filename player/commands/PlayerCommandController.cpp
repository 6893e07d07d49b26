/*
 * Runs a human character's movement as ticks: capture turns the live input into a command,
 * execution feeds that command to the walker for one step, and collection records the outcome. The
 * same execution entry point also puts the character back to a recorded result, so that later
 * ticks can be replayed from it. Recorded and corrected results are compared field by field under
 * tolerances, and the ragdoll's muscles are frozen while a correction runs. Enabling the behaviour
 * hands movement to the commands, and disabling it hands movement back to the plain walker and
 * turn component. Component pointers are looked up once and may stay null, so the methods check
 * the ones they use.
 */
#include "player/commands/PlayerCommandController.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/Player.h"
#include "player/commands/AdvancedWalkerControllerCmd.h"
#include "player/commands/TurnTowardControllerVelocityCmd.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/TurnTowardControllerVelocity.h"

#include <algorithm>
#include <cmath>

namespace Wobbly
{

using Corvid::Network::CommandInputLimits;
using Corvid::Network::InputCheck;
using Engine::ForceMode;
using Engine::Vector3;
using Walker = AdvancedWalkerController;

namespace
{
// A fair phone's input force is a unit direction at most (with float rounding).
constexpr float kMaxInputForce = 1.001f;
} // namespace

// The three tolerances are the ones Mismatch compares against. The rotation tolerance is in
// degrees, because RotationAngle returns degrees.
void PlayerCommandController::Fields(Engine::FieldVisitor& f)
{
    f.Field("allowedPosDiff", allowedPosDiff);
    f.Field("allowedVecDiff", allowedVecDiff);
    f.Field("allowedRotDiff", allowedRotDiff);
    f.Field("EnableCorrection", EnableCorrection);
    f.Field("interpolationWindowSize", interpolationWindowSize);
}

// Until the player component is found, the kind of process decides, and anything other than a
// client counts as the server.
bool PlayerCommandController::OnBattleServer() const
{
    return player != nullptr ? player->isServer()
                             : Corvid::Network::NetworkBehaviorAdapter::RuntimeType != RuntimeType::client;
}

// Looks the components up in a fixed order and stops at the first one missing, which leaves the
// later pointers null. Without a turn component, for example, the walker and body are set but
// trans is not, so the initialised flag alone does not prove that a pointer can be used.
void PlayerCommandController::Initialise()
{
    if (initialised)
        return;
    // Set before the lookups, so a failed lookup is logged once and not tried again by later
    // calls.
    initialised = true;
    player = GetComponent<Player>();
    if (player == nullptr)
        return Engine::Log::Error("Could not find Player");
    controller = GetComponent<AdvancedWalkerControllerCmd>();
    if (controller == nullptr)
        return Engine::Log::Error("Could not find AdvancedWalkerController");
    characterInput = GetComponent<CharacterKeyboardInput>();
    if (characterInput == nullptr)
        return Engine::Log::Error("Could not find PlayerCommandInput");
    rigidBody = GetComponent<Engine::Rigidbody>();
    if (rigidBody == nullptr)
        return Engine::Log::Error("Could not find Rigidbody");
    turnCmd = GetComponentInChildren<TurnTowardControllerVelocityCmd>(true);
    turn = GetComponentInChildren<TurnTowardControllerVelocity>(true);
    if (turnCmd == nullptr || turn == nullptr)
        return Engine::Log::Error("Could not find TurnTowardControllerVelocityCmd");
    trans = GetTransform();
}

// Exactly one of the two turn components is enabled at a time, otherwise both would be turning the
// same character. The player flag changes with them because the walker's overrides choose between
// command and plain behaviour by it.
void PlayerCommandController::Switch(bool on)
{
    if (player != nullptr)
        player->SetIsCommandEnabled(on);
    if (turnCmd != nullptr)
        turnCmd->SetEnabled(on);
    if (turn != nullptr)
        turn->SetEnabled(!on);
}

void PlayerCommandController::OnBegin()
{
    CommandBehaviour::OnBegin();
    Initialise();
    // Checked after the base call, which may have disabled this behaviour; switching on regardless
    // would leave the character command-driven with nothing stepping it.
    if (IsActiveAndEnabled())
        Switch(true);
}

void PlayerCommandController::OnActivated()
{
    CommandBehaviour::OnActivated();
    // Joining a scheduler whose commands are off parks (disables) the behaviour again.
    if (initialised && IsActiveAndEnabled())
        Switch(true);
}

void PlayerCommandController::OnDeactivated()
{
    CommandBehaviour::OnDeactivated();
    // The behaviour may be disabled before it ever began. Without the lookup here the pointers
    // would still be null and Switch would change nothing.
    Initialise();
    Switch(false);
}

void PlayerCommandController::OnDestroyed()
{
    // The listeners capture this object, so they have to go before it does. The stored ragdoll
    // pointer is only compared, not followed, until the walker confirms it is still the current
    // one.
    if (ragdollBehaviour != nullptr && controller != nullptr &&
        controller->GetRagdollBehaviour() == ragdollBehaviour)
    {
        ragdollBehaviour->onLoseBalance.Remove(loseBalanceListener);
        ragdollBehaviour->onRegainBalance.Remove(regainBalanceListener);
    }
    CommandBehaviour::OnDestroyed();
}

// Every field is checked even after an earlier one was found bad, since each check works on its
// own part of the input. The return value is the worst of the four outcomes.
InputCheck PlayerCommandController::SanitizeInput(PlayerCommandInput& input)
{
    InputCheck check = CommandInputLimits::ClampAxis(input.horizontalMovementInput, 1.0f);
    check = Corvid::Network::Worst(check, CommandInputLimits::ClampAxis(input.verticalMovementInput, 1.0f));
    check = Corvid::Network::Worst(check,
                                   CommandInputLimits::ClampLength(input.delayedInputForce, kMaxInputForce));
    return Corvid::Network::Worst(check, CommandInputLimits::Normalise(input.cameraQuat));
}

// Axes, force, camera rotation and the two held-key flags stay as they were, so a walking
// character keeps walking through the gap.
void PlayerCommandController::HoldInput(PlayerCommandInput& input)
{
    // A press lands in one tick: a lost tick keeps the keys held, not pressed again.
    input.isJump = false;
    input.isAttack = false;
}

// ---------------------------------------------------------------------------------------------
// Capture (the owner, every tick)

void PlayerCommandController::SimulateController(PlayerCommandInput& input, bool& isMilestoneFrame)
{
    isMilestoneFrame = false;
    if (!initialised || controller == nullptr || characterInput == nullptr)
        return;
    // The ragdoll may not exist yet on the first ticks, so this is retried on each capture until
    // the walker returns one. The listeners are then added once, because the pointer is no longer
    // null.
    if (ragdollBehaviour == nullptr)
    {
        ragdollBehaviour = controller->GetRagdollBehaviour();
        if (ragdollBehaviour != nullptr)
        {
            loseBalanceListener = ragdollBehaviour->onLoseBalance.Add([this] { lostBalance = true; });
            regainBalanceListener = ragdollBehaviour->onRegainBalance.Add([this] { lostBalance = false; });
        }
    }
    characterInput->UpdateInput();
    input.isJump = characterInput->isJump;
    input.isJumping = characterInput->isJumping;
    input.isAttack = characterInput->isAttack;
    characterInput->isAttack = false;
    input.isAttacking = characterInput->isAttacking;
    input.horizontalMovementInput = characterInput->horizontalMovementInput;
    input.verticalMovementInput = characterInput->verticalMovementInput;
    // The force left by the last executed tick is dropped first, so that the force read below
    // belongs to the current input.
    controller->UnsetInstantInputForce();
    controller->UpdateInput(true, true);
    input.delayedInputForce = controller->InputForce();
    const Engine::Transform* camera = controller->CameraTransform();
    // The camera travels with the command, so the server and later replays steer by the view of
    // this tick rather than by whatever the camera shows when they run.
    input.cameraQuat = camera != nullptr ? camera->Rotation() : Engine::Quaternion::Identity();
    // One press lands in exactly one tick; holding travels as isJumping and isAttacking.
    characterInput->isJump = false;
    characterInput->isAttack = false;
}

// ---------------------------------------------------------------------------------------------
// Execution

void PlayerCommandController::ExecuteCommand(CommandType& command, bool resetState, bool isResimulate,
                                             bool& isMilestoneFrame)
{
    isMilestoneFrame = false;
    if (!initialised || controller == nullptr || characterInput == nullptr || rigidBody == nullptr)
        return;
    Walker& w = *controller;
    if (resetState)
    {
        const PlayerCommandResult& r = command.Result;
        w.isBlockInput = r.IsBlockInput;
        w.isPlayerOutOfControl = r.IsPlayerOutOfControl;
        w.walkState = static_cast<Walker::WalkState>(r.walkState);
        w.jumpState = static_cast<Walker::JumpState>(r.jumpState);
        w.doubleJumpState = static_cast<Walker::DoubleJumpState>(r.doubleJumpState);
        // A restored result allows a new press when the jump is idle or, with double jump enabled,
        // when the second jump is still unused. A character in mid-jump with doubleJumpIdle may
        // therefore press again, while without double jump the same state leaves goodToJump
        // unchanged.
        if (r.jumpState == static_cast<int32_t>(Walker::JumpState::jumpIdle) ||
            (w.enableDoubleJump &&
             (r.jumpState == static_cast<int32_t>(Walker::JumpState::jumpIdle) ||
              r.doubleJumpState == static_cast<int32_t>(Walker::DoubleJumpState::doubleJumpIdle))))
            goodToJump = true;
        w.jumpStateTime = r.JumpStateTime;
        w.jumpCalmTimer = r.JumpCalmTimer;
        w.jumpReachTop = r.JumpReachTop;
        w.enableJumpCalm = r.EnableJumpCalm;
        w.jumpKeyDown = r.IsAwcJump;
        w.attackKeyDown = r.IsAwcAttack;
        const Corvid::Network::RigidBodyResult& b = r.RigidBodyResult;
        // Forces still pending at the end of the recorded tick are part of its state. A replay
        // that started without them would drift from the first step.
        controller->ResetForce(b.Force.Vector3, ForceMode::Force);
        controller->ResetForce(b.Impulse.Vector3, ForceMode::Impulse);
        controller->ResetForce(b.Acceleration.Vector3, ForceMode::Acceleration);
        controller->ResetForce(b.VelocityChange.Vector3, ForceMode::VelocityChange);
        rigidBody->SetPosition(b.Position.Vector3);
        rigidBody->SetVelocity(b.Velocity.Vector3);
        rigidBody->SetAngularVelocity(b.AngularVelocity.Vector3);
        rigidBody->SetRotation(b.Rotation.Quaternion);
        controller->ResetGroundedState(r.InSkyTime);
        return;
    }
    const bool server = OnBattleServer();
    // Away from the server, a character that is out of control is not moved by local physics; the
    // server keeps simulating it.
    rigidBody->SetIsKinematic(w.isPlayerOutOfControl && !server);
    // The command's values overwrite the live input below, so the live state is saved here and put
    // back by RecoverState after the step. Otherwise a replayed tick would leave its old buttons
    // in the player's current input.
    characterInput->CaptureCurrentState();
    const PlayerCommandInput& in = command.Input;
    // Away from the server a press passes only while goodToJump holds; otherwise the input source
    // keeps the value it already had.
    if (server || goodToJump)
        characterInput->isJump = in.isJump;
    characterInput->isJumping = in.isJumping;
    characterInput->isAttack = in.isAttack;
    characterInput->isAttacking = in.isAttacking;
    characterInput->horizontalMovementInput = in.horizontalMovementInput;
    characterInput->verticalMovementInput = in.verticalMovementInput;
    controller->SetCameraVectors(in.cameraQuat * Vector3::Right(), in.cameraQuat * Vector3::Forward());
    controller->SetInstantInputForce(in.delayedInputForce);
    controller->UpdateInput(isResimulate, false);
    controller->SimulateWalker(isResimulate);
    if (turnCmd != nullptr)
        turnCmd->UpdateTurn();
    characterInput->RecoverState();
}

void PlayerCommandController::CollectResult(PlayerCommandResult& result, bool isResimulate)
{
    (void)isResimulate;
    if (!initialised || controller == nullptr || rigidBody == nullptr)
        return;
    const Walker& w = *controller;
    result.IsPlayerOutOfControl = w.isPlayerOutOfControl;
    result.IsBlockInput = w.isBlockInput;
    result.walkState = static_cast<int32_t>(w.walkState);
    result.jumpState = static_cast<int32_t>(w.jumpState);
    result.doubleJumpState = static_cast<int32_t>(w.doubleJumpState);
    // With double jump enabled only the second jump counts as busy, so the first jump does not
    // block the press that starts the second.
    const bool busy = w.enableDoubleJump ? w.doubleJumpState != Walker::DoubleJumpState::doubleJumpIdle
                                         : w.jumpState != Walker::JumpState::jumpIdle;
    if (busy)
        goodToJump = false;
    result.JumpStateTime = w.jumpStateTime;
    result.JumpCalmTimer = w.jumpCalmTimer;
    result.JumpReachTop = w.jumpReachTop;
    result.EnableJumpCalm = w.enableJumpCalm;
    result.IsAwcJump = w.jumpKeyDown;
    result.IsAwcAttack = w.attackKeyDown;
    result.InSkyTime = controller->GetInSkyTime();
    Corvid::Network::RigidBodyResult& b = result.RigidBodyResult;
    b.Force.Vector3 = controller->GetForce(ForceMode::Force);
    b.Impulse.Vector3 = controller->GetForce(ForceMode::Impulse);
    b.Acceleration.Vector3 = controller->GetForce(ForceMode::Acceleration);
    b.VelocityChange.Vector3 = controller->GetForce(ForceMode::VelocityChange);
    b.Position.Vector3 = rigidBody->Position();
    b.Velocity.Vector3 = rigidBody->Velocity();
    // The rotation comes from the transform, and from the body only when Initialise stopped before
    // setting trans.
    b.Rotation.Quaternion = trans != nullptr ? trans->Rotation() : rigidBody->Rotation();
    b.AngularVelocity.Vector3 = rigidBody->AngularVelocity();
}

// Can be called every step with the same value. The velocities are saved only on the change into
// the hold: a body moving at 3 stores 3 and is stopped, and the next held call skips the save,
// which would otherwise store 0. Release restores the 3, and a release without a hold does
// nothing.
void PlayerCommandController::ServerHold(bool hold)
{
    if (rigidBody == nullptr)
        return;
    if (hold != held)
    {
        held = hold;
        if (!hold)
        {
            rigidBody->SetVelocity(heldVelocity);
            rigidBody->SetAngularVelocity(heldAngularVelocity);
            return;
        }
        heldVelocity = rigidBody->Velocity();
        heldAngularVelocity = rigidBody->AngularVelocity();
    }
    if (hold)
    {
        // Still again each held step, whatever a contact gave it in the last.
        rigidBody->SetVelocity(Vector3::Zero());
        rigidBody->SetAngularVelocity(Vector3::Zero());
    }
}

// ---------------------------------------------------------------------------------------------
// Comparison and corrections

float PlayerCommandController::RotationAngle(Engine::Quaternion a, Engine::Quaternion b)
{
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot > kSameRotationDot)
        return 0.0f;
    // A quaternion and its negative describe the same rotation, hence the absolute value, and the
    // cap at 1 keeps rounding from pushing acos out of its domain. A dot of 0.9659 gives acos 15
    // degrees, doubled to 30.
    return 2.0f * std::acos(std::min(std::fabs(dot), 1.0f)) * (180.0f / 3.14159265358979323846f);
}

uint32_t PlayerCommandController::Mismatch(const PlayerCommandResult& local,
                                           const PlayerCommandResult& server) const
{
    const Corvid::Network::RigidBodyResult& a = local.RigidBodyResult;
    const Corvid::Network::RigidBodyResult& b = server.RigidBodyResult;
    uint32_t mask = 0;
    if (local.walkState != server.walkState || local.jumpState != server.jumpState ||
        local.doubleJumpState != server.doubleJumpState)
        mask |= kState;
    // Written as a negated less-than so that a NaN distance counts as a mismatch, as does a
    // difference exactly equal to the tolerance.
    if (!(Vector3::Distance(a.Position.Vector3, b.Position.Vector3) < allowedPosDiff))
        mask |= kPosition;
    if (!(Vector3::Distance(a.Velocity.Vector3, b.Velocity.Vector3) < allowedVecDiff))
        mask |= kVelocity;
    if (!(RotationAngle(a.Rotation.Quaternion, b.Rotation.Quaternion) < allowedRotDiff))
        mask |= kRotation;
    if (local.IsBlockInput != server.IsBlockInput || local.IsPlayerOutOfControl != server.IsPlayerOutOfControl)
        mask |= kControl;
    return mask;
}

bool PlayerCommandController::ResultsEqual(const PlayerCommandResult& local,
                                           const PlayerCommandResult& server) const
{
    return Mismatch(local, server) == 0;
}

bool PlayerCommandController::LocalAndRemoteResultEqual(const CommandType& command)
{
    // The mask is kept so that BeforeCorrection can tell which differences led to the correction.
    lastMismatch = Mismatch(command.Result, command.Correction.CorrectionTo);
    return lastMismatch == 0;
}

bool PlayerCommandController::SkipAllCorrection()
{
    if (CommandBehaviour::SkipAllCorrection())
        return true;
    if (controller == nullptr)
        return lostBalance;
    // Corrections wait while an attack is in progress or a jump is starting or rising.
    return controller->playerAttackState != Walker::AttackState::DetectAttackIdle ||
           controller->jumpState == Walker::JumpState::jumpStart ||
           controller->jumpState == Walker::JumpState::jumping;
}

void PlayerCommandController::BeforeCorrection()
{
    CommandBehaviour::BeforeCorrection();
    // Another behaviour's mismatch may start the correction: only this one's own counts.
    if (lastMismatch != 0)
    {
        ++causes.corrections;
        // One correction can raise several causes: a mismatch in position and velocity adds one to
        // corrections, one to position and one to velocity, so the causes may sum to more than the
        // corrections.
        causes.state += (lastMismatch & kState) != 0 ? 1 : 0;
        causes.position += (lastMismatch & kPosition) != 0 ? 1 : 0;
        causes.velocity += (lastMismatch & kVelocity) != 0 ? 1 : 0;
        causes.rotation += (lastMismatch & kRotation) != 0 ? 1 : 0;
        causes.control += (lastMismatch & kControl) != 0 ? 1 : 0;
        lastMismatch = 0;
    }
    Engine::RagdollMaster* master = controller != nullptr ? controller->GetRagdollMaster() : nullptr;
    if (master != nullptr && master->Mode() != Engine::RagdollMode::Disabled)
    {
        // Remembered so that AfterCorrection unfreezes only what was frozen here, even if the
        // ragdoll's mode changes in between.
        ragdollFrozen = true;
        master->FreezeMuscles();
    }
}

void PlayerCommandController::AfterCorrection()
{
    CommandBehaviour::AfterCorrection();
    if (!ragdollFrozen)
        return;
    // Cleared before the ragdoll is looked up, so a ragdoll that has gone in the meantime does not
    // leave the flag set for the next correction.
    ragdollFrozen = false;
    if (Engine::RagdollMaster* master = controller != nullptr ? controller->GetRagdollMaster() : nullptr)
    {
        master->UnfreezeMuscles();
        master->ReApplyForceOnMuscle();
    }
}

} // namespace Wobbly
