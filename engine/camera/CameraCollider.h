#pragma once
// The collision step of a virtual camera on the same object: a ray from the camera's target to the
// camera against every layer but the transparent ones; at the first hit the camera moves in front of
// it (by its radius, never nearer the target than the minimum distance).
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class FieldVisitor;

class CameraCollider final : public Component
{
public:
    int32_t transparentLayers = 0;
    float minimumDistanceFromTarget = 0.1f;
    float cameraRadius = 0.1f;

    // Where the camera stands after the step; `camera` itself when nothing blocks the ray.
    Vector3 Resolve(Vector3 target, Vector3 camera) const;

    void Fields(FieldVisitor& f);
};

} // namespace Engine
