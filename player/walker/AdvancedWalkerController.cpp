/*
 * Moves a character by turning input into forces on its Mover. In a frame, UpdateInput builds a
 * direction along the ground and latches jump and attack presses. The physics step then feeds that
 * direction through a delay buffer and runs walking, jumping, air attack, double jump, gravity,
 * queued forces and attacks in a fixed order. A latched press stays set until a state takes or
 * clears it, so a press between two physics steps is not lost. Remote clients skip the movement
 * forces. Network calls and effects go through Raise to the owning character.
 */
#include "player/walker/AdvancedWalkerController.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/AnimationControl.h"
#include "player/walker/CeilingDetector.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/Mover.h"

#include <cmath>

namespace Wobbly
{

using Engine::ForceMode;
using Engine::Vector3;

namespace
{
// Room for the factors of overlapping effects, so that applying one does not allocate.
constexpr size_t kFactorCapacity = 16;

const char* DoubleJumpStateName(AdvancedWalkerController::DoubleJumpState state)
{
    switch (state)
    {
    case AdvancedWalkerController::DoubleJumpState::doubleJumpIdle:
        return "doubleJumpIdle";
    case AdvancedWalkerController::DoubleJumpState::doubleJumpStart:
        return "doubleJumpStart";
    case AdvancedWalkerController::DoubleJumpState::doubleJumping:
        return "doubleJumping";
    case AdvancedWalkerController::DoubleJumpState::doubleJumpEnd:
        return "doubleJumpEnd";
    }
    return "";
}
} // namespace

AdvancedWalkerController::AdvancedWalkerController()
{
    animationSpeedScales.reserve(kFactorCapacity);
    movementScales.reserve(kFactorCapacity);
    jumpMovementScales.reserve(kFactorCapacity);
    speedUpScales.reserve(kFactorCapacity);
}

AdvancedWalkerController::~AdvancedWalkerController() = default;

// ---------------------------------------------------------------------------------------------
// Creation and collaborators

void AdvancedWalkerController::OnCreated()
{
    mover = GetComponent<Mover>();
    characterInput = GetComponent<CharacterInput>();
    ceilingDetector = GetComponent<CeilingDetector>();
    if (selfPlayer == nullptr)
        selfPlayer = GetComponent<IWalkerCharacter>();
    if (characterInput == nullptr)
        Engine::Log::Warning("No character input script has been attached to this gameobject: " +
                             GetSceneObject()->GetName());
    // Comes after the lookups because it takes the collider from the mover when there is one. A
    // missing input component is not fatal: UpdateInput then works with zero axes.
    Setup();
}

void AdvancedWalkerController::OnBegin()
{
    // The character may have joined the object after the walker was created.
    if (selfPlayer == nullptr)
        selfPlayer = GetComponent<IWalkerCharacter>();
}

// May be run again when components change. The friction read here is what the character gets back
// on the ground, so call it while the collider carries its normal material and not the
// frictionless one that SetFriction puts on in the air.
void AdvancedWalkerController::Setup()
{
    animationControl = GetComponent<AnimationControl>();
    ownCollider = mover != nullptr ? mover->GetCollider() : GetComponent<Engine::Collider>();
    if (Engine::Collider* collider = ownCollider.Get())
    {
        playerDynamicFriction = collider->SharedMaterial().dynamicFriction;
        playerPhysicMaterialCombine = collider->SharedMaterial().frictionCombine;
    }
    forceDict.fill(Vector3::Zero());
    InitiateRagdollMaster();
}

void AdvancedWalkerController::OnDeactivated()
{
    // Stopped routines run no further code, so the pending flag is cleared by hand and the dash is
    // undone directly.
    StopAllRoutines();
    dashRoutinePending = false;
    // A dash stopped with its routine would otherwise leave the character at dash speed.
    EndDash();
}

void AdvancedWalkerController::OnDestroyed()
{
    StopModifyResume();
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        // The master lives outside the character's hierarchy.
        Engine::Object::Destroy(master->GetSceneObject());
    }
}

void AdvancedWalkerController::Fields(Engine::FieldVisitor& f)
{
    f.Field("minStayTimer", minStayTimer);
    f.Field("tryGetUpTimeCount", tryGetUpTimeCount);
    f.Field("enableStayCheck", enableStayCheck);
    f.Field("enableVelocityLimitation", enableVelocityLimitation);
    f.Field("walkSoundDeltaTime", walkSoundDeltaTime);
    f.Field("extraGravityOnRagdoll", extraGravityOnRagdoll);
    f.Field("gravityDirection", gravityDirection);
    f.Field("moveDependOnSelfSpace", moveDependOnSelfSpace);
}

Engine::Transform* AdvancedWalkerController::OwnTransform() const
{
    return GetTransform();
}

void AdvancedWalkerController::SetInput(CharacterInput* input)
{
    characterInput = input;
}

bool AdvancedWalkerController::IsHuman() const
{
    return selfPlayer != nullptr && selfPlayer->Kind() == CharacterKind::Human;
}

bool AdvancedWalkerController::IsBot() const
{
    return selfPlayer != nullptr && selfPlayer->Kind() == CharacterKind::Bot;
}

bool AdvancedWalkerController::IsLocalHuman() const
{
    return IsHuman() && selfPlayer->IsLocalPlayer();
}

// Does nothing without a character, so callers that only report an event need no check of their
// own.
void AdvancedWalkerController::Raise(WalkerCall call, const WalkerCallArgs& args)
{
    if (selfPlayer != nullptr)
        selfPlayer->Call(call, args);
}

// ---------------------------------------------------------------------------------------------
// Controller queries and pass-throughs

Vector3 AdvancedWalkerController::GetVelocity()
{
    return mover != nullptr ? mover->GetVelocity() : Vector3::Zero();
}

bool AdvancedWalkerController::IsGrounded()
{
    return mover != nullptr && mover->IsGrounded();
}

float AdvancedWalkerController::getGroundDistance() const
{
    return mover != nullptr ? mover->getGroundDistance() : 0.0f;
}

void AdvancedWalkerController::SetVelocity(Vector3 velocity)
{
    if (mover != nullptr)
        mover->SetVelocity(velocity);
}

Vector3 AdvancedWalkerController::getPosition() const
{
    return mover != nullptr ? mover->GetPosition() : GetTransform()->Position();
}

void AdvancedWalkerController::setPosition(Vector3 position)
{
    if (mover != nullptr)
        mover->SetPosition(position);
}

void AdvancedWalkerController::movePosition(Vector3 position)
{
    if (mover != nullptr)
        mover->MovePosition(position);
}

// Writes the transform directly, unlike setPosition and movePosition, which go through the mover
// and do nothing without one.
void AdvancedWalkerController::setTransformPosition(Vector3 position)
{
    GetTransform()->SetPosition(position);
}

void AdvancedWalkerController::setRotation(Engine::Quaternion rotation)
{
    GetTransform()->SetRotation(rotation);
}

Vector3 AdvancedWalkerController::getForward() const
{
    return GetTransform()->Forward();
}

Engine::Quaternion AdvancedWalkerController::getRotation() const
{
    return GetTransform()->Rotation();
}

bool AdvancedWalkerController::isMoving()
{
    return mover != nullptr && mover->GetSpeed() > 0.01f;
}

// Speed along the input direction, not total speed: velocity (3, 0, 4) with input (0, 0, 1) gives
// 4, and so does running backwards at 4. Without input the result is 0 even while the body slides.
// It calls InputForce, which trims the delay buffer as a side effect.
float AdvancedWalkerController::getMoveSpeed()
{
    const Vector3 f = InputForce();
    if (f.SqrMagnitude() == 0.0f)
        return 0.0f;
    const Vector3 n = f.Normalized();
    return std::fabs(Vector3::Dot(GetVelocity(), n));
}

std::string AdvancedWalkerController::getDebugText() const
{
    return std::string("double: ") + DoubleJumpStateName(doubleJumpState);
}

// A zero vector means there is no camera; UpdateInput takes that as the sign to use the
// character's own axes.
Vector3 AdvancedWalkerController::GetCameraTransformRight()
{
    const Engine::Transform* camera = cameraTransform.Get();
    return camera != nullptr ? camera->Right() : Vector3::Zero();
}

Vector3 AdvancedWalkerController::GetCameraTransformForward()
{
    const Engine::Transform* camera = cameraTransform.Get();
    return camera != nullptr ? camera->Forward() : Vector3::Zero();
}

// ---------------------------------------------------------------------------------------------
// Input gates

void AdvancedWalkerController::EnableInput()
{
    // A block by the server or a freeze outranks a local request. The request is dropped, not
    // remembered, so this has to be called again once those flags are clear.
    if (isBlockInputByServer || isFrozen)
        return;
    isBlockInput = false;
    if (animationControl != nullptr)
        animationControl->SetInRagdollMode(isPlayerOutOfControl);
}

void AdvancedWalkerController::DisableInput()
{
    isBlockInput = true;
    if (animationControl != nullptr)
        animationControl->SetInRagdollMode(isPlayerOutOfControl);
}

// Blocks input like DisableInput but takes the animation out of ragdoll mode even if the player is
// out of control.
void AdvancedWalkerController::DisableInputButNotAnimation()
{
    isBlockInput = true;
    if (animationControl != nullptr)
        animationControl->SetInRagdollMode(false);
}

void AdvancedWalkerController::EnableCameraInput()
{
    if (IWalkerPresentation* p = IWalkerPresentation::Current(); p != nullptr && p->HasFollowCamera())
        p->SetCameraControllable(true);
}

void AdvancedWalkerController::DisableCameraInput()
{
    if (IWalkerPresentation* p = IWalkerPresentation::Current(); p != nullptr && p->HasFollowCamera())
        p->SetCameraControllable(false);
}

bool AdvancedWalkerController::isLocalPlayerWithCamera()
{
    if (bIsAI || selfPlayer == nullptr || IsBot())
        return false;
    return selfPlayer->IsBattleLocalPlayer();
}

// While a block is on, the input object is not asked at all, so a press waiting there is left
// untouched.
bool AdvancedWalkerController::IsJumpKeyPressed()
{
    if (characterInput == nullptr || isBlockInput || isBlockJumpOnly)
        return false;
    return characterInput->IsJumpKeyPressed();
}

// Has more gates than the jump key: an attack is also refused while the player is out of control
// or an earlier push animation is still running.
bool AdvancedWalkerController::IsAttackKeyPressed()
{
    if (isPlayerOutOfControl || characterInput == nullptr)
        return false;
    if (animationControl != nullptr && !animationControl->AttackPushFinished())
        return false;
    if (isBlockInput || isBlockAttackOnly || isBlockAttackKeyPress)
        return false;
    return characterInput->IsAttackKeyPressed();
}

// ---------------------------------------------------------------------------------------------
// Frame step and input

void AdvancedWalkerController::OnFrame()
{
    if (!_enableSimulate)
        return;
    // Goes first because UpdateInput needs this frame's ground state for air control and the
    // ground normal for its direction.
    if (mover != nullptr)
        mover->CheckForGround();
    if (selfPlayer != nullptr)
    {
        // A bot's input is read on the server; a human's on its own phone only.
        const bool read =
            IsBot() ? Corvid::Network::NetworkBehaviorAdapter::RuntimeType != Wobbly::RuntimeType::client
                    : IsHuman() && selfPlayer->IsLocalPlayer();
        if (read)
            UpdateInput(false, false);
    }
    if (!isOnRemoteClient && enableStayCheck)
        UpdateStayCount();
    // Developer keys.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::O))
        StartCharacterFlash();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::I))
        EndCharacterFlash();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::B))
    {
        if (Engine::RagdollBehaviour* behaviour = GetRagdollBehaviour())
            behaviour->SetState(Engine::RagdollPinState::Unpinned);
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::N))
        isRolling = true;
    if (Engine::Input::GetKeyUp(Engine::KeyCode::N))
        isRolling = false;
}

// With isResimulate the movement is recomputed without telling animation or network that the input
// changed. With skipKeyCheck the latched jump and attack presses stay as they are.
void AdvancedWalkerController::UpdateInput(bool isResimulate, bool skipKeyCheck)
{
    if (!cameraTransform)
    {
        if (IWalkerPresentation* p = IWalkerPresentation::Current())
        {
            if (Engine::Transform* camera = p->MainCameraTransform())
                cameraTransform = camera;
        }
    }
    inputForceDirection = Vector3::Zero();
    float h = characterInput != nullptr ? SanitizeAxis(characterInput->GetHorizontalMovementInput()) : 0.0f;
    float v = characterInput != nullptr ? SanitizeAxis(characterInput->GetVerticalMovementInput()) : 0.0f;
    if (isBlockInput || isBlockMovementOnly)
    {
        h = 0.0f;
        v = 0.0f;
    }
    if (const IWalkerLevel* level = IWalkerLevel::Current(); level != nullptr && level->Is2DGame())
        v = 0.0f;
    // Taken before the air reduction below, so animation and network see the stick as the player
    // holds it. A full diagonal (1, 1) gives about 1.41.
    const float c = std::sqrt(h * h + v * v);
    if (!isResimulate && animationControl != nullptr && animationControl->OnUserInput(c > 0.01f))
    {
        WalkerCallArgs args;
        args.flag = c > 0.01f;
        if (IsHuman() && !isOnRemoteClient)
            Raise(WalkerCall::CmdOnUserInput, args);
        else if (IsBot())
            Raise(WalkerCall::RpcOnUserInput, args);
    }
    if (!IsGrounded())
    {
        // A larger airControl means less steering: 0 keeps the whole axis, 0.3 turns 1 into 0.7
        // and -1 into -0.7, and 1 removes it.
        h -= std::fmin(h * airControl, 2.0f);
        v -= std::fmin(v * airControl, 2.0f);
    }
    // Input at or above clampToRun animates as a full run. With clampToRun at 0.8, a stick at 0.9
    // reports 1 and a stick at 0.5 reports 0.5.
    if (animationControl != nullptr)
        animationControl->SetPlayerMovementInput(clampToRun <= 0.0f || clampToRun <= c ? 1.0f : c);

    Engine::Transform* own = GetTransform();
    Vector3 right = GetCameraTransformRight();
    Vector3 forward = GetCameraTransformForward();
    if (right == Vector3::Zero() || forward == Vector3::Zero() || bIsAI || moveDependOnSelfSpace)
    {
        right = own->Right();
        forward = own->Forward();
    }
    const Vector3 groundNormal = mover != nullptr ? mover->GetGroundNormal() : Vector3::Up();
    // Laying both axes into the ground plane makes movement follow slopes, and normalizing
    // afterwards keeps a tilted camera from slowing the character down.
    right = Vector3::ProjectOnPlane(right, groundNormal).Normalized();
    forward = Vector3::ProjectOnPlane(forward, groundNormal).Normalized();

    Vector3 direction = right * h + forward * v;
    // The same threshold for the force: above clampToRun the direction snaps to length 1, below it
    // the partial stick is kept. This also brings an overlong diagonal back to 1.
    if (direction.Magnitude() > clampToRun)
        direction = direction.Normalized();
    // Queued instead of applied here, because ApplyForceOnPlayer applies queued forces during the
    // physics step.
    if (inertia > 0.0f)
        Queue(ForceMode::VelocityChange, own->Right() * (h * inertia * 0.5f));
    inputForce = direction;

    if (!skipKeyCheck)
    {
        // Or-ing keeps a press seen in an earlier frame. A plain assignment would let the next
        // frame erase it before a physics step had looked at it.
        jumpKeyDown |= IsJumpKeyPressed();
        attackKeyDown |= IsAttackKeyPressed();
    }
}

// Returns 0 for NaN or infinity and clamps the rest, so 1.7 becomes 1. Each refusal is counted but
// only the first one is logged, which keeps a bad stream from flooding the log.
float AdvancedWalkerController::SanitizeAxis(float axis)
{
    // Axes may come from a replayed command; a value that is not a number never reaches the body.
    if (!std::isfinite(axis))
    {
        if (refusedInputs++ == 0)
            Engine::Log::Warning("Walker of " + GetSceneObject()->GetName() +
                                 " refused a movement axis that is not a number");
        return 0.0f;
    }
    return Engine::Mathf::Clamp(axis, -1.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Delayed input force

void AdvancedWalkerController::ClearInputDelay()
{
    inputCacheHead = 0;
    inputCacheCount = 0;
}

// Returns the input of some steps ago, read from a ring buffer that SetInputForce fills once per
// physics step. A delay of 0.05 s with steps of 0.02 s gives n = 3, so four entries are kept and
// the oldest is three steps old. The delay depends on whether the body is already moving faster
// than turnMinSpeed. Calling this updates inputDelay and drops old entries, so it is not a pure
// query.
Vector3 AdvancedWalkerController::InputForce()
{
    Vector3 horizontal = GetVelocity();
    horizontal.y = 0.0f;
    inputDelay = horizontal.Magnitude() > turnMinSpeed ? turnInputDelay : startInputDelay;
    if (inputDelay == 0.0f || inputCacheCount == 0)
        return inputForce;
    int n = Engine::Mathf::CeilToInt(inputDelay / Engine::Time::FixedDeltaTime());
    // The cap leaves at most capacity minus one entries after trimming, so the next SetInputForce
    // finds a free slot.
    n = n < 0 ? 0 : (n > kInputDelayCapacity - 2 ? kInputDelayCapacity - 2 : n);
    while (inputCacheCount > n + 1)
    {
        inputCacheHead = (inputCacheHead + 1) % kInputDelayCapacity;
        --inputCacheCount;
    }
    // While a delay is in effect, an input shorter than 0.5 counts as let go, so a lightly pushed
    // stick gives no movement here.
    const Vector3 oldest = inputForceCache[static_cast<size_t>(inputCacheHead)];
    // Reversing the stick or letting it go stops at once instead of replaying the delayed input.
    if (Vector3::Dot(oldest, inputForce) < 0.0f || inputForce.Magnitude() < 0.5f)
        return Vector3::Zero();
    return oldest;
}

// Stores nothing while the delay is zero; inputDelay is the value chosen by the latest InputForce
// call. When the buffer is full, the oldest entry makes room.
void AdvancedWalkerController::SetInputForce(Vector3 force)
{
    if (inputDelay == 0.0f)
        return;
    if (inputCacheCount == kInputDelayCapacity)
    {
        inputCacheHead = (inputCacheHead + 1) % kInputDelayCapacity;
        --inputCacheCount;
    }
    const int tail = (inputCacheHead + inputCacheCount) % kInputDelayCapacity;
    inputForceCache[static_cast<size_t>(tail)] = force;
    ++inputCacheCount;
}

// ---------------------------------------------------------------------------------------------
// Physics step

void AdvancedWalkerController::OnPhysicsStep()
{
    if (!_enableSimulate)
        return;
    if (isOnRemoteClient)
    {
        ApplyDeferredRagdollPush();
        return;
    }
    ApplyForceOnPlayer(false);
    ApplyRagdollLimits();
    // Saved after this step's forces so that the next step can compare it with its own velocity
    // and notice when a jump passes its highest point.
    lastFixedUpdateVelocity = GetVelocity();
}

// The order matters. The new input enters the delay buffer before anything reads it. The ordinary
// jump gets the press first, then the air attack, and the double jump sees only what they left.
// Gravity follows the jumps so that it already works with the jump state set in this step. With
// isResimulate, jumps repeat their physics without their animation, calls or effects.
void AdvancedWalkerController::ApplyForceOnPlayer(bool isResimulate)
{
    if (mover == nullptr)
        return;
    SetInputForce(inputForce);
    const bool pushBusy = animationControl != nullptr && !animationControl->AttackPushFinished();
    // Walking pauses only while a roll and an unfinished push coincide; either one alone still
    // runs the walk states.
    if (!(isRolling && pushBusy))
        UpdateWalkState();
    if (isRolling)
        UpdateRolling();
    UpdateJumpState(isResimulate);
    if (enableAirAttack)
        UpdateAirAttackTrigger();
    if (enableDoubleJump)
        UpdateDoubleJumpState(isResimulate);
    UpdateGravityAndFriction();
    ApplyQueuedForces();
    UpdateAttackState();
}

// Starts with velocity kicks and then switches to steady acceleration. With startSpeed 3 and full
// input, a body at 1 gets 2 added at once, and on the next step, now above 2, it counts as
// walking. Releasing the stick does not leave the walking state by itself: the force becomes zero
// and the state ends once the body has practically stopped.
void AdvancedWalkerController::UpdateWalkState()
{
    const Vector3 f = InputForce();
    const float fLength = f.Magnitude();
    const Vector3 fUnit = fLength > 0.0f ? f / fLength : Vector3::Zero();
    const Vector3 moveDir = fUnit * Vector3::Dot(GetVelocity(), fUnit);
    switch (walkState)
    {
    case WalkState::walkIdle:
        if (fLength > 0.0f)
            walkState = WalkState::walkStart;
        break;
    case WalkState::walkStart:
    {
        if (fLength <= 0.0f)
        {
            walkState = WalkState::walkIdle;
            break;
        }
        const float m = moveDir.Magnitude();
        if (Vector3::Dot(moveDir, f) > 0.0f)
        {
            // The floor of 0.001 keeps the threshold positive when startSpeed is 1 or less, so the
            // state can still move on to walking.
            if (m <= std::fmax(startSpeed - 1.0f, 0.001f))
                mover->addForce(f * (startSpeed - m), ForceMode::VelocityChange);
            else
                walkState = WalkState::walking;
        }
        else
        {
            mover->addForce(fUnit * startSpeed, ForceMode::VelocityChange);
        }
        UpdateFootstep();
        break;
    }
    case WalkState::walking:
    {
        const float s = GetVelocity().Magnitude();
        if (s <= 0.001f)
        {
            walkState = WalkState::walkEnd;
            break;
        }
        // speedCutAcc is added because UpdateGravityAndFriction brakes a grounded body by the same
        // amount. With speedUpAcc 30 and speedCutAcc 10, the push is 40, the brake takes 10, and
        // 30 remains.
        if (s < moveSpeed * movementScale)
            mover->addForce(f * (speedUpAcc * speedUpScale + speedCutAcc), ForceMode::Acceleration);
        UpdateFootstep();
        break;
    }
    case WalkState::walkEnd:
        walkState = WalkState::walkIdle;
        break;
    }
}

// The timer runs for every walker simulated here, but only the local human makes a sound. The
// surface is told from the friction stored in Setup, not the collider's current value, since that
// is set to zero while starting off or in the air.
void AdvancedWalkerController::UpdateFootstep()
{
    if (walkDeltaTime > walkSoundDeltaTime)
    {
        walkDeltaTime = 0.0f;
        IWalkerPresentation* p = IWalkerPresentation::Current();
        if (p != nullptr && IsLocalHuman())
        {
            const WalkerSound sound = std::fabs(playerDynamicFriction) < 0.001f ? WalkerSound::Walk_Water
                                      : playerDynamicFriction > 0.5f            ? WalkerSound::Walk_Sticky
                                                                                : WalkerSound::Walk_Grass;
            p->PlaySound(sound, GetTransform());
        }
        return;
    }
    walkDeltaTime += Engine::Time::DeltaTime();
}

// Pushes along the ground in the facing direction: on flat ground, up crossed with minus right
// gives forward. The walk state is put back to idle so that its force does not build up beside the
// roll, and walking starts afresh afterwards.
void AdvancedWalkerController::UpdateRolling()
{
    walkState = WalkState::walkIdle;
    if (IsGrounded())
    {
        const Vector3 along = Vector3::Cross(mover->GetGroundNormal(), -GetTransform()->Right());
        mover->addForce(along * (startSpeed * 0.25f), ForceMode::VelocityChange);
    }
}

bool AdvancedWalkerController::UsesSpecialJumpButton() const
{
    return enableDoubleJump || (selfPlayer != nullptr && selfPlayer->RoleId() == 30) || enableAirAttack;
}

// Taking a press and pushing off happen in separate steps: idle only switches to jumpStart, and
// the impulse comes with the next call. A jump is also allowed for timeInSkyCanJump after leaving
// the ground. A press that comes later stays latched for the double jump.
void AdvancedWalkerController::UpdateJumpState(bool isResimulate)
{
    switch (jumpState)
    {
    case JumpState::jumpIdle:
        if (enableAirAttack && (playerAttackState == AttackState::JumpAttackStart ||
                                playerAttackState == AttackState::JumpAttackWaiting))
            break;
        if (jumpKeyDown && (IsGrounded() || mover->getInSkyTime() <= timeInSkyCanJump))
        {
            jumpKeyDown = false;
            jumpState = JumpState::jumpStart;
        }
        break;
    case JumpState::jumpStart:
        jumpStart(isResimulate);
        break;
    case JumpState::jumping:
    {
        jumpStateTime += Engine::Time::DeltaTime();
        const bool held = characterInput != nullptr && characterInput->IsJumpKeyPressing();
        if (jumpStateTime <= jumpKeyHoldMaxTime && held)
        {
            // Holding the button adds speed in every step, so a long press jumps higher than a
            // tap.
            mover->addForce(-gravityDirection * (firstJumpHoldSpeed * jumpMovementScale),
                            ForceMode::VelocityChange);
            break;
        }
        // Only a button held for the full time earns the hover at the top. With a maximum of 0.2
        // s, letting go at 0.1 leaves this false.
        enableJumpCalm = jumpStateTime > jumpKeyHoldMaxTime;
        jumpStateTime = 0.0f;
        jumpState = JumpState::jumpEnd;
        break;
    }
    case JumpState::jumpEnd:
        if (IsGrounded())
        {
            // Drops a press made during the flight, so landing does not set off another jump by
            // itself.
            jumpKeyDown = false;
            jumpState = JumpState::jumpIdle;
            if (Engine::RagdollMaster* master = ragdollMaster.Get())
                master->isPlayerJump = false;
            if (UsesSpecialJumpButton())
                SetJumpButtonToNormal();
        }
        break;
    }
}

void AdvancedWalkerController::jumpStart(bool isResimulate)
{
    if (!isResimulate)
    {
        if (animationControl != nullptr)
            animationControl->OnFirstJump();
        // Bots and a human on the master client with commands enabled announce the jump directly
        // to the clients; other humans ask through a command.
        if (IsBot())
            Raise(WalkerCall::RpcOnFirstJump);
        else if (IsHuman())
            Raise(selfPlayer->IsCommandEnabled() && Corvid::Network::CorvidNetwork::IsMasterClient()
                      ? WalkerCall::RpcOnFirstJump
                      : WalkerCall::CmdOnFirstJump);
        Raise(WalkerCall::SpawnFirstJumpEffect);
        if (UsesSpecialJumpButton())
            SetJumpButtonToSpecial();
    }
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->isPlayerJump = true;
    jumpReachTop = false;
    enableJumpCalm = false;
    jumpCalmTimer = jumpCalm;
    jumpState = JumpState::jumping;
    float speed = firstJumpSpeed * jumpMovementScale;
    if (useHeliCap)
        speed /= 3.0f;
    mover->addForce(-gravityDirection * speed, ForceMode::VelocityChange);
}

// Runs after UpdateJumpState, so a press within the grace time has already gone to the first jump.
// The state then stays at doubleJumpEnd until the ground is touched, which limits the character to
// one double jump per flight. Landing also resets the first jump, whatever state it was in.
void AdvancedWalkerController::UpdateDoubleJumpState(bool isResimulate)
{
    switch (doubleJumpState)
    {
    case DoubleJumpState::doubleJumpIdle:
        if (!IsGrounded() && jumpKeyDown)
        {
            SetJumpButtonToNormal();
            jumpKeyDown = false;
            doubleJumpState = DoubleJumpState::doubleJumpStart;
        }
        break;
    case DoubleJumpState::doubleJumpStart:
        doubleJumpStart(isResimulate);
        break;
    case DoubleJumpState::doubleJumping:
        doubleJumpState = DoubleJumpState::doubleJumpEnd;
        break;
    case DoubleJumpState::doubleJumpEnd:
        if (IsGrounded())
        {
            jumpKeyDown = false;
            jumpState = JumpState::jumpIdle;
            doubleJumpState = DoubleJumpState::doubleJumpIdle;
            if (Engine::RagdollMaster* master = ragdollMaster.Get())
                master->isPlayerJump = false;
        }
        break;
    }
}

void AdvancedWalkerController::doubleJumpStart(bool isResimulate)
{
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->isPlayerJump = true;
    if (!isResimulate)
    {
        if (animationControl != nullptr)
            animationControl->OnDoubleJump();
        if (IsBot())
            Raise(WalkerCall::RpcOnDoubleJump);
        else if (IsHuman())
            Raise(selfPlayer->IsCommandEnabled() && Corvid::Network::CorvidNetwork::IsMasterClient()
                      ? WalkerCall::RpcOnDoubleJump
                      : WalkerCall::CmdOnDoubleJump);
        Raise(WalkerCall::SpawnSecondJumpEffect);
        SetJumpButtonToNormal();
    }
    doubleJumpState = DoubleJumpState::doubleJumping;
    jumpCalmTimer = jumpCalm;
    jumpReachTop = false;
    enableJumpCalm = false;
    // Vertical speed is cancelled first so that the second jump is equally strong whether rising
    // or falling. Falling at 6 with a jump speed of 8 ends at 8 upwards, not 2.
    mover->addForce({0.0f, -GetVelocity().y, 0.0f}, ForceMode::VelocityChange);
    mover->addForce(-gravityDirection * (doubleJumpSpeed * jumpMovementScale), ForceMode::VelocityChange);
}

// Called in every step, so it returns early when nothing changes. It edits a copy of the material,
// which leaves the other properties as they were.
void AdvancedWalkerController::SetFriction(float dynamicFriction, Engine::PhysicMaterialCombine combine)
{
    Engine::Collider* collider = ownCollider.Get();
    if (collider == nullptr)
        return;
    const Engine::PhysicMaterial& current = collider->SharedMaterial();
    if (current.dynamicFriction == dynamicFriction && current.frictionCombine == combine)
        return;
    Engine::PhysicMaterial material = current;
    material.dynamicFriction = dynamicFriction;
    material.frictionCombine = combine;
    collider->SetSharedMaterial(material);
}

void AdvancedWalkerController::UpdateGravityAndFriction()
{
    const float dt = Engine::Time::DeltaTime();
    const Vector3 velocity = GetVelocity();
    const float s = velocity.Magnitude();
    if (IsGrounded())
    {
        // Left out once a jump has begun, so that the character is not pressed to the ground while
        // taking off.
        if (jumpState == JumpState::jumpIdle)
            mover->addForce(gravityDirection * gravityOnGround, ForceMode::Acceleration);
        // Starting off with a firm stick is done without friction, so the ground does not eat the
        // starting push.
        if (s < startSpeed && InputForce().Magnitude() > 0.9f)
            SetFriction(0.0f, Engine::PhysicMaterialCombine::Minimum);
        else
            SetFriction(playerDynamicFriction, playerPhysicMaterialCombine);

        // Slipping means pushing hard for more than half a second while hardly moving or being
        // carried the other way. It reads the undelayed input, so it follows what the player is
        // pressing now.
        const float inputLength = inputForce.Magnitude();
        const bool against = Vector3::Dot(velocity, inputForce) < 0.0f;
        if (!slipping)
        {
            if ((s < 1.0f || against) && inputLength > 0.9f)
            {
                slipTick += dt;
                if (slipTick > 0.5f)
                {
                    ApplyAnimationSpeedScale(kSlipAnimationScale);
                    slipping = true;
                    slipTick = 0.0f;
                }
            }
            else
            {
                slipTick = 0.0f;
            }
        }
        else if (s >= 1.0f || !against || inputLength < 0.9f)
        {
            // Takes back the one factor added on entry; the slipping flag keeps the two paired.
            // This runs only on the ground, so a slip interrupted by a jump keeps its factor until
            // after landing.
            RevokeAnimationSpeedScale(kSlipAnimationScale);
            slipping = false;
            slipTick = 0.0f;
        }

        // A constant brake above speed 1; below that the collider's friction has to stop the body.
        // Characters with inertia are left to glide.
        if (s > 1.0f && inertia <= 0.0f)
            mover->addForce(-velocity.Normalized() * speedCutAcc, ForceMode::Acceleration);
        return;
    }

    SetFriction(0.0f, Engine::PhysicMaterialCombine::Minimum);
    // With the heli cap the character sinks under the ground value of gravity, and both the jump
    // apex and the stuck check are skipped.
    if (useHeliCap)
    {
        mover->addForce(gravityDirection * gravityOnGround, ForceMode::Acceleration);
        return;
    }
    if (jumpState != JumpState::jumpIdle)
    {
        const float vy = velocity.y;
        const bool held = characterInput != nullptr && characterInput->IsJumpKeyPressing();
        // Letting go of the button suspends the hover without using up the timer, so pressing
        // again in the same flight can continue it.
        if (enableJumpCalm && jumpReachTop && jumpCalmTimer > 0.0f && held)
        {
            // Hover at the top of a long-held jump.
            jumpCalmTimer -= dt;
            mover->addForce(gravityDirection * -10.0f, ForceMode::Acceleration);
        }
        else
        {
            mover->addForce(gravityDirection * gravity, ForceMode::Acceleration);
        }
        // Rising at 0.3 in the last step and falling at 0.1 now marks the top. The flag lets this
        // happen once per jump, until the next jump clears it.
        if (vy <= 0.0f && !jumpReachTop && lastFixedUpdateVelocity.y > 0.0f)
        {
            // The apex was crossed in this step: its gravity is cancelled.
            jumpReachTop = true;
            mover->addForce(-gravityDirection * gravity, ForceMode::Acceleration);
        }
    }
    else
    {
        mover->addForce(gravityDirection * gravity, ForceMode::Acceleration);
    }
    if (s <= 0.01f && !bFreeze)
    {
        stuckInAirTimer += dt;
        // Resting on an edge it cannot stand on: shift back and down until it moves again.
        if (stuckInAirTimer > 0.25f)
            addMovement(gravityDirection * 0.1f - GetTransform()->Forward());
    }
    else
    {
        stuckInAirTimer = 0.0f;
    }
}

void AdvancedWalkerController::ApplyRagdollLimits()
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master != nullptr && !IsGrounded() && isPlayerOutOfControl)
    {
        const Vector3 pull = gravityDirection * (extraGravityOnRagdoll * 3.0f);
        for (Engine::RagdollMuscle& m : master->muscles)
        {
            if (Engine::Rigidbody* rb = m.rigidbody.Get())
                rb->AddForce(pull, ForceMode::Acceleration);
        }
    }
    if (enableVelocityLimitation && mover != nullptr)
    {
        const Vector3 velocity = GetVelocity();
        const Vector3 horizontal(velocity.x, 0.0f, velocity.z);
        // Only horizontal speed is limited; jumping and falling are left alone. With moveSpeed 5
        // and scale 1 the limit is 10, so (9, -8, 12), which is 15 long on the ground plane,
        // becomes (6, -8, 8).
        const float limit = moveSpeed * 2.0f * movementScale;
        if (horizontal.Magnitude() > limit)
        {
            const Vector3 clamped = horizontal.Normalized() * limit;
            mover->SetVelocity({clamped.x, velocity.y, clamped.z});
        }
    }
    // Restores a limit that was switched off for a while as soon as the ragdoll touches the
    // ground. As the clamp above has already run, the limit takes hold from the next step.
    if (master != nullptr && enableVelocityLimitationAutoResume && !enableVelocityLimitation &&
        master->isTouchGround)
    {
        SetEnableVelocityLimitation(true);
        enableVelocityLimitationAutoResume = false;
    }
    if (master != nullptr)
        master->ExitUpperBodyLooseBalanceState();
}

// ---------------------------------------------------------------------------------------------
// Late step

void AdvancedWalkerController::OnLateFrame()
{
    if (!_enableSimulate)
        return;
    // The ragdoll learns the ground state on remote clients too; the turn and ragdoll state
    // updates below run only where the character is simulated.
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->SetIsGrounded(IsGrounded());
    if (isOnRemoteClient)
        return;
    UpdateTurnDegree();
    RagdollMasterStateCheck();
}

// Computes how far the character leans into a turn, from -1 to 1, out of the angle between facing
// and movement. Standing nearly still or moving up or down faster than 0.5 lets the lean fade back
// to zero.
void AdvancedWalkerController::UpdateTurnDegree()
{
    Vector3 v = GetVelocity();
    Engine::Transform* own = GetTransform();
    if (v.Magnitude() < 0.1f || std::fabs(v.y) > 0.5f)
    {
        curTurnDegree = Engine::Mathf::MoveTowards(curTurnDegree, 0.0f, 0.1f);
    }
    else
    {
        v = v.Normalized();
        v.y = 0.0f;
        Vector3 flatForward = own->Forward();
        flatForward.y = 0.0f;
        const float angle = Vector3::SignedAngle(flatForward, v, own->Up());
        // The lean is full from an angle of 4 on; an angle of 2 gives 0.5. It changes by at most
        // 0.1 per call, so going from 0 to 1 takes about ten frames whatever their length.
        const float target = Engine::Mathf::Clamp(angle * 0.25f, -1.0f, 1.0f);
        curTurnDegree = Engine::Mathf::MoveTowards(curTurnDegree, target, 0.1f);
    }
    // Characters with inertia lean the opposite way; the stored value keeps its sign, so the
    // smoothing is not affected.
    if (animationControl != nullptr)
        animationControl->SetTurnDegree(inertia > 0.1f ? -curTurnDegree : curTurnDegree);
}

} // namespace Wobbly
