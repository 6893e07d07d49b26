#include "player/character/CharacterRendering.h"

namespace Wobbly
{

void SkinnedMeshRenderer::Fields(Engine::FieldVisitor& f)
{
    (void)f;
}

} // namespace Wobbly
