#pragma once
// The static solid colliders of the physics world as world-space triangles, for building navigation
// meshes from level geometry: boxes as their twelve triangles, spheres and capsules as coarse closed
// polyhedra around them, mesh colliders as their mesh. Every triangle faces outwards: its outer side
// is the one (b - a) x (c - a) points to. Colliders on a body, triggers, and colliders that are not
// in the world (disabled, inactive) are left out.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class Collider;
class Scene;

class StaticGeometry
{
public:
    // Appends the triangles of the current world's static colliders whose object is on a layer of
    // `layerMask` (and, unless null, in `scene`) as index triples into `vertices`. Returns how many
    // colliders it took.
    static int32_t Collect(const Scene* scene, int32_t layerMask, std::vector<Vector3>& vertices,
                           std::vector<int32_t>& indices);
    // One collider's triangles, whatever its body or trigger flag; false for a mesh collider
    // without a mesh.
    static bool Append(const Collider& collider, std::vector<Vector3>& vertices,
                       std::vector<int32_t>& indices);

    // Segments around a sphere's or capsule's axis, and rings per hemisphere.
    static constexpr int32_t kRoundSegments = 12;
    static constexpr int32_t kHemisphereRings = 3;
};

} // namespace Engine
