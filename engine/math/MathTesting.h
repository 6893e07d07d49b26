#pragma once
// GoogleTest helpers for math values; include only from *_test.cpp files.
//   EXPECT_TRUE(Engine::Testing::Near(a, b, 1e-5f));
//   EXPECT_TRUE(Engine::Testing::SameRotation(q1, q2, 1e-4f));  // q and -q are the same rotation
#include "engine/math/Math.h"
#include "engine/math/MathText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace Engine::Testing
{

inline ::testing::AssertionResult Near(float a, float b, float tolerance)
{
    if (std::fabs(a - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (tolerance " << tolerance << ")";
}

template <typename T>
::testing::AssertionResult NearComponents(const T& a, const T& b, const float* fa, const float* fb, int n,
                                          float tolerance)
{
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(fa[i] - fb[i]) <= tolerance))
        {
            std::ostringstream s;
            s << a << " vs " << b << " (component " << i << ", tolerance " << tolerance << ")";
            return ::testing::AssertionFailure() << s.str();
        }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(Vector2 a, Vector2 b, float tolerance)
{
    float fa[] = {a.x, a.y}, fb[] = {b.x, b.y};
    return NearComponents(a, b, fa, fb, 2, tolerance);
}
inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance)
{
    float fa[] = {a.x, a.y, a.z}, fb[] = {b.x, b.y, b.z};
    return NearComponents(a, b, fa, fb, 3, tolerance);
}
inline ::testing::AssertionResult Near(Vector4 a, Vector4 b, float tolerance)
{
    float fa[] = {a.x, a.y, a.z, a.w}, fb[] = {b.x, b.y, b.z, b.w};
    return NearComponents(a, b, fa, fb, 4, tolerance);
}
inline ::testing::AssertionResult Near(Quaternion a, Quaternion b, float tolerance)
{
    float fa[] = {a.x, a.y, a.z, a.w}, fb[] = {b.x, b.y, b.z, b.w};
    return NearComponents(a, b, fa, fb, 4, tolerance);
}
inline ::testing::AssertionResult Near(Color a, Color b, float tolerance)
{
    float fa[] = {a.r, a.g, a.b, a.a}, fb[] = {b.r, b.g, b.b, b.a};
    return NearComponents(a, b, fa, fb, 4, tolerance);
}
inline ::testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tolerance)
{
    return NearComponents(a, b, a.m, b.m, 16, tolerance);
}
// Equal as rotations: q and -q count as the same.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolerance)
{
    if (Quaternion::Dot(a, b) < 0.0f)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Near(a, b, tolerance);
}
// Angles in degrees equal modulo 360.
inline ::testing::AssertionResult SameAngle(float a, float b, float tolerance)
{
    if (std::fabs(Mathf::DeltaAngle(a, b)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " degrees (tolerance " << tolerance << ")";
}

} // namespace Engine::Testing
