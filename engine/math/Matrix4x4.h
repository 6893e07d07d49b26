#pragma once
// A 4x4 matrix, column-major (m[col * 4 + row]), acting on column vectors: p' = M * p.
// Composition: (A * B) * p == A * (B * p), so B applies first. TRS = T * R * S.
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <cassert>
#include <cmath>

namespace Engine
{

struct Matrix4x4
{
    // Column-major: element (row r, column c) is m[c * 4 + r]. Default is all zero, as in the
    // original engine; use Identity() for the neutral matrix.
    float m[16] = {};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
            column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w}
    {
    }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity()
    {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    // Column-major index 0..15.
    constexpr float& operator[](int index) { return m[index]; }
    constexpr float operator[](int index) const { return m[index]; }

    Vector4 GetColumn(int index) const
    {
        assert(index >= 0 && index < 4);
        const float* c = m + index * 4;
        return {c[0], c[1], c[2], c[3]};
    }
    Vector4 GetRow(int index) const
    {
        assert(index >= 0 && index < 4);
        return {m[index], m[4 + index], m[8 + index], m[12 + index]};
    }
    void SetColumn(int index, Vector4 column)
    {
        assert(index >= 0 && index < 4);
        float* c = m + index * 4;
        c[0] = column.x;
        c[1] = column.y;
        c[2] = column.z;
        c[3] = column.w;
    }
    void SetRow(int index, Vector4 row)
    {
        assert(index >= 0 && index < 4);
        m[index] = row.x;
        m[4 + index] = row.y;
        m[8 + index] = row.z;
        m[12 + index] = row.w;
    }

    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b)
    {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i])
                return false;
        return true;
    }
    friend constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
    {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                                   a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v)
    {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }

    // Full projective transform of a point (divides by w).
    constexpr Vector3 MultiplyPoint(Vector3 p) const
    {
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        w = 1.0f / w;
        return {x * w, y * w, z * w};
    }
    // Affine transform of a point (ignores the bottom row); the fast path for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const
    {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Transforms a direction (no translation).
    constexpr Vector3 MultiplyVector(Vector3 v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    static constexpr Matrix4x4 Translate(Vector3 v)
    {
        Matrix4x4 r = Identity();
        r.m[12] = v.x;
        r.m[13] = v.y;
        r.m[14] = v.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 v)
    {
        Matrix4x4 r;
        r.m[0] = v.x;
        r.m[5] = v.y;
        r.m[10] = v.z;
        r.m[15] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
    // Translation * Rotation * Scale.
    static constexpr Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s)
    {
        float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        Matrix4x4 r;
        r.m[0] = (1.0f - (yy + zz)) * s.x;
        r.m[1] = (xy + wz) * s.x;
        r.m[2] = (xz - wy) * s.x;
        r.m[3] = 0.0f;
        r.m[4] = (xy - wz) * s.y;
        r.m[5] = (1.0f - (xx + zz)) * s.y;
        r.m[6] = (yz + wx) * s.y;
        r.m[7] = 0.0f;
        r.m[8] = (xz + wy) * s.z;
        r.m[9] = (yz - wx) * s.z;
        r.m[10] = (1.0f - (xx + yy)) * s.z;
        r.m[11] = 0.0f;
        r.m[12] = pos.x;
        r.m[13] = pos.y;
        r.m[14] = pos.z;
        r.m[15] = 1.0f;
        return r;
    }
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }
    // The pose at from looking at to (forward along to - from).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up)
    {
        return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
    }

    constexpr Matrix4x4 Transpose() const
    {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[row * 4 + c] = m[c * 4 + row];
        return r;
    }
    static constexpr Matrix4x4 Transpose(const Matrix4x4& a) { return a.Transpose(); }

    // Determinant of the whole matrix. Defined in Matrix4x4.cpp.
    float Determinant() const;
    // Determinant of the upper-left 3x3 block (negative when the matrix mirrors).
    constexpr float Determinant3x3() const
    {
        return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
               m[8] * (m[1] * m[6] - m[5] * m[2]);
    }

    // General inverse (in double); Zero() when the matrix is singular. Defined in Matrix4x4.cpp.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.Inverse(); }

    // Inverse of an affine matrix (bottom row 0 0 0 1): inverts the 3x3 block (any scale or shear)
    // and the translation. False, and result Identity(), when the 3x3 block is singular.
    static bool Inverse3DAffine(const Matrix4x4& a, Matrix4x4& result)
    {
        float det = a.Determinant3x3();
        if (std::fabs(det) < 1e-30f || !std::isfinite(det))
        {
            result = Identity();
            return false;
        }
        float inv = 1.0f / det;
        Matrix4x4 r;
        // Adjugate of the 3x3 block, transposed, times 1/det.
        r.m[0] = (a.m[5] * a.m[10] - a.m[9] * a.m[6]) * inv;
        r.m[4] = (a.m[8] * a.m[6] - a.m[4] * a.m[10]) * inv;
        r.m[8] = (a.m[4] * a.m[9] - a.m[8] * a.m[5]) * inv;
        r.m[1] = (a.m[9] * a.m[2] - a.m[1] * a.m[10]) * inv;
        r.m[5] = (a.m[0] * a.m[10] - a.m[8] * a.m[2]) * inv;
        r.m[9] = (a.m[8] * a.m[1] - a.m[0] * a.m[9]) * inv;
        r.m[2] = (a.m[1] * a.m[6] - a.m[5] * a.m[2]) * inv;
        r.m[6] = (a.m[4] * a.m[2] - a.m[0] * a.m[6]) * inv;
        r.m[10] = (a.m[0] * a.m[5] - a.m[4] * a.m[1]) * inv;
        float tx = a.m[12], ty = a.m[13], tz = a.m[14];
        r.m[12] = -(r.m[0] * tx + r.m[4] * ty + r.m[8] * tz);
        r.m[13] = -(r.m[1] * tx + r.m[5] * ty + r.m[9] * tz);
        r.m[14] = -(r.m[2] * tx + r.m[6] * ty + r.m[10] * tz);
        r.m[15] = 1.0f;
        result = r;
        return true;
    }
    // Fast inverse for affine matrices (TRS and products of them).
    Matrix4x4 InverseAffine() const
    {
        Matrix4x4 r;
        Inverse3DAffine(*this, r);
        return r;
    }

    bool IsIdentity() const { return *this == Identity(); }

    // --- decomposition of TRS matrices ---
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    void SetPosition(Vector3 p)
    {
        m[12] = p.x;
        m[13] = p.y;
        m[14] = p.z;
    }
    // Lengths of the basis columns; x is negative when the matrix mirrors. Exact only without shear.
    Vector3 LossyScale() const
    {
        float sx = Vector3(m[0], m[1], m[2]).Magnitude();
        float sy = Vector3(m[4], m[5], m[6]).Magnitude();
        float sz = Vector3(m[8], m[9], m[10]).Magnitude();
        if (Determinant3x3() < 0.0f)
            sx = -sx;
        return {sx, sy, sz};
    }
    // Rotation part with scale (and a mirror) removed. Identity for a degenerate matrix.
    Quaternion Rotation() const
    {
        Vector3 s = LossyScale();
        if (std::fabs(s.x) < 1e-20f || std::fabs(s.y) < 1e-20f || std::fabs(s.z) < 1e-20f)
            return Quaternion::Identity();
        Vector3 c0 = Vector3(m[0], m[1], m[2]) / s.x;
        Vector3 c1 = Vector3(m[4], m[5], m[6]) / s.y;
        Vector3 c2 = Vector3(m[8], m[9], m[10]) / s.z;
        return Quaternion::FromRotationMatrix(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
    }
    // Forward (Z column), up (Y column) and right (X column) directions, not normalised.
    constexpr Vector3 GetForward() const { return {m[8], m[9], m[10]}; }
    constexpr Vector3 GetUp() const { return {m[4], m[5], m[6]}; }
    constexpr Vector3 GetRight() const { return {m[0], m[1], m[2]}; }
    // True when the matrix is a translation, rotation and scale without shear or projection.
    bool ValidTRS() const;
};

} // namespace Engine
