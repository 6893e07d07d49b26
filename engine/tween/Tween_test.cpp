#include "engine/tween/Tweens.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class TweenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEchoToStderr(false);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    }
    void TearDown() override { Tweens::Reset(); }

    // Frame updates of dt seconds.
    static void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            Tweens::Update(TweenUpdateType::Frame, dt, dt);
    }

    Tween FloatTween(float end, float duration)
    {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    float value = 0.0f;
};

TEST_F(TweenTest, DelayThenLinearValuesAndOnPlayAfterTheDelay)
{
    int played = 0;
    int completed = 0;
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    t.OnPlay([&] { ++played; }).OnComplete([&] { ++completed; });
    Frames(4); // 0.4 s: still in the delay
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(played, 0);
    Frames(1); // 0.5 s: delay ends exactly
    EXPECT_EQ(played, 1);
    EXPECT_NEAR(value, 0.0f, 1e-5f);
    Frames(3); // 0.3 s into the tween
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.3f, 1e-5f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(8);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds)
{
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f);
    Frames(1);
    value = 4.0f; // the object moved during the delay
    Frames(1);
    Frames(5); // half-way
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST_F(TweenTest, EaseShapesTheValue)
{
    FloatTween(100.0f, 1.0f).SetEase(Ease::InQuad);
    Frames(5, 0.1f);
    EXPECT_NEAR(value, 25.0f, 1e-3f);
    value = 0.0f;
    Tweens::Reset();
    Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    FloatTween(100.0f, 1.0f); // default ease: out-quad
    Frames(5, 0.1f);
    EXPECT_NEAR(value, 75.0f, 1e-3f);
}

TEST_F(TweenTest, KillWithCompletionRunsOnCompleteOnceAndSetsTheEnd)
{
    int completed = 0;
    Tween t = FloatTween(5.0f, 2.0f).OnComplete([&] { ++completed; });
    Frames(2);
    t.Kill(true);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completed, 1);
    t.Kill(true);
    t.Complete();
    Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithoutCompletionStopsWhereItIs)
{
    int completed = 0;
    Tween t = FloatTween(5.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(4);
    t.Kill();
    Frames(20);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillInsideOnCompleteDoesNotRunItAgain)
{
    int completed = 0;
    Tween t;
    t = FloatTween(1.0f, 0.2f)
            .OnComplete(
                [&]
                {
                    ++completed;
                    t.Kill(true);
                });
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoLoopsAndDirectionalFraction)
{
    int completed = 0;
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    t.OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_NEAR(t.ElapsedDirectionalPercentage(), 0.3f, 1e-4f);
    Frames(10); // 1.3 s: going back
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(false), 0.3f, 1e-4f);
    EXPECT_NEAR(t.ElapsedDirectionalPercentage(), 0.7f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.65f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Frames(10);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessRestartLoopsNeverComplete)
{
    int completed = 0;
    Tween t = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
    Frames(12); // 1.2 s: third loop, 0.2 s in
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 2);
    t.Kill(true); // endless: completion cannot be reached
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UpdateTypesAndUnscaledTime)
{
    float physics = 0.0f;
    float unscaled = 0.0f;
    Tweens::To([&] { return physics; }, [&](float v) { physics = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(TweenUpdateType::PhysicsStep);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(TweenUpdateType::Frame, true);
    Tweens::Update(TweenUpdateType::Frame, 0.0f, 0.25f); // time scale 0
    EXPECT_FLOAT_EQ(physics, 0.0f);
    EXPECT_NEAR(unscaled, 0.25f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        Tweens::Update(TweenUpdateType::PhysicsStep, 0.02f, 0.02f);
    EXPECT_NEAR(physics, 0.2f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallIgnoresTimeScaleByDefault)
{
    int calls = 0;
    Tweens::DelayedCall(1.0f, [&] { ++calls; });
    for (int i = 0; i < 9; ++i)
        Tweens::Update(TweenUpdateType::Frame, 0.0f, 0.1f);
    EXPECT_EQ(calls, 0);
    Tweens::Update(TweenUpdateType::Frame, 0.0f, 0.11f);
    EXPECT_EQ(calls, 1);
    Frames(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, VectorQuaternionAndColourTweens)
{
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    Color colour = Color::Black();
    Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3(2, 4, -6), 1.0f)
        .SetEase(Ease::Linear);
    // 350 degrees the short way is -10 degrees.
    Tweens::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, Quaternion::Euler(0, 350, 0),
               1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color(1, 0.5f, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(position.z, -3.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::Euler(0, -5, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(colour.g, 0.25f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
}

TEST_F(TweenTest, SafeModeKillsTweensWithAGoneTargetOrAFailingCallback)
{
    bool alive = true;
    Tween t = FloatTween(1.0f, 1.0f).SetTarget([&] { return alive; });
    Frames(2);
    alive = false;
    float before = value;
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, before);

    std::vector<std::string> errors;
    int handle = Log::AddMainThreadListener(
        [&](std::string_view m, std::string_view, LogKind kind)
        {
            if (kind == LogKind::Error)
                errors.emplace_back(m);
        });
    Tween failing = FloatTween(1.0f, 1.0f).OnPlay([] { throw std::runtime_error("boom"); });
    Tween other = FloatTween(1.0f, 0.1f);
    Frames(2);
    Log::RemoveListener(handle);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_FALSE(other.IsActive()); // completed normally despite the failure next to it
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(TweenTest, TweensCreatedInCallbacksStartOnTheNextUpdate)
{
    float second = 0.0f;
    Tween chained;
    FloatTween(1.0f, 0.1f)
        .OnComplete(
            [&]
            {
                chained = Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
                              .SetEase(Ease::Linear);
            });
    Frames(1);
    EXPECT_TRUE(chained.IsActive());
    EXPECT_FLOAT_EQ(second, 0.0f);
    Frames(1);
    EXPECT_NEAR(second, 0.2f, 1e-4f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes)
{
    Tween t = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Frames(5);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    t.Play();
    Frames(1);
    EXPECT_NEAR(value, 0.3f, 1e-4f);
}

TEST_F(TweenTest, KillAllAndRecyclingRefused)
{
    int completed = 0;
    FloatTween(1.0f, 1.0f).OnComplete([&] { ++completed; });
    FloatTween(1.0f, 1.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    int errors = 0;
    int handle = Log::AddMainThreadListener([&](std::string_view, std::string_view, LogKind kind)
                                            { errors += kind == LogKind::Error ? 1 : 0; });
    Tweens::Init(true, true, TweenLogBehaviour::ErrorsOnly);
    Log::RemoveListener(handle);
    EXPECT_EQ(errors, 1);
}

} // namespace
