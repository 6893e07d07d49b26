#include "engine/tween/Tweens.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace
{

class SequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEchoToStderr(false);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
    }
    void TearDown() override { Tweens::Reset(); }

    static void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            Tweens::Update(TweenUpdateType::Frame, dt, dt);
    }

    Tween To(float end, float duration)
    {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    float value = 0.0f;
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnotherWithIntervalsAndCallbacks)
{
    std::string trace;
    Sequence s = Tweens::NewSequence();
    s.Append(To(10.0f, 1.0f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { trace += "c"; })
        .Append(To(0.0f, 1.0f));
    s.OnComplete([&] { trace += "done"; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(5);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(7); // 1.2 s: in the interval
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(trace, "");
    Frames(4); // 1.6 s: second tween 0.1 s in; it started from 10
    EXPECT_EQ(trace, "c");
    EXPECT_NEAR(value, 9.0f, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(trace, "cdone");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EndlessRestartingTwoStepFlash)
{
    // A colour-flash shape: to 1 in 0.5 s, back to 0 in 0.5 s, for ever.
    int callbacks = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(To(1.0f, 0.5f)).Append(To(0.0f, 0.5f)).AppendCallback([&] { ++callbacks; }).SetLoops(-1);
    Frames(3);
    EXPECT_NEAR(value, 0.6f, 1e-4f);
    Frames(4); // 0.7 s
    EXPECT_NEAR(value, 0.6f, 1e-4f);
    Frames(5); // 1.2 s: second loop restarted from 0
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    EXPECT_EQ(callbacks, 1);
    Frames(10); // 2.2 s
    EXPECT_EQ(callbacks, 2);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    EXPECT_TRUE(s.IsActive() && s.IsPlaying());
    s.Kill(true); // endless: stays where it is
    Frames(3);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
}

TEST_F(SequenceTest, JoinAndInsertOverlapAndChildDelaysShiftThem)
{
    float other = 0.0f;
    Sequence s = Tweens::NewSequence();
    s.Append(To(1.0f, 1.0f))
        .Join(Tweens::To([&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_NEAR(other, 0.0f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(other, 1.2f, 1e-3f);
}

TEST_F(SequenceTest, KillWithCompletionFinishesEveryChildOnce)
{
    int childDone = 0;
    int seqDone = 0;
    Tween child = To(3.0f, 1.0f).OnComplete([&] { ++childDone; });
    Sequence s = Tweens::NewSequence();
    s.Append(child).OnComplete([&] { ++seqDone; });
    Frames(2);
    s.Kill(true);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(childDone, 1);
    EXPECT_EQ(seqDone, 1);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, ARunningTweenCannotJoinASequence)
{
    Tween running = To(1.0f, 1.0f);
    Frames(1);
    Sequence s = Tweens::NewSequence();
    s.Append(running);
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(running.IsActive());
}

} // namespace
