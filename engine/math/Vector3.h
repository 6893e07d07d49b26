#pragma once
// A 3D vector or point. Left-handed, Y up, Z forward, X right (see Math.h).
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

#include <cassert>
#include <cmath>

namespace Engine
{

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Below this magnitude a vector counts as zero (Normalize, Slerp, RotateTowards).
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vector3(float x, float y) : x(x), y(y), z(0.0f) {}
    // Vector2 to Vector3 (z = 0 unless given).
    constexpr explicit Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 PositiveInfinity()
    {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 NegativeInfinity()
    {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    float& operator[](int index)
    {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    float operator[](int index) const
    {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    void Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }

    // The x and y components as a Vector2.
    constexpr Vector2 XY() const { return {x, y}; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    inline Vector3 Normalized() const;
    inline void Normalize();
    // Component-wise multiplication in place.
    void Scale(Vector3 s)
    {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d)
    {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    constexpr Vector3& operator/=(float d)
    {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    // Exact per-component comparison (not the original engine's approximate ==).
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }

    // --- statics ---
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(Vector3 v) { return v.Magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.SqrMagnitude(); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Unit vector, or zero when the magnitude is at most kEpsilon.
    static Vector3 Normalize(Vector3 v)
    {
        float mag = v.Magnitude();
        if (mag > kEpsilon)
            return v / mag;
        return Zero();
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b)
    {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b)
    {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is (near) zero.
    static float Angle(Vector3 from, Vector3 to)
    {
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < kEpsilonNormalSqrt)
            return 0.0f;
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive when turning from -> to is a positive (clockwise, seen from the
    // axis tip in this left-handed space) rotation about axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
    {
        float unsignedAngle = Angle(from, to);
        return unsignedAngle * Mathf::Sign(Dot(axis, Cross(from, to)));
    }

    static Vector3 Project(Vector3 vector, Vector3 onNormal)
    {
        float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon)
            return Zero();
        return onNormal * (Dot(vector, onNormal) / sqrMag);
    }
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal)
    {
        float sqrMag = Dot(planeNormal, planeNormal);
        if (sqrMag < Mathf::Epsilon)
            return vector;
        return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
    }
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal)
    {
        return inNormal * (-2.0f * Dot(inNormal, inDirection)) + inDirection;
    }

    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    // Moves current towards target by at most maxDistanceDelta (never past it).
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
    {
        Vector3 to = target - current;
        float sqDist = to.SqrMagnitude();
        if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float dist = std::sqrt(sqDist);
        return current + to / dist * maxDistanceDelta;
    }

    static Vector3 ClampMagnitude(Vector3 vector, float maxLength)
    {
        float sqrMag = vector.SqrMagnitude();
        if (sqrMag > maxLength * maxLength)
        {
            float mag = std::sqrt(sqrMag);
            return vector / mag * maxLength;
        }
        return vector;
    }

    // A unit vector perpendicular to the unit vector n.
    static Vector3 OrthoNormalVectorFast(Vector3 n)
    {
        constexpr float k1OverSqrt2 = 0.7071067811865475244f;
        if (std::fabs(n.z) > k1OverSqrt2)
        {
            float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
            return {0.0f, -n.z * k, n.y * k};
        }
        float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
        return {-n.y * k, n.x * k, 0.0f};
    }

    // Rotates v about the unit axis by angle radians (Rodrigues; same sense as Quaternion::AngleAxis).
    static Vector3 RotateAboutAxis(Vector3 v, Vector3 unitAxis, float radians)
    {
        float c = std::cos(radians);
        float s = std::sin(radians);
        return v * c + Cross(unitAxis, v) * s + unitAxis * (Dot(unitAxis, v) * (1.0f - c));
    }

    // Spherical interpolation: the direction turns along the great circle, the magnitude is lerped.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t)
    {
        float aMag = a.Magnitude();
        float bMag = b.Magnitude();
        if (aMag < kEpsilon || bMag < kEpsilon)
            return LerpUnclamped(a, b, t);
        float lerpedMagnitude = Mathf::LerpUnclamped(aMag, bMag, t);
        float dot = Dot(a, b) / (aMag * bMag);
        if (dot > 1.0f - kEpsilon)
            return LerpUnclamped(a, b, t);
        Vector3 aNorm = a / aMag;
        if (dot < -1.0f + kEpsilon)
        {
            Vector3 axis = OrthoNormalVectorFast(aNorm);
            return RotateAboutAxis(aNorm, axis, Mathf::PI * t) * lerpedMagnitude;
        }
        Vector3 axis = Normalize(Cross(a, b));
        float angle = std::acos(dot) * t;
        return RotateAboutAxis(aNorm, axis, angle) * lerpedMagnitude;
    }

    // Turns current towards target by at most maxRadiansDelta and changes its magnitude by at most
    // maxMagnitudeDelta (never past target).
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta)
    {
        float aMag = current.Magnitude();
        float bMag = target.Magnitude();
        if (aMag > kEpsilon && bMag > kEpsilon)
        {
            Vector3 aNorm = current / aMag;
            Vector3 bNorm = target / bMag;
            float dot = Dot(aNorm, bNorm);
            if (dot > 1.0f - kEpsilon)
                return MoveTowards(current, target, maxMagnitudeDelta);
            float delta = bMag - aMag;
            float newMag = delta > 0.0f ? aMag + Mathf::Min(delta, maxMagnitudeDelta)
                                        : aMag - Mathf::Min(-delta, maxMagnitudeDelta);
            if (dot < -1.0f + kEpsilon)
            {
                Vector3 axis = OrthoNormalVectorFast(aNorm);
                return RotateAboutAxis(aNorm, axis, maxRadiansDelta) * newMag;
            }
            float angle = std::acos(dot);
            Vector3 axis = Normalize(Cross(aNorm, bNorm));
            return RotateAboutAxis(aNorm, axis, Mathf::Min(maxRadiansDelta, angle)) * newMag;
        }
        return MoveTowards(current, target, maxMagnitudeDelta);
    }

    // Critically damped spring (see Mathf::SmoothDamp); never overshoots target.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime)
    {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        Vector3 change = current - target;
        Vector3 originalTo = target;
        float maxChange = maxSpeed * smoothTime;
        float sqrMag = change.SqrMagnitude();
        if (sqrMag > maxChange * maxChange)
            change = change / std::sqrt(sqrMag) * maxChange;
        target = current - change;
        Vector3 temp = (currentVelocity + change * omega) * deltaTime;
        currentVelocity = (currentVelocity - temp * omega) * exp;
        Vector3 output = target + (change + temp) * exp;
        if (Dot(originalTo - current, output - originalTo) > 0.0f)
        {
            output = originalTo;
            currentVelocity = Zero();
        }
        return output;
    }

    // Uniform Catmull-Rom spline through p1 (t = 0) and p2 (t = 1).
    static constexpr Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
    {
        float t2 = t * t;
        float t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }

    // Makes normal unit length and tangent unit length and orthogonal to it.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent)
    {
        normal = Normalize(normal);
        if (normal == Zero())
            normal = Right();
        tangent = ProjectOnPlane(tangent, normal);
        float mag = tangent.Magnitude();
        if (mag > kEpsilon)
            tangent = tangent / mag;
        else
            tangent = OrthoNormalVectorFast(normal);
    }
};

inline Vector3 Vector3::Normalized() const
{
    return Normalize(*this);
}
inline void Vector3::Normalize()
{
    *this = Normalize(*this);
}

// Explicit conversions between Vector2 and Vector3 (the original engine converts implicitly).
constexpr Vector3 ToVector3(Vector2 v)
{
    return {v.x, v.y, 0.0f};
}
constexpr Vector2 ToVector2(Vector3 v)
{
    return {v.x, v.y};
}

} // namespace Engine
