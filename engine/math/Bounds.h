#pragma once
// An axis-aligned box given by centre and extents (half the size). Contains() and Intersects()
// include the faces.
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace Engine
{

struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // size is the full size; extents become size / 2.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    void SetMin(Vector3 min) { SetMinMax(min, Max()); }
    void SetMax(Vector3 max) { SetMinMax(Min(), max); }
    void SetMinMax(Vector3 min, Vector3 max)
    {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Grows the box to include point (or the whole of other).
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    void Encapsulate(const Bounds& other)
    {
        Encapsulate(other.center - other.extents);
        Encapsulate(other.center + other.extents);
    }
    // Grows the size by amount on every axis (extents by amount / 2).
    void Expand(float amount)
    {
        float half = amount * 0.5f;
        extents += Vector3(half, half, half);
    }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }

    constexpr bool Contains(Vector3 p) const
    {
        Vector3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    constexpr bool Intersects(const Bounds& o) const
    {
        Vector3 mn = Min(), mx = Max(), omn = o.Min(), omx = o.Max();
        return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z &&
               mx.z >= omn.z;
    }
    // The point of the box closest to point (point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const
    {
        Vector3 mn = Min(), mx = Max();
        return {Mathf::Clamp(point.x, mn.x, mx.x), Mathf::Clamp(point.y, mn.y, mx.y),
                Mathf::Clamp(point.z, mn.z, mx.z)};
    }
    // Squared distance from point to the box (0 inside).
    float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

    // Whether the ray hits the box. distance is where it enters; negative when the origin is inside
    // (the entry lies behind the origin), so max(distance, 0) is the first point on the ray in the box.
    bool IntersectRay(const Ray& ray, float& distance) const
    {
        float tmin = Mathf::NegativeInfinity;
        float tmax = Mathf::Infinity;
        Vector3 o = ray.Origin(), d = ray.Direction(), mn = Min(), mx = Max();
        for (int i = 0; i < 3; ++i)
        {
            if (d[i] == 0.0f)
            {
                // Parallel to this slab: a hit only when the origin lies within it.
                if (o[i] < mn[i] || o[i] > mx[i])
                    return false;
                continue;
            }
            float inv = 1.0f / d[i];
            float t0 = (mn[i] - o[i]) * inv;
            float t1 = (mx[i] - o[i]) * inv;
            if (t0 > t1)
            {
                float t = t0;
                t0 = t1;
                t1 = t;
            }
            tmin = Mathf::Max(tmin, t0);
            tmax = Mathf::Min(tmax, t1);
            if (tmin > tmax || tmax < 0.0f)
                return false;
        }
        distance = tmin;
        return true;
    }
    bool IntersectRay(const Ray& ray) const
    {
        float distance;
        return IntersectRay(ray, distance);
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b)
    {
        return a.center == b.center && a.extents == b.extents;
    }
    friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

} // namespace Engine
