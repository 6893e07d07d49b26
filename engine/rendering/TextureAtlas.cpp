#include "engine/rendering/TextureAtlas.h"

#include <algorithm>
#include <numeric>

namespace Engine
{

namespace
{
struct Placement
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// Shelf placement of the textures at `scale` (a power of two divisor); false when they do not fit.
bool Place(std::span<const Texture2D* const> textures, const std::vector<size_t>& order, int32_t divisor,
           int32_t padding, int32_t width, int32_t height, std::vector<Placement>& out)
{
    out.assign(textures.size(), {});
    int32_t x = 0;
    int32_t y = 0;
    int32_t shelf = 0;
    for (size_t i : order)
    {
        const Texture2D* t = textures[i];
        const int32_t w = std::max(1, t->Width() / divisor);
        const int32_t h = std::max(1, t->Height() / divisor);
        if (w > width || h > height)
            return false;
        if (x + w > width)
        {
            x = 0;
            y += shelf + padding;
            shelf = 0;
        }
        if (y + h > height)
            return false;
        out[i] = {x, y, w, h};
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    return true;
}
} // namespace

std::vector<Rect> PackTextures(Texture2D& atlas, std::span<const Texture2D* const> textures, int32_t padding,
                               int32_t maximumAtlasSize)
{
    padding = std::max(padding, 0);
    if (atlas.Width() == 0 || atlas.Height() == 0)
    {
        const int32_t side = std::max(maximumAtlasSize, 1);
        atlas = Texture2D(atlas.name, side, side);
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i] && textures[i]->Width() > 0 && textures[i]->Height() > 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&textures](size_t a, size_t b)
                     { return textures[a]->Height() > textures[b]->Height(); });

    std::vector<Placement> placed;
    int32_t divisor = 1;
    while (!Place(textures, order, divisor, padding, atlas.Width(), atlas.Height(), placed))
    {
        if (divisor > (1 << 20))
            return std::vector<Rect>(textures.size());
        divisor *= 2;
    }
    std::vector<Rect> rects(textures.size());
    const float aw = static_cast<float>(atlas.Width());
    const float ah = static_cast<float>(atlas.Height());
    for (size_t i : order)
    {
        const Texture2D& t = *textures[i];
        const Placement& p = placed[i];
        for (int32_t y = 0; y < p.h; ++y)
            for (int32_t x = 0; x < p.w; ++x)
                atlas.SetPixel(p.x + x, p.y + y,
                               t.GetPixel(static_cast<int32_t>(static_cast<int64_t>(x) * t.Width() / p.w),
                                          static_cast<int32_t>(static_cast<int64_t>(y) * t.Height() / p.h)));
        rects[i] = {static_cast<float>(p.x) / aw, static_cast<float>(p.y) / ah, static_cast<float>(p.w) / aw,
                    static_cast<float>(p.h) / ah};
    }
    return rects;
}

} // namespace Engine
