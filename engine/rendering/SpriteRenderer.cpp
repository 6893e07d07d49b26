#include "engine/rendering/SpriteRenderer.h"

#include "engine/assets/FieldVisitor.h"

namespace Engine
{

Bounds SpriteRenderer::LocalBounds() const
{
    return {Vector3::Zero(), {size.x, size.y, 0.0f}};
}

void SpriteRenderer::Fields(FieldVisitor& f)
{
    Renderer::Fields(f);
    f.Field("color", color);
    f.Field("flipX", flipX);
    f.Field("flipY", flipY);
    f.Field("size", size);
    f.Field("sortingOrder", sortingOrder);
}

} // namespace Engine
