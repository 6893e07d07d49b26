#include "engine/animation/ClipAnimation.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{

class Finish final : public Component, public AnimationEventReceiver
{
public:
    bool OnAnimationEvent(std::string_view name, const AnimationEvent&) override
    {
        if (name != "OnAnimationFinished")
            return false;
        ++finished;
        return true;
    }
    int finished = 0;
};

std::shared_ptr<AnimationClip> MoveClip(const char* name, float length, float endX)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    ClipCurve c;
    c.property = "localPosition.x";
    c.curve = AnimationCurve::Linear(0.0f, 0.0f, length, endX);
    clip->curves.push_back(c);
    clip->AddEvent({length, "OnAnimationFinished", "", 0.0f, 0});
    EXPECT_TRUE(clip->Prepare("test"));
    return clip;
}

using ClipAnimationTest = EngineTest;

TEST_F(ClipAnimationTest, PlayByNameStopsOthersSpeedTimeSampleAndEndEvent)
{
    SceneObject* ball = SceneObject::Create("Ball");
    Finish* finish = ball->AddComponent<Finish>();
    ClipAnimation* anim = ball->AddComponent<ClipAnimation>();
    anim->playAutomatically = false;
    anim->AddClip(MoveClip("left", 2.0f, -4.0f));
    anim->AddClip(MoveClip("right", 1.0f, 4.0f));
    EXPECT_EQ(anim->GetClipCount(), 2);
    EXPECT_FLOAT_EQ(anim->GetState("left")->Length(), 2.0f);

    ASSERT_TRUE(anim->Play("left"));
    ASSERT_TRUE(anim->Play("right"));
    EXPECT_FALSE(anim->IsPlaying("left"));
    EXPECT_TRUE(anim->IsPlaying("right"));

    // Every state at half speed, the right one put at 0.5 s and sampled at once.
    for (ClipAnimationState& s : anim->States())
        s.speed = 0.5f;
    anim->GetState("right")->time = 0.5f;
    anim->Sample();
    EXPECT_FLOAT_EQ(ball->GetTransform()->LocalPosition().x, 2.0f);

    Frames(31, 1.0f / 30.0f); // 1 s at half speed: 0.5 s more, the clip ends
    EXPECT_EQ(finish->finished, 1);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(ball->GetTransform()->LocalPosition().x, 4.0f);
    Frames(10);
    EXPECT_EQ(finish->finished, 1);

    anim->Play("left");
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->Play("missing"));
}

TEST(AnimationCurve, EvaluatesHermiteKeysAndHoldsTheEnds)
{
    AnimationCurve linear = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case
    {
        const AnimationCurve* curve;
        float t;
        float expected;
    };
    const Case cases[] = {
        {&linear, -1.0f, 1.0f},   {&linear, 0.5f, 2.0f}, {&linear, 1.0f, 3.0f},    {&linear, 3.0f, 5.0f},
        {&ease, 0.25f, 0.15625f}, {&ease, 0.5f, 0.5f},   {&ease, 0.75f, 0.84375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    AnimationCurve added;
    added.AddKey({1.0f, 10.0f, 0.0f, 0.0f});
    added.AddKey({0.0f, 0.0f, 0.0f, 0.0f}); // kept in time order
    EXPECT_FLOAT_EQ(added.Keys().front().time, 0.0f);
    EXPECT_NEAR(added.Evaluate(0.5f), 5.0f, 1e-5f);
}

} // namespace
