#pragma once
// A path on the navigation mesh, made to be reused: its buffers are sized once, so computing a path
// into it allocates nothing.
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine
{

enum class NavMeshPathStatus : int32_t
{
    PathComplete = 0, // reaches the goal
    PathPartial = 1,  // ends at the reachable point nearest to the goal
    PathInvalid = 2,  // no path
};

class NavMeshPath
{
public:
    static constexpr int kMaxPolygons = 512;
    static constexpr int kMaxCorners = 256;

    NavMeshPath() { corners.reserve(kMaxCorners); }

    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Start, turning points and end, in order.
    const std::vector<Vector3>& Corners() const { return corners; }
    int32_t CornerCount() const { return static_cast<int32_t>(corners.size()); }
    // Copies up to results.size() corners; returns how many.
    int32_t GetCornersNonAlloc(std::vector<Vector3>& results) const;
    float Length() const;
    void ClearCorners()
    {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    std::vector<Vector3> corners;
    uint32_t polygons[kMaxPolygons] = {};
    float straight[kMaxCorners * 3] = {};
};

} // namespace Engine
