#pragma once
// A headless line renderer: the points of a polyline and how it is drawn (width, texture mode, space,
// alignment, shadows). Phones draw it; every peer keeps the state.
#include "engine/math/Vector3.h"
#include "engine/rendering/Renderer.h"

#include <cstdint>
#include <vector>

namespace Engine
{

enum class LineTextureMode : int32_t
{
    Stretch = 0,
    Tile = 1,
};

enum class LineAlignment : int32_t
{
    View = 0,
    TransformZ = 1,
};

class LineRenderer final : public Renderer
{
public:
    int32_t PositionCount() const { return static_cast<int32_t>(positions.size()); }
    void SetPositionCount(int32_t count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0u); }
    Vector3 GetPosition(int32_t index) const { return positions.at(static_cast<size_t>(index)); }
    void SetPosition(int32_t index, Vector3 position) { positions.at(static_cast<size_t>(index)) = position; }
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    void Fields(FieldVisitor& f);

    std::vector<Vector3> positions;
    float widthMultiplier = 1.0f;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    LineAlignment alignment = LineAlignment::View;
    bool useWorldSpace = true;
    bool castShadows = true;
};

} // namespace Engine
