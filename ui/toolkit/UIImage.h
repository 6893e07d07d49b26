#pragma once
// A minimal sprite graphic drawn as the toolkit's default quad: its sprite (or override) only gives the
// texture and the preferred size. Every point is a valid touch location.
#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine
{
class Sprite;
}

namespace FrameWork::UI
{

class UIImage : public Engine::MaskableGraphic, public Engine::ICanvasRaycastFilter
{
public:
    const std::shared_ptr<const Engine::Sprite>& Sprite() const { return _mSprite; }
    void SetSprite(std::shared_ptr<const Engine::Sprite> sprite);
    // The override when set, else the sprite.
    const std::shared_ptr<const Engine::Sprite>& OverrideSprite() const
    {
        return _mOverrideSprite ? _mOverrideSprite : _mSprite;
    }
    void SetOverrideSprite(std::shared_ptr<const Engine::Sprite> sprite);

    // The override sprite's texture; the toolkit's white (none) without one.
    std::shared_ptr<const Engine::Texture2D> MainTexture() const override;
    // The sprite's pixels per unit (100 without one) over the canvas's reference (100 without a canvas).
    float PixelsPerUnit() const;

    float MinWidth() const { return 0.0f; }
    float MinHeight() const { return 0.0f; }
    float PreferredWidth() const;
    float PreferredHeight() const;
    float FlexibleWidth() const { return -1.0f; }
    float FlexibleHeight() const { return -1.0f; }
    int LayoutPriority() const { return 0; }

    bool IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                const Engine::IScreenCamera* eventCamera) override;

private:
    std::shared_ptr<const Engine::Sprite> _mSprite;
    std::shared_ptr<const Engine::Sprite> _mOverrideSprite;
};

} // namespace FrameWork::UI
