#pragma once
// A 2D vector or point (x right, y up).
#include "engine/math/Mathf.h"

#include <cassert>
#include <cmath>

namespace Engine
{

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector2 NegativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

    float& operator[](int index)
    {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }
    float operator[](int index) const
    {
        assert(index >= 0 && index < 2);
        return index == 0 ? x : y;
    }

    void Set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    inline Vector2 Normalized() const;
    inline void Normalize();
    void Scale(Vector2 s)
    {
        x *= s.x;
        y *= s.y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float d)
    {
        x *= d;
        y *= d;
        return *this;
    }
    constexpr Vector2& operator/=(float d)
    {
        x /= d;
        y /= d;
        return *this;
    }

    // Exact per-component comparison.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Component-wise, as in the original engine's Vector2.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float SqrMagnitude(Vector2 v) { return v.SqrMagnitude(); }
    static Vector2 Normalize(Vector2 v)
    {
        float mag = v.Magnitude();
        if (mag > kEpsilon)
            return v / mag;
        return Zero();
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // Rotated 90 degrees counter-clockwise (x right, y up).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    // Unsigned angle in degrees, in [0, 180].
    static float Angle(Vector2 from, Vector2 to)
    {
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < kEpsilonNormalSqrt)
            return 0.0f;
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when to is counter-clockwise from from.
    static float SignedAngle(Vector2 from, Vector2 to)
    {
        float unsignedAngle = Angle(from, to);
        return unsignedAngle * Mathf::Sign(from.x * to.y - from.y * to.x);
    }

    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal)
    {
        return inNormal * (-2.0f * Dot(inNormal, inDirection)) + inDirection;
    }
    static Vector2 Project(Vector2 vector, Vector2 onNormal)
    {
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon)
            return Zero();
        return onNormal * (Dot(vector, onNormal) / sqrMag);
    }

    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta)
    {
        Vector2 to = target - current;
        float sqDist = to.SqrMagnitude();
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqDist);
        return current + to / dist * maxDistanceDelta;
    }

    static Vector2 ClampMagnitude(Vector2 vector, float maxLength)
    {
        float sqrMag = vector.SqrMagnitude();
        if (sqrMag > maxLength * maxLength)
            return vector / std::sqrt(sqrMag) * maxLength;
        return vector;
    }

    // Rotates v counter-clockwise by radians.
    static Vector2 Rotate(Vector2 v, float radians)
    {
        float c = std::cos(radians);
        float s = std::sin(radians);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }

    // Direction turns along the shorter arc, magnitude is lerped.
    static Vector2 Slerp(Vector2 a, Vector2 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 SlerpUnclamped(Vector2 a, Vector2 b, float t)
    {
        float aMag = a.Magnitude();
        float bMag = b.Magnitude();
        if (aMag < kEpsilon || bMag < kEpsilon)
            return LerpUnclamped(a, b, t);
        float lerpedMagnitude = Mathf::LerpUnclamped(aMag, bMag, t);
        float dot = Dot(a, b) / (aMag * bMag);
        if (dot > 1.0f - kEpsilon)
            return LerpUnclamped(a, b, t);
        float angle = std::acos(Mathf::Clamp(dot, -1.0f, 1.0f));
        float sign = Mathf::Sign(a.x * b.y - a.y * b.x);
        return Rotate(a / aMag, sign * angle * t) * lerpedMagnitude;
    }

    static Vector2 RotateTowards(Vector2 current, Vector2 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta)
    {
        float aMag = current.Magnitude();
        float bMag = target.Magnitude();
        if (aMag > kEpsilon && bMag > kEpsilon)
        {
            float dot = Dot(current, target) / (aMag * bMag);
            if (dot > 1.0f - kEpsilon)
                return MoveTowards(current, target, maxMagnitudeDelta);
            float delta = bMag - aMag;
            float newMag = delta > 0.0f ? aMag + Mathf::Min(delta, maxMagnitudeDelta)
                                        : aMag - Mathf::Min(-delta, maxMagnitudeDelta);
            float angle = std::acos(Mathf::Clamp(dot, -1.0f, 1.0f));
            float sign = Mathf::Sign(current.x * target.y - current.y * target.x);
            return Rotate(current / aMag, sign * Mathf::Min(maxRadiansDelta, angle)) * newMag;
        }
        return MoveTowards(current, target, maxMagnitudeDelta);
    }

    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime)
    {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        Vector2 change = current - target;
        Vector2 originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        float sqrMag = change.SqrMagnitude();
        if (sqrMag > maxChange * maxChange)
            change = change / std::sqrt(sqrMag) * maxChange;
        target = current - change;
        Vector2 temp = (currentVelocity + change * omega) * deltaTime;
        currentVelocity = (currentVelocity - temp * omega) * exp;
        Vector2 output = target + (change + temp) * exp;
        if (Dot(originalTo - current, output - originalTo) > 0.0f)
        {
            output = originalTo;
            currentVelocity = Zero();
        }
        return output;
    }

    static constexpr Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t)
    {
        float t2 = t * t;
        float t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }
};

inline Vector2 Vector2::Normalized() const
{
    return Normalize(*this);
}
inline void Vector2::Normalize()
{
    *this = Normalize(*this);
}

} // namespace Engine
