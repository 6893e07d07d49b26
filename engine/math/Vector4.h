#pragma once
// A 4D vector (homogeneous points and matrix rows/columns).
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cassert>
#include <cmath>

namespace Engine
{

struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z), w(0.0f) {}
    constexpr explicit Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
    constexpr explicit Vector4(Vector2 v, float z = 0.0f, float w = 0.0f) : x(v.x), y(v.y), z(z), w(w) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int index)
    {
        assert(index >= 0 && index < 4);
        switch (index)
        {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            return w;
        }
    }
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    constexpr Vector3 XYZ() const { return {x, y, z}; }
    constexpr Vector2 XY() const { return {x, y}; }

    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    inline Vector4 Normalized() const;
    inline void Normalize();

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float d)
    {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    constexpr Vector4& operator/=(float d)
    {
        x /= d;
        y /= d;
        z /= d;
        w /= d;
        return *this;
    }

    // Exact per-component comparison.
    friend constexpr bool operator==(Vector4 a, Vector4 b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static Vector4 Normalize(Vector4 v)
    {
        float mag = v.Magnitude();
        if (mag > kEpsilon)
            return v / mag;
        return Zero();
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b)
    {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(Vector4 a, Vector4 b)
    {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vector4 Project(Vector4 a, Vector4 b) { return b * (Dot(a, b) / Dot(b, b)); }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta)
    {
        Vector4 to = target - current;
        float sqDist = to.SqrMagnitude();
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + to / std::sqrt(sqDist) * maxDistanceDelta;
    }
};

inline Vector4 Vector4::Normalized() const
{
    return Normalize(*this);
}
inline void Vector4::Normalize()
{
    *this = Normalize(*this);
}

constexpr Vector4 ToVector4(Vector3 v)
{
    return {v.x, v.y, v.z, 0.0f};
}
constexpr Vector3 ToVector3(Vector4 v)
{
    return {v.x, v.y, v.z};
}

} // namespace Engine
