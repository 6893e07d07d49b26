/*
 * Casts from an origin kept in local space along one of six local axes and stores what was hit for
 * the getters to read. Cast clears the previous result, turns origin and direction into world
 * space and hands them to the ray, sphere or ring-array routine. Array casts use start points
 * built by RecalibrateRaycastArrayPositions, so that must run first, and again after the ring
 * settings or the radius change. Each Physics query passes over trigger colliders and the ignore
 * list.
 */
#include "player/walker/Sensor.h"

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Wobbly
{

using Engine::Collider;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::RaycastHit;
using Engine::Vector3;

namespace
{
// Room for the centre and the rays of the usual rings, so that casts never grow the lists.
constexpr size_t kHitCapacity = 32;
} // namespace

Sensor::Sensor(Engine::Transform* transform, Collider* collider) : tr(transform)
{
    hitColliders.reserve(kHitCapacity);
    hitTransforms.reserve(kHitCapacity);
    arrayNormals.reserve(kHitCapacity);
    arrayPoints.reserve(kHitCapacity);
    if (collider != nullptr)
        ignoreList.push_back(collider);
}

// Replaces the whole list, so the collider given to the constructor stays ignored only if the new
// list holds it too.
void Sensor::SetIgnoredColliders(const std::vector<const Collider*>& colliders)
{
    ignoreList = colliders;
}

void Sensor::ResetFlags()
{
    hasDetectedHit = false;
    hitPosition = Vector3::Zero();
    // With no hit the normal faces back along the cast, so a downward probe reports the
    // character's up.
    hitNormal = -WorldDirection();
    hitDistance = 0.0f;
    hitColliders.clear();
    hitTransforms.clear();
}

Vector3 Sensor::WorldDirection() const
{
    if (tr == nullptr)
        return Vector3::Zero();
    switch (castDirection)
    {
    case CastDirection::Forward:
        return tr->Forward();
    case CastDirection::Right:
        return tr->Right();
    case CastDirection::Up:
        return tr->Up();
    case CastDirection::Backward:
        return -tr->Forward();
    case CastDirection::Left:
        return -tr->Right();
    case CastDirection::Down:
        return -tr->Up();
    }
    return Vector3::Zero();
}

void Sensor::SetCastOrigin(Vector3 point)
{
    if (tr == nullptr)
        return;
    origin = tr->InverseTransformPoint(point);
}

void Sensor::SetCastDirection(CastDirection direction)
{
    if (tr == nullptr)
        return;
    castDirection = direction;
}

// Ring i lies at (i + 1) / rows of the radius, in the local XZ plane. With 3 rows, 9 rays and
// radius 0.2 the rings have 9, 18 and 27 points at about 0.067, 0.133 and 0.2, which makes 55 with
// the centre.
void Sensor::GetRaycastStartPositions(int32_t rows, int32_t rays, bool offset, float radius,
                                      std::vector<Vector3>& out)
{
    out.clear();
    out.push_back(Vector3::Zero());
    for (int32_t i = 0; i < rows; ++i)
    {
        const int32_t n = (i + 1) * rays;
        const float fraction = static_cast<float>(i + 1) / static_cast<float>(rows);
        const float step = 360.0f / static_cast<float>(n);
        for (int32_t j = 0; j < n; ++j)
        {
            float angle = static_cast<float>(j) * step;
            // Shifts the first, third and later odd rings by half a step, so 9 rays 40 degrees
            // apart start at 20 instead of 0.
            if (offset && i % 2 == 0)
                angle += step * 0.5f;
            const float a = angle * Engine::Mathf::Deg2Rad;
            out.push_back({std::cos(a) * fraction * radius, 0.0f, std::sin(a) * fraction * radius});
        }
    }
}

void Sensor::RecalibrateRaycastArrayPositions()
{
    GetRaycastStartPositions(ArrayRows, arrayRayCount, offsetArrayRows, sphereCastRadius,
                             raycastArrayStartPositions);
    // The default settings give 55 points against the 32 reserved, so the result lists grow here
    // instead of during a cast.
    if (arrayNormals.capacity() < raycastArrayStartPositions.size())
    {
        arrayNormals.reserve(raycastArrayStartPositions.size());
        arrayPoints.reserve(raycastArrayStartPositions.size());
        hitColliders.reserve(raycastArrayStartPositions.size());
        hitTransforms.reserve(raycastArrayStartPositions.size());
    }
}

void Sensor::AddHit(Collider* collider)
{
    hitColliders.push_back(collider);
    hitTransforms.push_back(collider != nullptr ? collider->GetTransform() : nullptr);
}

void Sensor::Cast()
{
    ResetFlags();
    if (tr == nullptr)
        return;
    const Vector3 d = WorldDirection();
    const Vector3 p = tr->TransformPoint(origin);
    switch (castType)
    {
    case CastType::Raycast:
        CastRay(p, d);
        break;
    case CastType::Spherecast:
        CastSphere(p, d);
        break;
    case CastType::RaycastArray:
        CastRayArray(p, d);
        break;
    default:
        hasDetectedHit = false;
        break;
    }
}

void Sensor::CastRay(Vector3 p, Vector3 d)
{
    // The nearest hit is the one the probe keeps, so the single-hit ray is all it needs. A walker on
    // the ground finds it within the probe's length; the long ray, which crosses the bounds of
    // everything below, only measures the drop under one in the air.
    RaycastHit hit;
    if (!Physics::Raycast(p, d, hit, castLength, layermask, QueryTriggerInteraction::Ignore, ignoreList) &&
        !Physics::Raycast(p, d, hit, kGroundDistanceRange, layermask, QueryTriggerInteraction::Ignore,
                          ignoreList))
        return;
    // Written even when the hit came from the long ray: ground at 4 with a castLength of 1 gives a
    // ground distance of 4 and no detected hit. If both rays miss, the earlier value stays.
    groundDistance = hit.distance;
    hasDetectedHit = groundDistance <= castLength;
    if (!hasDetectedHit)
        return;
    hitPosition = hit.point;
    hitNormal = hit.normal;
    hitDistance = hit.distance;
    AddHit(hit.collider);
}

void Sensor::CastSphere(Vector3 p, Vector3 d)
{
    RaycastHit hit;
    // The sweep is shortened by the radius because the sphere's front is already that far ahead:
    // with length 1 and radius 0.2 the centre travels at most 0.8, and adding 0.2 back below gives
    // at most 1.
    if (!Physics::SphereCast(p, sphereCastRadius, d, hit, castLength - sphereCastRadius, layermask,
                             QueryTriggerInteraction::Ignore, ignoreList))
        return;
    hasDetectedHit = true;
    hitPosition = hit.point;
    hitNormal = hit.normal;
    AddHit(hit.collider);
    hitDistance = hit.distance + sphereCastRadius;
    if (calculateRealDistance)
        hitDistance = Vector3::Project(p - hitPosition, d).Magnitude();
    if (calculateRealSurfaceNormal && hit.collider != nullptr)
    {
        // The sphere's normal on a step edge points sideways; a ray at the contact gives the surface.
        RaycastHit surface;
        // The ray starts one unit before the contact and reaches half a unit past it. A surface
        // tilted 89 degrees or more from the reverse of the cast is rejected like a miss, and the
        // last accepted normal is used.
        if (hit.collider->Raycast(Engine::Ray(hitPosition - d, d), surface, 1.5f) &&
            Vector3::Angle(surface.normal, -d) < 89.0f)
        {
            hitNormal = surface.normal;
            backupNormal = surface.normal;
        }
        else
        {
            hitNormal = backupNormal;
        }
    }
}

void Sensor::CastRayArray(Vector3 p, Vector3 d)
{
    arrayNormals.clear();
    arrayPoints.clear();
    Vector3 normalSum;
    Vector3 pointSum;
    for (const Vector3& q : raycastArrayStartPositions)
    {
        RaycastHit hit;
        if (!Physics::Raycast(p + tr->TransformDirection(q), d, hit, castLength, layermask,
                              QueryTriggerInteraction::Ignore, ignoreList))
            continue;
        AddHit(hit.collider);
        arrayNormals.push_back(hit.normal);
        arrayPoints.push_back(hit.point);
        normalSum += hit.normal;
        pointSum += hit.point;
    }
    hasDetectedHit = !arrayPoints.empty();
    if (!hasDetectedHit)
        return;
    hitNormal = normalSum.Normalized();
    hitPosition = pointSum / static_cast<float>(arrayPoints.size());
    // The mean point can lie off the axis when some rays miss, so only the part along the cast
    // counts: hits 0.8 and 1.0 deep give 0.9.
    hitDistance = Vector3::Project(p - hitPosition, d).Magnitude();
}

} // namespace Wobbly
