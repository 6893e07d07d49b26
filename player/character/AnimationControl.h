#pragma once
// Drives the animation state machine of a character from its movement: on the local participant's
// character from the walker's state, on every other copy from a velocity estimated out of its
// replicated position. Turns walker events into animation triggers, sounds and, for the local
// character, the remote calls that replay them elsewhere. The parameter work of the frame step runs
// only on clients (the host included); a dedicated server writes nothing.
//
// Parameters are addressed by name hashes computed once; a float is written rounded to two decimals
// and only when that rounded value changes, a bool only when it changes, so the animator is not
// dirtied every frame.
#include "engine/animation/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine
{
class AnimationClip;
class Animator;
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class Controller;
class IWalkerCharacter;

class AnimationControl : public Engine::Component
{
public:
    // The parameters of the character animator controller, hashed once.
    struct Parameters
    {
        int32_t IsInRagdoll;
        int32_t RealHorizontalSpeed;
        int32_t RealVerticalSpeed;
        int32_t VerticalSpeed;
        int32_t HorizontalSpeed;
        int32_t AnimWalkParam;
        int32_t ForwardSpeed;
        int32_t StrafeSpeed;
        int32_t IsGrounded;
        int32_t IsStrafing;
        int32_t IsFirstJumpOn;
        int32_t TurnDegree;
        int32_t IsUserHasInput;
        int32_t IsForceRun;
        int32_t AnimAttackParam;
        int32_t OnLand;
        int32_t OnFirstJump;
        int32_t OnDoubleJump;
        int32_t OnAttack;
        int32_t OnAttackEnd;
        int32_t OnSpecialAttack;
        int32_t OnAttackPush;
        int32_t OnThrow;
        int32_t OnBlowState;
    };
    static const Parameters& Hashes();
    // The character animator controller (content address "CharacterAnimator"); null when missing.
    static constexpr const char* kControllerAddress = "CharacterAnimator";
    static std::shared_ptr<const Engine::AnimatorController> CharacterController();

    bool shouldUpdate = true;
    bool useStrafeAnimations = false;
    float smoothingFactor = 0.8f;
    bool isInRagdoll = false;
    float userMovementInput = 0.0f;

    // --- ragdoll mode ---
    // Replicates the mode (the local human's command, a bot's server call); does not set it here.
    void SetInRagdollMode(bool mode);
    // Sets it here only (what the remote-call handlers do).
    void PureSetInRagdollMode(bool mode);

    // True when the value changed (and then it is written).
    bool OnUserInput(bool hasInput);
    void SetTurnDegree(float degree);
    void SetForceRun(bool forceRun);
    void SetAttackParam(float value);
    void SetAttackSpeed(float value);
    void SetAnimatorSpeed(float speed);
    void SetAnimator(Engine::Animator* animator);
    Engine::Animator* GetAnimator() const { return animator.Get(); }
    void ChangeAttackPushAnimationClip(std::shared_ptr<const Engine::AnimationClip> clip,
                                       std::string_view stateName);
    void SetPlayerMovementInput(float input) { userMovementInput = input; }
    void SetGhostAttckingStatus(bool running) { pushAttackRunning = running; }
    bool AttackPushFinished() const { return !pushAttackRunning; }
    // Read on another character by the walkers' contact handling; only a guard answers.
    bool GetIsGroundedOnClient() const;
    float GetPlayerVelocityOnClient() const;
    bool IsFalling() const;
    bool IsGuard() const;
    Engine::Vector3 EstimatedVelocity() const { return estimatedVelocity; }

    // --- walker events ---
    void OnLand();
    void OnJump() {}
    void OnFirstJump();
    void OnDoubleJump();
    void OnAttack();
    void OnAttackEnd();
    void OnSpecialAttack();
    void OnJumpAttack();
    void OnJumpAttackEnd();
    void OnAttackPush();
    void OnThrow();
    void OnBlowState();

    // Writes through the two-decimal and unchanged-value rules; nothing without an animator.
    void SetAnimationValue(int32_t hash, float value);
    void SetAnimationValue(int32_t hash, bool value);

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void Fields(Engine::FieldVisitor& f);

private:
    bool Writes() const;
    bool IsLocalCharacter() const;
    bool IsHumanCharacter() const;
    void Trigger(int32_t hash);
    void PlayRoleSound(std::string_view kind);

    Controller* walker = nullptr;
    IWalkerCharacter* character = nullptr;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> animatorTransform;
    bool userHasInput = false;
    mutable std::optional<bool> isGuard;
    Engine::Vector3 previousPosition;
    Engine::Vector3 estimatedVelocity;
    bool hasPreviousPosition = false;
    bool pushAttackRunning = false;
    int landHandler = 0;
    int attackHandler = 0;
    int attackEndHandler = 0;
};

} // namespace Wobbly
