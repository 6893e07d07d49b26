/*
 * Projects the four world corners of the object's rectangle to the screen and returns the smallest
 * upright box around them, which for a rotated rectangle is larger than the rectangle.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{

Rect RectMask2D::ScreenRect(const IScreenCamera* camera) const
{
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr)
        return {};
    // Inverted infinities let the first corner set both bounds.
    Vector2 lo = Vector2::PositiveInfinity(), hi = Vector2::NegativeInfinity();
    for (const Vector3& corner : rect->GetWorldCorners())
    {
        const Vector2 s = RectTransform::WorldToScreenPoint(camera, corner);
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

} // namespace Engine
