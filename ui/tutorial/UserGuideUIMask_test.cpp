// The guide's click mask: the framed hole's mesh, touches through the hole, rebuilds, the click-anywhere
// switch, blinking, and a picture of the mask.
#include "ui/tutorial/UserGuideUIMask.h"

#include "engine/picture/PictureWriter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITesting.h"
#include "engine/ui/VertexHelper.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;
using Game::UserGuideUIMask;

namespace
{
// Sets up a mask centred on the same point as the button. The button's centre (100, 50) and size
// 200 by 100 make it span (0, 0) to (200, 100) in the mask's space, which the expected numbers
// below build on.
class UserGuideUIMaskTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        canvas = MakeCanvas();
        // A button under the mask, then the full-screen mask over it.
        button = MakeWidget<Image>(canvas, "Button", {0.5f, 0.5f}, {100, 50}, {200, 100});
        button->color = Color(0.2f, 0.6f, 1.0f, 1.0f);
        SceneObject* maskObject = MakeRect(canvas, "Mask", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
        mask = maskObject->AddComponent<UserGuideUIMask>();
        mask->color = Color(0, 0, 0, 0.7f);
    }
    RectTransform* ButtonRect() { return button->GetComponent<RectTransform>(); }
    // Whether the mask catches a touch at the point.
    bool Catches(Vector2 p) { return mask->Raycast(p, nullptr); }
    SceneObject* canvas = nullptr;
    Image* button = nullptr;
    UserGuideUIMask* mask = nullptr;
};
} // namespace

TEST_F(UserGuideUIMaskTest, AHoleFramesTheTargetWithFourBands)
{
    // SetTarget refreshes at once, so the bounds can be read without running a frame.
    mask->SetTarget(ButtonRect(), nullptr);
    EXPECT_EQ(mask->targetMin, Vector3(0, 0, 0));
    EXPECT_EQ(mask->targetMax, Vector3(200, 100, 0));
    const VertexHelper& mesh = mask->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);
    const Vector3 expected[8] = {{-960, 540, 0}, {960, 540, 0}, {960, -540, 0}, {-960, -540, 0},
                                 {0, 100, 0},    {200, 100, 0}, {200, 0, 0},    {0, 0, 0}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mesh.vertices[i].position, expected[i]) << i;
    EXPECT_EQ(mesh.indices,
              (std::vector<int>{4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4}));

    // Clearing the target zeroes the bounds, and the mesh falls back to the base graphic's plain
    // four-vertex quad.
    mask->SetTarget(nullptr, nullptr);
    EXPECT_FALSE(mask->HasHole());
    EXPECT_EQ(mask->GetMesh().vertices.size(), 4u);
}

TEST_F(UserGuideUIMaskTest, ATouchInTheHolePassesOnlyWithMaskAllOff)
{
    // The canvas centre (960, 540) plus the button's centre (100, 50) gives (1060, 590); the
    // button covers x 960 to 1160 and y 540 to 640, so (300, 300) is well outside.
    const Vector2 inHole{1060, 590}, outside{300, 300};
    struct Case
    {
        bool target, maskAll;
        bool catchesHole, catchesOutside;
    };
    // Only the last case, a target with MaskAll off, lets the touch in the hole through.
    for (const Case& c : {Case{false, true, true, true}, Case{false, false, true, true},
                          Case{true, true, true, true}, Case{true, false, false, true}})
    {
        mask->MaskAll = c.maskAll;
        mask->SetTarget(c.target ? ButtonRect() : nullptr, nullptr);
        EXPECT_EQ(Catches(inHole), c.catchesHole) << c.target << c.maskAll;
        EXPECT_EQ(Catches(outside), c.catchesOutside) << c.target << c.maskAll;
    }
}

TEST_F(UserGuideUIMaskTest, UnchangedBoundsRebuildNothingAndTheMarkersFollowTheHole)
{
    SceneObject* finger = MakeRect(mask->GetSceneObject(), "Finger", {0.5f, 0.5f}, {0, 0}, {10, 10});
    SceneObject* circle = MakeRect(mask->GetSceneObject(), "Circle", {0.5f, 0.5f}, {0, 0}, {10, 10});
    SceneObject* focus =
        MakeWidget<Image>(canvas, "Focus", {0.5f, 0.5f}, {-300, -200}, {50, 50})->GetSceneObject();
    mask->fingerClickTransform = finger->GetComponent<RectTransform>();
    mask->circleTransform = circle->GetComponent<RectTransform>();
    mask->fingerOffset = {5, -5};
    mask->circleOffset = {1, 1};
    mask->SetTarget(ButtonRect(), focus->GetComponent<RectTransform>());
    Frames(1);
    // The count is taken after one settled frame; the next three refresh with equal bounds and
    // must not add to it.
    const int builds = mask->RebuildCount();
    Frames(3);
    EXPECT_EQ(mask->RebuildCount(), builds);
    // The hole's centre (100, 50) plus the offset (5, -5).
    EXPECT_EQ(finger->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(105, 45));
    // The circle follows the focus widget instead of the hole: (-300, -200) plus (1, 1).
    EXPECT_EQ(circle->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(-299, -199));
    ButtonRect()->SetAnchoredPosition({0, 0});
    // Moving the button does not notify the mask; OnFrame picks up the new position. Centred at
    // (0, 0), the button's lower left corner is (-100, -50).
    Frames(1);
    EXPECT_GT(mask->RebuildCount(), builds);
    EXPECT_EQ(mask->targetMin, Vector3(-100, -50, 0));
}

TEST_F(UserGuideUIMaskTest, ClickAnywhereRunsOnlyWhenAllowed)
{
    int clicks = 0;
    // CanClickAnywhere is still true here, so only the check for an empty callback keeps this from
    // throwing.
    mask->OnClickAnywhere(); // no callback
    mask->onClickAnywhere = [&] { ++clicks; };
    mask->CanClickAnywhere = false;
    mask->OnClickAnywhere();
    EXPECT_EQ(clicks, 0);
    mask->CanClickAnywhere = true;
    mask->OnClickAnywhere();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UserGuideUIMaskTest, BlinkingOpensAndClosesTheHoleAndStopsWhereItIs)
{
    mask->BlinkTarget(ButtonRect(), 0.5f);
    // The blink has already set the target; this frame's refresh turns it into bounds that HasHole
    // can see.
    Frames(1, 0.1f);
    EXPECT_TRUE(mask->HasHole());
    Frames(6, 0.1f); // 0.7 s: toggled off at 0.5 s, refreshed since
    EXPECT_FALSE(mask->HasHole());
    mask->StopBlink();
    // One second is two intervals, time enough for a blink still running to toggle again.
    Frames(10, 0.1f);
    EXPECT_FALSE(mask->HasHole());
    EXPECT_EQ(mask->target.Get(), nullptr);
}

TEST_F(UserGuideUIMaskTest, ABlinkWithoutIntervalTogglesOnceAFrame)
{
    for (float interval : {0.0f, -1.0f})
    {
        // A blink flips the current target, and the first pass stops with it set. Without this
        // reset the second pass would start closed and its pattern would be inverted.
        mask->SetTarget(nullptr, nullptr);
        mask->BlinkTarget(ButtonRect(), interval);
        std::vector<bool> holes;
        for (int i = 0; i < 4; ++i)
        {
            // Reading before the frame shows that the first toggle happens inside BlinkTarget
            // itself; each later entry is one frame's toggle.
            holes.push_back(mask->target.Get() != nullptr);
            Frames(1);
        }
        EXPECT_EQ(holes, (std::vector<bool>{true, false, true, false})) << interval;
        mask->StopBlink();
    }
}

TEST_F(UserGuideUIMaskTest, PictureOfTheMaskWithItsHole)
{
    mask->SetTarget(ButtonRect(), nullptr);
    Frames(1);
    PictureWriter writer;
    // Only the writing of the file is checked; the picture's content is for a person to look at.
    ASSERT_TRUE(
        writer.WritePng(PictureWriter::PicturesFolder() + "/guide_mask.png", Color(0.9f, 0.8f, 0.4f, 1.0f)));
}
