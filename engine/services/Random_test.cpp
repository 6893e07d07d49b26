#include "engine/services/Random.h"
#include "engine/services/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace Engine;

TEST(RandomGenerator, PinnedSequenceForSeed)
{
    // The stream must be the same on every platform: these are the first outputs for seed 42.
    RandomGenerator g(42);
    const std::vector<uint32_t> expected = {199238868u, 3218195674u, 3122700775u,
                                            97134129u,  3454960196u, 4031426334u};
    for (uint32_t e : expected)
        EXPECT_EQ(g.NextUInt(), e);
}

TEST(RandomGenerator, SameSeedSameStreamAndReseedRestarts)
{
    RandomGenerator a(7);
    RandomGenerator b(7);
    RandomGenerator c(8);
    std::vector<int> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i)
    {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
        first.push_back(x);
    }
    EXPECT_TRUE(differs);
    a.SetSeed(7);
    for (int x : first)
        EXPECT_EQ(a.Range(0, 1000), x);
}

TEST(RandomGenerator, IntRangeIsHalfOpenAndCoversEveryValue)
{
    struct Case
    {
        int a, b;
    };
    const Case cases[] = {{0, 5}, {-3, 2}, {10, 11}, {-10, -7}};
    RandomGenerator g(1);
    for (const Case& c : cases)
    {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
        {
            const int x = g.Range(c.a, c.b);
            ASSERT_GE(x, c.a);
            ASSERT_LT(x, c.b);
            seen.insert(x);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a) << c.a << ".." << c.b;
    }
}

TEST(RandomGenerator, IntRangeEmptyOrReversedGivesFirstArgument)
{
    RandomGenerator g(3);
    EXPECT_EQ(g.Range(4, 4), 4);
    EXPECT_EQ(g.Range(9, 2), 9);
}

TEST(RandomGenerator, IntRangeFullWidthDoesNotOverflow)
{
    RandomGenerator g(5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i)
    {
        const int x = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(x, INT_MAX);
        negative |= x < 0;
        positive |= x > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomGenerator, FloatRangeStaysInsideEitherOrder)
{
    RandomGenerator g(11);
    for (int i = 0; i < 5000; ++i)
    {
        const float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = g.Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        const float q = g.Range(3.0f, -1.0f);
        ASSERT_GE(q, -1.0f);
        ASSERT_LE(q, 3.0f);
    }
    EXPECT_EQ(g.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomGenerator, ValueIsUniformEnough)
{
    RandomGenerator g(99);
    int buckets[10] = {};
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        ++buckets[std::min(9, static_cast<int>(g.Value() * 10.0f))];
    for (int b : buckets)
        EXPECT_NEAR(b, n / 10, n / 50);
}

TEST(RandomGenerator, UnitShapes)
{
    RandomGenerator g(2024);
    float sumX = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const Vector2 c = g.InsideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        const Vector3 s = g.InsideUnitSphere();
        ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
        const Vector3 o = g.OnUnitSphere();
        ASSERT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), 1.0f, 1e-5f);
        sumX += c.x;
    }
    // Centred, not biased towards one side.
    EXPECT_NEAR(sumX / 2000.0f, 0.0f, 0.05f);
}

TEST(Random, SharedGeneratorIsReproducibleWithSeed)
{
    Random::SetSeed(1234);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0.0f, 10.0f));
    const int n = Random::Range(0, 100);

    Random::SetSeed(1234);
    for (float f : first)
        EXPECT_EQ(Random::Range(0.0f, 10.0f), f);
    EXPECT_EQ(Random::Range(0, 100), n);

    // The shared stream is the same algorithm as an independent generator with that seed.
    RandomGenerator g(1234);
    Random::SetSeed(1234);
    EXPECT_EQ(Random::NextUInt(), g.NextUInt());
}
