/*
 * Lets the base image build its mesh, then slides every vertex in proportion to its place in the
 * rectangle, so simple, sliced and filled meshes are handled alike.
 */
#include "ui/toolkit/SkewedImage.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace UI
{

float SkewedImage::Shear(float length, float degrees)
{
    // In single precision tan(90 deg) is a huge finite number, so the right angles are caught by angle.
    if (!std::isfinite(degrees) || std::fmod(std::fabs(degrees), 180.0f) == 90.0f)
        return 0.0f;
    const float t = std::tan(degrees * 0.017453292f);
    const float shear = length * t;
    return std::isfinite(shear) ? shear : 0.0f;
}

void SkewedImage::OnPopulateMesh(Engine::VertexHelper& vh)
{
    Engine::Image::OnPopulateMesh(vh);
    const Engine::RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return;
    const Engine::Rect r = rect->GetRect();
    const float kx = Shear(r.height, SkewVector.x);
    const float ky = Shear(r.width, SkewVector.y);
    // A vertex outside the rectangle gets the shift of the nearest edge, and a side of zero gives
    // no shift instead of a division by zero.
    auto ratio = [](float offset, float size)
    { return size != 0.0f ? std::clamp(offset / size, 0.0f, 1.0f) : 0.0f; };
    for (Engine::UIVertex& v : vh.vertices)
    {
        // The vertical shift must use x as it was before the line below changes it; otherwise,
        // with both axes skewed, the horizontal shear would leak into the vertical one.
        const float x = v.position.x;
        v.position.x = x + kx * ratio(v.position.y - r.y, r.height);
        v.position.y = v.position.y + ky * ratio(x - r.x, r.width);
    }
}

} // namespace UI
