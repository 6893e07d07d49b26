#pragma once
// A second, simpler walker: a momentum walker that moves the body through the mover, reads the input
// source and its jump, double-jump and attack phase fields, and carries two keys for trying the
// ragdoll by hand (K lets go, L brings the body back). No network role, no statuses, no force
// accumulators, no knock-downs.
#include "engine/animation/AnimationCurve.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "player/walker/CharacterInput.h"
#include "player/walker/Controller.h"

#include <cstdint>

namespace Engine
{
class FieldVisitor;
class RagdollMaster;
class Transform;
} // namespace Engine

namespace Wobbly
{

class CeilingDetector;
class Mover;

class WobblyWalkerController : public Controller
{
public:
    // The next controller state and the contact events that the change raises.
    struct StateDecision
    {
        ControllerState next = ControllerState::Falling;
        bool groundContactLost = false;
        bool groundContactRegained = false;
        bool ceilingContact = false;
    };
    // steep: the ground under a grounded mover is more than slopeLimit from up.
    static StateDecision DecideControllerState(ControllerState from, bool rising, bool grounded, bool steep,
                                               bool ceilingHit, bool firstJumping);

    // --- Controller ---
    Engine::Vector3 GetVelocity() override { return savedMovementVelocity; }
    Engine::Vector3 GetMovementVelocity() override { return savedMovementVelocity; }
    bool IsGrounded() override;

    virtual void Setup() {}
    virtual Engine::Vector3 CalculateMovementDirection();
    virtual bool IsJumpKeyPressed();

    bool IsSliding() const { return currentControllerState == ControllerState::Sliding; }
    Engine::Vector3 GetMomentum() const;
    void addImpulseForce(Engine::Vector3 force) { outSideImpulseForce += force; }
    void addMovement(Engine::Vector3 delta);
    void resetSpeed();
    void setMovementScale(float scale) { movementScale = scale; }
    void EnableInput(bool enable) { enableInput = enable; }
    void SetInput(CharacterInput* input) { characterInput = input; }
    float getReduceRate();
    // A signed speed moved toward a target: up by moveSpeedUpACC, down by moveSpeedCutACC x
    // (1 - groundSmoothness), per second of frame time; the result keeps the old speed's sign.
    float speedUpAndCut(float speed, float target) const;
    float GroundSmoothness() const { return groundSmoothness; }
    void SetGroundSmoothness(float value);
    ControllerState CurrentControllerState() const { return currentControllerState; }

    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void Fields(Engine::FieldVisitor& f);

    // --- references ---
    Mover* mover = nullptr;
    CharacterInput* characterInput = nullptr;
    CeilingDetector* ceilingDetector = nullptr;
    Engine::Ref<Engine::Transform> cameraTransform;
    Engine::Ref<Engine::RagdollMaster> ragdollMaster;
    Engine::Ref<Engine::Transform> pelvisPosition;

    // --- jump key ---
    bool jumpKeyWasPressed = false;
    bool jumpKeyIsPressed = false;
    bool isFirstJumping = false;
    bool isDoubleJumping = false;

    // --- movement ---
    float movementSpeed = 7.0f;
    float startPower = 0.5f;
    float stopPower = 0.2f;
    float movementScale = 1.0f;
    float airControl = 0.4f;
    float moveSpeedUpACC = 10.0f;
    float moveSpeedCutACC = 10.0f;
    bool enableInput = true;

    // --- jumping ---
    float jumpSpeed = 0.0f;
    int32_t jumpFrame = 0;
    float firstJumpSpeed = 10.0f;
    float doubleJumpSpeed = 10.0f;
    float jumpSpeedDrag = 1.0f;
    float jumpSpeedDrag2 = 1.0f;
    float currentJumpStartTime = 0.0f;

    // --- attack fall ---
    float attackFallSpeed = 0.0f;
    float attackMinSpeed = 5.0f;
    float attackMaxSpeed = 10.0f;
    float attackSpeedACC = 1.0f;

    // --- momentum and gravity ---
    Engine::Vector3 momentum;
    bool useLocalMomentum = false;
    float gravity = 30.0f;
    bool gravityEnable = true;
    float airFriction = 0.5f;
    float groundFriction = 100.0f;
    float slideGravity = 5.0f;
    float slopeLimit = 80.0f;

    // --- step results ---
    Engine::Vector3 currentVelocity;
    Engine::Vector3 savedVelocity;
    Engine::Vector3 savedMovementVelocity;
    ControllerState currentControllerState = ControllerState::Falling;
    bool lastFrameGrounded = false;

    // --- outside influence, cleared after each step ---
    Engine::Vector3 outSideImpulseForce;
    Engine::Vector3 outSideMovement;

    // --- knock-down ---
    bool isPlayerOutOfControl = false;
    float outOfControlTime = 0.0f;
    float minOutOfcontrolTime = 1.0f;

    // --- ragdoll test ---
    bool isRagdollEnabled = false;
    bool isResumeFinished = true;

    Engine::AnimationCurve forceReduceCurve;
    Engine::AnimationCurve forceReduceCurveOnGround;
    float reduceTime = 0.0f;

private:
    void UpdateJumpKey();
    void UpdatePhases();
    void UpdateRagdollTest();
    ControllerState DetermineControllerState();
    void HandleMomentum(float dt);
    void HandleJumping();
    void OnJumpStart();
    void OnGroundContactLost();
    void OnCeilingContact();
    Engine::Vector3 WorldMomentum() const;
    void SetWorldMomentum(Engine::Vector3 world);
    float PinWeight() const;
    void SetPinWeight(float weight);
    Engine::Routine ResumeRagdoll();

    float groundSmoothness = 0.0f;
    Engine::RoutineHandle resumeRoutine;
};

} // namespace Wobbly
