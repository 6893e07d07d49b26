#include "engine/rendering/LineRenderer.h"

#include "engine/assets/FieldVisitor.h"

namespace Engine
{

void LineRenderer::Fields(FieldVisitor& f)
{
    Renderer::Fields(f);
    f.Field("positions", positions);
    f.Field("widthMultiplier", widthMultiplier);
    f.Field("textureMode", textureMode);
    f.Field("alignment", alignment);
    f.Field("useWorldSpace", useWorldSpace);
    f.Field("castShadows", castShadows);
}

} // namespace Engine
