#pragma once
// A renderer of a sprite in the world (a banner, a decal). The sprite asset belongs to the interface
// side; this renderer only holds it and the size it covers (world units, centred on the object).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/rendering/Renderer.h"

#include <cstdint>
#include <memory>

namespace Engine
{

class Sprite;

class SpriteRenderer final : public Renderer
{
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1.0f, 1.0f};
    int32_t sortingOrder = 0;

    void Fields(FieldVisitor& f);

protected:
    Bounds LocalBounds() const override;
};

} // namespace Engine
