#pragma once
// The physics world of the running engine. Create one before the scene's objects: it plugs itself
// into the Runtime, which steps it at the fixed step, and becomes the world that colliders, bodies
// and the Physics queries use. With automatic stepping off the loop's steps do nothing and game
// code steps the world itself with Simulate.
#include "engine/loop/IPhysicsWorld.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class Collider;
class Joint;
class PhysicsWorldImpl;
class Rigidbody;

class PhysicsWorld final : public IPhysicsWorld
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world components join; none before one is created.
    static PhysicsWorld* Current();

    // IPhysicsWorld: the loop's fixed steps (skipped while automatic stepping is off).
    void Step(float deltaTime) override;
    void DispatchContacts() override;

    // One whole step now, its contact and trigger hooks included.
    void Simulate(float deltaTime);
    bool AutoSimulation() const { return autoSimulation_; }
    void SetAutoSimulation(bool on) { autoSimulation_ = on; }
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    uint64_t StepCount() const;
    // Queries made in this world so far (benchmarks read them): casts, a ray against one collider
    // included, and overlaps.
    uint64_t CastCount() const;
    uint64_t OverlapCount() const;
    // Solver iterations per step for contacts and for joints without their own count (Bullet's 10
    // unless set); fewer make knocked-down ragdolls cheaper and softer.
    int32_t DefaultSolverIterations();
    void SetDefaultSolverIterations(int32_t iterations);

    PhysicsWorldImpl& Impl() { return *impl_; }

    // Bookkeeping of the components that hold Bullet objects of this world.
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    void Register(Joint* joint);
    void Unregister(Joint* joint);
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    // Joints between this body and another let go (before the body goes).
    void ReleaseJointsOf(Rigidbody* body);
    // A joint joined or let go of its constraint: the next step tries to build it.
    void QueueJointBuild(Joint* joint);
    // A joint could not be built for want of this body (or of a body on this object): it is tried
    // again when such a body enters or leaves the world.
    void WaitForBody(Joint* joint, const void* bodyOrObject);
    // A body destroyed, in the world or not: joints connected to it are tried again, held by the world.
    void BodyDestroyed(const Rigidbody* body) { WakeJointsWaitingFor(body); }

private:
    class Dispatcher;

    void SyncIn(float deltaTime);
    void SyncOut();

    std::unique_ptr<PhysicsWorldImpl> impl_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    PhysicsWorld* previous_ = nullptr;
    bool autoSimulation_ = true;
    bool queriesHitTriggers_ = true;
    // Only the joints that may build now are visited: a ragdoll's balance takes its bodies in and out
    // of the world, and each such change visiting every joint of the battle was a step's cost.
    struct WaitingJoint
    {
        const void* key;
        Joint* joint;
    };
    void WakeJointsWaitingFor(const void* key);
    void StopWaiting(Joint* joint);
    void DropJoint(Joint* joint);
    std::vector<Joint*> jointsToBuild_;
    std::vector<Joint*> buildingJoints_;
    std::vector<WaitingJoint> jointsWaiting_;
    uint64_t nextJointSequence_ = 0;
    float jointsStep_ = 0.0f;
};

} // namespace Engine
