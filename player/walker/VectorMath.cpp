/*
 * Splits, rotates and measures vectors without keeping state. Only the two Increment functions
 * depend on the frame time.
 */
#include "player/walker/VectorMath.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"

namespace Wobbly
{

using Engine::Vector3;

namespace
{
Vector3 Unit(Vector3 d)
{
    return d.SqrMagnitude() == 1.0f ? d : d.Normalized();
}
} // namespace

float VectorMath::GetAngle(Vector3 a, Vector3 b, Vector3 up)
{
    const float angle = Vector3::Angle(a, b);
    // With up = +y, going from +z to +x gives 90 and from +x to +z gives -90.
    return Vector3::Dot(up, Vector3::Cross(a, b)) < 0.0f ? -angle : angle;
}

float VectorMath::GetDotProduct(Vector3 v, Vector3 d)
{
    return Vector3::Dot(v, Unit(d));
}

Vector3 VectorMath::RemoveDotVector(Vector3 v, Vector3 d)
{
    const Vector3 n = Unit(d);
    return v - n * Vector3::Dot(v, n);
}

Vector3 VectorMath::ExtractDotVector(Vector3 v, Vector3 d)
{
    const Vector3 n = Unit(d);
    return n * Vector3::Dot(v, n);
}

Vector3 VectorMath::RotateVectorOntoPlane(Vector3 v, Vector3 planeNormal, Vector3 up)
{
    return Engine::Quaternion::FromToRotation(up, planeNormal) * v;
}

// direction must have unit length, as it is used unnormalised both in the dot product and in the
// offset.
Vector3 VectorMath::ProjectPointOntoLine(Vector3 start, Vector3 direction, Vector3 point)
{
    return start + direction * Vector3::Dot(point - start, direction);
}

float VectorMath::IncrementValueTowardTarget(float value, float speed, float target)
{
    return Engine::Mathf::MoveTowards(value, target, speed * Engine::Time::DeltaTime());
}

Vector3 VectorMath::IncrementVectorLengthTowardTargetLength(Vector3 v, float speed, float targetLength)
{
    const float length = v.Magnitude();
    // A zero vector has no direction to grow along and would divide by zero below.
    if (length == targetLength || length == 0.0f)
        return v;
    const float next = IncrementValueTowardTarget(length, speed, targetLength);
    // From length 5 toward 3 at speed 10 over 0.1 s, next is 4 and v is scaled by 0.8.
    return v * (next / length);
}

} // namespace Wobbly
