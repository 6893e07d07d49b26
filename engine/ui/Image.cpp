/*
 * Turns a sprite and its display settings into the quads or the triangle fan that draw a UI
 * rectangle. Each setter compares first and marks the graphic dirty only on a real change;
 * OnPopulateMesh later reads the stored state and picks one generator by type. All generators take
 * their area from DrawingRect, and the sliced and tiled ones also use PixelsPerUnit to convert
 * borders and tiles from sprite pixels to local units. Sprites are read through ActiveSprite, so
 * an override changes the picture without losing the sprite beneath it.
 */
#include "engine/ui/Image.h"

#include "engine/assets/AssetAddresses.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine
{

void Image::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    // Compares pointers, not contents: setting the same sprite object again does no work.
    if (sprite == sprite_)
        return;
    sprite_ = std::move(sprite);
    // MainTexture depends on the sprite as well, so marking only the vertices dirty would not be
    // enough.
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<const Sprite> sprite)
{
    if (sprite == overrideSprite_)
        return;
    // Null removes the override, and ActiveSprite then falls back to the sprite.
    overrideSprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type type)
{
    if (type_ != type)
    {
        type_ = type;
        SetVerticesDirty();
    }
}

void Image::SetPreserveAspect(bool value)
{
    if (preserveAspect_ != value)
    {
        preserveAspect_ = value;
        SetVerticesDirty();
    }
}

void Image::SetFillCenter(bool value)
{
    if (fillCenter_ != value)
    {
        fillCenter_ = value;
        SetVerticesDirty();
    }
}

void Image::SetFillMethod(FillMethod method)
{
    if (fillMethod_ != method)
    {
        fillMethod_ = method;
        // An origin number names a different side under each method, so the old one is dropped.
        // Callers must therefore set the method first and the origin second, or the origin is
        // lost.
        fillOrigin_ = 0;
        SetVerticesDirty();
    }
}

void Image::SetFillAmount(float amount)
{
    // NaN and infinity keep the current amount, while finite values are clamped: 1.7 becomes 1. A
    // stored NaN would also compare unequal on every later call and dirty the mesh each time.
    const float a = std::isfinite(amount) ? Mathf::Clamp01(amount) : fillAmount_;
    if (a != fillAmount_)
    {
        fillAmount_ = a;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool value)
{
    if (fillClockwise_ != value)
    {
        fillClockwise_ = value;
        SetVerticesDirty();
    }
}

void Image::SetFillOrigin(int32_t origin)
{
    if (fillOrigin_ != origin)
    {
        fillOrigin_ = origin;
        SetVerticesDirty();
    }
}

void Image::SetPixelsPerUnitMultiplier(float value)
{
    // The floor of 0.01 keeps the multiplier from bringing PixelsPerUnit to zero or below;
    // borders, tiles and the native size are all divided by that result.
    const float v = std::isfinite(value) ? Mathf::Max(0.01f, value) : pixelsPerUnitMultiplier_;
    if (v != pixelsPerUnitMultiplier_)
    {
        pixelsPerUnitMultiplier_ = v;
        SetVerticesDirty();
    }
}

float Image::PixelsPerUnit() const
{
    // With a sprite at 200, a reference of 100 and a multiplier of 1 the result is 2, so 32 sprite
    // pixels span 16 local units. A missing sprite, a missing canvas or a reference that is not
    // positive counts as 100.
    const float spritePpu = ActiveSprite() ? ActiveSprite()->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference =
        canvas != nullptr && canvas->referencePixelsPerUnit > 0.0f ? canvas->referencePixelsPerUnit : 100.0f;
    return spritePpu / reference * pixelsPerUnitMultiplier_;
}

void Image::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (!ActiveSprite() || rect == nullptr)
        return;
    const float ppu = PixelsPerUnit();
    // Bringing both anchors together makes the size delta the full size; with stretched anchors it
    // would be added to the size of the anchored area.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(ActiveSprite()->Size() / ppu);
    SetAllDirty();
}

std::shared_ptr<const Texture2D> Image::MainTexture() const
{
    return ActiveSprite() ? ActiveSprite()->GetTexture() : nullptr;
}

Rect Image::DrawingRect(bool keepAspect) const
{
    const RectTransform* rt = GetRectTransform();
    Rect r = rt != nullptr ? rt->GetRect() : Rect{};
    const auto& sprite = ActiveSprite();
    // Sizes that would make either ratio below divide by zero leave the rectangle as it is.
    if (!keepAspect || !sprite || sprite->Size().x <= 0.0f || sprite->Size().y <= 0.0f || r.height == 0.0f)
        return r;
    const Vector2 pivot = rt->Pivot();
    // Only one side shrinks, so the result stays inside the rectangle. A 64 x 32 sprite in a 100 x
    // 100 rectangle has ratio 2 against 1: the width stays 100 and the height becomes 50.
    const float spriteRatio = sprite->Size().x / sprite->Size().y;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio)
    {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        // The freed height is shared out by the pivot: 0 keeps the bottom edge in place, 1 the top
        // edge, and 0.5 centres the picture.
        r.y += (old - r.height) * pivot.y;
    }
    else
    {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh)
{
    const Color32 c(color);
    // GenerateSliced and GenerateTiled dereference the sprite without a check, so the case without
    // one must be handled before the switch.
    if (!ActiveSprite())
    {
        // No sprite: the plain rectangle (filled images still cut it).
        if (type_ == Type::Filled)
            GenerateFilled(vh, c);
        else
            GenerateSimple(vh, c);
        return;
    }
    switch (type_)
    {
    case Type::Simple:
        GenerateSimple(vh, c);
        break;
    case Type::Sliced:
        GenerateSliced(vh, c);
        break;
    case Type::Tiled:
        GenerateTiled(vh, c);
        break;
    case Type::Filled:
        GenerateFilled(vh, c);
        break;
    }
}

namespace
{
Vector4 OuterUVOf(const std::shared_ptr<const Sprite>& sprite)
{
    return sprite ? sprite->OuterUV() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
}

// Texture coordinates of a point of `r`, mapped linearly onto uv (uMin, vMin, uMax, vMax).
Vector2 UVAt(const Rect& r, const Vector4& uv, Vector2 p)
{
    // A side of zero length maps to the start of the texture range instead of dividing by zero.
    const float tx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    const float ty = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

// Tiles [min, max] with tiles of `tile` size (infinite: one stretched tile) whose texture runs over
// uvMin..uvMax; the last tile of a row or column is cut, with its texture. Counted in whole tiles, and
// tiles grow when there would be more than the vertex limit allows.
void AddTiles(VertexHelper& vh, Vector2 min, Vector2 max, Vector2 tile, Vector2 uvMin, Vector2 uvMax,
              Color32 c)
{
    // Written as a negation so that NaN coordinates are rejected along with empty and inverted
    // areas. Callers rely on this to skip borders of zero width.
    if (!(max.x > min.x && max.y > min.y))
        return;
    const Vector2 size = max - min;
    float tw = tile.x > 0.0f && std::isfinite(tile.x) ? Mathf::Min(tile.x, size.x) : size.x;
    float th = tile.y > 0.0f && std::isfinite(tile.y) ? Mathf::Min(tile.y, size.y) : size.y;
    // An area of 184 x 84 with 16 x 16 tiles gives 11.5 and 5.25, so 12 columns and 6 rows.
    // Doubles hold counts that would overflow an int before the limit is applied.
    double nx = std::ceil(size.x / tw), ny = std::ceil(size.y / th);
    const double limit = Image::kMaxTiledVertices / 4.0;
    if (nx * ny > limit)
    {
        // Both sides grow by the same factor, hence the square root; the extra 1% leaves room for
        // rounding up. For 19984 x 19984 units in 16-unit tiles, 1249 x 1249 tiles against a limit
        // of 16250 give a factor of about 9.9, tiles of about 158 units and a 127 x 127 grid.
        const double grow = std::sqrt(nx * ny / limit) * 1.01;
        tw = static_cast<float>(std::min(static_cast<double>(size.x), tw * grow));
        th = static_cast<float>(std::min(static_cast<double>(size.y), th * grow));
        nx = std::ceil(size.x / tw);
        ny = std::ceil(size.y / th);
    }
    const int columns = static_cast<int>(nx), rows = static_cast<int>(ny);
    for (int j = 0; j < rows; ++j)
    {
        // Positions are computed from the index rather than by adding up, so rounding errors do
        // not build up along a row or column.
        const float y = min.y + th * static_cast<float>(j);
        const float y1 = Mathf::Min(y + th, max.y);
        const float v1 = uvMin.y + (uvMax.y - uvMin.y) * ((y1 - y) / th);
        for (int i = 0; i < columns; ++i)
        {
            const float x = min.x + tw * static_cast<float>(i);
            const float x1 = Mathf::Min(x + tw, max.x);
            // A cut tile shows only the matching part of the texture. In the 184-unit example the
            // last column starts at 176 and has 8 of 16 units left, so its u stops halfway.
            const float u1 = uvMin.x + (uvMax.x - uvMin.x) * ((x1 - x) / tw);
            vh.AddQuad({x, y}, {x1, y1}, c, uvMin, {u1, v1});
        }
    }
}

// Where a ray from `c` at `angle` degrees leaves `r` (c lies inside or on the border).
Vector2 ExitPoint(const Rect& r, Vector2 c, float angle)
{
    const float rad = angle * Mathf::Deg2Rad;
    const Vector2 d(std::cos(rad), std::sin(rad));
    // The nearest border crossed in the ray's direction wins. An axis along which the ray hardly
    // moves is left out, since dividing by a component near zero would give a meaningless
    // distance.
    float t = Mathf::Infinity;
    if (d.x > 1e-6f)
        t = Mathf::Min(t, (r.XMax() - c.x) / d.x);
    else if (d.x < -1e-6f)
        t = Mathf::Min(t, (r.XMin() - c.x) / d.x);
    if (d.y > 1e-6f)
        t = Mathf::Min(t, (r.YMax() - c.y) / d.y);
    else if (d.y < -1e-6f)
        t = Mathf::Min(t, (r.YMin() - c.y) / d.y);
    if (!std::isfinite(t) || t < 0.0f)
        t = 0.0f;
    Vector2 p = c + d * t;
    // Rounding can put the point slightly outside, which would also push its texture coordinates
    // past the sprite.
    p.x = Mathf::Clamp(p.x, r.XMin(), r.XMax());
    p.y = Mathf::Clamp(p.y, r.YMin(), r.YMax());
    return p;
}

float Wrap360(float a)
{
    // fmod keeps the sign of its argument, so -90 stays -90 there and needs the added turn to
    // become 270.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
} // namespace

void Image::GenerateSimple(VertexHelper& vh, Color32 c) const
{
    const Rect r = DrawingRect(preserveAspect_);
    const Vector4 uv = OuterUVOf(ActiveSprite());
    vh.AddQuad(r.Min(), r.Max(), c, {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateSliced(VertexHelper& vh, Color32 c) const
{
    const auto& sprite = ActiveSprite();
    const Vector4 border = sprite->Border();
    // Without borders there is nothing to slice, and the sprite is drawn whole. This path follows
    // preserveAspect and ignores fillCenter, unlike the nine quads below.
    if (border == Vector4::Zero())
    {
        GenerateSimple(vh, c);
        return;
    }
    const Rect r = DrawingRect(false);
    const float ppu = PixelsPerUnit();
    Vector4 b = border / ppu;
    // Borders wider than the rectangle shrink in proportion.
    if (b.x + b.z > r.width && b.x + b.z > 0.0f)
    {
        // Borders of 8 and 8 in a width of 10 are scaled by 10 / 16 and become 5 and 5. Unscaled,
        // the two sides would cross and overlap.
        const float s = r.width / (b.x + b.z);
        b.x *= s;
        b.z *= s;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0.0f)
    {
        const float s = r.height / (b.y + b.w);
        b.y *= s;
        b.w *= s;
    }
    const Vector4 outer = sprite->OuterUV(), inner = sprite->InnerUV();
    // Four grid lines per axis bound three columns and three rows. Borders are ordered left,
    // bottom, right, top, and each position pairs with the texture coordinate at the same index.
    const std::array<float, 4> xs{r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
    const std::array<float, 4> ys{r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
    const std::array<float, 4> us{outer.x, inner.x, inner.z, outer.z};
    const std::array<float, 4> vs{outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            if (!fillCenter_ && x == 1 && y == 1)
                continue;
            vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
}

void Image::GenerateTiled(VertexHelper& vh, Color32 c) const
{
    const auto& sprite = ActiveSprite();
    const Rect r = DrawingRect(false);
    const float ppu = PixelsPerUnit();
    const Vector4 b = sprite->Border() / ppu;
    const Vector4 outer = sprite->OuterUV(), inner = sprite->InnerUV();
    // One tile is the part of the sprite inside its borders, in local units: 32 pixels with
    // borders of 8 and 8 leave 16.
    Vector2 tile = (sprite->Size() - Vector2(sprite->Border().x + sprite->Border().z,
                                             sprite->Border().y + sprite->Border().w)) /
                   ppu;
    const Vector2 lo(r.XMin() + b.x, r.YMin() + b.y), hi(r.XMax() - b.z, r.YMax() - b.w);
    // Borders that use up the whole sprite leave no tile, so one stretched tile spans the centre.
    if (tile.x <= 0.0f)
        tile.x = hi.x - lo.x;
    if (tile.y <= 0.0f)
        tile.y = hi.y - lo.y;
    // An infinite tile size asks AddTiles for a single stretched tile on that axis; edges use it
    // across their thickness and corners on both axes.
    const float inf = Mathf::Infinity;
    if (fillCenter_)
        AddTiles(vh, lo, hi, tile, {inner.x, inner.y}, {inner.z, inner.w}, c);
    if (sprite->Border() == Vector4::Zero())
        return;
    // Edges tile along their length; corners are drawn once.
    AddTiles(vh, {r.XMin(), lo.y}, {lo.x, hi.y}, {inf, tile.y}, {outer.x, inner.y}, {inner.x, inner.w}, c);
    AddTiles(vh, {hi.x, lo.y}, {r.XMax(), hi.y}, {inf, tile.y}, {inner.z, inner.y}, {outer.z, inner.w}, c);
    AddTiles(vh, {lo.x, r.YMin()}, {hi.x, lo.y}, {tile.x, inf}, {inner.x, outer.y}, {inner.z, inner.y}, c);
    AddTiles(vh, {lo.x, hi.y}, {hi.x, r.YMax()}, {tile.x, inf}, {inner.x, inner.w}, {inner.z, outer.w}, c);
    AddTiles(vh, {r.XMin(), r.YMin()}, lo, {inf, inf}, {outer.x, outer.y}, {inner.x, inner.y}, c);
    AddTiles(vh, {hi.x, r.YMin()}, {r.XMax(), lo.y}, {inf, inf}, {inner.z, outer.y}, {outer.z, inner.y}, c);
    AddTiles(vh, {r.XMin(), hi.y}, {lo.x, r.YMax()}, {inf, inf}, {outer.x, inner.w}, {inner.x, outer.w}, c);
    AddTiles(vh, hi, r.Max(), {inf, inf}, {inner.z, inner.w}, {outer.z, outer.w}, c);
}

void Image::GenerateFilled(VertexHelper& vh, Color32 c) const
{
    // Nothing is added to the mesh at zero, not even empty triangles.
    if (fillAmount_ <= 0.0f)
        return;
    const Rect r = DrawingRect(preserveAspect_);
    const Vector4 uv = OuterUVOf(ActiveSprite());
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical)
    {
        Vector2 lo = r.Min(), hi = r.Max();
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        const float cut = (hi[axis] - lo[axis]) * fillAmount_;
        // Origin 1 keeps the right or top end; any other value keeps the left or bottom end.
        if (fillOrigin_ == 1)
            lo[axis] = hi[axis] - cut;
        else
            hi[axis] = lo[axis] + cut;
        // Coordinates are taken against the full rectangle, so the texture is cut by the fill and
        // not squeezed into it.
        vh.AddQuad(lo, hi, c, UVAt(r, uv, lo), UVAt(r, uv, hi));
        return;
    }
    // Radial: a fan from the centre of the turn over the part of the rectangle the swept angle covers.
    Vector2 centre = r.Center();
    float start = -90.0f; // clockwise start, in degrees counter-clockwise from +x
    float range = 360.0f;
    // Brings any integer into 0..3, negatives included: -1 becomes 3. The tables below are indexed
    // with it unchecked.
    const int o = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial90)
    {
        range = 90.0f;
        // Each angle points along the edge where a clockwise turn enters the rectangle. From the
        // bottom-left corner that is 90, straight up, turning down to 0 along the bottom.
        static constexpr std::array<float, 4> kStart{90.0f, 0.0f, -90.0f, 180.0f};
        const std::array<Vector2, 4> corners{r.Min(), Vector2(r.XMin(), r.YMax()), r.Max(),
                                             Vector2(r.XMax(), r.YMin())};
        centre = corners[static_cast<size_t>(o)];
        start = kStart[static_cast<size_t>(o)];
    }
    else if (fillMethod_ == FillMethod::Radial180)
    {
        range = 180.0f;
        static constexpr std::array<float, 4> kStart{180.0f, 90.0f, 0.0f, -90.0f};
        const std::array<Vector2, 4> mids{Vector2(r.Center().x, r.YMin()), Vector2(r.XMin(), r.Center().y),
                                          Vector2(r.Center().x, r.YMax()), Vector2(r.XMax(), r.Center().y)};
        centre = mids[static_cast<size_t>(o)];
        start = kStart[static_cast<size_t>(o)];
    }
    else
    {
        static constexpr std::array<float, 4> kStart{-90.0f, 0.0f, 90.0f, 180.0f};
        start = kStart[static_cast<size_t>(o)];
    }
    const float sweep = range * fillAmount_;
    // Clockwise turns towards smaller angles; counter-clockwise from the other end of a partial turn.
    float from = start;
    float dir = -1.0f;
    if (!fillClockwise_)
    {
        // Radial90 from the bottom left starts at 90 clockwise but at 0 counter-clockwise, so both
        // directions cover the same quarter. A full turn has no other end and keeps its start.
        dir = 1.0f;
        if (range < 360.0f)
            from = start - range;
    }
    // Room for the starting point, up to four corners and the end point.
    std::array<std::pair<float, Vector2>, 6> points{};
    size_t n = 0;
    points[n++] = {0.0f, ExitPoint(r, centre, from)};
    const std::array<Vector2, 4> corners{r.Min(), Vector2(r.XMin(), r.YMax()), r.Max(),
                                         Vector2(r.XMax(), r.YMin())};
    for (const Vector2& k : corners)
    {
        const Vector2 d = k - centre;
        // In Radial90 the centre is itself a corner, which has no direction from the centre.
        if (d.SqrMagnitude() < 1e-12f)
            continue;
        const float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Measured along the direction of the turn, so corners can be compared with the sweep and
        // sorted whichever way it runs.
        const float offset = Wrap360((angle - from) * dir);
        // The margins drop corners that coincide with the first or last point. A quarter of
        // Radial360 from the bottom of a 200 x 100 rectangle sweeps 90 degrees and meets the
        // lower-left corner at about 63, so only that corner is added.
        if (offset > 1e-4f && offset < sweep - 1e-4f)
            points[n++] = {offset, k};
    }
    // At most four corners: an insertion sort by their offset along the turn.
    for (size_t i = 2; i < n; ++i)
        for (size_t j = i; j > 1 && points[j].first < points[j - 1].first; --j)
            std::swap(points[j], points[j - 1]);
    // Added after the sort, which leaves index 0 alone, so the fan begins and ends on the cut
    // edges.
    points[n++] = {sweep, ExitPoint(r, centre, from + dir * sweep)};
    // Indices are relative to the vertices already in the helper.
    const int base = vh.CurrentVertCount();
    vh.AddVert({centre.x, centre.y, 0.0f}, c, UVAt(r, uv, centre));
    for (size_t i = 0; i < n; ++i)
        vh.AddVert({points[i].second.x, points[i].second.y, 0.0f}, c, UVAt(r, uv, points[i].second));
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // Wound the same way as the quads (clockwise on screen).
        const int a = base + 1 + static_cast<int>(i), b = a + 1;
        if (dir < 0.0f)
            vh.AddTriangle(base, a, b);
        else
            vh.AddTriangle(base, b, a);
    }
}

void Image::Fields(FieldVisitor& f)
{
    Graphic::Fields(f);
    f.Field("type", type_);
    f.Field("preserveAspect", preserveAspect_);
    f.Field("fillCenter", fillCenter_);
    f.Field("fillMethod", fillMethod_);
    f.Field("fillAmount", fillAmount_);
    f.Field("fillClockwise", fillClockwise_);
    f.Field("fillOrigin", fillOrigin_);
    f.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
    // The name "sprite" maps to the address string, not to the sprite pointer; OnCreated turns it
    // into a sprite.
    f.Field("sprite", spriteAddress_);
}

void Image::OnCreated()
{
    // A sprite that is already set takes precedence over the address.
    if (!sprite_ && !spriteAddress_.empty())
        SetSprite(AssetAddresses::Load<Sprite>(spriteAddress_));
}

} // namespace Engine
