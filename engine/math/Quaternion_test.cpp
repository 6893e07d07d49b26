#include "engine/math/MathTesting.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

using Testing::Near;
using Testing::SameAngle;
using Testing::SameRotation;
constexpr float kTol = 1e-5f;
const float kHalfSqrt2 = std::sqrt(0.5f);

struct RotateCase
{
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// The conventions: left-handed, Y up, Z forward; Euler degrees applied Z, then X, then Y.
TEST(Quaternion, EulerConventionsTable)
{
    const RotateCase cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()}, // yaw right
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
        {{0, 90, 0}, Vector3::Right(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()}, // pitch down
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()}, // roll
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        {{0, 0, 0}, Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {{0, 45, 0}, Vector3::Forward(), Vector3(kHalfSqrt2, 0, kHalfSqrt2)},
        // Combined rotations pin the order: Z first, then X, then Y.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},  // X turns it down, then Y leaves it
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},      // Z turns it up, then Y leaves it
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()}, // Z: right -> up, X: up -> forward
        {{90, 90, 90}, Vector3::Right(), Vector3::Right()},  // Z: up, X: forward, Y: right
        {{0, 90, 90}, Vector3::Forward(), Vector3::Right()}, // Z leaves forward, Y: right
        {{90, 180, 0}, Vector3::Up(), Vector3::Back()},      // X: up -> forward, Y: forward -> back
    };
    for (const auto& c : cases)
    {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_TRUE(Near(q * c.input, c.expected, kTol)) << "Euler" << c.euler << " * " << c.input;
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z) * c.input, c.expected, kTol));
    }
}

TEST(Quaternion, EulerIsYTimesXTimesZ)
{
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {89, -60, 200}, {300, 15, -75}};
    for (Vector3 e : angles)
    {
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(Near(Quaternion::Euler(e), expected, kTol)) << e;
    }
}

TEST(Quaternion, EulerAnglesRoundTripTable)
{
    // Canonical angles (x in [0, 90) or (270, 360)) come back as given.
    const Vector3 angles[] = {{0, 0, 0},   {30, 40, 50},    {10, 350, 20},   {80, 120, 250}, {300, 10, 5},
                              {0, 180, 0}, {45, 45, 45},    {275, 300, 359}, {0, 90, 0},     {0, 0, 90},
                              {60, 0, 0},  {350, 270, 180}, {1, 2, 3},       {89, 10, 10},   {271, 200, 100}};
    for (Vector3 e : angles)
    {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        EXPECT_TRUE(SameAngle(back.x, e.x, 1e-2f)) << e << " -> " << back;
        EXPECT_TRUE(SameAngle(back.y, e.y, 1e-2f)) << e << " -> " << back;
        EXPECT_TRUE(SameAngle(back.z, e.z, 1e-2f)) << e << " -> " << back;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(back[i], 0.0f) << e;
            EXPECT_LT(back[i], 360.0f) << e;
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 1e-4f)) << e;
    }
}

TEST(Quaternion, EulerAnglesOfAnyRotationRebuildIt)
{
    // Non-canonical input (negative, > 360, x beyond 90, gimbal lock) maps to [0, 360) and the same rotation.
    const Vector3 angles[] = {{-30, 400, -50}, {120, 0, 0},  {90, 30, 0},   {-90, 30, 60},  {90, 0, 45},
                              {180, 0, 0},     {0, -720, 0}, {135, 45, 10}, {-45, -45, -45}};
    for (Vector3 e : angles)
    {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(back[i], 0.0f) << e;
            EXPECT_LT(back[i], 360.0f) << e;
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 1e-4f)) << e << " -> " << back;
    }
    Vector3 back = Quaternion::Euler(-30, 400, -50).EulerAngles();
    EXPECT_TRUE(Near(back, Vector3(330, 40, 310), 1e-3f)) << back;
    EXPECT_EQ(Quaternion::Identity().EulerAngles(), Vector3::Zero());
}

TEST(Quaternion, AngleAxis)
{
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()), Quaternion::Euler(0, 90, 0), kTol));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up() * 5.0f), Quaternion::Euler(0, 90, 0), kTol));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right(), kTol));
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity());

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(120, Vector3(1, 2, 3)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).Normalized(), 1e-5f));
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(Quaternion, LookRotationTable)
{
    struct Case
    {
        Vector3 forward, up;
        Vector3 expectedEuler;
    };
    const Case cases[] = {{Vector3::Forward(), Vector3::Up(), {0, 0, 0}},
                          {Vector3::Right(), Vector3::Up(), {0, 90, 0}},
                          {Vector3::Back(), Vector3::Up(), {0, 180, 0}},
                          {Vector3::Left() * 3.0f, Vector3::Up(), {0, 270, 0}},
                          {Vector3::Down(), Vector3::Forward(), {90, 0, 0}},
                          {Vector3(1, 0, 1), Vector3::Up(), {0, 45, 0}},
                          {Vector3::Forward(), Vector3::Right(), {0, 0, 270}},
                          {Vector3(0, -1, 1), Vector3::Up(), {45, 0, 0}}};
    for (const auto& c : cases)
    {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized(), kTol)) << c.forward;
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.expectedEuler), 1e-5f)) << c.forward << " " << c.up;
        // Up stays in the plane of forward and the requested up, on its side.
        Vector3 up = q * Vector3::Up();
        EXPECT_GE(Vector3::Dot(up, c.up), -kTol);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), c.up), 0.0f, kTol);
    }
    // The default up is Vector3::Up().
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3(1, 1, 0)),
                             Quaternion::LookRotation(Vector3(1, 1, 0), Vector3::Up()), 0.0f));
    // Degenerate cases.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up(), kTol));
}

TEST(Quaternion, FromToRotationTable)
{
    struct Case
    {
        Vector3 from, to;
    };
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up()},          {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), Vector3(1, 1, 1)},          {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)},
        {Vector3::Forward(), Vector3::Back()},      {Vector3::Up(), Vector3::Down()},
        {Vector3::Right() * 3.0f, Vector3::Left()}, {Vector3(1, 1, 0), Vector3(-1, -1, 0)}};
    for (const auto& c : cases)
    {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, kTol);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f)) << c.from << " -> " << c.to;
        // Shortest arc: the rotation angle equals the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                     Quaternion::Euler(0, 90, 0), kTol));
    // Turning a horizontal direction around keeps up (turns about Y).
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(),
                     Vector3::Up(), kTol));
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Forward() * 2.0f),
              Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Forward()), Quaternion::Identity());
}

TEST(Quaternion, MultiplyComposesRightToLeft)
{
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 50, 60);
    Vector3 v(1, -2, 3);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-4f));
    Quaternion c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
    EXPECT_EQ(Quaternion::Identity() * a, a);
    EXPECT_EQ(a * Quaternion::Identity(), a);
    EXPECT_TRUE(
        Near(Quaternion::Euler(0, 30, 0) * Quaternion::Euler(0, 60, 0), Quaternion::Euler(0, 90, 0), kTol));
}

TEST(Quaternion, Inverse)
{
    Quaternion q = Quaternion::Euler(30, -70, 15);
    EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::Identity(), kTol));
    EXPECT_TRUE(Near(q.Inverse() * q, Quaternion::Identity(), kTol));
    Vector3 v(4, 5, 6);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-4f));
    EXPECT_TRUE(
        Near(Quaternion::Inverse(Quaternion::Euler(0, 90, 0)) * Vector3::Right(), Vector3::Forward(), kTol));
}

TEST(Quaternion, AngleAndDot)
{
    struct Case
    {
        Quaternion a, b;
        float expected;
    };
    const Case cases[] = {{Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 90.0f},
                          {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20.0f},
                          {Quaternion::Euler(20, 30, 40), Quaternion::Euler(20, 30, 40), 0.0f},
                          {Quaternion::Identity(), Quaternion::Euler(180, 0, 0), 180.0f},
                          {Quaternion::Identity(), Quaternion(0, 0, 0, -1), 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 2e-2f) << c.a << " " << c.b;
    EXPECT_EQ(Quaternion::Dot(Quaternion::Identity(), Quaternion::Identity()), 1.0f);
}

TEST(Quaternion, SlerpAndLerp)
{
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), kTol));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.25f) * Vector3::Forward(),
                     Quaternion::Euler(0, 22.5f, 0) * Vector3::Forward(), kTol));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.0f), a, kTol));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 1.0f), b, kTol));
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 2.0f), b, kTol)); // clamped
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), kTol));
    // Midpoint of a symmetric pair is the same for normalised lerp.
    EXPECT_TRUE(Near(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), kTol));
    EXPECT_TRUE(Near(Quaternion::NormalizedLerp(a, b, 0.5f), Quaternion::Lerp(a, b, 0.5f), 0.0f));
    Quaternion lerped = Quaternion::Lerp(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, kTol);
    // Both take the shorter way round (350 -> 10 passes 0).
    Quaternion c = Quaternion::Euler(0, 350, 0), d = Quaternion::Euler(0, 10, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(c, d, 0.5f), Quaternion::Identity(), kTol));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(c, d, 0.5f), Quaternion::Identity(), kTol));
    // A large angle (slerp path, not the small-angle lerp fallback).
    Quaternion e = Quaternion::Euler(0, 170, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, e, 0.5f), Quaternion::Euler(0, 85, 0), kTol));
}

TEST(Quaternion, RotateTowards)
{
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Near(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0), 1e-4f));
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 200.0f), b);
    EXPECT_EQ(Quaternion::RotateTowards(b, b, 5.0f), b);
}

TEST(Quaternion, EqualityIsExactAndNormalize)
{
    EXPECT_EQ(Quaternion::Identity(), Quaternion(0, 0, 0, 1));
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
    EXPECT_NE(Quaternion(0, 0, 0, -1), Quaternion::Identity()); // same rotation, different components
    EXPECT_NE(Quaternion(0, 0, 1e-7f, 1), Quaternion::Identity());
    EXPECT_TRUE(Near(Quaternion(0, 0, 0, 2).Normalized(), Quaternion::Identity(), 0.0f));
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::Identity());
    Quaternion q(1, 2, 3, 4);
    q.Normalize();
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, kTol);
    EXPECT_EQ(q[0], q.x);
    EXPECT_EQ(q[3], q.w);
}

} // namespace
} // namespace Engine
