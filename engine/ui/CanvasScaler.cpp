/*
 * Turns a screen size into one scale factor and pushes it into the root canvas on the same object.
 * ScaleFor only calculates, so it can be asked about any size, while Handle reads the current
 * screen and writes to the canvas.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Screen.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine
{

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return std::isfinite(scaleFactor) && scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Written as a negated "all positive" test so that NaN fails it too.
    if (!(screenWidth > 0.0f && screenHeight > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f))
        return 1.0f;
    const float rw = screenWidth / referenceResolution.x;
    const float rh = screenHeight / referenceResolution.y;
    float scale = 1.0f;
    switch (screenMatchMode)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        const float w = std::isfinite(matchWidthOrHeight) ? Mathf::Clamp01(matchWidthOrHeight) : 0.0f;
        // Blending the logarithms treats doubling and halving alike: ratios 2 and 0.5 at weight
        // 0.5 give 1, where a plain average would give 1.25.
        scale = std::pow(2.0f, Mathf::Lerp(std::log2(rw), std::log2(rh), w));
        break;
    }
    case ScreenMatchMode::Expand:
        // On a 1600 x 600 screen with an 800 x 600 reference the ratios are 2 and 1. Expand takes
        // 1, for a canvas of 1600 x 600; Shrink takes 2, for one of 800 x 300.
        scale = Mathf::Min(rw, rh);
        break;
    case ScreenMatchMode::Shrink:
        scale = Mathf::Max(rw, rh);
        break;
    }
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void CanvasScaler::Handle()
{
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsRootCanvas() || canvas->renderMode == RenderMode::WorldSpace)
        return;
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
    canvas->SetScaleFactor(
        ScaleFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

void CanvasScaler::Fields(FieldVisitor& f)
{
    f.Field("uiScaleMode", uiScaleMode);
    f.Field("scaleFactor", scaleFactor);
    f.Field("referenceResolution", referenceResolution);
    f.Field("screenMatchMode", screenMatchMode);
    f.Field("matchWidthOrHeight", matchWidthOrHeight);
    f.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

} // namespace Engine
