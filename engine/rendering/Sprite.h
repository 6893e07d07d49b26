#pragma once
// A sprite: a rectangle of a texture with a pivot, a nine-slice border and a pixels-per-unit scale.
// Sprite files are JSON records next to their PNG:
//   { "texture": "ui/atlas.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t],
//     "pixelsPerUnit": 100 }
// `rect` is in texture pixels from the bottom-left corner (the whole texture when absent), `pivot`
// normalised in the rect, `border` in pixels (left, bottom, right, top). A PNG address loads as a
// sprite of the whole texture.
#include "engine/assets/AssetDecoder.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/rendering/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class AssetStore;
class FieldVisitor;

class Sprite
{
public:
    Sprite() = default;
    // The rect is clamped into the texture; a null texture gives an empty sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                          Vector2 normalizedPivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, Vector4 border = Vector4::Zero());

    std::string name;

    const std::shared_ptr<const Texture2D>& GetTexture() const { return texture_; }
    // In texture pixels.
    Rect GetRect() const { return rect_; }
    // In pixels from the rect's lower-left corner, and normalised.
    Vector2 Pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vector2 NormalizedPivot() const { return pivot_; }
    // Left, bottom, right, top, in pixels.
    Vector4 Border() const { return border_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect in texture coordinates (uMin, vMin, uMax, vMax); zero without a texture.
    Vector4 OuterUV() const;
    // The rect less its border, in texture coordinates.
    Vector4 InnerUV() const;
    // The rect's size in pixels.
    Vector2 Size() const { return rect_.Size(); }

    // The sprite at an address (cached by the store); null, logged, when it cannot be read.
    static std::shared_ptr<const Sprite> Load(AssetStore& store, std::string_view address);

private:
    std::shared_ptr<const Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
};

// A PNG texture at an address, cached by the store; null, logged, when it cannot be read.
std::shared_ptr<const Texture2D> LoadTexture(AssetStore& store, std::string_view address);

template <> struct AssetDecoder<Texture2D>
{
    static std::shared_ptr<const Texture2D> Load(AssetStore& store, std::string_view address)
    {
        return LoadTexture(store, address);
    }
};

template <> struct AssetDecoder<Sprite>
{
    static std::shared_ptr<const Sprite> Load(AssetStore& store, std::string_view address)
    {
        return Sprite::Load(store, address);
    }
};

} // namespace Engine
