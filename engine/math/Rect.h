#pragma once
// An axis-aligned 2D rectangle from (x, y) with width and height (x right, y up). Contains() includes
// the min edges and excludes the max edges, as in the original engine.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine
{

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y)
    {
    }

    static constexpr Rect Zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax)
    {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }

    void SetPosition(Vector2 p)
    {
        x = p.x;
        y = p.y;
    }
    void SetSize(Vector2 s)
    {
        width = s.x;
        height = s.y;
    }
    // Moves the rectangle so that its centre is c (size unchanged).
    void SetCenter(Vector2 c)
    {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    // Setting a min or max edge keeps the opposite edge in place.
    void SetXMin(float value)
    {
        float xmax = XMax();
        x = value;
        width = xmax - x;
    }
    void SetYMin(float value)
    {
        float ymax = YMax();
        y = value;
        height = ymax - y;
    }
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }
    void SetMinMax(Vector2 min, Vector2 max) { *this = MinMaxRect(min.x, min.y, max.x, max.y); }

    constexpr bool Contains(Vector2 p) const
    {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    constexpr bool Contains(Vector3 p) const { return Contains(Vector2(p.x, p.y)); }
    // With allowInverse, a rectangle of negative width or height counts as its flipped self.
    constexpr bool Contains(Vector3 p, bool allowInverse) const
    {
        return allowInverse ? OrderMinMax(*this).Contains(p) : Contains(p);
    }
    // True when the interiors overlap (touching edges do not count).
    constexpr bool Overlaps(const Rect& other) const
    {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() &&
               other.YMin() < YMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const
    {
        return allowInverse ? OrderMinMax(*this).Overlaps(OrderMinMax(other)) : Overlaps(other);
    }

    // Point for normalised coordinates (0..1 per axis, clamped); and back.
    static Vector2 NormalizedToPoint(const Rect& rect, Vector2 normalized)
    {
        return {Mathf::Lerp(rect.x, rect.XMax(), normalized.x),
                Mathf::Lerp(rect.y, rect.YMax(), normalized.y)};
    }
    static Vector2 PointToNormalized(const Rect& rect, Vector2 point)
    {
        return {Mathf::InverseLerp(rect.x, rect.XMax(), point.x),
                Mathf::InverseLerp(rect.y, rect.YMax(), point.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

private:
    static constexpr Rect OrderMinMax(Rect r)
    {
        if (r.width < 0.0f)
        {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f)
        {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

} // namespace Engine
