/*
 * Resolve returns a position and moves nothing itself; it casts from the target outward, so the
 * hit it uses is the obstacle nearest the target.
 */
#include "engine/camera/CameraCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace Engine
{

Vector3 CameraCollider::Resolve(Vector3 target, Vector3 camera) const
{
    const Vector3 toCamera = camera - target;
    const float distance = toCamera.Magnitude();
    if (distance < 1e-5f)
        return camera;
    const Vector3 direction = toCamera / distance;
    RaycastHit hit;
    if (!Physics::Raycast(target, direction, hit, distance, ~transparentLayers,
                          QueryTriggerInteraction::Ignore))
        return camera;
    // With radius and minimum both 0.1, a hit at 4 keeps 3.9 and one at 0.15 keeps 0.1. The cap
    // below stops the minimum from pushing a closer camera outward.
    const float kept = Mathf::Max(hit.distance - Mathf::Max(cameraRadius, 0.0f), minimumDistanceFromTarget);
    return target + direction * Mathf::Min(kept, distance);
}

void CameraCollider::Fields(FieldVisitor& f)
{
    f.Field("transparentLayers", transparentLayers);
    f.Field("minimumDistanceFromTarget", minimumDistanceFromTarget);
    f.Field("cameraRadius", cameraRadius);
}

} // namespace Engine
