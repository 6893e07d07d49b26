#include "engine/math/MathTesting.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

using Testing::Near;
constexpr float kTol = 1e-5f;
const float kHalfSqrt2 = std::sqrt(0.5f);

TEST(Vector3, ConstantsAndOperators)
{
    EXPECT_EQ(Vector3::Zero(), Vector3(0, 0, 0));
    EXPECT_EQ(Vector3::One(), Vector3(1, 1, 1));
    EXPECT_EQ(Vector3::Up(), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Down(), Vector3(0, -1, 0));
    EXPECT_EQ(Vector3::Left(), Vector3(-1, 0, 0));
    EXPECT_EQ(Vector3::Right(), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Forward(), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Back(), Vector3(0, 0, -1));

    Vector3 a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(b - a, Vector3(3, 3, 3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, 2.5f, 3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    Vector3 c = a;
    c += b;
    c -= Vector3(1, 1, 1);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c, Vector3(2, 3, 4));
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[1], 2.0f);
    EXPECT_EQ(a[2], 3.0f);
    c[1] = 9.0f;
    EXPECT_EQ(c.y, 9.0f);
}

TEST(Vector3, EqualityIsExactPerComponent)
{
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) != Vector3(1, 2, 3));
    EXPECT_TRUE(Vector3(1.0f + 1e-7f, 2, 3) !=
                Vector3(1, 2, 3)); // the original engine would call these equal
    EXPECT_TRUE(Vector3(0.0f, 0, 0) == Vector3(-0.0f, 0, 0));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.0000002f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.0000005f));
}

TEST(Vector3, CrossIsLeftHandedForwardFromRightAndUp)
{
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector3, MagnitudeAndNormalize)
{
    Vector3 v(3, 4, 0);
    EXPECT_EQ(v.Magnitude(), 5.0f);
    EXPECT_EQ(v.SqrMagnitude(), 25.0f);
    EXPECT_TRUE(Near(v.Normalized(), Vector3(0.6f, 0.8f, 0), kTol));
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3(0.6f, 0.8f, 0), kTol));
    // Magnitude threshold 1e-5: below it the result is zero.
    EXPECT_EQ(Vector3::Normalize(Vector3(1e-6f, 0, 0)), Vector3::Zero());
    EXPECT_EQ(Vector3::Normalize(Vector3(0, 0, 0)), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3::Normalize(Vector3(1e-4f, 0, 0)), Vector3::Right(), kTol));
    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector3, AngleTable)
{
    struct Case
    {
        Vector3 from, to;
        float expected;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90.0f},         {Vector3::Forward(), Vector3::Back(), 180.0f},
        {Vector3::Forward(), Vector3::Forward() * 3.0f, 0.0f}, {Vector3(1, 0, 1), Vector3::Forward(), 45.0f},
        {Vector3::Zero(), Vector3::Forward(), 0.0f},           {Vector3::Up(), Vector3(1, 1, 0), 45.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f) << c.from << " " << c.to;
}

TEST(Vector3, SignedAngleIsPositiveForPositiveRotationAboutAxis)
{
    struct Case
    {
        Vector3 from, to, axis;
        float expected;
    };
    const Case cases[] = {{Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90.0f},
                          {Vector3::Forward(), Vector3::Left(), Vector3::Up(), -90.0f},
                          {Vector3::Forward(), Vector3::Right(), Vector3::Down(), -90.0f},
                          {Vector3::Forward(), Vector3::Down(), Vector3::Right(), 90.0f},
                          {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90.0f},
                          {Vector3::Forward(), Vector3(1, 0, 1), Vector3::Up(), 45.0f},
                          {Vector3::Forward(), Vector3::Forward(), Vector3::Up(), 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f) << c.from << " " << c.to;
}

TEST(Vector3, ProjectReflect)
{
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::Up() * 2.0f), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::Up()), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::Zero()), Vector3(3, 4, 5));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Reflect(Vector3(0, 0, 2), Vector3::Back()), Vector3(0, 0, -2));
}

TEST(Vector3, LerpAndMoveTowards)
{
    Vector3 a(0, 0, 0), b(10, 20, 30);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 10, 15));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 40, 60));
    EXPECT_TRUE(
        Near(Vector3::MoveTowards(Vector3::Zero(), Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2.0f, 0), kTol));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(3, 4, 0), 5.0f), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(3, 4, 0), 50.0f), Vector3(3, 4, 0));
}

TEST(Vector3, ScaleMinMaxClamp)
{
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    Vector3 v(1, 2, 3);
    v.Scale(Vector3(2, 2, 2));
    EXPECT_EQ(v, Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(2, 5, 3));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5.0f), Vector3(0, 3, 4), kTol));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5.0f), Vector3(0, 3, 0));
}

TEST(Vector3, SlerpMidpointsTable)
{
    struct Case
    {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {Vector3::Right(), Vector3::Forward(), 0.5f, Vector3(kHalfSqrt2, 0, kHalfSqrt2)},
        {Vector3::Right() * 2.0f, Vector3::Forward() * 4.0f, 0.5f, Vector3(1, 0, 1) * (3.0f * kHalfSqrt2)},
        {Vector3::Right(), Vector3::Forward(), 0.0f, Vector3::Right()},
        {Vector3::Right(), Vector3::Forward(), 1.0f, Vector3::Forward()},
        {Vector3::Right(), Vector3::Forward(), 3.0f, Vector3::Forward()}, // clamped
        {Vector3::Up(), Vector3::Up() * 3.0f, 0.5f, Vector3::Up() * 2.0f},
        {Vector3::Zero(), Vector3::Up(), 0.5f, Vector3::Up() * 0.5f}};
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected, kTol)) << c.a << " " << c.b << " " << c.t;

    // Opposite directions: some perpendicular, keeping the magnitude.
    Vector3 mid = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
    EXPECT_NEAR(mid.Magnitude(), 1.0f, kTol);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::Right()), 0.0f, kTol);
    // Unclamped goes past the end along the same circle.
    EXPECT_TRUE(
        Near(Vector3::SlerpUnclamped(Vector3::Right(), Vector3::Forward(), 2.0f), Vector3::Left(), kTol));
}

TEST(Vector3, RotateTowards)
{
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), Mathf::PI / 4, 0.0f),
                     Vector3(kHalfSqrt2, 0, kHalfSqrt2), kTol));
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right() * 3.0f, Mathf::PI, 1.0f),
                     Vector3::Right() * 2.0f, kTol));
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Forward(), Vector3::Right(), 10.0f, 0.0f),
                     Vector3::Right(), kTol));
    Vector3 half = Vector3::RotateTowards(Vector3::Forward(), Vector3::Back(), Mathf::PI / 2, 0.0f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::Forward()), 0.0f, kTol);
    EXPECT_NEAR(half.Magnitude(), 1.0f, kTol);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot)
{
    Vector3 target(10, -4, 3);
    Vector3 value = Vector3::Zero();
    Vector3 velocity = Vector3::Zero();
    float previousDistance = Vector3::Distance(value, target);
    for (int i = 0; i < 1000; ++i)
    {
        value = Vector3::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
        float distance = Vector3::Distance(value, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << "step " << i;
        // Always on the segment from the start towards the target, never beyond it.
        ASSERT_GE(Vector3::Dot(target - value, target), -1e-4f) << "step " << i;
        previousDistance = distance;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));

    // Large steps still stop on the target.
    value = Vector3::Zero();
    velocity = Vector3::Zero();
    for (int i = 0; i < 20; ++i)
        value = Vector3::SmoothDamp(value, target, velocity, 0.1f, Mathf::Infinity, 0.5f);
    EXPECT_TRUE(Near(value, target, 1e-3f));
}

TEST(Vector3, CatmullRom)
{
    Vector3 p0(0, 0, 0), p1(1, 1, 0), p2(2, 0, 0), p3(3, 1, 0);
    EXPECT_TRUE(Near(Vector3::CatmullRom(p0, p1, p2, p3, 0.0f), p1, kTol));
    EXPECT_TRUE(Near(Vector3::CatmullRom(p0, p1, p2, p3, 1.0f), p2, kTol));
    EXPECT_TRUE(Near(Vector3::CatmullRom(p0, p1, p2, p3, 0.5f), Vector3(1.5f, 0.5f, 0), kTol));
    // Evenly spaced points on a line give the line.
    Vector3 a(0, 0, 0), b(1, 2, 3), c(2, 4, 6), d(3, 6, 9);
    EXPECT_TRUE(Near(Vector3::CatmullRom(a, b, c, d, 0.25f), Vector3(1.25f, 2.5f, 3.75f), kTol));
}

TEST(Vector3, OrthoNormalize)
{
    Vector3 n(0, 2, 0), t(1, 1, 0);
    Vector3::OrthoNormalize(n, t);
    EXPECT_TRUE(Near(n, Vector3::Up(), kTol));
    EXPECT_TRUE(Near(t, Vector3::Right(), kTol));
}

TEST(Vector3, Conversions)
{
    EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2), 5.0f), Vector3(1, 2, 5));
    EXPECT_EQ(Vector3(1, 2, 3).XY(), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(ToVector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(ToVector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
}

TEST(Vector2, Basics)
{
    EXPECT_EQ(Vector2::Up(), Vector2(0, 1));
    EXPECT_EQ(Vector2::Right(), Vector2(1, 0));
    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    EXPECT_EQ(Vector2(1, 2) * Vector2(3, 4), Vector2(3, 8));
    EXPECT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector2::Normalize(Vector2(1e-6f, 0)), Vector2::Zero());
    EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-3f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::Up()), Vector2(1, 1));
    EXPECT_TRUE(
        Near(Vector2::Slerp(Vector2::Right(), Vector2::Up(), 0.5f), Vector2(kHalfSqrt2, kHalfSqrt2), kTol));
    EXPECT_TRUE(
        Near(Vector2::Slerp(Vector2::Up(), Vector2::Right(), 0.5f), Vector2(kHalfSqrt2, kHalfSqrt2), kTol));
    EXPECT_TRUE(Near(Vector2::RotateTowards(Vector2::Right(), Vector2::Up() * 2.0f, Mathf::PI / 2, 0.5f),
                     Vector2(0, 1.5f), kTol));
    EXPECT_TRUE(Near(Vector2::MoveTowards(Vector2::Zero(), Vector2(0, 10), 4.0f), Vector2(0, 4), kTol));
    EXPECT_TRUE(Near(Vector2::CatmullRom({0, 0}, {1, 0}, {2, 0}, {3, 0}, 0.5f), Vector2(1.5f, 0), kTol));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude(Vector2(30, 40), 5.0f), Vector2(3, 4), kTol));
    Vector2 velocity;
    Vector2 value;
    for (int i = 0; i < 500; ++i)
        value = Vector2::SmoothDamp(value, Vector2(5, 5), velocity, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(value, Vector2(5, 5), 1e-3f));
}

TEST(Vector4, Basics)
{
    Vector4 v(1, 2, 3, 4);
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(v * 2.0f, Vector4(2, 4, 6, 8));
    EXPECT_EQ(Vector4::Dot(v, Vector4::One()), 10.0f);
    EXPECT_EQ(Vector4(0, 0, 3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector4::Normalize(Vector4(1e-6f, 0, 0, 0)), Vector4::Zero());
    EXPECT_EQ(Vector4::Lerp(Vector4::Zero(), v, 0.5f), Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(Vector4::Scale(v, v), Vector4(1, 4, 9, 16));
}

} // namespace
} // namespace Engine
