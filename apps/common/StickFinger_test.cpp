/*
 * Drives a real joystick with a scripted finger and reads back its axes. Each step is a Steer call
 * followed by a script frame, which lets the stick see the touch before the axes are checked. The
 * fixture supplies the event system, canvas and tweens this needs.
 */
#include "apps/common/StickFinger.h"

#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"
#include "ui/hud/Joystick.h"

#include <gtest/gtest.h>

using namespace Engine;
using Engine::UITesting::MakeRect;

namespace
{

// The phone's stick on the left half of a 1920 x 1080 overlay canvas, touched through the event system.
class StickFingerTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        SceneObject* canvas = UITesting::MakeCanvas();
        SceneObject* area = MakeRect(canvas, "Joystick", {0.0f, 0.0f}, {480.0f, 540.0f}, {960.0f, 1080.0f});
        area->AddComponent<Image>();
        SceneObject* base = MakeRect(area, "Background", {0.5f, 0.5f}, {-200.0f, -300.0f}, {200.0f, 200.0f});
        base->AddComponent<Image>();
        stick = area->AddComponent<::Joystick>();
        // The finger takes both its landing point and its reach from this rect; without it Steer
        // does nothing and returns false.
        stick->background = base->GetComponent<RectTransform>();
        script.Frame();
    }
    void TearDown() override
    {
        Tweens::Reset();
        EngineTest::TearDown();
    }

    TouchScript script;
    ::Joystick* stick = nullptr;
};

TEST_F(StickFingerTest, TheLeanFollowsTheBaseWhereverItStandsAfterTheLanding)
{
    Wobbly::StickFinger finger(script, 0, 0.8f);
    EXPECT_FALSE(finger.Steer(*stick, 0.0f, 1.0f)) << "landing";
    // The press has to reach the stick before the next Steer, which lifts a finger that is down on
    // an open stick that is not pressing.
    script.Frame();
    ASSERT_TRUE(stick->isPressing);
    ASSERT_TRUE(finger.Steer(*stick, 0.0f, 1.0f));
    script.Frame();
    // The base is 200 wide, so the finger's reach is 200 * 0.5 * 0.8 = 80, which is 0.8 of the
    // base's half width of 100.
    EXPECT_NEAR(stick->Vertical(), 0.8f, 0.05f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 0.05f);

    // The base moves up past the finger (a layout that settles late): the lean still points up.
    RectTransform* base = stick->background.Get();
    // The finger stood 80 above the old centre and is now 220 below the new one. A lean measured
    // from the landing point would point down.
    base->SetAnchoredPosition(base->AnchoredPosition() + Vector2(0.0f, 300.0f));
    ASSERT_TRUE(finger.Steer(*stick, 0.6f, 0.8f));
    script.Frame();
    // The reach part scales both axes: 0.8 * 0.8 = 0.64 up and 0.6 * 0.8 = 0.48 to the right.
    EXPECT_NEAR(stick->Vertical(), 0.64f, 0.05f);
    EXPECT_NEAR(stick->Horizontal(), 0.48f, 0.05f);
}

} // namespace
