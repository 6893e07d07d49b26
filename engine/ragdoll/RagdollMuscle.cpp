#include "engine/ragdoll/RagdollMuscle.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Transform.h"

namespace Engine
{

Transform* RagdollMuscle::GetTransform() const
{
    Rigidbody* rb = rigidbody.Get();
    return rb ? rb->GetTransform() : nullptr;
}

void RagdollMuscle::MoveToTarget()
{
    Transform* t = target.Get();
    Rigidbody* rb = rigidbody.Get();
    if (!t || !rb)
        return;
    Vector3 p = t->Position();
    Quaternion r = t->Rotation();
    rb->GetTransform()->SetPositionAndRotation(p, r);
    rb->SetPosition(p);
    rb->SetRotation(r);
    if (!rb->IsKinematic())
    {
        rb->SetVelocity(Vector3::Zero());
        rb->SetAngularVelocity(Vector3::Zero());
    }
    targetVelocity = Vector3::Zero();
    lastTargetPosition = p;
    lastTargetRotation = r;
    previousTargetRotation = r;
    sampledDeltaTime = 0.0f;
}

void RagdollMuscle::ClearVelocities()
{
    targetVelocity = Vector3::Zero();
    sampledDeltaTime = 0.0f;
    if (Transform* t = target.Get())
    {
        lastTargetPosition = t->Position();
        lastTargetRotation = t->Rotation();
    }
    previousTargetRotation = lastTargetRotation;
}

void RagdollMuscle::RecordMuscleForce(Vector3 force, Vector3 position, bool withPosition)
{
    recordedForces.push_back({force, position, withPosition});
}

void RagdollMuscle::ReApplyForces()
{
    Rigidbody* rb = rigidbody.Get();
    if (!rb)
        return;
    for (const RecordedForce& f : recordedForces)
    {
        if (f.withPosition)
            rb->AddForceAtPosition(f.force, f.position, ForceMode::Force);
        else
            rb->AddForce(f.force, ForceMode::VelocityChange);
    }
}

void RagdollMuscle::Resolve()
{
    resolved.body = rigidbody.Get();
    resolved.bodyTransform = resolved.body != nullptr ? resolved.body->GetTransform() : nullptr;
    resolved.target = target.Get();
}

void RagdollMuscle::SampleTarget(Transform* t, float deltaTime)
{
    if (!t || deltaTime <= 0.0f)
        return;
    Vector3 p = t->Position();
    Quaternion r = t->Rotation();
    targetVelocity = (p - lastTargetPosition) / deltaTime;
    lastTargetPosition = p;
    previousTargetRotation = lastTargetRotation;
    lastTargetRotation = r;
    sampledDeltaTime = deltaTime;
}

Vector3 RagdollMuscle::TargetAngularVelocity() const
{
    if (sampledDeltaTime <= 0.0f)
        return Vector3::Zero();
    float angle = 0.0f;
    Vector3 axis;
    (lastTargetRotation * previousTargetRotation.Inverse()).ToAngleAxis(angle, axis);
    if (angle > 180.0f)
        angle -= 360.0f;
    return axis * (angle * Mathf::Deg2Rad / sampledDeltaTime);
}

void RagdollMuscle::Fields(FieldVisitor& f)
{
    f.Field("rigidbody", rigidbody);
    f.Field("joint", joint);
    f.Field("colliders", colliders);
    f.Field("target", target);
    f.Field("group", group);
    f.Field("pinWeight", pinWeight);
    f.Field("muscleWeight", muscleWeight);
}

} // namespace Engine
