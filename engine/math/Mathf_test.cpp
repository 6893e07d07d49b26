#include "engine/math/MathTesting.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

struct Unary
{
    float in;
    float expected;
};
struct Binary
{
    float a;
    float b;
    float expected;
};

TEST(Mathf, RoundIsHalfToEven)
{
    const Unary cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},       {3.5f, 4.0f},
                           {-0.5f, 0.0f},  {-1.5f, -2.0f}, {-2.5f, -2.0f},     {0.49f, 0.0f},
                           {0.51f, 1.0f},  {3.7f, 4.0f},   {-3.7f, -4.0f},     {0.0f, 0.0f},
                           {10.5f, 10.0f}, {11.5f, 12.0f}, {1e6f + 0.5f, 1e6f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Mathf::Round(c.in), c.expected) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.expected)) << c.in;
    }
}

TEST(Mathf, FloorCeilToInt)
{
    EXPECT_EQ(Mathf::FloorToInt(1.7f), 1);
    EXPECT_EQ(Mathf::FloorToInt(-1.2f), -2);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
    EXPECT_EQ(Mathf::CeilToInt(-1.7f), -1);
    EXPECT_EQ(Mathf::FloorToInt(3.0f), 3);
}

TEST(Mathf, SignIsOneForZero)
{
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

TEST(Mathf, RepeatTable)
{
    const Binary cases[] = {{3.0f, 2.5f, 0.5f},       {-1.0f, 3.0f, 2.0f}, {7.5f, 2.5f, 0.0f},
                            {0.0f, 1.0f, 0.0f},       {-0.5f, 1.0f, 0.5f}, {370.0f, 360.0f, 10.0f},
                            {-90.0f, 360.0f, 270.0f}, {2.0f, 5.0f, 2.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f) << c.a << " " << c.b;
}

TEST(Mathf, PingPongTable)
{
    const Binary cases[] = {{0.0f, 3.0f, 0.0f}, {1.0f, 3.0f, 1.0f}, {3.0f, 3.0f, 3.0f},  {4.0f, 3.0f, 2.0f},
                            {6.0f, 3.0f, 0.0f}, {7.0f, 3.0f, 1.0f}, {-1.0f, 3.0f, 1.0f}, {2.5f, 1.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a << " " << c.b;
}

TEST(Mathf, DeltaAngleTable)
{
    const Binary cases[] = {{0.0f, 90.0f, 90.0f},    {90.0f, 0.0f, -90.0f},   {350.0f, 10.0f, 20.0f},
                            {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f},
                            {1080.0f, 90.0f, 90.0f}, {0.0f, 190.0f, -170.0f}, {-720.0f, 45.0f, 45.0f},
                            {45.0f, 45.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

TEST(Mathf, LerpFamily)
{
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, -1.0f), -10.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_EQ(Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 5.0f), 4.0f);
}

TEST(Mathf, ClampMinMax)
{
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Min(2.0f, -1.0f), -1.0f);
    EXPECT_EQ(Mathf::Max(2, -1), 2);
    EXPECT_EQ(Mathf::Abs(-3.0f), 3.0f);
    EXPECT_EQ(Mathf::Sqrt(16.0f), 4.0f);
    EXPECT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_NEAR(Mathf::Deg2Rad * 180.0f, Mathf::PI, 1e-6f);
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::PI, 180.0f, 1e-4f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
}

TEST(Mathf, MoveTowards)
{
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(Mathf, Approximately)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(10000.0f, 10000.001f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot)
{
    struct Case
    {
        float from, to, smoothTime, maxSpeed, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.3f, Mathf::Infinity, 0.02f}, {10.0f, -5.0f, 0.5f, Mathf::Infinity, 1.0f / 60},
        {0.0f, 1.0f, 0.1f, Mathf::Infinity, 0.5f},   {0.0f, 100.0f, 0.2f, 50.0f, 0.02f},
        {5.0f, 5.0f, 0.3f, Mathf::Infinity, 0.02f},  {0.0f, 1.0f, 0.0f, Mathf::Infinity, 0.02f}};
    for (const auto& c : cases)
    {
        float value = c.from;
        float velocity = 0.0f;
        float sign = c.to >= c.from ? 1.0f : -1.0f;
        float previous = value;
        for (int i = 0; i < 2000; ++i)
        {
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_LE(sign * (value - c.to), 0.0f)
                << "overshoot at step " << i << " of case " << c.from << "->" << c.to;
            ASSERT_GE(sign * (value - previous), 0.0f) << "moved backwards at step " << i;
            previous = value;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.from << "->" << c.to;
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeed)
{
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 50; ++i) // one second
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.3f, 5.0f, 0.02f);
    EXPECT_LE(value, 5.0f + 1e-3f);
    EXPECT_GT(value, 3.0f);
}

TEST(Mathf, SmoothDampWithZeroDeltaTimeStaysFinite)
{
    float velocity = 0.0f;
    float value = Mathf::SmoothDamp(0.0f, 0.0f, velocity, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(velocity, 0.0f);
    value = Mathf::SmoothDamp(1.0f, 2.0f, velocity, 0.3f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay)
{
    float value = 350.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        value = Mathf::SmoothDampAngle(value, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
        ASSERT_GE(value, 350.0f);
        ASSERT_LE(value, 370.0f);
    }
    EXPECT_TRUE(Testing::SameAngle(value, 10.0f, 1e-3f));
}

} // namespace
} // namespace Engine
