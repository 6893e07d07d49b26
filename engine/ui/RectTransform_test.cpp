/*
 * Checks rectangle layout, screen mapping and canvas scaling against numbers worked out by hand.
 * One test runs a table of anchor and pivot cases under a fixed parent; the others build small
 * object trees or a scaler, change a parent or the screen resolution, and read the resulting
 * corners or scale back. Positions are compared within a small tolerance because they come from
 * float arithmetic.
 */
#include "engine/ui/RectTransform.h"

#include "engine/loop/EngineTest.h"
#include "engine/math/MathTesting.h"
#include "engine/services/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
class LayoutTest : public EngineTest
{
};

// The expected rectangle is x, y, width, height with x and y at its lower-left corner. The
// parent's centred pivot puts the parent's own lower-left corner at (-200, -100).
struct RectCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedInParent; // the child's rectangle in the parent's space (parent 400 x 200, centred pivot)
};
} // namespace

TEST_F(LayoutTest, AnchorsAndPivotPlaceTheRectInItsParent)
{
    // Upper-right case traced: the anchor lies at (200, 100), the position moves the pivot to
    // (190, 95), and taking off the full 60 by 40 gives (130, 55). Stretched with margins: 400 -
    // 20 = 380 and 200 - 10 = 190.
    const RectCase cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50}},
        {"lower-left anchor, lower-left pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {-190, -80, 100, 50}},
        {"upper-right anchor, upper-right pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -5},
         {60, 40},
         {130, 55, 60, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}},
        {"stretched horizontally, bottom edge",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 30},
         {-200, -95, 400, 30}},
        {"pivot off centre moves the rect",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {0, 0},
         {100, 50},
         {-100, 0, 100, 50}},
    };
    SceneObject* parent = SceneObject::Create("Parent");
    RectTransform* pr = parent->AddComponent<RectTransform>();
    // This object has no parent rectangle, so its size delta is its size.
    pr->SetSizeDelta({400, 200});
    for (const RectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneObject* child = SceneObject::Create("Child");
        // Parenting comes before the component and its setters, because those run the layout and
        // must already find the parent.
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        RectTransform* rect = child->AddComponent<RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        const Rect local = rect->GetRect();
        const Vector3 at = child->GetTransform()->LocalPosition();
        // The local rectangle has the pivot at its origin; adding the local position moves it into
        // the parent's space, as the child is neither rotated nor scaled.
        EXPECT_NEAR(local.x + at.x, c.expectedInParent.x, 1e-4f);
        EXPECT_NEAR(local.y + at.y, c.expectedInParent.y, 1e-4f);
        EXPECT_NEAR(local.width, c.expectedInParent.width, 1e-4f);
        EXPECT_NEAR(local.height, c.expectedInParent.height, 1e-4f);
        // Offsets describe the same corners relative to the anchors.
        rect->SetOffsetMin(rect->OffsetMin());
        // Writing each offset back unchanged must be a round trip: the width may not move.
        rect->SetOffsetMax(rect->OffsetMax());
        EXPECT_NEAR(rect->GetRect().width, c.expectedInParent.width, 1e-4f);
        // Removes the child so that each case runs with a fresh one under the shared parent.
        Object::DestroyImmediate(child);
    }
}

// Only the top rectangle is resized after setup; the child and the corner widget must follow
// through the recursion in Layout.
TEST_F(LayoutTest, StretchedChildrenFollowAParentResizeAllTheWayDown)
{
    SceneObject* parent = SceneObject::Create("Parent");
    RectTransform* pr = parent->AddComponent<RectTransform>();
    pr->SetSizeDelta({400, 200});
    SceneObject* child = MakeRect(parent, "Child", {0, 0}, {0, 0}, {0, 0});
    RectTransform* cr = child->GetComponent<RectTransform>();
    cr->SetAnchors({0, 0}, {1, 1});
    cr->SetSizeDelta({-20, -20});
    // Hangs from the child's upper-right corner, so it moves only if the child itself was given
    // its new size.
    SceneObject* corner = MakeRect(child, "Corner", {1, 1}, {-5, -5}, {10, 10});

    pr->SetSizeDelta({800, 400});
    // The child spans the whole parent less 20 on each axis: 800 - 20 and 400 - 20.
    EXPECT_EQ(cr->GetRect().Size(), Vector2(780, 380));
    // The parent has no parent rectangle and stays at the origin, so world corners can be read as
    // coordinates in its space.
    const std::array<Vector3, 4> corners = corner->GetComponent<RectTransform>()->GetWorldCorners();
    // The corner widget stays 5 units inside the child's upper-right corner: (390, 190) - 5 +- 5.
    EXPECT_NEAR(corners[2].x, 390.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 190.0f, 1e-3f);
    EXPECT_NEAR(corners[0].x, 380.0f, 1e-3f);
}

TEST_F(LayoutTest, AnOverlayCanvasCoversTheScreenInPixelsFromTheBottomLeft)
{
    Screen::SetResolution(1280, 720);
    SceneObject* canvas = MakeCanvas();
    SceneObject* button = MakeRect(canvas, "Button", {1, 0}, {-100, 50}, {80, 40});
    // The anchor is the screen's lower-right corner (1280, 0), so the centre lies at (1180, 50),
    // and half of 80 by 40 on each side gives x 1140 to 1220 and y 30 to 70.
    const std::array<Vector3, 4> corners = button->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 1140.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 30.0f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1220.0f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 70.0f, 1e-3f);
    Vector2 local;
    // Measured from the centre (1180, 50), the screen point (1150, 40) is (-30, -10).
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*button->GetComponent<RectTransform>(),
                                                                  {1150, 40}, nullptr, local));
    EXPECT_NEAR(local.x, -30.0f, 1e-3f);
    EXPECT_NEAR(local.y, -10.0f, 1e-3f);
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*button->GetComponent<RectTransform>(),
                                                            {1150, 40}, nullptr));
    // This point lies 10 pixels left of the button's left edge at 1140.
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*button->GetComponent<RectTransform>(),
                                                             {1130, 40}, nullptr));

    // The screen turns: the next late frame lays the canvas out again.
    Screen::SetResolution(1920, 1080);
    Frames(1);
    // The anchor follows the new right edge: 1920 - 100 - 40 = 1780.
    EXPECT_NEAR(button->GetComponent<RectTransform>()->GetWorldCorners()[0].x, 1780.0f, 1e-3f);
}

TEST_F(LayoutTest, TheScalerMatchesAReferenceResolutionByItsWeight)
{
    // This scaler belongs to no object; ScaleFor works here from its settings and the size passed
    // in.
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = 0.5f;
    // The width ratio is 2400 / 1920 = 1.25 and the height ratio 1. An even weight gives their
    // geometric mean, the square root of 1.25, not the average 1.125.
    EXPECT_NEAR(scaler.ScaleFor(2400, 1080), 1.118034f, 1e-5f);
    EXPECT_NEAR(scaler.ScaleFor(1920, 1080), 1.0f, 1e-6f);
    // Weight 0 follows the width ratio alone, weight 1 the height ratio alone.
    scaler.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(scaler.ScaleFor(2400, 1080), 1.25f, 1e-6f);
    scaler.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(scaler.ScaleFor(2400, 1080), 1.0f, 1e-6f);
    // Expand takes the smaller ratio and Shrink the larger. The weight is still 1 here, so
    // Shrink's 1.25 shows that it plays no part.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_NEAR(scaler.ScaleFor(2400, 1080), 1.0f, 1e-6f);
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_NEAR(scaler.ScaleFor(2400, 1080), 1.25f, 1e-6f);
    EXPECT_EQ(scaler.ScaleFor(0, 1080), 1.0f) << "a degenerate screen keeps the unit scale";

    // On a canvas: the root rectangle is the screen in canvas units.
    Screen::SetResolution(2400, 1080);
    SceneObject* o = SceneObject::Create("Canvas");
    o->AddComponent<RectTransform>();
    CanvasScaler* s = o->AddComponent<CanvasScaler>();
    s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {1920, 1080};
    s->matchWidthOrHeight = 0.5f;
    // Added after the scaler is set up, and the scale is expected at once, with no frame run in
    // between.
    Canvas* canvas = o->AddComponent<Canvas>();
    EXPECT_NEAR(canvas->ScaleFactor(), 1.118034f, 1e-5f);
    // About 2146.6 canvas units, which the root's scale of 1.118 turns back into 2400 pixels.
    EXPECT_NEAR(o->GetComponent<RectTransform>()->GetRect().width, 2400.0f / 1.118034f, 1e-2f);
    EXPECT_NEAR(o->GetTransform()->LossyScale().x, 1.118034f, 1e-5f);
}
