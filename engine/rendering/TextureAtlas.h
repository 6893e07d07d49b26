#pragma once
// Packs textures into one atlas: rows of textures by falling height, left to right, `padding` pixels
// apart. When they do not fit at full size, all are halved until they do. The atlas keeps its size
// (an empty one becomes `maximumAtlasSize` square). Returns each texture's place as texture
// coordinates (0..1) in the atlas; a missing texture gets an empty rectangle.
#include "engine/math/Rect.h"
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

std::vector<Rect> PackTextures(Texture2D& atlas, std::span<const Texture2D* const> textures,
                               int32_t padding = 2, int32_t maximumAtlasSize = 2048);

} // namespace Engine
