/*
 * Lets a character's walker be driven by executed command ticks instead of the engine's physics
 * step. Many overrides first ask CommandDriven: if it is false the base walker does the work,
 * otherwise the variant here runs. A command-driven walker skips OnPhysicsStep, and the command
 * layer calls SimulateWalker for each tick, including ticks that are replayed. Steps with an
 * outside or random result are therefore held back during a replay. The frame callbacks keep the
 * ragdoll's remote flag in line with the network role, and OnBattleServer decides who opens attack
 * windows and broadcasts.
 */
#include "player/commands/AdvancedWalkerControllerCmd.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/AnimationControl.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/walker/Mover.h"

namespace Wobbly
{

using Engine::ForceMode;
using Engine::Vector3;

namespace
{
// Direction from one point to another on the ground plane. Points less than a millionth of a unit
// apart on that plane give zero instead of a direction made of rounding noise, and pushes scaled
// by it then vanish.
Vector3 Horizontal(Vector3 from, Vector3 to)
{
    Vector3 d = to - from;
    d.y = 0.0f;
    return d.SqrMagnitude() > 1e-12f ? d.Normalized() : Vector3::Zero();
}

bool Resimulating()
{
    return Corvid::Network::CorvidNetwork::IsResimulating();
}
} // namespace

bool AdvancedWalkerControllerCmd::OnBattleServer() const
{
    // Without a player the role of the process decides, and everything but a client counts as the
    // server.
    return player != nullptr ? player->isServer()
                             : Corvid::Network::NetworkBehaviorAdapter::RuntimeType != RuntimeType::client;
}

void AdvancedWalkerControllerCmd::OnCreated()
{
    AdvancedWalkerController::OnCreated();
    // If this stays null, CommandDriven is false for good and the walker behaves like the base
    // one.
    player = GetComponent<Player>();
    if (player == nullptr)
        Engine::Log::Error("Could not find Player on " + GetSceneObject()->GetName());
}

bool AdvancedWalkerControllerCmd::CommandDriven() const
{
    // True implies that player is set, so code behind this test uses player without checking it
    // again.
    return player != nullptr && player->IsCommandEnabled();
}

void AdvancedWalkerControllerCmd::SetCameraVectors(Vector3 right, Vector3 forward)
{
    CameraTransformRight = right;
    CameraTransformForward = forward;
}

// ---------------------------------------------------------------------------------------------
// Input force and camera

Vector3 AdvancedWalkerControllerCmd::InputForce()
{
    // The separate flag lets a zero force count as real input, namely standing still. The instant
    // force holds until UnsetInstantInputForce, after which the base input applies again.
    if (CommandDriven() && instantInputForceSet)
        return instantInputForce;
    return AdvancedWalkerController::InputForce();
}

void AdvancedWalkerControllerCmd::SetInputForce(Vector3 force)
{
    AdvancedWalkerController::SetInputForce(force);
}

void AdvancedWalkerControllerCmd::SetInstantInputForce(Vector3 force)
{
    instantInputForce = force;
    instantInputForceSet = true;
}

void AdvancedWalkerControllerCmd::UnsetInstantInputForce()
{
    instantInputForceSet = false;
}

Vector3 AdvancedWalkerControllerCmd::GetCameraTransformRight()
{
    // A tick must give the same movement wherever and whenever it runs, so it uses the vectors
    // handed to SetCameraVectors and not the base walker's camera.
    return CommandDriven() ? CameraTransformRight : AdvancedWalkerController::GetCameraTransformRight();
}

Vector3 AdvancedWalkerControllerCmd::GetCameraTransformForward()
{
    return CommandDriven() ? CameraTransformForward : AdvancedWalkerController::GetCameraTransformForward();
}

float AdvancedWalkerControllerCmd::GetInSkyTime() const
{
    return mover != nullptr ? mover->getInSkyTime() : 0.0f;
}

void AdvancedWalkerControllerCmd::ResetGroundedState(float inSkyTime)
{
    if (mover != nullptr)
        mover->ResetGroundedState(inSkyTime);
}

// ---------------------------------------------------------------------------------------------
// Steps

void AdvancedWalkerControllerCmd::OnPhysicsStep()
{
    // The command layer steps a command-driven walker inside each executed tick.
    if (!CommandDriven())
        AdvancedWalkerController::OnPhysicsStep();
}

void AdvancedWalkerControllerCmd::SimulateWalker(bool isResimulate)
{
    if (!_enableSimulate || mover == nullptr)
        return;
    // While set, TakesMovement accepts movement on a client too. There must be no early return
    // before it is cleared, or movement outside ticks would be accepted from then on.
    inTick = true;
    // The ground check comes first because the walk, jump and gravity updates that follow depend
    // on whether the walker stands.
    mover->CheckForGround(Engine::Time::FixedDeltaTime());
    ApplyForceOnPlayer(isResimulate);
    ApplyRagdollLimits();
    lastFixedUpdateVelocity = GetVelocity();
    inTick = false;
}

bool AdvancedWalkerControllerCmd::TakesMovement() const
{
    // On a client, a command-driven walker takes movement only inside a tick, since a change made
    // between ticks would not be repeated when they are replayed.
    return inTick || !CommandDriven() || OnBattleServer();
}

void AdvancedWalkerControllerCmd::ApplyForceOnPlayer(bool isResimulate)
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::ApplyForceOnPlayer(isResimulate);
        return;
    }
    if (mover == nullptr)
        return;
    UpdateWalkState();
    UpdateJumpState(isResimulate);
    if (enableDoubleJump)
        UpdateDoubleJumpState(isResimulate);
    UpdateGravityAndFriction();
    ApplyQueuedForces();
    // Attacks do not advance in a replay; otherwise the same attack could start or end twice.
    if (!isResimulate)
        UpdateAttackState();
}

// Gives the value isOnRemoteClient must have, or nothing when it should stay as it is, as for
// other players' characters on a client. The order matters: on a host, its own command-driven
// character is both server and local, and the first test must win with false, where the local test
// would give true.
std::optional<bool> AdvancedWalkerControllerCmd::RequiredRemoteFlag()
{
    if (player == nullptr)
        return std::nullopt;
    const bool commandDriven = CommandDriven();
    const bool server = OnBattleServer();
    const bool local = player->isLocalPlayer();
    if (server && commandDriven)
        return false;
    if (server && !local)
        return true;
    if (local)
        return commandDriven;
    return std::nullopt;
}

void AdvancedWalkerControllerCmd::CheckRagdollMasterState()
{
    const std::optional<bool> required = RequiredRemoteFlag();
    // A value implies that player is set. Comparing first means the ragdoll is switched only on a
    // change and not in every frame.
    if (required && *required != isOnRemoteClient)
        player->SetRagdollMasterOnClient(*required, true);
}

void AdvancedWalkerControllerCmd::OnFrame()
{
    CheckRagdollMasterState();
    if (!CommandDriven())
    {
        AdvancedWalkerController::OnFrame();
        return;
    }
    if (!_enableSimulate)
        return;
    if (mover != nullptr && !player->isLocalPlayer())
        mover->CheckForGround();
    if (!isOnRemoteClient && enableStayCheck)
        UpdateStayCount();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::B))
    {
        if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
            behaviour->SetState(Engine::RagdollPinState::Unpinned);
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F))
        Lunge(GroundForward() * kDeveloperPush);
}

void AdvancedWalkerControllerCmd::OnLateFrame()
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::OnLateFrame();
        return;
    }
    if (!_enableSimulate)
        return;
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->SetIsGrounded(IsGrounded());
    // A remote copy on a client leaves turning and ragdoll state alone; the server handles them
    // whatever the flag says.
    if (!isOnRemoteClient || OnBattleServer())
    {
        UpdateTurnDegree();
        RagdollMasterStateCheck();
    }
}

Vector3 AdvancedWalkerControllerCmd::GroundForward() const
{
    // Builds a forward direction that lies along the ground. On level ground with right at (1, 0,
    // 0), the cross product of (0, 1, 0) and (-1, 0, 0) is (0, 0, 1); on a slope the result tilts
    // with it.
    const Vector3 normal = mover != nullptr ? mover->GetGroundNormal() : Vector3::Up();
    return Vector3::Cross(normal, -GetTransform()->Right());
}

// Gives the walker and the first muscle's body the same change of velocity, so that the ragdoll
// keeps up with the walker in a dash.
void AdvancedWalkerControllerCmd::Lunge(Vector3 velocityChange)
{
    addVelocityChangeIgnoreMass(velocityChange);
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master != nullptr && !master->muscles.empty())
        if (Engine::Rigidbody* rb = master->muscles.front().rigidbody.Get())
            rb->AddForce(velocityChange, ForceMode::VelocityChange);
}

// ---------------------------------------------------------------------------------------------
// Attacks

void AdvancedWalkerControllerCmd::JumpAttackStart()
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::JumpAttackStart();
        return;
    }
    if (animationControl != nullptr)
        animationControl->OnJumpAttack();
    // A replayed tick must not send the broadcast again, or clients would show the same attack
    // twice.
    if (OnBattleServer() && !Resimulating())
        player->RpcOnJumpAttack();
    playerAttackState = AttackState::JumpAttacking;
    if (mover != nullptr)
    {
        // Stops the rise or fall of the jump but keeps the horizontal speed, so the drop starts
        // from the same state each time.
        const Vector3 v = mover->GetVelocity();
        mover->SetVelocity({v.x, 0.0f, v.z});
    }
    DisableInput();
}

void AdvancedWalkerControllerCmd::JumpAttacking()
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::JumpAttacking();
        return;
    }
    attackKeyDown = false;
    // Each call in the air adds falling speed and returns before the state changes, so the landing
    // part below runs once, on the first grounded call.
    if (!IsGrounded())
    {
        addVelocityChangeIgnoreMass(gravityDirection * jumpAttackFallingSpeed);
        return;
    }
    Raise(WalkerCall::SpawnJumpAttackEffect);
    playerAttackState = AttackState::JumpAttackWaiting;
    isAttacking = true;
    if (OnBattleServer())
    {
        player->JumpAttackOnServer();
        // The server's copy ends the jump attack as its owner does, after the same wait.
        DoStopJumpAttack();
    }
}

void AdvancedWalkerControllerCmd::StopJumpAttack()
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::StopJumpAttack();
        return;
    }
    // The end animation needs authority, but the state and the input are restored on every copy.
    if (animationControl != nullptr && player->hasAuthority())
        animationControl->OnJumpAttackEnd();
    playerAttackState = AttackState::JumpAttackEnd;
    EnableInput();
}

void AdvancedWalkerControllerCmd::SpecialAttackStart()
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::SpecialAttackStart();
        return;
    }
    inSpecialAttack = true;
    playerAttackState = AttackState::SpecialAttacking;
    if (animationControl != nullptr)
        animationControl->OnSpecialAttack();
    if (OnBattleServer())
        player->RpcOnSpecialAttack();
    DisableInput();
    StartRoutine(InvokeSpecialAttack());
}

// Not a coroutine itself: it picks the routine when called, so a later change of CommandDriven
// does not affect an attack already under way.
Engine::Routine AdvancedWalkerControllerCmd::InvokeSpecialAttack()
{
    if (!CommandDriven())
        return AdvancedWalkerController::InvokeSpecialAttack();
    return CommandSpecialAttack();
}

Engine::Routine AdvancedWalkerControllerCmd::CommandSpecialAttack()
{
    // The attack window and the dash come 0.1 s after the start, and the end state follows 0.6 s
    // later, at 0.7 s.
    co_await Engine::WaitForSeconds(0.1f);
    if (OnBattleServer() && player != nullptr)
        player->StartPlayerAttackDetect();
    // Recorded before the dash, so it is the point where the dash began.
    specialAttackPosition = GetTransform()->Position();
    // Checked after the wait because the character can lose control in the meantime; it then keeps
    // its open window but does not dash.
    if (!isPlayerOutOfControl)
        Lunge(GroundForward() * attackDashDistance);
    co_await Engine::WaitForSeconds(0.6f);
    playerAttackState = AttackState::SpecialAttackEnd;
}

Engine::Routine AdvancedWalkerControllerCmd::TriggerGhostAttackAfterAWhile()
{
    if (!CommandDriven())
        return AdvancedWalkerController::TriggerGhostAttackAfterAWhile();
    return CommandGhostAttack();
}

Engine::Routine AdvancedWalkerControllerCmd::CommandGhostAttack()
{
    if (animationControl != nullptr)
        animationControl->OnAttackPush();
    co_await Engine::WaitForSeconds(pauseBeforeAttack);
    if (OnBattleServer() && player != nullptr)
        player->StartPlayerAttackDetect();
    // Only the device that owns the character raises this effect, and only while its status is
    // still Ghost after the pause.
    if (curActiveStatus == PlayerConfigStatus::Ghost && player != nullptr && player->isLocalPlayer())
    {
        WalkerCallArgs on;
        on.flag = true;
        Raise(WalkerCall::SpawnGhostAttackEffect, on);
    }
    if (!isPlayerOutOfControl)
        Lunge(GroundForward() * ghostAttackDashDistance);
    co_await Engine::WaitForSeconds(pushAttackDuration);
    DoStopGhostAttack();
}

// ---------------------------------------------------------------------------------------------
// Contacts

void AdvancedWalkerControllerCmd::OnContactEnter(const Engine::Contact& contact)
{
    if (!CommandDriven())
    {
        AdvancedWalkerController::OnContactEnter(contact);
        return;
    }
    Engine::RagdollMaster* master = ragdollMaster.Get();
    Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour();
    // Only a locally simulated character whose ragdoll is active and fully pinned reacts; one
    // already knocked loose is left to physics.
    if (isOnRemoteClient || master == nullptr || master->Mode() == Engine::RagdollMode::Disabled ||
        behaviour == nullptr || behaviour->State() != Engine::RagdollPinState::Pinned ||
        contact.collider == nullptr)
        return;
    const bool replay = Resimulating();
    Engine::Transform* own = GetTransform();
    // A contact without points falls back to the walker's own position, which makes d zero, so the
    // pushes below have no effect.
    const Vector3 p = contact.contactCount > 0 ? contact.GetContact(0).point : own->Position();
    const Vector3 d = Horizontal(own->Position(), p);
    const int otherLayer = contact.collider->GetSceneObject()->GetLayer();
    const int gearLayer = Engine::PhysicsLayers::NameToLayer("Gear");
    const int playerLayer = Engine::PhysicsLayers::NameToLayer("Player");
    const int defaultLayer = Engine::PhysicsLayers::NameToLayer("Default");

    // Gear throws the walker back by 2 units of speed, away from the contact. A replay skips this,
    // while the push between players below is applied in a replay as well.
    if (otherLayer == gearLayer && !replay)
    {
        addVelocityChangeIgnoreMass(d * -2.0f);
        if (contact.contactCount > 0)
        {
            WalkerCallArgs args;
            // The effect is placed one unit behind the contact point along the walker's facing,
            // which keeps it out of the gear's surface.
            args.vector = p - own->Forward();
            Raise(WalkerCall::SpawnBumpIntoEffect, args);
        }
    }
    if (otherLayer == playerLayer && !isPlayerOutOfControl)
    {
        const AnimationControl* other = contact.collider->GetComponentInParent<AnimationControl>();
        const bool otherGrounded = other != nullptr && other->GetIsGroundedOnClient();
        const float otherSpeed = other != nullptr ? other->GetPlayerVelocityOnClient() : 0.0f;
        const Vector3 otherForward = contact.collider->GetTransform()->Forward();
        const bool grounded = IsGrounded();
        const float push = grounded ? 3.0f : 2.0f;
        addVelocityChangeIgnoreMass(d * -push);
        // The push grows along the list: on the ground muscle 0 gets nothing, muscle 1 gets 3 and
        // muscle 2 gets 6, so later muscles are thrown back harder than the first. The order of
        // the muscles therefore matters.
        for (size_t i = 0; i < master->muscles.size(); ++i)
            if (Engine::Rigidbody* rb = master->muscles[i].rigidbody.Get())
                rb->AddForce(d * (-push * static_cast<float>(i)), ForceMode::VelocityChange);
        master->EnterUpperBodyLooseBalanceState();
        // A knock-down needs both characters moving and this one in the air. A replay is left out
        // because it would draw a new random number and could reach another result.
        if (GetVelocity().Magnitude() > 0.5f && otherSpeed > 0.5f && !grounded && !replay)
        {
            // d points towards the other character, so -1 means that it faces this one head on.
            // The band from -0.7 to -0.6 is a facing about 127 to 134 degrees away from d, a
            // slanting approach; a grounded opponent needs no particular facing.
            const float facing = Vector3::Dot(otherForward, d);
            const bool knocks = otherGrounded || (facing > -0.7f && facing < -0.6f);
            // The draw is made only when knocks is true, so other contacts do not use up a random
            // number.
            if (knocks && Engine::Random::Value() < 0.4f)
                OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
        }
    }
    if (!replay && contact.contactCount > 0)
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
            // Walls and floors show the effect only for hits above half the collider's height: at
            // y 0 with a height of 2, a contact at 1.2 shows it and one at 0.8 does not. Ordinary
            // footsteps thus stay without it.
            args.vector = p - own->Forward();
            Raise(WalkerCall::SpawnBumpIntoEffect, args);
        }
    }
}

} // namespace Wobbly
