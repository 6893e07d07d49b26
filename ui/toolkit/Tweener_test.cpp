/*
 * Drives the curve tweener and several of its members through hand-made frames, then checks what
 * reached OnUpdate or what changed on the scene object. Frames(n, dt) advances n frames of dt
 * seconds, and Play adds one step of its own at once. Tests of timing leave the tweener enabled
 * and let the frames move it. Tests of a single step disable it first and call Play or Sample
 * directly, so the frame made before Play decides how far that step goes.
 */
#include "ui/toolkit/Tweener.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/ToolkitComponents.h"
#include "ui/toolkit/ToolkitTesting.h"
#include "ui/toolkit/TweenPath.h"
#include "ui/toolkit/TweenPosition.h"
#include "ui/toolkit/TweenScale.h"
#include "ui/toolkit/TweenVolume.h"
#include "ui/toolkit/UITweenAlpha.h"
#include "ui/toolkit/UITweenSizeDeltaHeight.h"
#include "ui/toolkit/UITweenSizeDeltaWidth.h"

#include <gtest/gtest.h>

using namespace FrameWork::Tween;
using namespace FrameWork::Tween::UI;
using FrameWork::Testing::ToolkitTest;

namespace
{
// Keeps each shaped factor together with its finished flag in call order, so a test can check the
// number of steps as well as the last value.
class Recorder : public Tweener
{
public:
    std::vector<std::pair<float, bool>> calls;
    // Points to a list owned by the test, which its callbacks also write to; while null, nothing
    // is noted.
    std::vector<std::string>* order = nullptr;

protected:
    void OnUpdate(float f, bool finished) override
    {
        calls.emplace_back(f, finished);
        // Only the finishing sample is noted, so the list shows the order of the last update and
        // the callbacks without the steps between.
        if (finished && order != nullptr)
            order->push_back("update");
    }
};

// Offers one method that takes the tweener and one without arguments, so both forms of finish
// message can be tried. The macros make the methods reachable by name.
class Receiver : public Engine::Component, public IDelegateTarget
{
public:
    Tweener* from = nullptr;
    int plain = 0;
    void Done(Tweener* t) { from = t; }
    void Ping() { ++plain; }
    CORVID_DELEGATE_CLASS(Receiver, DelegateNoBase, CORVID_DELEGATE_METHOD(Done),
                          CORVID_DELEGATE_METHOD(Ping))
};

class TweenerTest : public ToolkitTest
{
protected:
    // The component stays enabled, so it starts to run with the next Frames call. Settings such as
    // Delay must be made before that.
    Recorder* MakeRecorder(float duration)
    {
        Recorder* r = Engine::SceneObject::Create("tween")->AddComponent<Recorder>();
        r->Duration = duration;
        return r;
    }
    // A tweener that only moves when stepped by hand (Play).
    Recorder* MakeIdle(float duration)
    {
        Recorder* r = MakeRecorder(duration);
        // Disabling comes before the frame, so the frame takes no step and the call list stays
        // empty. The frame still leaves a delta of 0.25 s, which the step inside a later Play
        // uses.
        r->SetEnabled(false);
        Frames(1, 0.25f);
        return r;
    }
};
} // namespace

TEST_F(TweenerTest, OnceRunsToTheEndThenRunsItsCallbacksAndDisables)
{
    Recorder* r = MakeRecorder(1.0f);
    std::vector<std::string> order;
    r->order = &order;
    int finished = 0;
    r->AddOnFinished(EventDelegate::Callback(
        [&]
        {
            ++finished;
            order.push_back("callback");
            EXPECT_EQ(Tweener::Current(), r);
        }));
    // Eight frames of 0.2 s cover 1.6 s, well past the duration of 1 s, so the run surely ends and
    // the spare frames show that the callback does not repeat.
    Frames(8, 0.2f);
    ASSERT_FALSE(r->calls.empty());
    EXPECT_EQ(r->calls.back(), std::make_pair(1.0f, true));
    EXPECT_FALSE(r->Enabled());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "callback"}));
    // Current is set only while the callbacks run, so it must be null again here.
    EXPECT_EQ(Tweener::Current(), nullptr);
    // The callback stays for the next run.
    r->ResetToBeginning();
    // The finished tweener had disabled itself. The reset puts the factor back to the start, and
    // Play enables the component again.
    r->Play();
    Frames(8, 0.2f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenerTest, AZeroDurationFinishesOnItsFirstMovingStep)
{
    Recorder* r = MakeRecorder(0.0f);
    int finished = 0;
    r->AddOnFinished(EventDelegate::Callback([&] { ++finished; }));
    Frames(1);
    // One step goes straight to the end: there is no sample at 0 before it, and the callback runs
    // in the same frame.
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(r->calls[0], std::make_pair(1.0f, true));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(r->Enabled());
}

// Each case starts at an end of the range and steps 0.25 beyond it. Loop turns 1.25 into 0.25 and
// keeps its direction. PingPong turns 1.25 into 0.75 and runs backward from there, and it turns
// -0.25 into 0.25 and runs forward.
TEST_F(TweenerTest, LoopAndPingPongFoldTheFactor)
{
    struct Case
    {
        Tweener::Style style;
        float factor;
        bool forward;
        float expected;
        float amountSign;
    };
    const Case cases[] = {
        {Tweener::Style::Loop, 1.0f, true, 0.25f, 1.0f},
        {Tweener::Style::PingPong, 1.0f, true, 0.75f, -1.0f},
        {Tweener::Style::PingPong, 0.0f, false, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // A new tweener for each case, because the step leaves a changed direction and factor
        // behind.
        Recorder* r = MakeIdle(1.0f);
        r->style = c.style;
        r->_mFactor = c.factor;
        r->Play(c.forward); // one step of 0.25 s
        EXPECT_FLOAT_EQ(r->TweenFactor(), c.expected);
        EXPECT_FLOAT_EQ(r->calls.back().first, c.expected);
        // Passing an end is no finish for these styles: the flag stays false and the component
        // stays enabled.
        EXPECT_FALSE(r->calls.back().second);
        EXPECT_EQ(r->AmountPerDelta() > 0.0f ? 1.0f : -1.0f, c.amountSign);
        EXPECT_TRUE(r->Enabled());
    }
}

TEST_F(TweenerTest, TheDelayRunsOnTheUnscaledClockAndRestartsAfterADisable)
{
    // With the time scale at 0 only the unscaled clock moves. IgnoreTimeScale is true by default,
    // so the delay must still run out.
    Engine::Time::SetTimeScale(0.0f);
    Recorder* r = MakeRecorder(10.0f);
    r->Delay = 2.0f;
    Frames(4, 0.5f); // the first step fixes the start at 2.5 s
    EXPECT_TRUE(r->calls.empty());
    Frames(1, 0.5f);
    EXPECT_EQ(r->calls.size(), 1u);
    // Disabling clears _mStarted through OnDeactivated, so the next step fixes a new start time.
    // That step comes at 3.0 s, the start moves to 5.0 s, and again four frames stay silent before
    // the fifth samples.
    r->SetEnabled(false);
    r->SetEnabled(true);
    r->calls.clear();
    Frames(4, 0.5f);
    EXPECT_TRUE(r->calls.empty());
    Frames(1, 0.5f);
    EXPECT_EQ(r->calls.size(), 1u);
}

TEST_F(TweenerTest, PlayingBackRunsToZeroAndResetOfAReverseTweenerSamplesOne)
{
    Recorder* r = MakeRecorder(0.5f);
    Frames(4, 0.25f);
    ASSERT_FALSE(r->Enabled());
    // The forward run has ended, so the factor stands at 1 and the backward run has the whole
    // range to cover.
    r->Play(false);
    Frames(4, 0.25f);
    EXPECT_EQ(r->calls.back(), std::make_pair(0.0f, true));
    EXPECT_FALSE(r->Enabled());
    EXPECT_EQ(r->Direction(), Direction::Reverse);
    // For a negative change per second the beginning is 1, not 0. The reset samples it with the
    // finished flag false, since no run has ended.
    r->ResetToBeginning();
    EXPECT_EQ(r->calls.back(), std::make_pair(1.0f, false));
}

// The default animation curve has tangents of 1 and runs straight from 0 to 1, so the table shows
// the method curves alone. EaseIn at 0.5 gives about 0.293, and the steeper form squares it to
// about 0.086. EaseOut mirrors this, so its steeper value is about 0.914. EaseInOut at 0.25 gives
// about 0.091. BounceOut at 0.9 is 1 minus the bounce at 0.1, about 0.924. BounceIn at 0.5 lies on
// the second arc, about 0.766.
TEST_F(TweenerTest, ShapingCurves)
{
    Recorder* r = MakeIdle(1.0f);
    struct Case
    {
        Tweener::Method method;
        bool steeper;
        float v;
        float expected;
    };
    const Case cases[] = {
        {Tweener::Method::Linear, false, 0.3f, 0.3f},
        {Tweener::Method::EaseIn, false, 0.5f, 1.0f - std::sin(1.5707964f * 0.5f)},
        {Tweener::Method::EaseIn, true, 0.5f, std::pow(1.0f - std::sin(1.5707964f * 0.5f), 2.0f)},
        {Tweener::Method::EaseOut, true, 0.5f, 1.0f - std::pow(1.0f - std::sin(1.5707964f * 0.5f), 2.0f)},
        {Tweener::Method::EaseInOut, false, 0.25f, 0.25f - std::sin(6.2831855f * 0.25f) / 6.2831855f},
        // The bounce's first arc is 7.5685 x^2.
        {Tweener::Method::BounceIn, false, 0.2f, 7.5685f * 0.04f},
        {Tweener::Method::BounceOut, false, 0.9f, 1.0f - 7.5685f * 0.01f},
        {Tweener::Method::BounceIn, false, 0.5f, 7.5625f * (0.5f - 0.545454f) * (0.5f - 0.545454f) + 0.75f},
    };
    for (const Case& c : cases)
    {
        r->method = c.method;
        r->SteeperCurves = c.steeper;
        r->Sample(c.v, false);
        EXPECT_NEAR(r->calls.back().first, c.expected, 1e-5f) << static_cast<int>(c.method) << " " << c.v;
    }
    // The animation curve is the second step.
    r->method = Tweener::Method::Linear;
    // This curve halves its input, so a linear 0.5 comes out as 0.25.
    r->AnimationCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    r->Sample(0.5f, false);
    EXPECT_NEAR(r->calls.back().first, 0.25f, 1e-5f);
    r->AnimationCurve.reset();
    // Without an animation curve the method's result goes out unchanged, and an input of 2 is
    // limited to 1 first.
    r->Sample(2.0f, true);
    EXPECT_EQ(r->calls.back(), std::make_pair(1.0f, true));
}

// The inner tweener is played from the outer one's callback, while Current() still names the
// outer. It samples its end and disables itself as usual, but its own callback entries are not
// run.
TEST_F(TweenerTest, ATweenerFinishingInsideAnothersCallbacksSkipsItsOwn)
{
    // With a duration of 0, a single Play is enough to reach the end, so no frames are needed
    // below.
    Recorder* inner = MakeIdle(0.0f);
    Recorder* outer = MakeIdle(0.0f);
    int innerCallbacks = 0;
    inner->AddOnFinished(EventDelegate::Callback([&] { ++innerCallbacks; }));
    outer->AddOnFinished(EventDelegate::Callback([&] { inner->Play(); }));
    outer->Play();
    EXPECT_EQ(inner->calls.back(), std::make_pair(1.0f, true));
    EXPECT_FALSE(inner->Enabled());
    EXPECT_EQ(innerCallbacks, 0);
}

TEST_F(TweenerTest, TheFinishMessageGoesToEveryComponentOfTheReceiver)
{
    Recorder* r = MakeIdle(0.0f);
    Engine::SceneObject* target = Engine::SceneObject::Create("receiver");
    Receiver* a = target->AddComponent<Receiver>();
    target->AddComponent<Engine::CanvasGroup>(); // has no such method: skipped
    // A second component of the same type shows that the message does not stop at the first one
    // that has the method.
    Receiver* b = target->AddComponent<Receiver>();
    r->EventReceiver = target;
    r->CallWhenFinished = "Done";
    // Done takes a tweener and so receives the sender; Ping, sent below, takes nothing and is
    // called without it.
    r->Play();
    EXPECT_EQ(a->from, r);
    EXPECT_EQ(b->from, r);
    r->CallWhenFinished = "Ping";
    r->Play();
    EXPECT_EQ(a->plain, 1);
}

TEST_F(TweenerTest, RemovingByCallbackAndByEntry)
{
    Recorder* r = MakeIdle(0.0f);
    int n = 0;
    const EventDelegate::Callback call([&] { ++n; });
    r->AddOnFinished(call);
    // An entry equal to one already in the list is not added again, so one removal below empties
    // the list.
    r->AddOnFinished(call);
    EXPECT_EQ(r->OnFinished.size(), 1u);
    r->RemoveOnFinished(call);
    EXPECT_TRUE(r->OnFinished.empty());
    r->SetOnFinished(call);
    // Setting replaces the whole list. If the earlier entry had stayed, the result would be 11
    // instead of 10.
    r->SetOnFinished(EventDelegate::Callback([&] { n += 10; }));
    r->Play();
    EXPECT_EQ(n, 10);
}

TEST_F(TweenerTest, SizeMembersRoundHalvesToEvenAndKeepTheOtherAxis)
{
    Engine::SceneObject* canvas = Engine::UITesting::MakeCanvas();
    Engine::SceneObject* o = Engine::UITesting::MakeRect(canvas, "bar", {0.5f, 0.5f}, {0, 0}, {100, 40});
    auto* width = o->AddComponent<UITweenSizeDeltaWidth>();
    width->From = 100.0f;
    width->To = 151.0f;
    // Halfway between 100 and 151 lies 125.5, which rounds to the even 126. The height of 40 is
    // not touched.
    width->Sample(0.5f, false);
    EXPECT_EQ(o->GetComponent<Engine::RectTransform>()->SizeDelta(), Engine::Vector2(126.0f, 40.0f));
    // Begin takes the current height of 40 as From. The duration of 0 then applies 77 at once,
    // with no frame, and the width of 126 stays.
    auto* height = UITweenSizeDeltaHeight::Begin(o->GetComponent<Engine::RectTransform>(), 0.0f, 77);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->From, 40.0f);
    EXPECT_EQ(o->GetComponent<Engine::RectTransform>()->SizeDelta(), Engine::Vector2(126.0f, 77.0f));
}

TEST_F(TweenerTest, AlphaBeginOfZeroDurationSetsTheValueAtOnceWithoutCallbacks)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("panel");
    auto* group = o->AddComponent<Engine::CanvasGroup>();
    auto* existing = o->AddComponent<UITweenAlpha>();
    int finished = 0;
    existing->AddOnFinished(EventDelegate::Callback([&] { ++finished; }));
    // The existing tweener has group 0, so Begin reuses it, along with the callback added above.
    // That is why the callback could run by mistake and is counted.
    UITweenAlpha* tween = UITweenAlpha::Begin(o, 0.0f, 0.5f);
    EXPECT_EQ(tween, existing);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(tween->Enabled());
    EXPECT_EQ(finished, 0);
    // Later frames must not finish the run after all: the component is disabled, so its callback
    // stays silent.
    Frames(3);
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenerTest, BeginTakesOnlyAMemberOfGroupZero)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("panel");
    o->AddComponent<Engine::CanvasGroup>();
    auto* grouped = o->AddComponent<UITweenAlpha>();
    grouped->TweenGroup = 1;
    // Looping marks this tweener, so the check below can show that Begin did not prepare it to run
    // once.
    grouped->style = Tweener::Style::Loop;
    UITweenAlpha* tween = UITweenAlpha::Begin(o, 2.0f, 0.0f);
    ASSERT_NE(tween, nullptr);
    EXPECT_NE(tween, grouped);
    EXPECT_EQ(tween->TweenGroup, 0);
    EXPECT_EQ(o->GetComponents<UITweenAlpha>().size(), 2u);
    EXPECT_EQ(grouped->style, Tweener::Style::Loop);
    // A run of 2 s changes the factor by 1 / 2 = 0.5 per second.
    EXPECT_FLOAT_EQ(tween->AmountPerDelta(), 0.5f);
    // The tweener added by the first Begin now counts as the member of group 0. It is found behind
    // the grouped one, and no third is added.
    EXPECT_EQ(UITweenAlpha::Begin(o, 1.0f, 1.0f), tween);
}

TEST_F(TweenerTest, AlphaTargetsInOrder)
{
    Engine::SceneObject* parent = Engine::SceneObject::Create("parent");
    Engine::SceneObject* child = Engine::SceneObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* childGroup = child->AddComponent<Engine::CanvasGroup>();
    auto* tween = parent->AddComponent<UITweenAlpha>();
    // The parent has no canvas group of its own, so the value goes to the one on its child, and
    // reading takes the same way.
    tween->SetValue(0.25f);
    EXPECT_FLOAT_EQ(childGroup->alpha, 0.25f);
    EXPECT_FLOAT_EQ(tween->Value(), 0.25f);
    // Nothing to write: reads 1.
    auto* bare = Engine::SceneObject::Create("bare")->AddComponent<UITweenAlpha>();
    bare->SetValue(0.1f);
    EXPECT_FLOAT_EQ(bare->Value(), 1.0f);
}

TEST_F(TweenerTest, AShortPathOrAScaleWithoutAMeshLeavesThePosition)
{
    auto* path = Engine::SceneObject::Create("path")->AddComponent<TweenPath>();
    path->GetTransform()->SetLocalPosition({1, 2, 3});
    // One point makes no path, so neither the frames nor the direct sample may move the object.
    // The warning is still written just once.
    path->Path = {{5, 5, 5}};
    Frames(3);
    path->Sample(0.5f, false);
    EXPECT_EQ(path->GetTransform()->LocalPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(CountLines("has fewer than two points"), 1);

    path->Path = {{0, 0, 0}, {2, 0, 0}};
    // Assigning Path does not refresh the derived points, so they must be rebuilt before the next
    // sample.
    path->RebuildPoints();
    // The first point, the pair's 4 steps of 0.5 (starting at the first point again), the last.
    EXPECT_EQ(path->_pathPoints,
              (std::vector<Engine::Vector3>{
                  {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}}));
    // Six points make five equal shares of the factor: 0.25 * 5 = 1.25, a quarter of the way from
    // the second point at 0 to the third at 0.5, which gives 0.125.
    path->Sample(0.25f, false);
    EXPECT_NEAR(path->GetTransform()->LocalPosition().x, 0.125f, 1e-5f);

    auto* scale = Engine::SceneObject::Create("scale")->AddComponent<TweenScale>();
    scale->GetTransform()->SetLocalPosition({4, 0, 0});
    // Moving the position along with the scale needs a mesh. Without one only the scale is
    // written, halfway at 1.5, and two samples log the lack once.
    scale->UpdatePosition = true;
    scale->Anchor = {1, 1, 1};
    scale->To = {2, 2, 2};
    scale->Sample(1.0f, true);
    scale->Sample(0.5f, false);
    EXPECT_EQ(scale->GetTransform()->LocalScale(), Engine::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(scale->GetTransform()->LocalPosition(), Engine::Vector3(4, 0, 0));
    EXPECT_EQ(CountLines("has no mesh"), 1);
}

TEST_F(TweenerTest, VolumeWithoutASourceLogsAndDisables)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("sound");
    // Begin still returns the component when there is no source, so callers cannot take a non-null
    // result as a sign that the fade runs.
    auto* tween = TweenVolume::Begin(o, 1.0f, 0.5f);
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->Enabled());
    EXPECT_GE(CountLines("TweenVolume needs an AudioSource to work with"), 1);

    Engine::SceneObject* s = Engine::SceneObject::Create("source");
    auto* source = s->AddComponent<Engine::AudioSource>();
    // The volume stays at 1 after Begin, unlike alpha and size, whose zero duration applies the
    // end at once.
    auto* fade = TweenVolume::Begin(s, 0.0f, 0.0f); // never samples at once
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    fade->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    // Reaching volume 0 also disables the audio source.
    EXPECT_FALSE(source->Enabled());
}

// A template sets a tweener's timing, shape and ends; a fade held by its curve shows at full alpha in
// the middle of its run and is gone at its end; numbers outside the enumerations run as linear, once.
TEST_F(TweenerTest, ATemplateAuthorsTheTweenersThatThenRunByThemselves)
{
    // The document names its components by type, so the types are registered before it is parsed.
    Engine::RegisterUIComponents();
    FrameWork::UI::RegisterToolkitComponents();
    const nlohmann::json document =
        nlohmann::json::parse(R"({"root": {"id": 1, "name": "Panel", "components": [
        {"type": "CanvasGroup", "id": 2, "fields": {"alpha": 0}},
        {"type": "UITweenAlpha", "id": 3, "fields": {"From": 0, "To": 1, "Duration": 2, "Delay": 1,
            "IgnoreTimeScale": false, "SteeperCurves": true, "TweenGroup": 3,
            "AnimationCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": 1},
                                        {"time": 0.9, "value": 1}, {"time": 1, "value": 0}]}}},
        {"type": "TweenScale", "id": 4, "enabled": false, "fields": {"From": [0, 0, 1], "To": [2, 2, 1],
            "method": 17, "style": 9, "CallWhenFinished": "Done", "EventReceiver": {"ref": 1}}},
        {"type": "TweenPosition", "id": 5, "enabled": false, "fields": {"method": 3, "style": 2,
            "To": [0, 40, 0], "WorldSpace": true}}]}})");
    Engine::LoadErrors errors{"Panel"};
    const std::shared_ptr<const Engine::ObjectTemplate> made =
        Engine::ObjectTemplate::Parse(document, "Panel", errors);
    ASSERT_NE(made, nullptr);
    Engine::SceneObject* panel = made->Instantiate();
    ASSERT_NE(panel, nullptr);
    auto* fade = panel->GetComponent<UITweenAlpha>();
    auto* scale = panel->GetComponent<TweenScale>();
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(scale, nullptr);
    auto* slide = panel->GetComponent<TweenPosition>();
    ASSERT_NE(slide, nullptr);
    // The numbers 3 and 2 are valid and map to EaseInOut and PingPong.
    EXPECT_EQ(slide->method, Tweener::Method::EaseInOut);
    EXPECT_EQ(slide->style, Tweener::Style::PingPong);
    EXPECT_EQ(slide->To, Engine::Vector3(0, 40, 0));
    EXPECT_TRUE(slide->WorldSpace);
    // The fade has no method key, so the default of a new component stays.
    EXPECT_EQ(fade->method, Tweener::Method::Linear);
    EXPECT_TRUE(fade->SteeperCurves);
    EXPECT_FALSE(fade->IgnoreTimeScale);
    EXPECT_EQ(fade->TweenGroup, 3);
    EXPECT_FLOAT_EQ(fade->Delay, 1.0f);
    ASSERT_TRUE(fade->AnimationCurve.has_value());
    EXPECT_EQ(fade->AnimationCurve->Length(), 4);
    EXPECT_EQ(scale->To, Engine::Vector3(2, 2, 1));
    // The 17 and the 9 lie beyond the last method and style, so both fell back.
    EXPECT_EQ(scale->method, Tweener::Method::Linear);
    EXPECT_EQ(scale->style, Tweener::Style::Once);
    EXPECT_EQ(scale->CallWhenFinished, "Done");
    // The reference names id 1, the root, so the instance's receiver is the new panel itself.
    EXPECT_EQ(scale->EventReceiver.Get(), panel);
    EXPECT_FALSE(scale->Enabled());

    auto* group = panel->GetComponent<Engine::CanvasGroup>();
    // The first step at 0.25 s puts the start at 1.25 s, after all four of these frames.
    Frames(4, 0.25f); // within the delay: nothing sampled
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Each frame adds 0.25 / 2 = 0.125, so four reach 0.5, on the curve's flat part between the
    // keys at 0.1 and 0.9.
    Frames(4, 0.25f); // half way through the run: held at full alpha
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(fade->Enabled());
    // Six more steps would pass 1, so the factor ends there, where the curve's last key is 0.
    // Alpha is thus 0 although To is 1.
    Frames(6, 0.25f); // past the end: faded out, and the tweener disabled itself
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(fade->Enabled());
}
