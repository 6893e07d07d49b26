#include "engine/animation/WaypointPath.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{

template <typename T> T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

template <typename T> T CatmullRomDerivative(const T& p0, const T& p1, const T& p2, const T& p3, float t)
{
    float t2 = t * t;
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t2)) *
           0.5f;
}

} // namespace

float WaypointPath::MaxPos() const
{
    int n = static_cast<int>(waypoints.size());
    if (n < 2)
        return 0.0f;
    return static_cast<float>(looped ? n : n - 1);
}

void WaypointPath::Segment(float pathUnits, int& index, float& t) const
{
    int n = static_cast<int>(waypoints.size());
    float maxPos = MaxPos();
    if (maxPos <= 0.0f)
    {
        index = 0;
        t = 0.0f;
        return;
    }
    float u = pathUnits;
    if (looped)
    {
        u = std::fmod(u, maxPos);
        if (u < 0.0f)
            u += maxPos;
    }
    else
    {
        u = std::clamp(u, 0.0f, maxPos);
    }
    index = static_cast<int>(std::floor(u));
    if (index >= (looped ? n : n - 1))
        index = (looped ? n : n - 1) - 1;
    t = u - static_cast<float>(index);
}

void WaypointPath::Controls(int i, Vector3& p0, Vector3& p1, Vector3& p2, Vector3& p3) const
{
    int n = static_cast<int>(waypoints.size());
    auto at = [&](int k) { return waypoints[static_cast<size_t>(((k % n) + n) % n)].position; };
    p1 = at(i);
    p2 = at(i + 1);
    if (looped)
    {
        p0 = at(i - 1);
        p3 = at(i + 2);
    }
    else
    {
        // Past the ends the path continues straight.
        p0 = i > 0 ? at(i - 1) : p1 * 2.0f - p2;
        p3 = i + 2 < n ? at(i + 2) : p2 * 2.0f - p1;
    }
}

void WaypointPath::RollControls(int i, float& r0, float& r1, float& r2, float& r3) const
{
    int n = static_cast<int>(waypoints.size());
    auto at = [&](int k) { return waypoints[static_cast<size_t>(((k % n) + n) % n)].roll; };
    r1 = at(i);
    r2 = at(i + 1);
    if (looped)
    {
        r0 = at(i - 1);
        r3 = at(i + 2);
    }
    else
    {
        r0 = i > 0 ? at(i - 1) : 2.0f * r1 - r2;
        r3 = i + 2 < n ? at(i + 2) : 2.0f * r2 - r1;
    }
}

Vector3 WaypointPath::EvaluateLocalPosition(float pos, PositionUnits units) const
{
    if (waypoints.empty())
        return {};
    if (waypoints.size() == 1)
        return waypoints[0].position;
    int i = 0;
    float t = 0.0f;
    Segment(ToNativePathUnits(pos, units), i, t);
    Vector3 p0, p1, p2, p3;
    Controls(i, p0, p1, p2, p3);
    return CatmullRom(p0, p1, p2, p3, t);
}

Vector3 WaypointPath::EvaluatePosition(float pos, PositionUnits units) const
{
    Vector3 local = EvaluateLocalPosition(pos, units);
    Transform* t = GetTransform();
    return t ? t->TransformPoint(local) : local;
}

Vector3 WaypointPath::LocalTangent(float pathUnits) const
{
    if (waypoints.size() < 2)
        return Vector3::Forward();
    int i = 0;
    float t = 0.0f;
    Segment(pathUnits, i, t);
    Vector3 p0, p1, p2, p3;
    Controls(i, p0, p1, p2, p3);
    return CatmullRomDerivative(p0, p1, p2, p3, t);
}

Vector3 WaypointPath::EvaluateTangent(float pos, PositionUnits units) const
{
    Vector3 d = LocalTangent(ToNativePathUnits(pos, units));
    Transform* t = GetTransform();
    return Vector3::Normalize(t ? t->TransformDirection(d) : d);
}

float WaypointPath::EvaluateRoll(float pos, PositionUnits units) const
{
    if (waypoints.empty())
        return 0.0f;
    if (waypoints.size() == 1)
        return waypoints[0].roll;
    int i = 0;
    float t = 0.0f;
    Segment(ToNativePathUnits(pos, units), i, t);
    float r0, r1, r2, r3;
    RollControls(i, r0, r1, r2, r3);
    return CatmullRom(r0, r1, r2, r3, t);
}

Quaternion WaypointPath::EvaluateOrientation(float pos, PositionUnits units) const
{
    Transform* tr = GetTransform();
    Vector3 forward = EvaluateTangent(pos, units);
    Vector3 up = tr ? tr->Up() : Vector3::Up();
    if (forward.SqrMagnitude() < 1e-12f)
        return tr ? tr->Rotation() : Quaternion::Identity();
    Quaternion look = Quaternion::LookRotation(forward, up);
    return look * Quaternion::AngleAxis(EvaluateRoll(pos, units), Vector3::Forward());
}

void WaypointPath::BuildCache() const
{
    if (cacheValid && cachedCount == waypoints.size() && cachedLooped == looped &&
        cachedResolution == resolution)
        return;
    cacheValid = true;
    cachedCount = waypoints.size();
    cachedLooped = looped;
    cachedResolution = std::clamp(resolution, 1, 100);
    distances.clear();
    float maxPos = MaxPos();
    int steps = static_cast<int>(maxPos) * cachedResolution;
    distances.reserve(static_cast<size_t>(steps) + 1);
    distances.push_back(0.0f);
    if (steps == 0)
        return;
    Vector3 prev = EvaluateLocalPosition(0.0f);
    float total = 0.0f;
    for (int s = 1; s <= steps; ++s)
    {
        float u = maxPos * static_cast<float>(s) / static_cast<float>(steps);
        // The end of a looped path is its start: evaluate just short of it.
        Vector3 p = EvaluateLocalPosition(s == steps && looped ? maxPos - 1e-5f : u);
        total += Vector3::Distance(prev, p);
        distances.push_back(total);
        prev = p;
    }
}

float WaypointPath::PathLength() const
{
    BuildCache();
    return distances.empty() ? 0.0f : distances.back();
}

float WaypointPath::ToNativePathUnits(float pos, PositionUnits units) const
{
    float maxPos = MaxPos();
    if (units == PositionUnits::PathUnits || maxPos <= 0.0f)
        return pos;
    float length = PathLength();
    if (length <= 0.0f)
        return 0.0f;
    float d = units == PositionUnits::Normalized ? pos * length : pos;
    if (looped)
    {
        d = std::fmod(d, length);
        if (d < 0.0f)
            d += length;
    }
    else
    {
        d = std::clamp(d, 0.0f, length);
    }
    auto it = std::lower_bound(distances.begin(), distances.end(), d);
    if (it == distances.begin())
        return 0.0f;
    if (it == distances.end())
        return maxPos;
    size_t k = static_cast<size_t>(it - distances.begin());
    float d0 = distances[k - 1];
    float d1 = distances[k];
    float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.0f;
    float step = maxPos / static_cast<float>(distances.size() - 1);
    return (static_cast<float>(k - 1) + f) * step;
}

float WaypointPath::FromPathNativeUnits(float pathUnits, PositionUnits units) const
{
    if (units == PositionUnits::PathUnits)
        return pathUnits;
    float maxPos = MaxPos();
    float length = PathLength();
    if (maxPos <= 0.0f || length <= 0.0f)
        return 0.0f;
    float u = looped ? std::fmod(std::fmod(pathUnits, maxPos) + maxPos, maxPos)
                     : std::clamp(pathUnits, 0.0f, maxPos);
    float step = maxPos / static_cast<float>(distances.size() - 1);
    float idx = u / step;
    size_t k = static_cast<size_t>(idx);
    float d = k + 1 < distances.size()
                  ? distances[k] + (distances[k + 1] - distances[k]) * (idx - static_cast<float>(k))
                  : distances.back();
    return units == PositionUnits::Normalized ? d / length : d;
}

} // namespace Engine
