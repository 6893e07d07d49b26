#pragma once
// One muscle of an active ragdoll: a physical body (with its joint and colliders) that follows a target
// transform of the animated skeleton, weighted by its pin weight and pin-weight multiplier.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

#include <cstdint>

#include <vector>

namespace Engine
{

class FieldVisitor;

class Collider;
class Joint;
class Transform;

enum class MuscleGroup : int32_t
{
    Hips = 0,
    Spine = 1,
    Head = 2,
    Arm = 3,
    Hand = 4,
    Leg = 5,
    Foot = 6,
    Tail = 7,
    Prop = 8,
};

class RagdollMuscle
{
public:
    struct RecordedForce
    {
        Vector3 force;
        Vector3 position;
        bool withPosition = false;
    };

    Ref<Rigidbody> rigidbody;
    Ref<Joint> joint;
    std::vector<Ref<Collider>> colliders;
    Ref<Transform> target;
    MuscleGroup group = MuscleGroup::Hips;
    float pinWeight = 1.0f;
    float pinWeightMultiplier = 1.0f;
    float muscleWeight = 1.0f;
    // Contacts the muscle is in, kept by its collision broadcaster.
    int32_t collisionCount = 0;
    std::vector<RecordedForce> recordedForces;

    // The muscle's own transform (its body's object), or null.
    Transform* GetTransform() const;
    // The body, its transform and the target as raw pointers, looked up by the master whenever an
    // object has gone since the last look-up (ObjectsGoneCount): reading them through their handles
    // is a cache miss each, for every muscle every step.
    struct Resolved
    {
        Rigidbody* body = nullptr;
        Transform* bodyTransform = nullptr;
        Transform* target = nullptr;
    };
    Resolved resolved;
    void Resolve();

    // The muscle and its body go to the target's pose; tracked velocities are cleared.
    void MoveToTarget();
    // Drops the tracked target velocities and samples the target's pose afresh.
    void ClearVelocities();
    void RecordMuscleForce(Vector3 force, Vector3 position, bool withPosition);
    // Adds the recorded forces again: with a position in the plain force mode, without as a velocity change.
    void ReApplyForces();

    // Tracked target motion, sampled once per physics step. The spin is worked out only when a body
    // takes it over (a knock-down), not every step.
    Vector3 targetVelocity;
    Vector3 lastTargetPosition;
    Quaternion lastTargetRotation = Quaternion::Identity();
    Quaternion previousTargetRotation = Quaternion::Identity();
    float sampledDeltaTime = 0.0f;
    void SampleTarget(float deltaTime) { SampleTarget(target.Get(), deltaTime); }
    void SampleTarget(Transform* t, float deltaTime);
    Vector3 TargetAngularVelocity() const;

    // Content: the body, joint, colliders and target of the muscle by reference, its group and weights.
    void Fields(FieldVisitor& f);
};

} // namespace Engine
