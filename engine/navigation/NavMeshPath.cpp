#include "engine/navigation/NavMeshPath.h"

namespace Engine
{

int32_t NavMeshPath::GetCornersNonAlloc(std::vector<Vector3>& results) const
{
    size_t n = results.size() < corners.size() ? results.size() : corners.size();
    for (size_t i = 0; i < n; ++i)
        results[i] = corners[i];
    return static_cast<int32_t>(n);
}

float NavMeshPath::Length() const
{
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

} // namespace Engine
