#pragma once
// The thin layer between a walker and the physics engine: it sizes the character's collider so that
// the lower part of the body (the step height) is left to a downward ground probe, owns that probe,
// decides whether the character is grounded, counts how long it has been airborne, and passes
// velocities, forces and moves to the character's rigid body.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/walker/Sensor.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class BoxCollider;
class CapsuleCollider;
class Collider;
class FieldVisitor;
class SphereCollider;
} // namespace Engine

namespace Wobbly
{

class Mover : public Engine::Component
{
public:
    float stepHeightRatio = 0.25f;
    float colliderHeight = 2.0f;
    float colliderThickness = 1.0f;
    // In units of colliderHeight.
    Engine::Vector3 colliderOffset;
    CastType sensorType = CastType::Raycast;
    // Probe radius as a share of half the thickness.
    float sensorRadiusModifier = 0.8f;
    int32_t currentLayer = 0;
    bool isInDebugMode = false;
    int32_t sensorArrayRows = 1;
    int32_t sensorArrayRayCount = 6;
    bool sensorArrayRowsAreOffset = false;
    bool isGrounded = false;
    float inSkyTime = 0.0f;
    bool IsUsingExtendedSensorRange = true;
    float baseSensorRange = 0.0f;

    void OnCreated() override;

    // time <= 0: the frame time.
    void CheckForGround(float time = 0.0f);
    void Check();
    void ResetGroundedState(float skyTime);

    bool IsGrounded() const { return isGrounded; }
    float getInSkyTime() const { return inSkyTime; }
    float getGroundDistance() const;
    Engine::Vector3 GetGroundNormal() const;
    Engine::Vector3 GetGroundPoint() const;
    Engine::Collider* GetGroundCollider() const;

    void RecalculateColliderDimensions();
    void RecalibrateSensor();
    void RecalculateSensorLayerMask();
    void SetExtendSensorRange(bool extended) { IsUsingExtendedSensorRange = extended; }
    void SetColliderHeight(float height);
    void SetStepHeightRatio(float ratio);
    Engine::Vector3 GetColliderCenter() const;

    // Body constraints: all frozen (true) or rotation frozen (false).
    void setFreeze(bool freeze);
    void setUseGravity(bool useGravity);
    void SetVelocity(Engine::Vector3 velocity);
    Engine::Vector3 GetVelocity() const;
    void SetAngularVelocity(Engine::Vector3 angularVelocity);
    Engine::Vector3 GetAngularVelocity() const;
    float GetSpeed() const { return GetVelocity().Magnitude(); }
    void resetSpeed() { SetVelocity(Engine::Vector3::Zero()); }
    void addForce(Engine::Vector3 force, Engine::ForceMode mode);
    void SetForce(Engine::Vector3 force) { addForce(force, Engine::ForceMode::VelocityChange); }
    void SetDrag(float drag);
    void MovePosition(Engine::Vector3 position);
    void SetPosition(Engine::Vector3 position);
    Engine::Vector3 GetPosition() const;

    Engine::Rigidbody* GetRigidbody() const { return rig.Get(); }
    Engine::Collider* GetCollider() const { return col.Get(); }
    Sensor* GetSensor() const { return sensor.get(); }

    void Fields(Engine::FieldVisitor& f);

private:
    void Setup();
    void FindComponents();

    Engine::Ref<Engine::Collider> col;
    Engine::Ref<Engine::Rigidbody> rig;
    Engine::Ref<Engine::BoxCollider> boxCollider;
    Engine::Ref<Engine::SphereCollider> sphereCollider;
    Engine::Ref<Engine::CapsuleCollider> capsuleCollider;
    std::unique_ptr<Sensor> sensor;
};

} // namespace Wobbly
