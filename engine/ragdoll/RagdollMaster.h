#pragma once
// The master of an active ragdoll: its muscles follow the target skeleton under `targetRoot` (the
// character). Modes: active (the balance behaviour decides), kinematic (muscles follow their targets
// as kinematic bodies), disabled (held off: kinematic, no balance decisions).
//
// Cost: while pinned the muscles are kinematic bodies moved onto their targets, so a balanced crowd
// costs almost nothing to simulate; they become dynamic only while knocked down or getting up.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMuscle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{

enum class RagdollMode : int32_t
{
    Active = 0,
    Kinematic = 1,
    Disabled = 2,
};

// What the muscle bodies are while the ragdoll is pinned (or held off): kinematic bodies in the
// physics world that push other bodies and can be hit, or no bodies at all (the muscles are plain
// transforms on their targets, and the capsule of the character does the colliding), which is what
// lets a full lobby of balanced characters cost next to nothing.
enum class PinnedBodies : int32_t
{
    Kinematic = 0,
    Removed = 1,
};

class RagdollMaster : public Component
{
public:
    // Before the characters' own physics steps, so that their forces land on the current bodies.
    static constexpr int kExecutionOrder = -50;

    std::vector<RagdollMuscle> muscles;
    Ref<Transform> targetRoot;
    std::vector<RagdollBehaviour*> behaviours;
    bool isPlayerJump = false;
    // Most units per second the target root is dragged after the body while knocked down (0: not dragged).
    float targetRootSpeedLimit = 0.0f;
    float upperBodyLooseBalanceDuration = 0.5f;
    // Most speed of a muscle body. A knock-back goes to every muscle as a velocity change (a character's
    // push is 100 units per second, more on the limbs) and adds to what the body already had, which
    // would otherwise throw it hundreds of metres off the level; even 40 slid a pushed body 40 m down
    // the course, past the next path switches or off the level's edge. A little above a run, so a
    // character falls with its own speed.
    float maxRigidbodyVelocity = 12.0f;
    float looseBalanceTimer = 0.0f;
    bool isInLooseBalanceRecovery = false;
    bool isFreezeByItem = false;
    bool isRemoteCopy = false;
    int32_t headMuscleIndex = -1;
    PinnedBodies pinnedBodies = PinnedBodies::Removed;

    RagdollMode Mode() const { return mode; }
    void SetMode(RagdollMode next);
    RagdollBehaviour* Behaviour() const { return behaviours.empty() ? nullptr : behaviours.front(); }
    // Finds the behaviours on child objects and adds a collision broadcaster to every muscle.
    void Setup();
    // Takes the master's object out of the character's hierarchy: the body simulates in world space.
    void DetachFromParent();

    // --- forces ---
    // On every muscle body; vectors of length 0.01 or less are dropped. A pinned ragdoll with its velocity
    // check on loses balance first when the velocity change reaches the behaviour's knockOutVelocity.
    void AddForceToRagdoll(Vector3 force, ForceMode mode);
    // A hit on one muscle (recorded for re-application after a correction).
    void AddForceToMuscle(int32_t index, Vector3 force, Vector3 position, ForceMode mode);
    // A muscle's contact with something else at this relative speed.
    void OnMuscleHit(int32_t index, float relativeSpeed);

    // --- poses ---
    // The target root goes to the pose, then every muscle to its target.
    void Teleport(Vector3 position, Quaternion rotation, bool moveToTarget = true);
    void SnapMusclesToTargets();
    Vector3 GetPelvisUpVector() const;
    bool CheckIfOutOfOrder() const;

    // --- command correction and items ---
    void FreezeMuscles();
    void UnfreezeMuscles();
    void ReApplyForceOnMuscle();
    void Frozen(bool enable);
    void StopAni();

    // --- partial loss of balance on bumps ---
    static constexpr float kLooseBalancePinWeight = 0.6f;
    static constexpr float kLooseBalanceRecoveredPinWeight = 0.98f;
    void EnterUpperBodyLooseBalanceState();
    void ExitUpperBodyLooseBalanceState();
    void ResetUpperBodyLooseBalanceState();
    // How long the state lasts on a master that only its own step recovers (a copy whose walker does not
    // step it): the hold, then the weights' climb at one a second.
    float LooseBalanceSeconds() const
    {
        return upperBodyLooseBalanceDuration + (kLooseBalanceRecoveredPinWeight - kLooseBalancePinWeight);
    }

    // --- ground contact of the walker ---
    void SetIsGrounded(bool value);
    bool IsGrounded() const { return grounded; }
    bool leftGround = false;
    bool isTouchGround = false;
    Vector3 leftGroundPosition;

    // Sets the behaviour's can-regain-pin-speed and can-get-up; false (on a copy simulated here) lifts
    // itself again after one second, restarting that wait on every call.
    void SetCanRegainPinSpeed(bool value);

    // Called by the behaviour when its state changes.
    void OnPinStateChanged(RagdollPinState from, RagdollPinState to);
    // Pulls the muscles toward their targets with this weight (getting up).
    void PinMuscles(float weight, float deltaTime);
    float TotalMass() const;

    void OnPhysicsStep() override;
    void OnDestroyed() override;
    // Content: the muscles, the pinned-body mode and the head muscle.
    void Fields(FieldVisitor& f);

private:
    struct SavedMuscle
    {
        Vector3 position;
        Vector3 velocity;
        Quaternion rotation;
        Vector3 angularVelocity;
        bool wasKinematic = false;
    };

    enum class BodyState
    {
        Unset,
        Dynamic,
        Kinematic,
        Off,
    };
    void ApplyBodies(BodyState state);
    void ApplyBodiesForState();
    void FollowTargets();
    void FollowSampledTargets();
    bool Simulated() const;

    RagdollMode mode = RagdollMode::Active;
    bool grounded = false;
    bool frozenForCorrection = false;
    BodyState bodyState = BodyState::Unset;
    std::vector<SavedMuscle> saved;
    // ObjectsGoneCount when the muscles' pointers were last looked up.
    uint64_t resolvedAt = UINT64_MAX;
    size_t resolvedMuscles = 0;
};

} // namespace Engine
