#pragma once
// A line through points (world space unless told otherwise), with widths and colours at both ends.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/rendering/Renderer.h"

#include <cstdint>
#include <span>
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
    bool useWorldSpace = true;
    bool loop = false;
    bool castShadows = true;
    float widthMultiplier = 1.0f;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    LineAlignment alignment = LineAlignment::View;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int32_t PositionCount() const { return static_cast<int32_t>(positions_.size()); }
    // New points are at the origin.
    void SetPositionCount(int32_t count);
    // Outside the count: ignored, or the origin.
    void SetPosition(int32_t index, Vector3 position);
    Vector3 GetPosition(int32_t index) const;
    void SetPositions(std::span<const Vector3> positions);
    std::span<const Vector3> Positions() const { return positions_; }

    Bounds WorldBounds() const override;
    void Fields(FieldVisitor& f);

private:
    std::vector<Vector3> positions_;
};

} // namespace Engine
