#pragma once
// Rotations as unit quaternions (x, y, z, w). Conventions (see Math.h): left-handed, Y up, Z forward;
// Euler angles in degrees applied Z, then X, then Y (q = qy * qx * qz); a positive angle about an
// axis turns clockwise when seen from the axis tip, so +90 about Y turns forward to right.
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cassert>
#include <cmath>

namespace Engine
{

struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Two rotations whose |dot| exceeds 1 - kEpsilon count as equal in Angle().
    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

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
    float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

    void Set(float newX, float newY, float newZ, float newW)
    {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Exact per-component comparison (not the original engine's dot-product ==).
    friend constexpr bool operator==(Quaternion a, Quaternion b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

    // Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b)
    {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quaternion& operator*=(Quaternion b) { return *this = *this * b; }

    // Rotates a vector.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 p)
    {
        float x2 = q.x * 2.0f;
        float y2 = q.y * 2.0f;
        float z2 = q.z * 2.0f;
        float xx = q.x * x2;
        float yy = q.y * y2;
        float zz = q.z * z2;
        float xy = q.x * y2;
        float xz = q.x * z2;
        float yz = q.y * z2;
        float wx = q.w * x2;
        float wy = q.w * y2;
        float wz = q.w * z2;
        return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
    }

    static constexpr float Dot(Quaternion a, Quaternion b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // The inverse of a unit quaternion (its conjugate).
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    constexpr Quaternion Inverse() const { return Inverse(*this); }

    // Unit length; identity when the length is (near) zero.
    static Quaternion Normalize(Quaternion q)
    {
        float mag = std::sqrt(Dot(q, q));
        if (mag < Mathf::Epsilon)
            return Identity();
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
    }
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Rotation of angle degrees about axis (need not be unit; identity for a zero axis).
    static Quaternion AngleAxis(float angle, Vector3 axis)
    {
        float mag = axis.Magnitude();
        if (mag <= Vector3::kEpsilon)
            return Identity();
        float half = angle * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(half) / mag;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    // Angle in degrees [0, 360] and unit axis; the axis is Right() when the angle is (near) zero.
    void ToAngleAxis(float& angle, Vector3& axis) const
    {
        Quaternion q = Normalize(*this);
        float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
        float radians = 2.0f * std::acos(cw);
        angle = radians * Mathf::Rad2Deg;
        float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
        if (Mathf::Approximately(radians, 0.0f) || s < 1e-7f)
        {
            axis = Vector3::Right();
            return;
        }
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }

    // Euler angles in degrees: rotates z degrees about Z, then x about X, then y about Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg)
    {
        float hx = xDeg * Mathf::Deg2Rad * 0.5f;
        float hy = yDeg * Mathf::Deg2Rad * 0.5f;
        float hz = zDeg * Mathf::Deg2Rad * 0.5f;
        float sx = std::sin(hx), cx = std::cos(hx);
        float sy = std::sin(hy), cy = std::cos(hy);
        float sz = std::sin(hz), cz = std::cos(hz);
        // qy * qx * qz expanded.
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz};
    }
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

    // Back to Euler angles in degrees, each in [0, 360). Defined in Quaternion.cpp.
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

    // From a proper rotation matrix given row by row (mRC = row R, column C).
    static inline Quaternion FromRotationMatrix(float m00, float m01, float m02, float m10, float m11,
                                                float m12, float m20, float m21, float m22);

    // Rotation whose forward (Z) is forward and whose up (Y) is as close to upwards as possible.
    // Identity for a zero forward; FromToRotation(Forward(), forward) when upwards is parallel to it.
    static inline Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::Up());
    void SetLookRotation(Vector3 view, Vector3 up = Vector3::Up()) { *this = LookRotation(view, up); }
    // The shortest rotation that turns direction from into direction to.
    static inline Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    void SetFromToRotation(Vector3 fromDirection, Vector3 toDirection)
    {
        *this = FromToRotation(fromDirection, toDirection);
    }

    // Angle in degrees [0, 180] between two rotations.
    static float Angle(Quaternion a, Quaternion b)
    {
        float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
        return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
    }

    // Normalised linear interpolation along the shorter arc; t is clamped.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t)
    {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t)
    {
        Quaternion r;
        if (Dot(a, b) < 0.0f)
            r = {a.x + t * (-b.x - a.x), a.y + t * (-b.y - a.y), a.z + t * (-b.z - a.z),
                 a.w + t * (-b.w - a.w)};
        else
            r = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
        return Normalize(r);
    }
    // Same as Lerp (which normalises); named for code that wants to say so.
    static Quaternion NormalizedLerp(Quaternion a, Quaternion b, float t) { return Lerp(a, b, t); }

    // Spherical interpolation along the shorter arc; t is clamped.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t)
    {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t)
    {
        float dot = Dot(a, b);
        if (dot < 0.0f)
        {
            dot = -dot;
            b = {-b.x, -b.y, -b.z, -b.w};
        }
        if (dot < 0.95f)
        {
            float angle = std::acos(dot);
            float invSin = 1.0f / std::sin(angle);
            float st = std::sin(angle * t);
            float sot = std::sin(angle * (1.0f - t));
            return {(a.x * sot + b.x * st) * invSin, (a.y * sot + b.y * st) * invSin,
                    (a.z * sot + b.z * st) * invSin, (a.w * sot + b.w * st) * invSin};
        }
        return LerpUnclamped(a, b, t); // small angle: normalised lerp is accurate enough
    }

    // Turns from towards to by at most maxDegreesDelta (never past to).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
    {
        float angle = Angle(from, to);
        if (angle == 0.0f || maxDegreesDelta >= angle)
            return to; // arrives exactly, so callers may compare with ==
        return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
    }
};

inline Quaternion Quaternion::FromRotationMatrix(float m00, float m01, float m02, float m10, float m11,
                                                 float m12, float m20, float m21, float m22)
{
    Quaternion q;
    float trace = m00 + m11 + m22;
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

inline Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    float mag = forward.Magnitude();
    if (mag < Vector3::kEpsilon)
        return Identity();
    Vector3 zAxis = forward / mag;
    Vector3 xAxis = Vector3::Cross(upwards, zAxis);
    float xMag = xAxis.Magnitude();
    if (xMag < Vector3::kEpsilon)
        return FromToRotation(Vector3::Forward(), zAxis);
    xAxis /= xMag;
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    // Columns of the rotation matrix are the rotated right, up and forward.
    return FromRotationMatrix(xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z,
                              zAxis.z);
}

inline Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection)
{
    Vector3 f = Vector3::Normalize(fromDirection);
    Vector3 t = Vector3::Normalize(toDirection);
    if (f == Vector3::Zero() || t == Vector3::Zero())
        return Identity();
    float d = Vector3::Dot(f, t);
    if (d >= 1.0f - 1e-7f)
        return Identity();
    if (d <= -1.0f + 1e-6f)
    {
        // Opposite: half a turn about an axis perpendicular to from; prefer the one closest to up so
        // that a horizontal direction turns about Y.
        Vector3 axis = Vector3::Normalize(Vector3::ProjectOnPlane(Vector3::Up(), f));
        if (axis == Vector3::Zero())
            axis = Vector3::Normalize(Vector3::ProjectOnPlane(Vector3::Right(), f));
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(f, t);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

} // namespace Engine
