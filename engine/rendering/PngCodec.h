#pragma once
// PNG files to and from CPU textures, through libpng. Any PNG colour type and bit depth is read as
// 8-bit RGBA; rows are flipped so that row 0 of the texture is the bottom row.
#include "engine/rendering/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class PngCodec
{
public:
    // Null for bytes that are not a PNG, a truncated file or a picture above kMaxPixels; the reason
    // goes to `error` when given. Never throws.
    static std::shared_ptr<Texture2D> Decode(std::span<const uint8_t> bytes, std::string name,
                                             std::string* error = nullptr);
    // False (and `out` empty) when libpng fails.
    static bool Encode(const Texture2D& texture, std::vector<uint8_t>& out);

    // 64 megapixels: larger pictures are refused before any pixel memory is taken.
    static constexpr uint64_t kMaxPixels = 64ull << 20;
};

} // namespace Engine
