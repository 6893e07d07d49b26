/*
 * Drives TweenValue frame by frame and checks what it reports, when it ends and in what state it
 * is left. Expected values follow from the elapsed time, the number of frames times their length.
 * The end is strict: a tween whose time equals TweenTime still runs, and the next frame ends it.
 */
#include "ui/toolkit/TweenBase.h"

#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace FrameWork::Tween;
using FrameWork::Testing::ToolkitTest;
using EaseType = Easing::EaseType;

namespace
{
class TweenValueTest : public ToolkitTest
{
protected:
    // Both handlers write to this one list, so its order shows that the last value comes before
    // the completion.
    std::vector<std::string> events;
    TweenValue* Start(float from, float to, float time, EaseType ease, float delay = 0.0f)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("value");
        TweenValue* tween = o->AddComponent<TweenValue>();
        tween->OnValueChanged = [this](float v) { events.push_back(std::to_string(v)); };
        tween->OnTweenComplete = [this] { events.push_back("complete"); };
        // The static Play finds the component added above instead of adding another, so the
        // handlers set on it stay in use.
        FloatToTween::Play<TweenValue>(o, from, to, time, ease, delay, false);
        return tween;
    }
};
} // namespace

TEST_F(TweenValueTest, CompletesOnTheFirstFramePastItsTimeReportingTheEndFirst)
{
    TweenValue* tween = Start(0.0f, 10.0f, 1.0f, EaseType::Linear);
    Frames(4, 0.25f); // 1.0 s is not past 1
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(2.5f), std::to_string(5.0f),
                                                std::to_string(7.5f), std::to_string(10.0f)}));
    // 1.25 s is past 1; the clamped percent makes the tween report 10 a second time before it
    // completes.
    Frames(1, 0.25f);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[4], std::to_string(10.0f));
    EXPECT_EQ(events[5], "complete");
    EXPECT_FALSE(tween->Enabled());
    EXPECT_FALSE(tween->IsRunning);
    EXPECT_EQ(tween->CurrentTime, 0.0f);
    Frames(3, 0.25f);
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(TweenValueTest, AnOvershootingEasingNeverPassesTheTarget)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("value");
    float highest = -1.0f;
    TweenValue* tween =
        FloatToTween::Play<TweenValue>(o, 0.0f, 10.0f, 1.0f, EaseType::EaseOutBack, 0.0f, true);
    tween->OnValueChanged = [&](float v) { highest = std::max(highest, v); };
    // 80 frames are about 1.33 s, which covers the whole 1 s run with its overshoot.
    Frames(80, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(highest, 10.0f);
    EXPECT_TRUE(tween->IsLocalTween);
    // The easing itself overshoots.
    EXPECT_GT(Easing::EaseOutBack(0.0f, 1.0f, 0.7f), 1.0f);
}

TEST_F(TweenValueTest, TheDelayIsScaledTimeAndTheRunIsRealTime)
{
    Engine::Time::SetTimeScale(0.5f);
    Engine::SceneObject* o = Engine::SceneObject::Create("value");
    TweenValue* tween = o->AddComponent<TweenValue>();
    tween->IgnoreTimescale = true;
    int values = 0;
    tween->OnValueChanged = [&](float) { ++values; };
    tween->Play(0.0f, 1.0f, 1.0f, EaseType::Linear, 1.0f, false);
    Frames(7, 0.25f); // 0.875 s of game time, 1.75 s of real time
    EXPECT_FALSE(tween->IsRunning);
    Frames(1, 0.25f); // 1 s of game time: running from the end of this frame
    ASSERT_TRUE(tween->IsRunning);
    EXPECT_EQ(values, 0);
    Frames(4, 0.25f); // 1 s of real time: not past the time yet
    EXPECT_TRUE(tween->IsRunning);
    // The fifth running frame still reports a value before it ends the tween, hence five in all.
    Frames(1, 0.25f);
    EXPECT_FALSE(tween->IsRunning);
    EXPECT_EQ(values, 5);
}

TEST_F(TweenValueTest, PunchEasesLinearlyAndResetIsRefused)
{
    TweenValue* tween = Start(0.0f, 4.0f, 1.0f, EaseType::Punch);
    Frames(1, 0.25f);
    EXPECT_EQ(events.at(0), std::to_string(1.0f));
    // A second Punch tween has been started before the count, and the log must still hold a single
    // line.
    Start(0.0f, 4.0f, 1.0f, EaseType::Punch);
    EXPECT_EQ(CountLines("has no easing function"), 1);
    tween->Reset();
    EXPECT_EQ(CountLines("TweenBase.Reset is not supported"), 1);
    tween->Stop();
    EXPECT_FALSE(tween->Enabled());
}

TEST_F(TweenValueTest, AComponentNotPlayedDisablesItselfBeforeItsFirstFrame)
{
    TweenValue* idle = Engine::SceneObject::Create("idle")->AddComponent<TweenValue>();
    Frames(1);
    EXPECT_FALSE(idle->Enabled());
    TweenValue* autoplay = Engine::SceneObject::Create("auto")->AddComponent<TweenValue>();
    autoplay->PlayOnStart = true;
    // IsFinished compares with TweenTime, so at the default of 0 the first elapsed time would
    // already count as finished.
    autoplay->TweenTime = 1.0f;
    Frames(1);
    EXPECT_TRUE(autoplay->IsRunning);
}
