/*
 * Drives a Joystick through hand-made pointer events on a test canvas and checks its input,
 * graphics and press state. The fixture builds the hierarchy, wires the references and runs one
 * frame so that the stick is set up before a test touches it. With a base of 200 units the radius
 * is 100, so in these tests an offset in units divided by 100 is the expected input. Tests that
 * press more than once release in between, since a held stick refuses a new press.
 */
#include "ui/hud/Joystick.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Engine::UITesting::MakeRect;

namespace
{

// A stick on the left half of a 1920 x 1080 overlay canvas with a 200-unit base, as the template has it.
class JoystickTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Tween state is global, so it is reset before and after each test to keep fades from
        // leaking between them.
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        canvas = UITesting::MakeCanvas();
        SceneObject* area = MakeRect(canvas, "Joystick", {0.0f, 0.0f}, {480.0f, 540.0f}, {960.0f, 1080.0f});
        SceneObject* base = MakeRect(area, "Background", {0.5f, 0.5f}, {-200.0f, -300.0f}, {200.0f, 200.0f});
        base->AddComponent<Image>();
        SceneObject* knob = MakeRect(base, "Handle", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
        SceneObject* light = MakeRect(base, "MoveLight", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
        stick = area->AddComponent<Joystick>();
        // The references have to be set before the frame below, because OnBegin reads them to
        // centre pivots and store the resting position.
        stick->background = base->GetComponent<RectTransform>();
        stick->handle = knob->GetComponent<RectTransform>();
        stick->movelight = light->GetComponent<RectTransform>();
        Frames(1);
    }
    void TearDown() override
    {
        Tweens::Reset();
        ToolkitTest::TearDown();
    }

    static PointerEventData Finger(int32_t id, Vector2 at)
    {
        PointerEventData e;
        e.pointerId = id;
        e.position = at;
        return e;
    }
    Vector2 BaseCentre() const
    {
        // The position is the centre because OnBegin sets the base's pivot to (0.5, 0.5).
        const Vector3 p = stick->background->GetTransform()->Position();
        return {p.x, p.y};
    }
    // Presses at `at` and drags by `offset` from the base's centre.
    void PressAndDrag(Vector2 at, Vector2 offset)
    {
        PointerEventData down = Finger(0, at);
        stick->OnPointerDown(down);
        // The centre is read after the press, which moves the base.
        PointerEventData drag = Finger(0, BaseCentre() + offset);
        stick->OnDrag(drag);
    }

    SceneObject* canvas = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, TheBaseStaysInsideThePlacementAreaNearAnEdge)
{
    // The area is 50 % x 75 % of the stick rectangle from its pivot vector (0.5, 0.5): x 0.5..480.5,
    // y 0.5..810.5; the 200-unit base keeps 100 from each side.
    struct Case
    {
        Vector2 finger;
        Vector2 centre;
    };
    // 5 lies below 0.5 + 100, so it becomes 100.5; 900 lies above 480.5 - 100, so it becomes
    // 380.5, and 1000 becomes 810.5 - 100 = 710.5. The third finger is inside and stays.
    const Case cases[] = {
        {{5.0f, 5.0f}, {100.5f, 100.5f}},
        {{900.0f, 1000.0f}, {380.5f, 710.5f}},
        {{300.0f, 400.0f}, {300.0f, 400.0f}},
    };
    for (const Case& c : cases)
    {
        PointerEventData down = Finger(0, c.finger);
        stick->OnPointerDown(down);
        EXPECT_NEAR(BaseCentre().x, c.centre.x, 1e-3f) << c.finger.x;
        EXPECT_NEAR(BaseCentre().y, c.centre.y, 1e-3f) << c.finger.y;
        // Without this release the next press would be ignored and the base would stay put.
        stick->OnPointerUp(down);
    }
}

TEST_F(JoystickTest, FullDeflectionPutsTheKnobAtSixtyPercentOfTheRadius)
{
    // An offset of 500 is 5 radii, which is cut to length 1; the knob lands at 1 x 100 x 0.6 = 60.
    PressAndDrag({300.0f, 400.0f}, {500.0f, 0.0f});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    EXPECT_NEAR(stick->handle->AnchoredPosition().x, 60.0f, 1e-3f);
    EXPECT_TRUE(stick->movelight->GetSceneObject()->ActiveSelf());
    // Half way stays as it is.
    PointerEventData drag = Finger(0, BaseCentre() + Vector2(0.0f, -50.0f));
    stick->OnDrag(drag);
    // -50 / 100 = -0.5 is within the unit circle and stays, which puts the knob at -0.5 x 60 =
    // -30.
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f);
    EXPECT_NEAR(stick->handle->AnchoredPosition().y, -30.0f, 1e-3f);
}

TEST_F(JoystickTest, DeadZoneAndRawAxesReadZeroAtTheLimit)
{
    // The setter takes the absolute value, so a negative zone ends up as 0.25.
    stick->SetDeadZone(-0.25f);
    EXPECT_FLOAT_EQ(stick->DeadZone(), 0.25f);
    PressAndDrag({300.0f, 400.0f}, {25.0f, 0.0f}); // magnitude exactly 0.25
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    PointerEventData drag = Finger(0, BaseCentre() + Vector2(30.0f, 0.0f));
    stick->OnDrag(drag);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
    EXPECT_FLOAT_EQ(stick->GetHorizontalAxisRaw(), 0.3f);
    // A diagonal of magnitude above the dead zone whose vertical part is exactly the dead zone.
    drag = Finger(0, BaseCentre() + Vector2(30.0f, 25.0f));
    // The length of (0.3, 0.25) is about 0.39, so the input survives; only the raw vertical,
    // tested alone, falls to zero.
    stick->OnDrag(drag);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.25f);
    EXPECT_FLOAT_EQ(stick->GetVerticalAxisRaw(), 0.0f);
}

TEST_F(JoystickTest, HorizontalOptionKeepsTheKnobOnItsLine)
{
    stick->axisOptions = AxisOptions::Horizontal;
    // The 70 is dropped before the length is taken; counted in, it would not change -0.4 but would
    // lift the knob off its line.
    PressAndDrag({300.0f, 400.0f}, {-40.0f, 70.0f});
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Horizontal(), -0.4f);
    EXPECT_FLOAT_EQ(stick->handle->AnchoredPosition().y, 0.0f);
}

TEST_F(JoystickTest, SnappingReportsWholeDirections)
{
    stick->snapX = true;
    stick->snapY = true;
    struct Case
    {
        float degreesFromUp;
        float horizontal;
        float vertical;
    };
    // One case lies in each kind of sector: near up, on both diagonals, near sideways and near
    // down.
    const Case cases[] = {
        {10.0f, 0.0f, 1.0f}, {45.0f, 1.0f, 1.0f},   {-45.0f, -1.0f, 1.0f},
        {80.0f, 1.0f, 0.0f}, {170.0f, 0.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        const float r = c.degreesFromUp * Mathf::Deg2Rad;
        // 80 units are a length of 0.8, so the whole values come from snapping, not from the cut
        // at 1.
        PressAndDrag({300.0f, 400.0f}, {std::sin(r) * 80.0f, std::cos(r) * 80.0f});
        EXPECT_FLOAT_EQ(stick->Horizontal(), c.horizontal) << c.degreesFromUp;
        EXPECT_FLOAT_EQ(stick->Vertical(), c.vertical) << c.degreesFromUp;
        stick->ForceRelease();
    }
}

TEST_F(JoystickTest, ASecondFingerChangesNothing)
{
    PressAndDrag({300.0f, 400.0f}, {50.0f, 0.0f});
    const Vector2 base = BaseCentre();
    PointerEventData second = Finger(1, {100.0f, 100.0f});
    stick->OnPointerDown(second);
    stick->OnDrag(second);
    EXPECT_EQ(stick->fingerPointerId, 0);
    EXPECT_EQ(BaseCentre(), base);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    // Lifting a finger that does not own the stick must not release it.
    stick->OnPointerUp(second);
    EXPECT_TRUE(stick->isPressing);
}

TEST_F(JoystickTest, AForcedReleaseResetsTheStick)
{
    int ups = 0;
    stick->MoveUp = [&ups]() { ++ups; };
    PressAndDrag({300.0f, 400.0f}, {50.0f, 50.0f});
    stick->ForceRelease();
    EXPECT_FALSE(stick->isPressing);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(stick->Direction(), Vector2::Zero());
    EXPECT_EQ(stick->handle->AnchoredPosition(), Vector2::Zero());
    EXPECT_EQ(stick->background->AnchoredPosition(), Vector2(-200.0f, -300.0f));
    EXPECT_FALSE(stick->movelight->GetSceneObject()->ActiveSelf());
    // Enough frames for the 0.2 second fade back to the idle alpha to finish.
    Frames(30);
    EXPECT_NEAR(stick->background->GetComponent<Image>()->GetColor().a, Joystick::kIdleAlpha, 1e-4f);
}

TEST_F(JoystickTest, AClosedGateIgnoresPressesButKeepsAHeldStick)
{
    PressAndDrag({300.0f, 400.0f}, {50.0f, 0.0f});
    stick->canPress = false;
    PointerEventData drag = Finger(0, BaseCentre() + Vector2(-50.0f, 0.0f));
    stick->OnDrag(drag);
    // The closed gate blocks the drag to the left, so the earlier 50 / 100 remains.
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_TRUE(stick->isPressing);
}

TEST_F(JoystickTest, TheInstanceReadsAsAbsentOnceTheStickIsDestroyed)
{
    EXPECT_EQ(Joystick::Instance(), stick);
    // Immediate destruction, so that the result can be checked without running a frame.
    Object::DestroyImmediate(stick->GetSceneObject());
    EXPECT_EQ(Joystick::Instance(), nullptr);
}

} // namespace
