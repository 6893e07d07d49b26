/*
 * Builds a disc or ring mesh from spokes around the pivot and answers touch tests against the same
 * shape. OnFrame notices a changed fill and marks the vertices dirty; OnPopulateMesh then writes
 * the mesh and records its rim points in the two vertex lists. The touch test reads those lists,
 * so it reflects the last mesh built and not fields changed since.
 */
#include "ui/toolkit/CircleUIImage.h"

#include "engine/rendering/Sprite.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace FrameWork::UI
{
namespace
{
// Crossings of the ray from p to the right with the closed polygon.
int Crossings(const std::vector<Engine::Vector3>& polygon, Engine::Vector2 p)
{
    int n = 0;
    const size_t count = polygon.size();
    // An empty polygon never enters the loop, so the modulo below can't divide by zero.
    for (size_t i = 0; i < count; ++i)
    {
        const Engine::Vector3 a = polygon[i];
        const Engine::Vector3 b = polygon[(i + 1) % count];
        // Each edge includes its lower end and excludes its upper one, so a ray through a shared
        // corner isn't counted twice. A level edge fails both tests, which keeps b.y - a.y from
        // being zero in the division.
        if ((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y))
            if (p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
                ++n;
    }
    return n;
}
} // namespace

void CircleUIImage::OnFrame()
{
    if (const Engine::RectTransform* rect = GetRectTransform())
        Thickness = std::clamp(Thickness, 0.0f, rect->GetRect().width * 0.5f);
    // The remembered value starts at 0 and FillPercent at 1, so the first frame of a default image
    // already asks for a rebuild.
    if (FillPercent != _lastFillPercent)
    {
        _lastFillPercent = FillPercent;
        SetVerticesDirty();
    }
}

void CircleUIImage::OnPopulateMesh(Engine::VertexHelper& vh)
{
    vh.Clear();
    // Cleared before the early return, so an image that draws nothing keeps no old outline to be
    // hit.
    _innerVertices.clear();
    _outterVertices.clear();
    const Engine::RectTransform* rect = GetRectTransform();
    if (Segements <= 0 || rect == nullptr)
        return;
    // clamp would let a NaN through, and converting that to int is undefined, so values that
    // aren't finite count as 0.
    const float percent = std::isfinite(FillPercent) ? std::clamp(FillPercent, 0.0f, 1.0f) : 0.0f;
    // Rounds down to whole spokes: 0.5 of 20 gives 10, while 0.04 of 20 is 0.8 and gives 0.
    const int n = static_cast<int>(percent * static_cast<float>(Segements));
    // The angle comes from the full count and not from n, so a partial fill keeps the same
    // spacing: 18 degrees for 20 segments.
    const float step = 6.2831855f / static_cast<float>(Segements);
    const Engine::Rect r = rect->GetRect();
    const float w = r.width, h = r.height;
    // The radius depends on the width alone: 100 wide with a pivot of 0.5 gives 50.
    const float outer = w * rect->Pivot().x;
    const auto& sprite = OverrideSprite();
    const Engine::Vector4 uv = sprite != nullptr ? sprite->OuterUV() : Engine::Vector4::Zero();
    const Engine::Color32 c(color);
    auto add = [&](float x, float y)
    {
        // The middle of the sprite lies on the pivot. With w = 100 and u from 0 to 1, x = 50 gives
        // 0.5 + 0.5 = 1. A zero width or height skips the division.
        const float u = (uv.x + uv.z) * 0.5f + (w != 0.0f ? x * (uv.z - uv.x) / w : 0.0f);
        const float v = (uv.y + uv.w) * 0.5f + (h != 0.0f ? y * (uv.w - uv.y) / h : 0.0f);
        vh.AddVert({x, y, 0.0f}, c, {u, v});
    };
    // The exact comparison works because clamp returns exactly 1 for a full or larger value.
    const bool closed = percent == 1.0f;
    if (Fill)
    {
        // The centre takes index 0, so the rim point of spoke k is vertex k + 1.
        add(0.0f, 0.0f);
        for (int k = 0; k < n; ++k)
        {
            const float a = static_cast<float>(k) * step;
            const Engine::Vector3 p{outer * std::cos(a), outer * std::sin(a), 0.0f};
            add(p.x, p.y);
            _outterVertices.push_back(p);
        }
        // Joins neighbouring spokes only: 10 spokes give 9 triangles, and a full disc gets its
        // last one below.
        for (int k = 1; k < n; ++k)
            vh.AddTriangle(k, 0, k + 1);
        if (closed && n > 0)
            vh.AddTriangle(n, 0, 1);
        return;
    }
    const float inner = w * rect->Pivot().x - Thickness;
    for (int k = 0; k < n; ++k)
    {
        const float a = static_cast<float>(k) * step;
        const Engine::Vector3 pi{inner * std::cos(a), inner * std::sin(a), 0.0f};
        const Engine::Vector3 po{outer * std::cos(a), outer * std::sin(a), 0.0f};
        // Inner before outer: spoke k owns vertices 2k and 2k + 1, and the triangle indices below
        // rely on that.
        add(pi.x, pi.y);
        _innerVertices.push_back(pi);
        add(po.x, po.y);
        _outterVertices.push_back(po);
    }
    for (int k = 0; k + 1 < n; ++k)
    {
        const int a = 2 * k;
        vh.AddTriangle(a + 1, a, a + 3);
        vh.AddTriangle(a, a + 2, a + 3);
    }
    if (closed && n > 0)
    {
        // Joins the last pair to the first; with n = 4 the triangles are 7, 6, 1 and 6, 0, 1.
        vh.AddTriangle(2 * n - 1, 2 * n - 2, 1);
        vh.AddTriangle(2 * n - 2, 0, 1);
    }
}

bool CircleUIImage::ContainsLocalPoint(Engine::Vector2 p) const
{
    // An odd sum is a hit: a point on the band crosses only the outer outline (1), one in the hole
    // crosses both (2). For a disc the inner list is empty and adds 0.
    return (Crossings(_innerVertices, p) + Crossings(_outterVertices, p)) % 2 == 1;
}

bool CircleUIImage::IsRaycastLocationValid(Engine::Vector2 screenPoint,
                                           const Engine::IScreenCamera* eventCamera)
{
    if (Sprite() == nullptr)
        return true;
    const Engine::RectTransform* rect = GetRectTransform();
    Engine::Vector2 local;
    if (rect == nullptr ||
        !Engine::RectTransform::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local))
        return false;
    return ContainsLocalPoint(local);
}

} // namespace FrameWork::UI
