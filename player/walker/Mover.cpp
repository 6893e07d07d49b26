/*
 * Sizes a character's collider, probes the ground below it and forwards motion to its rigid body.
 * Creation finds or adds the components, builds the probe, then sizes the collider, which in turn
 * calibrates the probe. After that CheckForGround is the regular entry: it refreshes the layer
 * mask if needed, casts through Check and updates the airborne time. The ground getters report the
 * last cast, so they are only as fresh as the last check. Without a body or probe, calls do
 * nothing or return neutral values.
 */
#include "player/walker/Mover.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"

namespace Wobbly
{

using Engine::Vector3;

void Mover::OnCreated()
{
    Setup();
}

// The order matters: the sensor needs the collider, and the sizing calibrates the sensor only if
// it already exists. Sizing first would leave baseSensorRange at 0.
void Mover::Setup()
{
    FindComponents();
    sensor = std::make_unique<Sensor>(GetTransform(), col.Get());
    RecalculateColliderDimensions();
}

void Mover::FindComponents()
{
    Engine::SceneObject* object = GetSceneObject();
    col = object->GetComponent<Engine::Collider>();
    if (!col)
        col = object->AddComponent<Engine::CapsuleCollider>();
    rig = object->GetComponent<Engine::Rigidbody>();
    if (!rig)
        rig = object->AddComponent<Engine::Rigidbody>();
    // Looked up after the fallback above, so a capsule added there is found too. A shape that is
    // absent leaves its reference empty and is skipped when sizing.
    boxCollider = object->GetComponent<Engine::BoxCollider>();
    sphereCollider = object->GetComponent<Engine::SphereCollider>();
    capsuleCollider = object->GetComponent<Engine::CapsuleCollider>();
    if (rig)
        rig->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
}

// Only settings are visited. isGrounded, inSkyTime, currentLayer and baseSensorRange are left out
// because they are computed at run time.
void Mover::Fields(Engine::FieldVisitor& f)
{
    f.Field("stepHeightRatio", stepHeightRatio);
    f.Field("colliderHeight", colliderHeight);
    f.Field("colliderThickness", colliderThickness);
    f.Field("colliderOffset", colliderOffset);
    f.Field("sensorType", sensorType);
    f.Field("sensorRadiusModifier", sensorRadiusModifier);
    f.Field("isInDebugMode", isInDebugMode);
    f.Field("sensorArrayRows", sensorArrayRows);
    f.Field("sensorArrayRayCount", sensorArrayRayCount);
    f.Field("sensorArrayRowsAreOffset", sensorArrayRowsAreOffset);
    f.Field("IsUsingExtendedSensorRange", IsUsingExtendedSensorRange);
}

void Mover::RecalculateColliderDimensions()
{
    if (!col)
    {
        // Tries once more to find or add a collider, and gives up with a warning only if that
        // fails too.
        FindComponents();
        if (!col)
        {
            Engine::Log::Warning("There is no collider attached to " + GetSceneObject()->GetName() + "!");
            return;
        }
    }
    const float h = colliderHeight;
    const float t = colliderThickness;
    const float s = stepHeightRatio;
    const Vector3 o = colliderOffset;
    if (Engine::BoxCollider* box = boxCollider.Get())
    {
        // Lifts the bottom by the step height and keeps the top in place. With height 2, ratio
        // 0.25 and no offset, the box is 1.5 high with its centre at 0.25, so it spans -0.5 to 1
        // instead of -1 to 1.
        Vector3 center = o * h;
        center.y += s * h * 0.5f;
        box->SetSize({t, h * (1.0f - s), t});
        box->SetCenter(center);
    }
    if (Engine::SphereCollider* sphere = sphereCollider.Get())
    {
        // Same idea as the box: height 2 and ratio 0.25 give radius 0.75 at y 0.25, again spanning
        // -0.5 to 1. The thickness plays no part.
        float radius = h / 2.0f;
        Vector3 center = o * h;
        center.y += s * radius;
        sphere->SetCenter(center);
        sphere->SetRadius(radius * (1.0f - s));
    }
    if (Engine::CapsuleCollider* capsule = capsuleCollider.Get())
    {
        // The capsule keeps its full height and is only raised.
        Vector3 center = o * h;
        center.y += s * h * 0.5f;
        // The radius may not exceed half the height: height 0.8 with thickness 1 gives 0.4, not
        // 0.5.
        float radius = t / 2.0f;
        if (h / 2.0f < radius)
            radius = h / 2.0f;
        capsule->SetHeight(h);
        capsule->SetCenter(center);
        capsule->SetRadius(radius);
    }
    if (sensor)
        RecalibrateSensor();
}

// Copies the probe settings to the sensor and derives its origin, radius and range. A change to
// sensorType, the radius modifier or the array fields has no effect on the probe until this runs
// again.
void Mover::RecalibrateSensor()
{
    if (!sensor)
        return;
    // The collider's centre in local space (its bounds centre for these shapes; the bounds are not
    // known before the collider joins the world).
    Vector3 localCenter;
    if (const Engine::CapsuleCollider* capsule = capsuleCollider.Get())
        localCenter = capsule->Center();
    else if (const Engine::BoxCollider* box = boxCollider.Get())
        localCenter = box->Center();
    else if (const Engine::SphereCollider* sphere = sphereCollider.Get())
        localCenter = sphere->Center();
    else if (col)
        localCenter = GetTransform()->InverseTransformPoint(col->GetBounds().center);
    sensor->SetCastOrigin(GetTransform()->TransformPoint(localCenter));
    sensor->SetCastDirection(CastDirection::Down);
    RecalculateSensorLayerMask();
    sensor->castType = sensorType;

    // Thickness 1 and modifier 0.8 give 0.4. The clamp keeps the radius above zero and just under
    // the collider's half height.
    float radius = colliderThickness / 2.0f * sensorRadiusModifier;
    constexpr float kSafety = 0.999f;
    if (const Engine::BoxCollider* box = boxCollider.Get())
        radius = Engine::Mathf::Clamp(radius, 0.001f, box->Size().y / 2.0f * kSafety);
    else if (const Engine::SphereCollider* sphere = sphereCollider.Get())
        radius = Engine::Mathf::Clamp(radius, 0.001f, sphere->Radius() * kSafety);
    else if (const Engine::CapsuleCollider* capsule = capsuleCollider.Get())
        radius = Engine::Mathf::Clamp(radius, 0.001f, capsule->Height() / 2.0f * kSafety);
    sensor->sphereCastRadius = radius;

    // Height 2 and radius 0.4 give 0.8 at scale 1, and 1.6 + 0.2 = 1.8 at scale 2. Only the
    // object's own z scale counts, so the scale is taken to be uniform.
    const float k = GetTransform()->LocalScale().z;
    const float h = colliderHeight;
    baseSensorRange = (h - radius) / 2.0f * k + h * (k - 1.0f) * 0.1f;
    sensor->castLength = baseSensorRange;

    sensor->ArrayRows = sensorArrayRows;
    sensor->arrayRayCount = sensorArrayRayCount;
    sensor->offsetArrayRows = sensorArrayRowsAreOffset;
    sensor->isInDebugMode = isInDebugMode;
    sensor->calculateRealDistance = true;
    sensor->calculateRealSurfaceNormal = true;
    // Comes last because the ray positions depend on the rows, ray count and offset set above.
    sensor->RecalibrateRaycastArrayPositions();
}

// The probe sees the layers the object itself collides with. The layer is remembered so that
// CheckForGround can notice a change.
void Mover::RecalculateSensorLayerMask()
{
    const int layer = GetSceneObject()->GetLayer();
    int32_t mask = Engine::Physics::GetLayerCollisionMask(layer);
    const int ignoreRaycast = Engine::PhysicsLayers::NameToLayer("Ignore Raycast");
    // A negative index means there is no such layer, and shifting by it would be undefined.
    if (ignoreRaycast >= 0)
        mask &= ~(1 << ignoreRaycast);
    if (sensor)
        sensor->layermask = mask;
    currentLayer = layer;
}

void Mover::Check()
{
    if (!sensor)
        return;
    // Starts again from the base range on each check; adding to the previous length would make the
    // probe grow. With the defaults, 0.8 + 2 x 0.25 = 1.3.
    sensor->castLength = baseSensorRange;
    if (IsUsingExtendedSensorRange)
        sensor->castLength += colliderHeight * stepHeightRatio;
    sensor->Cast();
    isGrounded = sensor->HasDetectedHit();
}

void Mover::CheckForGround(float time)
{
    if (currentLayer != GetSceneObject()->GetLayer())
        RecalculateSensorLayerMask();
    Check();
    if (time <= 0.0f)
        time = Engine::Time::DeltaTime();
    // Each call adds its time while airborne, so two calls in one step count that step twice. With
    // steps of 0.02, the first airborne check gives 0.02 and the second 0.04.
    inSkyTime = isGrounded ? 0.0f : inSkyTime + time;
}

void Mover::ResetGroundedState(float skyTime)
{
    Check();
    // Kept even if the cast found ground; the next CheckForGround then zeroes it, or adds to it in
    // the air.
    inSkyTime = skyTime;
}

float Mover::getGroundDistance() const
{
    return sensor ? sensor->GetGroundDistance() : 0.0f;
}

Vector3 Mover::GetGroundNormal() const
{
    return sensor ? sensor->GetNormal() : Vector3::Up();
}

Vector3 Mover::GetGroundPoint() const
{
    return sensor ? sensor->GetPosition() : Vector3::Zero();
}

Engine::Collider* Mover::GetGroundCollider() const
{
    return sensor ? sensor->GetCollider() : nullptr;
}

void Mover::SetColliderHeight(float height)
{
    // Writing colliderHeight directly and then passing the same value here returns early, without
    // resizing.
    if (colliderHeight == height)
        return;
    colliderHeight = height;
    RecalculateColliderDimensions();
}

void Mover::SetStepHeightRatio(float ratio)
{
    stepHeightRatio = Engine::Mathf::Clamp01(ratio);
    RecalculateColliderDimensions();
}

Vector3 Mover::GetColliderCenter() const
{
    return col ? col->GetBounds().center : GetTransform()->Position();
}

void Mover::setFreeze(bool freeze)
{
    // Unfreezing goes back to frozen rotation, not to no constraints, so contacts cannot tip the
    // character over.
    if (rig)
        rig->SetConstraints(freeze ? Engine::RigidbodyConstraints::FreezeAll
                                   : Engine::RigidbodyConstraints::FreezeRotation);
}

void Mover::setUseGravity(bool useGravity)
{
    if (rig)
        rig->SetUseGravity(useGravity);
}

void Mover::SetVelocity(Vector3 velocity)
{
    if (rig)
        rig->SetVelocity(velocity);
}

Vector3 Mover::GetVelocity() const
{
    return rig ? rig->Velocity() : Vector3::Zero();
}

void Mover::SetAngularVelocity(Vector3 angularVelocity)
{
    if (rig)
        rig->SetAngularVelocity(angularVelocity);
}

Vector3 Mover::GetAngularVelocity() const
{
    return rig ? rig->AngularVelocity() : Vector3::Zero();
}

void Mover::addForce(Vector3 force, Engine::ForceMode mode)
{
    if (rig)
        rig->AddForce(force, mode);
}

void Mover::SetDrag(float drag)
{
    if (rig)
        rig->SetDrag(drag);
}

void Mover::MovePosition(Vector3 position)
{
    if (rig)
        rig->MovePosition(position);
}

// Unlike MovePosition, this still works without a body, by moving the transform; GetPosition falls
// back the same way.
void Mover::SetPosition(Vector3 position)
{
    if (rig)
        rig->SetPosition(position);
    else
        GetTransform()->SetPosition(position);
}

Vector3 Mover::GetPosition() const
{
    return rig ? rig->Position() : GetTransform()->Position();
}

} // namespace Wobbly
