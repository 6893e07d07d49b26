/*
 * Splits a character's walker into requests and the steps that act on them. Callers set flags,
 * queue forces or change factor lists at any point in a frame, and the physics step later reads
 * that shared state and moves the body. Input axes are sanitised and can pass through a fixed-size
 * delay ring before they act as input force. Walking, jumping, double jumping and attacking each
 * keep their own state field, so they can progress side by side. The virtual steps let a
 * predicting walker replace or replay parts of a physics step without copying the rest.
 */
#pragma once
// The physics walker of every character, human or bot. Each physics step it turns the input
// source's axes into a camera-relative input force, runs the walk, jump, double-jump and attack
// state machines, applies gravity, friction and the forces other parts queued, and hands the body to
// the active ragdoll when balance is lost. Everything else moves a character only through this class:
// its four force accumulators, direct velocity and position operations, factor lists, input gates,
// teleports and knock-downs.
//
// Steps: OnFrame (ground check, input, stay count), OnPhysicsStep (ApplyForceOnPlayer, ragdoll
// limits), OnLateFrame (turn degree, ragdoll checks). Nothing per step allocates or logs.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "player/walker/Controller.h"
#include "player/walker/PlayerConfigData.h"
#include "player/walker/WalkerHooks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
// A declaration is enough for the types used here just behind pointers, references and Ref. A
// source file that calls their members has to include their headers itself.
class Collider;
class FieldVisitor;
class RagdollBehaviour;
class RagdollMaster;
class Transform;
} // namespace Engine

namespace Wobbly
{

// The walker holds these as raw pointers, so the fields express no ownership and do not extend the
// lifetime of what they point to.
class AnimationControl;
class CeilingDetector;
class CharacterInput;
class Mover;

// Most of the state is public and other parts write it directly, so a setter is no place to catch
// every change. Code that depends on a flag should read it again at each step instead of reacting
// to the setter call.
class AdvancedWalkerController : public Controller
{
public:
    // The width and the numbers are written out, so reordering the names does not change the value
    // that a stored or copied state stands for. New states belong at the end for the same reason.
    enum class WalkState : int32_t
    {
        walkIdle = 0,
        walkStart = 1,
        walking = 2,
        walkEnd = 3,
    };
    enum class JumpState : int32_t
    {
        jumpIdle = 0,
        jumpStart = 1,
        jumping = 2,
        jumpEnd = 3,
    };
    // Kept apart from JumpState because the two fields can hold any pair of values, for example
    // jumping together with doubleJumpStart. Code that resets one has to decide about the other
    // explicitly.
    enum class DoubleJumpState : int32_t
    {
        doubleJumpIdle = 0,
        doubleJumpStart = 1,
        doubleJumping = 2,
        doubleJumpEnd = 3,
    };
    // One field holds a value of this type, so a common, a jump and a special attack exclude each
    // other. The jump values run from 3 to 6 and the special values from 7 to 9; a new value
    // placed between them would shift the groups and break any test by range.
    enum class AttackState : int32_t
    {
        DetectAttackIdle = 0,
        CommonAttackStart = 1,
        CommonAttacking = 2,
        JumpAttackStart = 3,
        JumpAttacking = 4,
        JumpAttackWaiting = 5,
        JumpAttackEnd = 6,
        SpecialAttackStart = 7,
        SpecialAttacking = 8,
        SpecialAttackEnd = 9,
    };
    // The attackType field starts as SpecialAttack, which is 1, so a zeroed value does not equal
    // the walker's starting state.
    enum class AttackType : int32_t
    {
        CatchAttack = 0,
        SpecialAttack = 1,
    };

    // Animation factor of a slip and of a dash.
    static constexpr float kSlipAnimationScale = 1.6f;
    // Equal to the slip factor. In a list of plain floats the two cannot be told apart by value.
    static constexpr float kDashAnimationScale = 1.6f;
    // Physics steps the input-delay queue can hold.
    static constexpr int kInputDelayCapacity = 128;

    AdvancedWalkerController();
    ~AdvancedWalkerController() override;

    // --- Controller ---
    Engine::Vector3 GetVelocity() override;
    // Reads the field directly and not through InputForce(), so a class that overrides that getter
    // does not change what this returns.
    Engine::Vector3 GetMovementVelocity() override { return inputForce; }
    bool IsGrounded() override;

    // --- hooks ---
    void OnCreated() override;
    void OnBegin() override;
    void OnContactEnter(const Engine::Contact& contact) override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // --- overridable steps (the predicted-command walker replaces them) ---
    virtual Engine::Vector3 CalculateMovementDirection() { return Engine::Vector3::Zero(); }
    // The delayed input force; writing feeds the delay queue.
    virtual Engine::Vector3 InputForce();
    // Override this together with InputForce(). They are the two ends of the same delay, and
    // replacing one alone would leave the writer and the reader on different storage.
    virtual void SetInputForce(Engine::Vector3 force);
    virtual void Setup();
    virtual Engine::Vector3 GetCameraTransformRight();
    virtual Engine::Vector3 GetCameraTransformForward();
    // The flag tells a repeated step from a first run. It is also a parameter of the input and
    // jump parts but not of the walk, rolling, gravity or attack parts, so those cannot tell the
    // two cases apart by argument.
    virtual void ApplyForceOnPlayer(bool isResimulate);
    virtual Engine::Routine TriggerGhostAttackAfterAWhile();
    virtual void JumpAttackStart();
    virtual void JumpAttacking();
    virtual void StopJumpAttack();
    virtual void SpecialAttackStart();
    virtual Engine::Routine InvokeSpecialAttack();
    virtual void jumpStart(bool isResimulate);
    virtual void doubleJumpStart(bool isResimulate);

    // --- input ---
    void UpdateInput(bool isResimulate, bool skipKeyCheck);
    bool IsJumpKeyPressed();
    bool IsAttackKeyPressed();
    // Reading does not clear the flag. Input is taken per frame while the state machines run per
    // physics step, so a press has to survive until a step uses it; the user then calls
    // resetJumpKey(), or the same press would be seen again.
    bool isJumpKeyDown() const { return jumpKeyDown; }
    void resetJumpKey() { jumpKeyDown = false; }
    bool isAttackKeyDown() const { return attackKeyDown; }
    void resetAttackKey() { attackKeyDown = false; }
    void SetInput(CharacterInput* input);
    // Stores the flag and nothing else. The input source stays the one given to SetInput(), so
    // turning a character into a bot takes both calls.
    void setToAI(bool ai) { bIsAI = ai; }
    void EnableSimulate(bool enable) { _enableSimulate = enable; }

    // --- input gates ---
    bool IsBlockInput() const { return isBlockInput; }
    // Kept in its own field so that a local unblock cannot lift the server's block. IsBlockInput()
    // does not report it: it can return false while this block is set.
    void SetIsBlockInputByServer(bool block) { isBlockInputByServer = block; }
    void EnableInput();
    void DisableInput();
    void DisableInputButNotAnimation();
    void BlockMovement(bool block) { isBlockMovementOnly = block; }
    // The argument means enabled but the field means blocked, so SetJumpOnly(false) stores true.
    // It changes the jump gate alone and leaves movement and attack as they were.
    void SetJumpOnly(bool isEnable) { isBlockJumpOnly = !isEnable; }
    void SetAttackOnly(bool isEnable) { isBlockAttackOnly = !isEnable; }
    // Writes enableAttack, a different field from the isBlockAttackOnly that SetAttackOnly()
    // writes. Undoing one of the two calls therefore leaves the other in force.
    void BlockAttack(bool block) { enableAttack = !block; }
    void BlockSpeedUpRun(bool block) { enableSpeedUpRun = !block; }
    void SetEnableBlockJumpResume(bool enable) { enableBlockJumpResume = enable; }
    void EnableCameraInput();
    void DisableCameraInput();
    bool isLocalPlayerWithCamera();

    // --- body pass-throughs ---
    float getGroundDistance() const;
    void SetVelocity(Engine::Vector3 velocity);
    Engine::Vector3 getPosition() const;
    void setPosition(Engine::Vector3 position);
    void movePosition(Engine::Vector3 position);
    void setTransformPosition(Engine::Vector3 position);
    void setRotation(Engine::Quaternion rotation);
    Engine::Vector3 getForward() const;
    Engine::Quaternion getRotation() const;
    bool isMoving();
    float getMoveSpeed();
    Engine::Vector3 CalculateMovementVelocity() const { return Engine::Vector3::Zero(); }
    std::string getDebugText() const;

    // --- force queue: nothing moves until the next physics step ---
    void addForceUseMass(Engine::Vector3 force) { Queue(Engine::ForceMode::Force, force); }
    // The mode decides how mass and step time enter. By the usual meaning of these modes, a value
    // of 10 on a body of mass 2 with a 0.02 s step changes its speed by 0.1 as Force, 5 as
    // Impulse, 0.2 as Acceleration and 10 as VelocityChange.
    void addForceUseMassQuickly(Engine::Vector3 force) { Queue(Engine::ForceMode::Impulse, force); }
    void addAccelerationIgnoreMass(Engine::Vector3 force) { Queue(Engine::ForceMode::Acceleration, force); }
    void addVelocityChangeIgnoreMass(Engine::Vector3 force)
    {
        Queue(Engine::ForceMode::VelocityChange, force);
    }
    // What is queued under a mode since the last step, and its overwrite (command correction).
    Engine::Vector3 GetForce(Engine::ForceMode mode) const;
    // Touches the one accumulator of the given mode. A correction that replaces everything queued
    // for a step needs one call for each mode.
    void ResetForce(Engine::Vector3 force, Engine::ForceMode mode);

    // --- knock-downs and direct motion ---
    void OutOfControl(Engine::Vector3 force, Engine::ForceMode mode);
    void OutOfControlAndFallDown(Engine::Vector3 force, Engine::ForceMode mode);
    void AddForceToRagdoll(Engine::Vector3 force, Engine::ForceMode mode);
    void addMovement(Engine::Vector3 offset);
    // Whether a displacement asked for now moves the character (addMovement); a predicting phone
    // refuses those from outside its ticks.
    virtual bool TakesMovement() const { return true; }
    void ClearSpeedStatus();
    void resetSpeed();
    void setInertia(float value);
    void setFreeze(bool freeze);
    // Reads bFreeze, which is separate from the isFrozen flag behind IsFrozen(). Either can be
    // true while the other is false.
    bool getFreeze() const { return bFreeze; }
    void DisableMovementButNotAnimation(bool disable);
    void SetEnableVelocityLimitation(bool enable);
    void ResumeVelocityLimitationAfterDuration(float seconds);

    // --- teleports (each one calls the teleport hook, except ResetPositionOnly) ---
    void ResetPosition(Engine::Vector3 position, Engine::Quaternion rotation);
    void ResetPosition(const Engine::Transform& target);
    void ResetPositionOnly(const Engine::Transform& target);
    void ResetCamera();
    void ResetCameraBack();
    // Called on every teleport that peers must see as a jump (the transform synchroniser's flag).
    void SetTeleportHook(std::function<void()> hook) { teleportHook = std::move(hook); }

    // --- effects that freeze or restrict the character ---
    void RestoreInput(float time, float animationScale);
    Engine::Routine WaitRestoreInput(float time, float animationScale);
    // The added protectTime sits in the middle, so the animation scale moves from second to third
    // place. WaitRestoreInput(2, 1.6f) passes 1.6 as the scale, but in WaitRestoreInput(2, 1.6f,
    // 1) it is the protect time, and the compiler cannot notice because all are floats.
    Engine::Routine WaitRestoreInput(float time, float protectTime, float animationScale);
    Engine::Routine WaitRestoreImmune(float time);
    void ResetInkDebuff();
    void ResetAllDebuff();
    void Frozen(bool enable);
    void StopAni();
    bool IsFrozen() const { return isFrozen; }
    // Sets the flag alone; input, animation and body are left as they are. Use it where the rest
    // of the effect is handled elsewhere.
    void SetFrozenFlag(bool frozen) { isFrozen = frozen; }
    bool IsInked() const { return isInked; }
    void SetInked(bool inked) { isInked = inked; }
    bool IsInvincible() const { return isInvincible; }
    void SelfCharacterSetScale(float scale, bool stayCheck);
    void ControlSMRShow(bool show);
    // Visibility stands in for the skinned meshes' renderers: each entry is shown while enabled.
    const std::vector<Engine::Ref<Engine::Component>>& skinnedMeshList() const { return skinnedMeshes; }
    void SetSkinnedMeshRendererList(std::vector<Engine::Ref<Engine::Component>> list);

    // --- tuning, factor lists and statuses ---
    void SetupPlayerConfigData(std::shared_ptr<const PlayerConfigData> config);
    void UpdatePlayerConfigStatus(PlayerConfigStatus status);
    void StartApplyPlayerConfigStatus(PlayerConfigStatus status);
    Engine::Routine ApplyPlayerConfigStatus(PlayerConfigStatus status);
    void StopModifyResume();
    // Add and remove come in pairs. The list keeps bare floats without an owner, so whoever
    // applies a factor has to remember the exact number and hand it back to the matching revoke.
    void ApplyMovementScale(float factor);
    void RevokeMovementScale(float factor);
    void ApplySpeedUpScale(float factor);
    void RevokeSpeedUpScale(float factor);
    void ApplyJumpMovementScale(float factor);
    void RevokeJumpMovementScale(float factor);
    void ApplyAnimationSpeedScale(float factor);
    void RevokeAnimationSpeedScale(float factor);
    // With the factors 1.5, 2, 0.5 and 0.8 in the list, 2 and 0.5 are the ones that count.
    // Revoking 1.5 then changes nothing, while revoking 2 brings 1.5 into effect, which is why the
    // result is worked out from the whole list and not by dividing a factor out.
    void CalculateMovementScale();
    void CalculateSpeedUpScale();
    void CalculateJumpMovementScale();
    void CalculateAnimationSpeedScale();
    // Only the strongest speed-up and the strongest slow-down count; negative factors act as 0.
    static float GetCalculateSpeedScale(const std::vector<float>& list);
    // Bypasses jumpMovementScales. The value is not recorded in that list, so a later calculation
    // from the list knows nothing of it.
    void setJumpMovementScale(float scale) { jumpMovementScale = scale; }
    void Reset();
    void SetAnimatorSpeed(float value);
    void SetForceRun(bool value);
    void UpdateTurnSpeed(float speed);
    // Mind the capital letter: this pair of accessors works on ClampToRun, which starts at 0, and
    // not on the separate tuning field clampToRun, which starts at 1.
    float GetClampToRun() const { return ClampToRun; }
    void SetClampToRun(float value) { ClampToRun = value; }

    // --- ragdoll and balance ---
    void InitiateRagdollMaster();
    Engine::RagdollBehaviour* GetRagdollBehaviour();
    void StartRagdoll();
    void EndRagdoll();
    void DisableRagdoll(bool stayCheck);
    void EnableRagdoll();
    void DisableRagdollThenResume(float seconds);
    void NotifyEnterRagdoll(bool callByRPC, Engine::Vector3 force);
    void NotifyExitRagdoll();
    void AddNotifyForceToRagdoll(Engine::Vector3 direction);
    void EnterUpperBodyLooseBalanceState();
    void ExitUpperBodyLooseBalanceState();
    void ResetUpperBodyLooseBalanceState();
    void SetRagdollMasterEnable(bool enable);
    Engine::Transform* GetRagdollMasterHead();
    void OnRagdollMasterGetUp();
    void StartCharacterFlash();
    void EndCharacterFlash();
    void RagdollMasterStateCheck();
    void SetRagdollMaster(Engine::RagdollMaster* master);
    Engine::RagdollMaster* GetRagdollMaster() const;

    // --- attacks and dash ---
    void DoAttack();
    bool CanDash();
    Engine::Routine DoDash();
    void CatchAttackStart();
    void StartCatch();
    bool GhostAttackFinish();
    void DoStopGhostAttack();
    void StopGhostAttack();
    void DoStopJumpAttack();
    void AI_DoRealJumpAttack();
    void AI_attack(bool p_attackKeyDown, float delay);
    bool IsInJumpAttack() const;
    // Returns its own flag and does not look at playerAttackState, so code that changes the attack
    // state has to keep the flag in step itself.
    bool IsAttacking() const { return isAttacking; }
    AttackType GetAttackType() const { return attackType; }
    void setAttackType(AttackType type) { attackType = type; }
    // Marks the state and applies no force by itself. It stays set until EndRolling() or a direct
    // write clears it.
    void StartRolling() { isRolling = true; }
    void EndRolling() { isRolling = false; }
    void SetAttackButtonToSpecial();
    void SetAttackButtonToNormal();
    void SetJumpButtonToSpecial();
    void SetJumpButtonToNormal();
    void SpawnAttackEffect(Engine::Vector3 position);
    void SpawnMonsterHornEffect();
    void PlayerThrowAnimatorTrigger();
    void SetPlayerFirstJumpTrigger();
    void SetPlayerHideAnimation();
    void SetPlayerToBlowState();

    // --- collaborators ---
    Mover* GetMover() const { return mover; }
    CharacterInput* GetCharacterInput() const { return characterInput; }
    AnimationControl* GetAnimationControl() const { return animationControl; }
    IWalkerCharacter* GetCharacter() const { return selfPlayer; }
    // Axes refused because they were not numbers (out-of-range ones are clamped to -1..1).
    uint64_t RefusedInputs() const { return refusedInputs; }
    // Replaces the character found at creation (tests, and characters made without one).
    void SetCharacter(IWalkerCharacter* character) { selfPlayer = character; }
    Engine::Transform* CameraTransform() const { return cameraTransform.Get(); }
    void SetCameraTransform(Engine::Transform* transform) { cameraTransform = transform; }

    void Fields(Engine::FieldVisitor& f);

    // ======== fields, as other parts read and write them ========
    Mover* mover = nullptr;
    // Null until it is found or handed in, like the mover and the ceiling detector.
    // GetCharacterInput() passes that null on unchanged, so early callers have to test for it.
    CharacterInput* characterInput = nullptr;
    CeilingDetector* ceilingDetector = nullptr;
    bool isPlayerOutOfControl = false;
    bool isBlockInput = false;
    bool isBlockMovementOnly = false;
    bool isBlockJumpOnly = false;
    bool isBlockAttackOnly = false;
    bool isBlockAttackKeyPress = false;
    bool enableBlockJumpResume = true;
    bool enableStayCheck = true;
    bool isMinStayCountStart = false;
    float minStayTimer = 0.5f;
    float minStayTimeCount = 0.0f;
    float curTurnDegree = 0.0f;
    bool isOnRemoteClient = false;
    int32_t tryGetUpTimeCount = 10;
    int32_t tryGetUpTimes = 0;
    // Says whether a push is waiting. A separate flag is needed because a zero vector is itself a
    // valid value and could not mark an absent one.
    bool shouldAddNotifyForce = false;
    Engine::Vector3 notifyForcePosition;
    bool inSpecialAttack = false;
    bool _enableSimulate = true;
    bool isBlockInputByServer = false;
    float upsideDownTimer = 0.0f;
    bool enableVelocityLimitation = true;
    bool enableVelocityLimitationAutoResume = false;
    float animatorSpeedScale = 1.0f;
    bool RestoreRagdoll = true;
    std::vector<float> animationSpeedScales;
    std::vector<float> movementScales;
    std::vector<float> jumpMovementScales;
    std::vector<float> speedUpScales;
    bool isFrozen = false;
    bool isInked = false;
    float lastanimationSpeedScale = 0.0f;
    AttackType attackType = AttackType::SpecialAttack;
    WalkState walkState = WalkState::walkIdle;
    JumpState jumpState = JumpState::jumpIdle;
    DoubleJumpState doubleJumpState = DoubleJumpState::doubleJumpIdle;
    AttackState playerAttackState = AttackState::DetectAttackIdle;
    bool isAttacking = false;
    float jumpStateTime = 0.0f;
    Engine::Vector3 inputForceDirection;
    Engine::Vector3 inputForce;
    bool jumpKeyDown = false;
    bool attackKeyDown = false;
    // This and the two scales below start at 1, the neutral value of a multiplier. A zero here
    // would stand for a full stop, not for an unset value.
    float movementScale = 1.0f;
    float speedUpScale = 1.0f;
    float jumpMovementScale = 1.0f;
    float playerDynamicFriction = 0.6f;
    // The combine rule matters as much as the number: under Average, 0.6 against a ground of 0.2
    // gives 0.4. SetFriction() takes both values together for that reason.
    Engine::PhysicMaterialCombine playerPhysicMaterialCombine = Engine::PhysicMaterialCombine::Average;
    Engine::Vector3 lastFixedUpdateVelocity;
    bool bFreeze = false;
    bool bIsAI = false;
    float walkDeltaTime = 0.0f;

    // Tuning block (overwritten from the tuning asset).
    float walkSoundDeltaTime = 0.5f;
    float speedUpAcc = 30.0f;
    float speedCutAcc = 30.0f;
    float startSpeed = 3.0f;
    float moveSpeed = 5.0f;
    float dashSpeedUpAcc = 27.0f;
    float dashSpeed = 10.0f;
    float dashExitDelay = 0.5f;
    float clampToRun = 1.0f;
    float ClampToRun = 0.0f;
    float inputDelay = 0.0f;
    float startInputDelay = 0.0f;
    float turnInputDelay = 0.0f;
    float turnMinSpeed = 0.0f;
    float turnSpeedAmount = 0.0f;
    float inertia = 0.0f;
    // For scale, a launch at 10 against the default gravity of 10 reaches its top after 1 s at a
    // height of 5, before hold speed and scales are counted.
    float firstJumpSpeed = 10.0f;
    float firstJumpHoldSpeed = 1.0f;
    float doubleJumpSpeed = 10.0f;
    // A positive amount; the sign lives in gravityDirection. Here 10 times (0, -1, 0) gives (0,
    // -10, 0), so a negative number would push the character up.
    float gravity = 10.0f;
    float gravityOnGround = 5.0f;
    float extraGravityOnRagdoll = 20.0f;
    // Has to keep length 1, since a longer vector would also multiply the gravity amounts.
    Engine::Vector3 gravityDirection{0.0f, -1.0f, 0.0f};
    float airControl = 0.4f;
    float timeInSkyCanJump = 0.5f;
    float jumpCalm = 0.1f;
    float jumpCalmTimer = 0.1f;
    float jumpKeyHoldMaxTime = 0.15f;
    bool jumpReachTop = false;
    bool enableJumpCalm = false;
    // Live state among the tuning numbers: StartRolling() and EndRolling() write it while the
    // character plays.
    bool isRolling = false;
    bool isInvincible = false;
    bool isHide = false;
    bool useHeliCap = false;
    float jumpAttackDurationTime = 0.8f;
    float jumpAttackDistance = 3.0f;
    float jumpAttackFallingSpeed = 2.0f;
    float jumpAttackPower = 10.0f;
    float jumpAttackRadius = 3.0f;
    float jumpAttackCD = 1.5f;
    float jumpAttackCDCount = 0.0f;
    float pushPower = 100.0f;
    float pushAttackDuration = 0.2f;
    float attackDashDistance = 50.0f;
    float pauseBeforeAttack = 0.1f;
    float ghostPauseAttackAfterCD = 0.1f;
    float ghostAttackDashDistance = 60.0f;
    float ghostPushAttackStandDuration = 0.7f;

    // Shared and read-only, so several walkers can use one tuning object. Changes for a single
    // character go into that walker's own fields, not into the object. The pointer is empty until
    // a config is set.
    std::shared_ptr<const PlayerConfigData> curActiveConfig;
    PlayerConfigStatus curActiveStatus = PlayerConfigStatus::Normal;
    bool enableAttack = true;
    bool enableDoubleJump = true;
    bool enableAirAttack = true;
    bool enableSpeedUpRun = true;
    float stuckInAirTimer = 0.0f;
    bool moveDependOnSelfSpace = false;
    bool dashing = false;
    bool slipping = false;
    float slipTick = 0.0f;

protected:
    // --- physics step parts (the predicted-command walker runs them one by one) ---
    void UpdateWalkState();
    void UpdateRolling();
    void UpdateJumpState(bool isResimulate);
    void UpdateAirAttackTrigger();
    void UpdateDoubleJumpState(bool isResimulate);
    void UpdateGravityAndFriction();
    // What is queued counts from one step to the next, so a lasting push has to be queued again
    // for each physics step.
    void ApplyQueuedForces();
    void UpdateAttackState();
    void ApplyRagdollLimits();
    void UpdateFootstep();
    void UpdateTurnDegree();
    void UpdateStayCount();
    void ApplyDeferredRagdollPush();
    void SetFriction(float dynamicFriction, Engine::PhysicMaterialCombine combine);

    // Adds to the mode's accumulator: (1, 0, 0) and then (2, 0, 0) act as one force of (3, 0, 0).
    // The order of calls within a step therefore does not matter.
    void Queue(Engine::ForceMode mode, Engine::Vector3 force);
    // Puts back what a dash changed (also when its routine is stopped half-way).
    void EndDash();
    // Clamps, so 1.7 becomes 1 and -3 becomes -1. A value that is not a number needs its own test,
    // because comparisons with it are false and it would slip through the limits and spread into
    // force and position. Not const, as refusals are counted.
    float SanitizeAxis(float axis);
    // Turns a mode into a slot of forceDict. The result has to lie in 0 to 3, because indexing a
    // std::array is not checked.
    static int ForceIndex(Engine::ForceMode mode);
    void TeleportBody(Engine::Vector3 position, Engine::Quaternion rotation);
    bool UsesSpecialJumpButton() const;
    bool IsHuman() const;
    bool IsBot() const;
    bool IsLocalHuman() const;
    void Raise(WalkerCall call, const WalkerCallArgs& args = {});
    void ApplyRigidbodyRecovery();
    // Finds the entry by its value, not by who added it, so two equal factors are interchangeable
    // here.
    void RemoveFactor(std::vector<float>& list, float factor);
    void ClearInputDelay();
    Engine::Routine RagdollAnimationRoutine();
    Engine::Routine RecoverAttackRagdoll();
    Engine::Routine CharacterFlash();
    Engine::Routine DisableRagdollThenResumeRoutine(float seconds);
    Engine::Routine ResumeVelocityLimitation(float seconds);
    Engine::Routine SetRagdollMasterEnableNextFrame(bool enable);
    Engine::Routine DelayedAttackKey(bool p_attackKeyDown, float delay);
    void StartRagdollAnimationRoutine();
    void IgnoreOwnRagdoll();
    Engine::Transform* OwnTransform() const;

    Engine::Ref<Engine::Transform> cameraTransform;
    Engine::Ref<Engine::RagdollMaster> ragdollMaster;
    Engine::Ref<Engine::RagdollBehaviour> ragdollBehaviour;
    Engine::Ref<Engine::Transform> ragdollMasterHead;
    int loseBalanceListener = 0;
    int regainBalanceListener = 0;
    // Until when the copies elsewhere run the loose upper body of the last relayed call (fixed time).
    double looseBalanceRelayedUntil = -1.0;
    float savedTargetRootSpeedLimit = 0.0f;
    // Not kept alive by the walker. A character passed to SetCharacter() has to outlive its use
    // here or be replaced first.
    IWalkerCharacter* selfPlayer = nullptr;
    AnimationControl* animationControl = nullptr;
    Engine::Ref<Engine::Collider> ownCollider;
    // Holds one listener: a second SetTeleportHook() replaces the first. It is empty by default,
    // and calling an empty std::function throws, so it has to be tested before the call.
    std::function<void()> teleportHook;
    std::vector<Engine::Ref<Engine::Component>> skinnedMeshes;

    // One slot per mode. The modes treat mass and step time differently, so their vectors cannot
    // be summed into one.
    std::array<Engine::Vector3, 4> forceDict{};
    // A fixed array, so delaying input allocates nothing per step. Positions have to wrap at the
    // end: three entries running up from slot 127 occupy 127, 0 and 1. At 50 steps a second the
    // 128 slots cover 2.56 s.
    std::array<Engine::Vector3, kInputDelayCapacity> inputForceCache{};
    int inputCacheHead = 0;
    // Needed beside the head, because a head position alone cannot tell an empty ring from a full
    // one.
    int inputCacheCount = 0;

    // The handles are kept so that a running routine can be stopped before another of its kind
    // starts or the walker goes away.
    Engine::RoutineHandle attackRagdollRecover;
    Engine::RoutineHandle restoreInput;
    Engine::RoutineHandle CharacterFlashRoutine;
    Engine::RoutineHandle catchAttackRoutine;
    Engine::RoutineHandle speedModifyResume;
    Engine::RoutineHandle ragdollAnimationRoutine;
    bool dashRoutinePending = false;
    // Together with dashSavedMoveSpeed, holds what EndDash() puts back. Both have to be taken
    // while the normal values are in place: saving during a dash would record the dash speed, 10
    // by default, as the speed to return to instead of 5.
    float dashSavedSpeedUpAcc = 0.0f;
    float dashSavedMoveSpeed = 0.0f;
    bool dashAnimated = false;
    uint64_t refusedInputs = 0;
};

} // namespace Wobbly
