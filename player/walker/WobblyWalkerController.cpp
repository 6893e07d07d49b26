/*
 * Moves a character with a state machine fed by two steps. The frame step samples the jump key and
 * turns the input's jump and attack phases into flags and speeds. The physics step senses the
 * ground, chooses the next state, updates a lasting momentum and hands the mover one velocity made
 * of input movement plus momentum. The steps share the jump, attack and gravity fields, so what a
 * frame sets is used by the next physics step. A keyboard-driven ragdoll test can take over the
 * position for a while.
 */
#include "player/walker/WobblyWalkerController.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "player/walker/CeilingDetector.h"
#include "player/walker/Mover.h"
#include "player/walker/VectorMath.h"
#include "player/walker/WalkerHooks.h"

#include <cmath>

namespace Wobbly
{

using Engine::Vector3;

namespace
{
bool InJumpPhase(CharacterInputState state)
{
    return state == CharacterInputState::CharacterInputState_JumpStart ||
           state == CharacterInputState::CharacterInputState_Jumping;
}
} // namespace

// Works from its arguments alone and changes nothing: the contact flags in the result tell
// DetermineControllerState which side effects to run. Rising is tested first in the four states
// other than Jumping, so upward momentum wins over ground contact and a launch is not cancelled
// while the sensor still touches the floor.
WobblyWalkerController::StateDecision
WobblyWalkerController::DecideControllerState(ControllerState from, bool rising, bool grounded, bool steep,
                                              bool ceilingHit, bool firstJumping)
{
    StateDecision d;
    // Also true without ground, but the branches that read it have already established that there
    // is ground, so there it means just "steeper than the limit".
    const bool tooSteep = !grounded || steep;
    switch (from)
    {
    case ControllerState::Grounded:
        if (rising)
        {
            d.groundContactLost = true;
            d.next = ControllerState::Rising;
        }
        else if (!grounded)
        {
            d.groundContactLost = true;
            d.next = ControllerState::Falling;
        }
        else
        {
            d.next = tooSteep ? ControllerState::Sliding : ControllerState::Grounded;
        }
        break;
    case ControllerState::Sliding:
        if (rising)
        {
            d.groundContactLost = true;
            d.next = ControllerState::Rising;
        }
        else if (!grounded)
        {
            // No contact-lost flag here: a slide already carries its speed as momentum, so no
            // input velocity has to be converted.
            d.next = ControllerState::Falling;
        }
        else if (tooSteep)
        {
            d.next = ControllerState::Sliding;
        }
        else
        {
            d.groundContactRegained = true;
            d.next = ControllerState::Grounded;
        }
        break;
    case ControllerState::Falling:
        if (rising)
        {
            d.next = ControllerState::Rising;
        }
        else if (grounded)
        {
            d.groundContactRegained = true;
            d.next = tooSteep ? ControllerState::Sliding : ControllerState::Grounded;
        }
        else
        {
            d.next = ControllerState::Falling;
        }
        break;
    case ControllerState::Rising:
        if (rising)
        {
            // A ceiling hit ends the rise at once; the flag makes the caller strip the upward
            // momentum, otherwise the next step would count as rising again.
            d.ceilingContact = ceilingHit;
            d.next = ceilingHit ? ControllerState::Falling : ControllerState::Rising;
        }
        else if (grounded && tooSteep)
        {
            d.next = ControllerState::Sliding;
        }
        else if (!grounded)
        {
            d.next = ControllerState::Falling;
        }
        else
        {
            d.groundContactRegained = true;
            d.next = ControllerState::Grounded;
        }
        break;
    case ControllerState::Jumping:
        // Leaves Jumping once the input has left its jump phases; this is checked before the
        // ceiling, which the Rising state then handles on the following step.
        if (firstJumping)
        {
            d.next = ControllerState::Rising;
        }
        else if (ceilingHit)
        {
            d.ceilingContact = true;
            d.next = ControllerState::Falling;
        }
        else
        {
            d.next = ControllerState::Jumping;
        }
        break;
    }
    return d;
}

// Mover, input and ceiling detector may each be absent; the rest of the class checks for null
// before using them. A missing input only logs a warning.
void WobblyWalkerController::OnCreated()
{
    mover = GetComponent<Mover>();
    characterInput = GetComponent<CharacterInput>();
    ceilingDetector = GetComponent<CeilingDetector>();
    if (characterInput == nullptr)
        Engine::Log::Warning("No character input script has been attached to this gameobject: " +
                             GetSceneObject()->GetName());
    // Once detached, the ragdoll no longer inherits this object's movement through the hierarchy.
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
        master->DetachFromParent();
    Setup();
}

// The strings are the names a visitor sees, so a key has to stay as it is even when its member is
// renamed.
void WobblyWalkerController::Fields(Engine::FieldVisitor& f)
{
    f.Field("movementSpeed", movementSpeed);
    f.Field("startPower", startPower);
    f.Field("stopPower", stopPower);
    f.Field("airControl", airControl);
    f.Field("moveSpeedUpACC", moveSpeedUpACC);
    f.Field("moveSpeedCutACC", moveSpeedCutACC);
    f.Field("groundSmoothness", groundSmoothness);
    f.Field("firstJumpSpeed", firstJumpSpeed);
    f.Field("doubleJumpSpeed", doubleJumpSpeed);
    f.Field("jumpSpeedDrag", jumpSpeedDrag);
    f.Field("jumpSpeedDrag2", jumpSpeedDrag2);
    f.Field("attackMinSpeed", attackMinSpeed);
    f.Field("attackMaxSpeed", attackMaxSpeed);
    f.Field("attackSpeedACC", attackSpeedACC);
    f.Field("useLocalMomentum", useLocalMomentum);
    f.Field("gravity", gravity);
    f.Field("airFriction", airFriction);
    f.Field("groundFriction", groundFriction);
    f.Field("slideGravity", slideGravity);
    f.Field("slopeLimit", slopeLimit);
    f.Field("minOutOfcontrolTime", minOutOfcontrolTime);
    f.Field("forceReduceCurve", forceReduceCurve);
    f.Field("forceReduceCurveOnGround", forceReduceCurveOnGround);
    f.Field("ragdollMaster", ragdollMaster);
    f.Field("pelvisPosition", pelvisPosition);
}

// Answers from the controller state, not from the mover's sensor. While Rising just above the
// floor, the mover can still report ground and this returns false; on a steep slope (Sliding) it
// returns true.
bool WobblyWalkerController::IsGrounded()
{
    return currentControllerState == ControllerState::Grounded ||
           currentControllerState == ControllerState::Sliding;
}

bool WobblyWalkerController::IsJumpKeyPressed()
{
    return characterInput != nullptr && characterInput->IsJumpKeyPressed();
}

void WobblyWalkerController::SetGroundSmoothness(float value)
{
    groundSmoothness = Engine::Mathf::Clamp01(value);
}

// Moves a signed speed toward a target by one frame without overshooting. Opposite signs first
// brake to zero and never cross it in the same frame: with moveSpeedCutACC 10, groundSmoothness
// 0.5 and a 0.02 s frame the cut is 0.1, so 0.05 heading for -1 gives 0. Smoothness weakens
// braking only; at 1 there is none, while speeding up is unaffected.
float WobblyWalkerController::speedUpAndCut(float speed, float target) const
{
    const float dt = Engine::Time::DeltaTime();
    const float cut = moveSpeedCutACC * (1.0f - groundSmoothness) * dt;
    const bool sameSign = speed == 0.0f || target == 0.0f || (speed > 0.0f) == (target > 0.0f);
    if (!sameSign)
    {
        const float magnitude = std::fmax(std::fabs(speed) - cut, 0.0f);
        return speed > 0.0f ? magnitude : -magnitude;
    }
    // A standing start takes its sign from the target; a moving one keeps its own, so slowing to a
    // target of 0 does not flip direction.
    const float sign = speed != 0.0f ? (speed > 0.0f ? 1.0f : -1.0f) : (target >= 0.0f ? 1.0f : -1.0f);
    float magnitude = std::fabs(speed);
    const float goal = std::fabs(target);
    if (magnitude < goal)
        magnitude = std::fmin(magnitude + moveSpeedUpACC * dt, goal);
    else if (magnitude > goal)
        magnitude = std::fmax(magnitude - cut, goal);
    return sign * magnitude;
}

float WobblyWalkerController::getReduceRate()
{
    const Engine::AnimationCurve& curve =
        mover != nullptr && mover->IsGrounded() ? forceReduceCurveOnGround : forceReduceCurve;
    // An empty curve has no last key to read. Otherwise reduceTime itself is held at the last key,
    // which also stops the stored time from running past the curve.
    if (curve.Length() > 0)
    {
        const float last = curve.Keys().back().time;
        if (reduceTime > last)
            reduceTime = last;
    }
    return curve.Evaluate(reduceTime);
}

// Shifts the transform directly, without going through the mover's velocity.
void WobblyWalkerController::addMovement(Vector3 delta)
{
    GetTransform()->SetPosition(GetTransform()->Position() + delta);
}

void WobblyWalkerController::resetSpeed()
{
    if (mover != nullptr)
        mover->resetSpeed();
}

// `momentum` is stored in local or world space depending on useLocalMomentum. Reading through this
// and writing through SetWorldMomentum keeps the calculations in world space; touching the field
// directly would mix the two.
Vector3 WobblyWalkerController::WorldMomentum() const
{
    return useLocalMomentum ? GetTransform()->LocalToWorldMatrix().MultiplyVector(momentum) : momentum;
}

void WobblyWalkerController::SetWorldMomentum(Vector3 world)
{
    momentum = useLocalMomentum ? GetTransform()->WorldToLocalMatrix().MultiplyVector(world) : world;
}

Vector3 WobblyWalkerController::GetMomentum() const
{
    return WorldMomentum();
}

// Turns the two input axes into a world direction on the plane across the character's up axis.
// Flattening the camera axes keeps a camera that looks down from pushing the character into the
// floor.
Vector3 WobblyWalkerController::CalculateMovementDirection()
{
    if (characterInput == nullptr)
        return Vector3::Zero();
    // Looked up lazily and cached, because the presentation or its camera may not exist yet when
    // the walker is created; it is asked again as long as the reference is empty.
    if (!cameraTransform)
    {
        if (IWalkerPresentation* p = IWalkerPresentation::Current())
            cameraTransform = p->MainCameraTransform();
    }
    const Engine::Transform* own = GetTransform();
    const Engine::Transform* camera = cameraTransform.Get();
    const Vector3 up = own->Up();
    const Vector3 right =
        Vector3::ProjectOnPlane(camera != nullptr ? camera->Right() : own->Right(), up).Normalized();
    const Vector3 forward =
        Vector3::ProjectOnPlane(camera != nullptr ? camera->Forward() : own->Forward(), up).Normalized();
    Vector3 direction = right * characterInput->GetHorizontalMovementInput() +
                        forward * characterInput->GetVerticalMovementInput();
    // Only lengths above 1 are cut: a full diagonal (1, 1) of length 1.41 becomes 1, while a
    // half-pushed stick at 0.5 keeps its slower speed.
    if (direction.Magnitude() > 1.0f)
        direction = direction.Normalized();
    return direction;
}

// ---------------------------------------------------------------------------------------------
// Frame step

void WobblyWalkerController::OnFrame()
{
    UpdateJumpKey();
    UpdatePhases();
    UpdateRagdollTest();
}

// Latches a press for the physics step, which need not run in every frame. jumpKeyWasPressed stays
// set until OnPhysicsStep clears it, so a tap that begins and ends between two physics steps still
// jumps. With enableInput off the key reads as released.
void WobblyWalkerController::UpdateJumpKey()
{
    const bool pressed = IsJumpKeyPressed() && enableInput;
    if (!jumpKeyIsPressed && pressed)
        jumpKeyWasPressed = true;
    jumpKeyIsPressed = pressed;
}

void WobblyWalkerController::UpdatePhases()
{
    if (characterInput == nullptr)
        return;
    // True when the input is in neither JumpStart nor Jumping; DecideControllerState takes it as
    // the signal to go from Jumping to Rising.
    isFirstJumping = !InJumpPhase(characterInput->characterInputState);
    const bool doubleJumping = InJumpPhase(characterInput->doubleJumpState);
    // Loaded on entry to the double jump only. Doing so every frame would undo the drag that
    // HandleMomentum takes off jumpSpeed.
    if (doubleJumping && !isDoubleJumping)
        jumpSpeed = doubleJumpSpeed;
    isDoubleJumping = doubleJumping;

    switch (characterInput->characterAttackState)
    {
    case CharacterAttackState::CharacterAttackState_AttackAnimationStart:
        // Raised in every frame the input stays in this phase, so listeners must accept repeats.
        // Gravity is off from here until AttackStart, which holds back the fall during the
        // wind-up.
        OnAttack.Invoke(Vector3::Zero());
        gravityEnable = false;
        break;
    case CharacterAttackState::CharacterAttackState_AttackStart:
        gravityEnable = true;
        attackFallSpeed = attackMinSpeed;
        break;
    case CharacterAttackState::CharacterAttackState_Attacking:
        // Ramps the dive up to a cap: from 5 with attackSpeedACC 100 and a 0.02 s frame it becomes
        // 7, then 9, until attackMaxSpeed.
        attackFallSpeed =
            std::fmin(attackFallSpeed + attackSpeedACC * Engine::Time::DeltaTime(), attackMaxSpeed);
        break;
    case CharacterAttackState::CharacterAttackState_AttackEnd:
        attackFallSpeed = 0.0f;
        OnAttackEnd.Invoke(Vector3::Zero());
        break;
    default:
        break;
    }
}

// The first muscle stands for the whole ragdoll, since SetPinWeight gives them all the same value.
// Without muscles the answer is 1, which lets ResumeRagdoll finish without waiting.
float WobblyWalkerController::PinWeight() const
{
    const Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master == nullptr || master->muscles.empty())
        return 1.0f;
    return master->muscles.front().pinWeight;
}

void WobblyWalkerController::SetPinWeight(float weight)
{
    if (Engine::RagdollMaster* master = ragdollMaster.Get())
    {
        for (Engine::RagdollMuscle& m : master->muscles)
            m.pinWeight = weight;
    }
}

void WobblyWalkerController::UpdateRagdollTest()
{
    Engine::RagdollMaster* master = ragdollMaster.Get();
    if (master == nullptr || !master->GetSceneObject()->ActiveInHierarchy())
        return;
    // Ignored while a recovery is running, so the weights are not dropped to 0 under the routine
    // that is raising them.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::K) && isResumeFinished)
    {
        isRagdollEnabled = true;
        SetPinWeight(0.0f);
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::L))
    {
        // Two recoveries at once would both add to the weight, so the earlier one is stopped
        // first.
        if (resumeRoutine)
            StopRoutine(resumeRoutine);
        isResumeFinished = false;
        resumeRoutine = StartRoutine(ResumeRagdoll());
    }
    // While limp, the object follows the pelvis so that it is where the body lies when recovery
    // starts.
    if (isRagdollEnabled)
    {
        if (const Engine::Transform* pelvis = pelvisPosition.Get())
            GetTransform()->SetPosition(pelvis->Position());
    }
}

// Raises the pin weight by 0.05 every 0.1 s, so a recovery from 0 takes about two seconds.
// Clearing isRagdollEnabled first ends the full pelvis follow in UpdateRagdollTest.
Engine::Routine WobblyWalkerController::ResumeRagdoll()
{
    isRagdollEnabled = false;
    float weight = PinWeight();
    while (weight < 1.0f)
    {
        co_await Engine::WaitForSeconds(0.1f);
        if (const Engine::Transform* pelvis = pelvisPosition.Get())
        {
            const Vector3 p = GetTransform()->Position();
            // Follows the pelvis in x and z only; the height is left to the walker.
            GetTransform()->SetPosition({pelvis->Position().x, p.y, pelvis->Position().z});
        }
        // Steps of 0.05 do not add up to 1 exactly: the weight stops there.
        weight = std::fmin(weight + 0.05f, 1.0f);
        SetPinWeight(weight);
    }
    isResumeFinished = true;
    resumeRoutine = {};
}

// ---------------------------------------------------------------------------------------------
// Physics step

ControllerState WobblyWalkerController::DetermineControllerState()
{
    const Vector3 up = GetTransform()->Up();
    const Vector3 vertical = VectorMath::ExtractDotVector(WorldMomentum(), up);
    // The 0.001 threshold keeps rounding noise in the momentum from counting as a launch.
    const bool rising = vertical.Magnitude() > 0.001f && Vector3::Dot(vertical, up) > 0.0f;
    const bool grounded = mover != nullptr && mover->IsGrounded();
    const bool steep = grounded && Vector3::Angle(mover->GetGroundNormal(), up) > slopeLimit;
    const bool ceilingHit = ceilingDetector != nullptr && ceilingDetector->HitCeiling();
    const StateDecision d =
        DecideControllerState(currentControllerState, rising, grounded, steep, ceilingHit, isFirstJumping);
    // Side effects run before the new state is stored. They change the momentum that
    // HandleMomentum reads later in the same step.
    if (d.groundContactLost)
        OnGroundContactLost();
    if (d.groundContactRegained)
        jumpSpeed = 0.0f;
    if (d.ceilingContact)
        OnCeilingContact();
    return d.next;
}

// The order matters: ground sensing feeds the state, the state steers momentum and jumping, and
// the velocity is composed last. The flags collected since the previous step are cleared only at
// the end.
void WobblyWalkerController::OnPhysicsStep()
{
    const float dt = Engine::Time::DeltaTime();
    if (mover != nullptr)
        mover->CheckForGround(dt);
    currentControllerState = DetermineControllerState();
    if (characterInput != nullptr)
        characterInput->controllerState = currentControllerState;

    // Momentum comes before jumping because the Grounded branch zeroes the vertical part; in the
    // reverse order a new jump would lose its upward speed.
    HandleMomentum(dt);
    HandleJumping();

    Vector3 target;
    const bool attackIdle =
        characterInput == nullptr ||
        characterInput->characterAttackState == CharacterAttackState::CharacterAttackState_AttackIdle;
    if (enableInput && attackIdle)
    {
        target = CalculateMovementDirection() * movementSpeed;
        if (currentControllerState != ControllerState::Grounded)
            target *= airControl;
    }
    // Adds a kick when the wanted speed changes: along the old velocity when speeding up, against
    // it when slowing. Going from (5, 0, 0) to rest with stopPower 2 adds (-10, 0, 0). A turn at
    // equal speed adds nothing.
    if (target.Magnitude() > currentVelocity.Magnitude())
        outSideImpulseForce += currentVelocity.Normalized() * startPower;
    else if (target.Magnitude() < currentVelocity.Magnitude())
        outSideImpulseForce -= currentVelocity * stopPower;
    currentVelocity = target;

    if (mover != nullptr)
    {
        mover->SetExtendSensorRange(IsGrounded());
        // Out of control, the body keeps the velocity physics gives it, and only the force below
        // still reaches it. outSideMovement is added after movementScale, so scaling the walk does
        // not weaken outside pushes.
        if (!isPlayerOutOfControl)
            mover->SetVelocity((target + WorldMomentum()) * movementScale + outSideMovement);
        mover->addForce(outSideImpulseForce, Engine::ForceMode::Force);
    }
    // Both last for one step; a lasting push has to be added again each step.
    outSideMovement = Vector3::Zero();
    outSideImpulseForce = Vector3::Zero();

    if (isPlayerOutOfControl)
    {
        outOfControlTime += dt;
        // Control returns only after the minimum time and once the body is nearly still, so a
        // momentary stop early in a tumble does not end it. Body gravity goes off because
        // HandleMomentum applies the walker's own.
        if (outOfControlTime > minOutOfcontrolTime && mover != nullptr && mover->GetSpeed() < 0.1f)
        {
            isPlayerOutOfControl = false;
            outOfControlTime = 0.0f;
            mover->setUseGravity(false);
        }
    }

    savedVelocity = target;
    savedMovementVelocity = target;
    jumpKeyWasPressed = false;
    jumpKeyIsPressed = false;
    if (ceilingDetector != nullptr)
        ceilingDetector->ResetFlags();
    lastFrameGrounded = mover != nullptr && mover->IsGrounded();
}

// Splits momentum into a part along the up axis and the rest, since gravity and friction treat
// them differently, then applies the rules of the current state and stores the sum.
void WobblyWalkerController::HandleMomentum(float dt)
{
    const Vector3 up = GetTransform()->Up();
    const Vector3 world = WorldMomentum();
    Vector3 vertical = VectorMath::ExtractDotVector(world, up);
    Vector3 horizontal = world - vertical;
    if (gravityEnable)
        vertical -= up * (gravity * dt);
    // Cleared after gravity is applied, so standing still does not build up a fall speed that
    // would show on walking off a ledge.
    if (currentControllerState == ControllerState::Grounded)
        vertical = Vector3::Zero();
    if (currentControllerState == ControllerState::Grounded)
        horizontal = VectorMath::IncrementVectorLengthTowardTargetLength(horizontal, groundFriction, 0.0f);
    else
        horizontal *= airFriction;
    Vector3 next = vertical + horizontal;
    if (currentControllerState == ControllerState::Sliding && mover != nullptr)
    {
        const Vector3 normal = mover->GetGroundNormal();
        // Removes the part pointing into the slope, then accelerates along the steepest way down.
        next = Vector3::ProjectOnPlane(next, normal);
        const Vector3 downSlope = Vector3::ProjectOnPlane(-up, normal).Normalized();
        next += downSlope * (slideGravity * dt);
    }
    if (currentControllerState == ControllerState::Jumping)
    {
        // The upward part is replaced, not added to, so gravity has no say during Jumping and
        // jumpSpeed alone shapes the arc. With jumpSpeed 10, jumpSpeedDrag 20 and a 0.02 s step,
        // this step uses 10 and the next 9.6.
        next = VectorMath::RemoveDotVector(next, up) + up * jumpSpeed;
        if (isDoubleJumping)
        {
            jumpSpeed -= jumpSpeedDrag2 * dt;
        }
        else
        {
            jumpSpeed -= jumpSpeedDrag * dt;
            ++jumpFrame;
        }
    }
    next -= up * attackFallSpeed;
    SetWorldMomentum(next);
}

void WobblyWalkerController::HandleJumping()
{
    if (currentControllerState != ControllerState::Grounded || !(jumpKeyIsPressed || jumpKeyWasPressed))
        return;
    // Called before OnJumpStart, because it shortens the whole momentum vector and would otherwise
    // eat into the jump speed.
    OnGroundContactLost();
    OnJumpStart();
    currentControllerState = ControllerState::Jumping;
}

void WobblyWalkerController::OnJumpStart()
{
    const Vector3 up = GetTransform()->Up();
    SetWorldMomentum(WorldMomentum() + up * firstJumpSpeed);
    jumpSpeed = firstJumpSpeed;
    // Keeps the state in Jumping until UpdatePhases next reads the phase from the input.
    isFirstJumping = false;
    isDoubleJumping = false;
    jumpFrame = 0;
    currentJumpStartTime = Engine::Time::TimeSinceStart();
    // Raised last, so listeners see the finished jump momentum.
    OnJump.Invoke(WorldMomentum());
}

// Converts walking speed into momentum when the feet leave the ground, so the character does not
// lurch to air speed. The share that air control will still supply is taken off: with
// movementSpeed 7, airControl 0.4 and no earlier momentum, a full run leaves 7 - 2.8 = 4.2, and
// held input adds the 2.8 back.
void WobblyWalkerController::OnGroundContactLost()
{
    const Vector3 up = GetTransform()->Up();
    const Vector3 world = WorldMomentum();
    const float horizontalSpeed = VectorMath::RemoveDotVector(world, up).Magnitude();
    // Limits the added walk to what is missing up to movementSpeed; horizontal momentum already at
    // that speed gains nothing.
    const float carry = Engine::Mathf::Clamp(movementSpeed - horizontalSpeed, 0.0f, movementSpeed);
    const Vector3 velocity = world + Vector3::ClampMagnitude(savedMovementVelocity, carry);
    float length = velocity.Magnitude();
    const Vector3 direction = length != 0.0f ? velocity / length : Vector3::Zero();
    length = std::fmax(length - movementSpeed * airControl, 0.0f);
    SetWorldMomentum(direction * length);
}

void WobblyWalkerController::OnCeilingContact()
{
    const Vector3 up = GetTransform()->Up();
    const Vector3 world = WorldMomentum();
    // Only upward momentum is removed; a character already moving down keeps its fall speed.
    if (Vector3::Dot(world, up) > 0.0f)
        SetWorldMomentum(VectorMath::RemoveDotVector(world, up));
}

} // namespace Wobbly
