#pragma once
// Static triangle geometry for mesh colliders, as level content provides it. Shared between the
// colliders that use it; must not change while a collider holds it.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine
{

struct TriangleMesh
{
    std::vector<Vector3> vertices;
    // Three vertex indices per triangle.
    std::vector<int32_t> indices;
    // One per vertex, or empty when the mesh has none.
    std::vector<Vector2> uv;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Indices in range, whole triangles, uv either empty or one per vertex.
    bool IsValid() const
    {
        if (indices.size() % 3 != 0 || indices.empty())
            return false;
        if (!uv.empty() && uv.size() != vertices.size())
            return false;
        for (int32_t i : indices)
        {
            if (i < 0 || static_cast<size_t>(i) >= vertices.size())
                return false;
        }
        return true;
    }
};

} // namespace Engine
