#pragma once
// A texture's pixels on the CPU: what sprites cut from, what render textures draw into and what the
// picture writer reads. Row 0 is the bottom row, as texture coordinates run.
#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{

class Texture2D
{
public:
    Texture2D() = default;
    Texture2D(std::string textureName, int32_t w, int32_t h)
        : name(std::move(textureName)), width(w < 0 ? 0 : w), height(h < 0 ? 0 : h),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height))
    {
    }

    std::string name;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Outside the texture: transparent black, and writes are dropped.
    Color32 GetPixel(int32_t x, int32_t y) const { return Contains(x, y) ? pixels[Index(x, y)] : Color32{}; }
    void SetPixel(int32_t x, int32_t y, Color32 c)
    {
        if (Contains(x, y))
            pixels[Index(x, y)] = c;
    }
    // Bottom row first, RGBA.
    const std::vector<Color32>& Pixels() const { return pixels; }
    std::vector<Color32>& Pixels() { return pixels; }

private:
    size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }

    int32_t width = 0;
    int32_t height = 0;
    std::vector<Color32> pixels;
};

} // namespace Engine
