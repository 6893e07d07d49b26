#pragma once
// A sprite drawn into the rectangle: whole (Simple), nine-sliced, tiled, or filled horizontally,
// vertically or radially to a fraction. Without a sprite it is a rectangle in its colour.
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace Engine
{

class Sprite;

class Image : public MaskableGraphic
{
public:
    enum class Type : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
    };
    enum class FillMethod : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    };
    // Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 BottomLeft
    // 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 and Radial360 Bottom 0, Left 1 (360: Right 1),
    // Top 2, Right 3 (360: Left 3).
    enum class OriginHorizontal : int32_t
    {
        Left = 0,
        Right = 1
    };
    enum class OriginVertical : int32_t
    {
        Bottom = 0,
        Top = 1
    };

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& OverrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<const Sprite> sprite);
    // The override sprite when set, else the sprite.
    const std::shared_ptr<const Sprite>& ActiveSprite() const
    {
        return overrideSprite_ ? overrideSprite_ : sprite_;
    }

    Type GetType() const { return type_; }
    void SetType(Type type);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // Clamped to 0..1.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    int32_t FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int32_t origin);
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value);

    // Sprite pixels per local unit: the sprite's pixels per unit over the canvas's reference, times the
    // multiplier.
    float PixelsPerUnit() const;
    // Sets the rectangle to the sprite's size in local units.
    void SetNativeSize();

    std::shared_ptr<const Texture2D> MainTexture() const override;

    void Fields(FieldVisitor& f);
    // Loads the sprite a template named by address ("sprite").
    void OnCreated() override;

    // Vertices above this make a tiled image use larger tiles.
    static constexpr int kMaxTiledVertices = 65000;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // The rectangle the sprite is drawn into (preserving aspect when asked).
    Rect DrawingRect(bool keepAspect) const;
    void GenerateSimple(VertexHelper& vh, Color32 c) const;
    void GenerateSliced(VertexHelper& vh, Color32 c) const;
    void GenerateTiled(VertexHelper& vh, Color32 c) const;
    void GenerateFilled(VertexHelper& vh, Color32 c) const;

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int32_t fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.0f;
    std::string spriteAddress_;
};

} // namespace Engine
