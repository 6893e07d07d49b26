#pragma once
// A simulated body. Its pose is the object's transform: the world writes the transform back after
// each step and takes a transform that game code moved as a teleport (kinematic bodies: as a move).
// Forces and impulses added between steps act at the next step. Centre of mass: the object's origin.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class FieldVisitor;
class PhysicsWorld;
struct BodyProxy;

enum class ForceMode : int32_t
{
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    Acceleration = 5,
};

// Flag values as level data stores them. Axes are world axes.
enum class RigidbodyConstraints : int32_t
{
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

enum class CollisionDetectionMode : int32_t
{
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

class Rigidbody : public Component
{
public:
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: each step scales velocity by 1 / (1 + drag * step).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return static_cast<RigidbodyConstraints>(constraints_); }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode GetCollisionDetectionMode() const { return detectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Most speed the body leaves a step's start with, after the impulses added since the last step
    // (0: no limit).
    float MaxLinearVelocity() const { return maxLinearVelocity_; }
    void SetMaxLinearVelocity(float speed);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 angularVelocity);
    float Speed() const { return Velocity().Magnitude(); }

    // The body's pose in the simulation; setting it teleports the body and its transform.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    // Kinematic bodies travel there during the next step and carry what rests on them; dynamic
    // bodies are placed there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes away from `explosionPosition`, weaker with distance (none beyond the radius; a radius
    // of 0 reaches everywhere at full force). The upwards modifier lowers the centre for the
    // direction, lifting the body.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    void Fields(FieldVisitor& f);

    BodyProxy* Proxy() const { return proxy_; }

private:
    friend class PhysicsWorld;

    void Create();
    void Release();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int32_t constraints_ = 0;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    float maxLinearVelocity_ = 0.0f;

    BodyProxy* proxy_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    // The transform pose after the last write-back, to notice game code moving the object.
    Vector3 lastPosition_;
    Quaternion lastRotation_;
    int lastLayer_ = 0;
    // A kinematic body last moved to its transform's pose (not by MovePosition/MoveRotation): the
    // step leaves it there, so nothing is written back, which would undo a move of its parent made
    // earlier in the same write-back.
    bool followsTransform_ = false;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
};

} // namespace Engine
