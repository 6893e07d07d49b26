#include "engine/rendering/LineRenderer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{

void LineRenderer::SetPositionCount(int32_t count)
{
    positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int32_t index, Vector3 position)
{
    if (index >= 0 && index < PositionCount())
        positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const
{
    return index >= 0 && index < PositionCount() ? positions_[static_cast<size_t>(index)] : Vector3::Zero();
}

void LineRenderer::SetPositions(std::span<const Vector3> positions)
{
    positions_.assign(positions.begin(), positions.end());
}

Bounds LineRenderer::WorldBounds() const
{
    if (positions_.empty())
        return {GetTransform()->Position(), Vector3::Zero()};
    const Transform* t = GetTransform();
    auto world = [&](Vector3 p) { return useWorldSpace ? p : t->TransformPoint(p); };
    Vector3 min = world(positions_[0]);
    Vector3 max = min;
    for (const Vector3& p : positions_)
    {
        min = Vector3::Min(min, world(p));
        max = Vector3::Max(max, world(p));
    }
    const float half = Mathf::Max(Mathf::Abs(startWidth), Mathf::Abs(endWidth)) * 0.5f;
    Bounds b;
    b.SetMinMax(min - Vector3(half, half, half), max + Vector3(half, half, half));
    return b;
}

void LineRenderer::Fields(FieldVisitor& f)
{
    Renderer::Fields(f);
    f.Field("useWorldSpace", useWorldSpace);
    f.Field("loop", loop);
    f.Field("castShadows", castShadows);
    f.Field("widthMultiplier", widthMultiplier);
    f.Field("textureMode", textureMode);
    f.Field("alignment", alignment);
    f.Field("startWidth", startWidth);
    f.Field("endWidth", endWidth);
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
    f.Field("positions", positions_);
}

} // namespace Engine
