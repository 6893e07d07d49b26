/*
 * Keeps a sprite and an override, marks the graphic dirty when either changes, and derives texture
 * and preferred size from the one in effect.
 */
#include "ui/toolkit/UIImage.h"

#include "engine/rendering/Sprite.h"
#include "engine/ui/Canvas.h"

namespace FrameWork::UI
{

void UIImage::SetSprite(std::shared_ptr<const Engine::Sprite> sprite)
{
    // Setting the same sprite again returns early and causes no rebuild.
    if (sprite == _mSprite)
        return;
    _mSprite = std::move(sprite);
    SetAllDirty();
}

void UIImage::SetOverrideSprite(std::shared_ptr<const Engine::Sprite> sprite)
{
    if (sprite == _mOverrideSprite)
        return;
    // Passing null removes the override, so OverrideSprite() gives the base sprite again.
    _mOverrideSprite = std::move(sprite);
    SetAllDirty();
}

std::shared_ptr<const Engine::Texture2D> UIImage::MainTexture() const
{
    const auto& sprite = OverrideSprite();
    return sprite != nullptr ? sprite->GetTexture() : nullptr;
}

float UIImage::PixelsPerUnit() const
{
    const float spritePpu = _mSprite != nullptr ? _mSprite->PixelsPerUnit() : 100.0f;
    const Engine::Canvas* canvas = GetCanvas();
    const float reference =
        canvas != nullptr && canvas->referencePixelsPerUnit > 0.0f ? canvas->referencePixelsPerUnit : 100.0f;
    // A sprite of 200 pixels per unit on a reference of 100 gives 2, so a rectangle 64 wide
    // prefers a width of 32.
    return spritePpu / reference;
}

float UIImage::PreferredWidth() const
{
    const auto& sprite = OverrideSprite();
    return sprite != nullptr ? sprite->GetRect().width / PixelsPerUnit() : 0.0f;
}

float UIImage::PreferredHeight() const
{
    const auto& sprite = OverrideSprite();
    return sprite != nullptr ? sprite->GetRect().height / PixelsPerUnit() : 0.0f;
}

bool UIImage::IsRaycastLocationValid(Engine::Vector2, const Engine::IScreenCamera*)
{
    return true;
}

} // namespace FrameWork::UI
