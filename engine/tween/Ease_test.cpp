#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (int id = 1; id <= static_cast<int>(Ease::InOutBounce); ++id)
    {
        Ease e = static_cast<Ease>(id);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f) << id;
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f) << id;
    }
}

TEST(Ease, KnownValues)
{
    struct Case
    {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},         {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST(Ease, UnsetAndUnknownIdsTakeTheDefault)
{
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(99), 0.5f), 0.75f);
    EXPECT_EQ(EaseFromId(1), Ease::Linear);
    EXPECT_EQ(EaseFromId(36), Ease::Unset);
    EXPECT_EQ(EaseFromId(-3), Ease::Unset);
}
