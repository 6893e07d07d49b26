#pragma once
// Sets its canvas's scale factor for the screen: a constant factor, or one that matches a reference
// resolution: scale = 2 ^ lerp(log2(w / W), log2(h / H), matchWidthOrHeight) (0 matches the width,
// 1 the height), or the smaller (Expand) or larger (Shrink) of the two ratios.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine
{

class FieldVisitor;

class CanvasScaler : public Component
{
public:
    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
    };
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2,
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The factor for a screen of this size (1 for degenerate input).
    float ScaleFor(float screenWidth, float screenHeight) const;
    // Computes the factor for the current screen and hands it to the canvas on this object.
    void Handle();

    void Fields(FieldVisitor& f);
    void OnCreated() override { Handle(); }
};

} // namespace Engine
