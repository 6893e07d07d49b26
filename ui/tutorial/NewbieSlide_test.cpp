// The drag hints: the camera-drag hint counts a drag only once the finger is up, the left hit zone
// lights while pressed, and the bar slide moves only rightwards and finishes near its end.
#include "ui/tutorial/NewbieSlide.h"

#include "engine/services/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"
#include "match/common/ICameraBinding.h"
#include "ui/toolkit/ToolkitTesting.h"
#include "ui/tutorial/NewbieSlideNew.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;
using Wobbly::NewbieSlide;
using Wobbly::NewbieSlideLeftHitZone;
using Wobbly::NewbieSlideNew;

namespace
{
// The follow camera, as far as the hints turn it.
class TurnedCamera : public Wobbly::ICameraBinding
{
public:
    void Rotate(Vector2 lookDelta) override { turned += lookDelta; }
    void SetUpdateMode(int) override {}
    void setWorldUp(Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override {}
    Vector2 turned;
};

// Puts the fixture's own camera in the global slot. TearDown has to empty that slot, since the
// camera dies with the fixture and the pointer would outlive it.
class NewbieSlideTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        canvas = MakeCanvas();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        Wobbly::ICameraBinding::SetInstance(&camera);
    }
    void TearDown() override
    {
        Wobbly::ICameraBinding::SetInstance(nullptr);
        ToolkitTest::TearDown();
    }
    SceneObject* canvas = nullptr;
    TurnedCamera camera;
};

// A null reference counts as inactive, so a false result covers an object that was removed as well
// as one that was hidden.
bool Active(const Ref<SceneObject>& o)
{
    return o.Get() != nullptr && o->ActiveSelf();
}
} // namespace

TEST_F(NewbieSlideTest, TheCameraDragCountsOnlyOnceTheFingerIsUp)
{
    SceneObject* area = MakeRect(canvas, "Slide", {0.75f, 0.5f}, {0, 0}, {960, 1080});
    area->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    // The hint moves the first child of its object, so the point has to be the first one made
    // under the area.
    SceneObject* point = MakeRect(area, "Point", {0.5f, 0.5f}, {0, 0}, {80, 80});
    SceneObject* red = MakeRect(point, "RedPoint", {0.5f, 0.5f}, {0, 0}, {60, 60});
    SceneObject* hold = MakeRect(point, "HoldPoint", {0.5f, 0.5f}, {0, 0}, {80, 80});
    auto* slide = area->AddComponent<NewbieSlideNew>();
    slide->redPoint = red;
    slide->holdPoint = hold;
    // The references are set after AddComponent, so OnActivated is called by hand to store the
    // point's home and show the red mark.
    slide->OnActivated();
    const Vector3 home = point->GetTransform()->Position();
    EXPECT_TRUE(red->ActiveSelf());
    EXPECT_FALSE(hold->ActiveSelf());

    TouchScript touches;
    // The finger is still down after the frames run below, so the checks see a drag under way:
    // draged is set, but Dragged() waits for the release.
    touches.Press(0, {1300, 500}).Move(0, {1700, 520}, 20).Hold(0, 10);
    for (int i = 0; i < 31; ++i)
        touches.Frame();
    EXPECT_TRUE(slide->draged);
    EXPECT_TRUE(slide->dragging);
    EXPECT_FALSE(slide->Dragged());
    EXPECT_TRUE(hold->ActiveSelf());
    EXPECT_FALSE(red->ActiveSelf());
    EXPECT_NE(point->GetTransform()->Position(), home);
    // The camera turned with the finger.
    EXPECT_GT(camera.turned.x, 300.0f);

    // The release leads to OnPointerUp, which clears dragging and restores the point, and to
    // OnEndDrag, which hides the area.
    touches.Release(0);
    touches.RunToEnd();
    EXPECT_TRUE(slide->Dragged());
    EXPECT_EQ(point->GetTransform()->Position(), home);
    // The end of the drag puts the hint away.
    EXPECT_FALSE(area->ActiveSelf());
}

// A tap without movement sets no draged flag and does not reach OnEndDrag, which would hide the
// area.
TEST_F(NewbieSlideTest, AShortPressIsNoDrag)
{
    SceneObject* area = MakeRect(canvas, "Slide", {0.75f, 0.5f}, {0, 0}, {960, 1080});
    area->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    MakeRect(area, "Point", {0.5f, 0.5f}, {0, 0}, {80, 80});
    auto* slide = area->AddComponent<NewbieSlideNew>();
    TouchScript touches;
    touches.Tap(0, {1300, 500});
    touches.RunToEnd();
    EXPECT_FALSE(slide->Dragged());
    EXPECT_TRUE(area->ActiveSelf());
}

TEST_F(NewbieSlideTest, TheLeftHitZoneLightsWhilePressedAndFadesAfterRelease)
{
    SceneObject* zoneObject = MakeRect(canvas, "LeftHitZone", {0.25f, 0.5f}, {0, 0}, {960, 1080});
    zoneObject->AddComponent<Image>()->color = Color(1, 1, 1, 0);
    auto* group =
        MakeRect(zoneObject, "Light", {0.5f, 0.5f}, {0, 0}, {960, 1080})->AddComponent<CanvasGroup>();
    auto* zone = zoneObject->AddComponent<NewbieSlideLeftHitZone>();
    zone->stayTime = 0.5f;
    zone->clearTime = 0.5f;
    // The zone finds its CanvasGroup in OnBegin, so a frame has to pass before the alpha is
    // checked.
    Frames(1);
    EXPECT_EQ(group->alpha, 0.0f);
    TouchScript touches;
    touches.Press(0, {400, 500}).Hold(0, 5);
    touches.RunToEnd();
    EXPECT_EQ(group->alpha, 1.0f);
    touches.Release(0);
    touches.RunToEnd();
    // At 1/60 s a frame, 24 frames are 0.4 s and lie within the 0.5 s stay; 15 more make 0.65 s,
    // with about 0.7 of the light left; 30 more reach 1.15 s, past the 1 s that stay and fade take
    // together.
    Frames(24);
    EXPECT_EQ(group->alpha, 1.0f);
    Frames(15);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Frames(30);
    EXPECT_EQ(group->alpha, 0.0f);
}

namespace
{
// A bar slide: the parent holds the pieces and, last, the widget.
struct Bar
{
    SceneObject* parent = nullptr;
    NewbieSlide* slide = nullptr;
};

// With anchors at the parent's corner, the x values below are the anchored positions. The two
// points, the bar and the widget start at 500 and the finish lies at 1100, which the slide reports
// as left and right. holdPoint, arrow, targetPoint and slideLine stay unset.
Bar MakeBar(SceneObject* canvas)
{
    Bar b;
    b.parent = MakeRect(canvas, "SlideGroup", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    auto piece = [&](const char* name, float x) {
        return MakeRect(b.parent, name, {0, 0}, {x, 500}, {60, 60});
    };
    SceneObject* background = piece("Background", 800);
    SceneObject* white = piece("WhitePoint", 500);
    SceneObject* red = piece("RedPoint", 500);
    SceneObject* bar = piece("SlideBar", 500);
    SceneObject* finish = piece("SlideFinish", 1100);
    SceneObject* text = piece("SlideText", 800);
    SceneObject* widget = MakeRect(b.parent, "Slide", {0, 0}, {500, 500}, {120, 120});
    b.slide = widget->AddComponent<NewbieSlide>();
    b.slide->background = background;
    b.slide->whitePoint = white;
    b.slide->redPoint = red;
    b.slide->slideBar = bar;
    b.slide->slideFinish = finish;
    b.slide->slideText = text;
    b.slide->OnActivated();
    return b;
}

// Position and delta are chosen apart, so a case can place the finger right of the start and still
// move it left.
PointerEventData Drag(float x, float dx)
{
    PointerEventData e;
    e.position = {x, 500};
    e.delta = {dx, 0};
    return e;
}

float X(const Ref<SceneObject>& o)
{
    return o->GetComponent<RectTransform>()->AnchoredPosition().x;
}
} // namespace

TEST_F(NewbieSlideTest, TheBarSlideMovesOnlyRightwardsAndFinishesNearItsEnd)
{
    struct Case
    {
        float pointer, delta;
        float redAfter;
        bool finished;
    };
    // The point starts at 500. A delta of -40 is ignored, and so is one of 40 with the pointer at
    // 480, left of the point. 300 leads to 800. 594 leads to 1094, 6 units short of 1100 and
    // outside kFinishDistance; 596 leads to 1096, 4 units short, and finishes. 900 would lead to
    // 1400 and is held at 1100.
    for (const Case& c :
         {Case{520, -40, 500, false}, Case{480, 40, 500, false}, Case{520, 300, 800, false},
          Case{520, 594, 1094, false}, Case{520, 596, 1096, true}, Case{520, 900, 1100, true}})
    {
        Bar b = MakeBar(canvas);
        EXPECT_EQ(b.slide->left, 500);
        EXPECT_EQ(b.slide->right, 1100);
        PointerEventData start;
        b.slide->OnBeginDrag(start);
        PointerEventData e = Drag(c.pointer, c.delta);
        b.slide->OnDrag(e);
        EXPECT_FLOAT_EQ(X(b.slide->redPoint), c.redAfter) << c.pointer << " " << c.delta;
        // An ignored drag turns nothing.
        EXPECT_EQ(camera.turned.x, c.redAfter > 500 ? c.delta : 0.0f);
        // The camera is shared by the cases and keeps adding, so it is zeroed here. It gets the
        // whole delta: 900 in the last case, though the point moves only 600.
        camera.turned = {};
        EXPECT_EQ(b.slide->Finished(), c.finished) << c.pointer << " " << c.delta;
        // The bar follows the point, the widget moves with it.
        EXPECT_FLOAT_EQ(X(b.slide->slideBar), c.redAfter);
        EXPECT_FLOAT_EQ(b.slide->GetComponent<RectTransform>()->AnchoredPosition().x, c.redAfter);
        Object::DestroyImmediate(b.parent);
    }
}

TEST_F(NewbieSlideTest, AFinishedSlideRemovesItsParentFiveSecondsLater)
{
    Bar b = MakeBar(canvas);
    // The Ref reads null once the object is destroyed, where the raw pointer in Bar would dangle.
    Ref<SceneObject> parent(b.parent);
    PointerEventData start;
    b.slide->OnBeginDrag(start);
    PointerEventData e = Drag(520, 598);
    b.slide->OnDrag(e);
    ASSERT_TRUE(b.slide->Finished());
    EXPECT_TRUE(Active(b.slide->slideFinish));
    EXPECT_FALSE(Active(b.slide->background));
    EXPECT_FALSE(Active(b.slide->redPoint));
    // Later pointer events change nothing.
    b.slide->OnPointerUp(e);
    EXPECT_FALSE(Active(b.slide->whitePoint));
    // 290 frames are about 4.83 s, just under kRemoveDelay; the 20 after them bring it to about
    // 5.17 s.
    Frames(290, 1.0f / 60.0f);
    EXPECT_NE(parent.Get(), nullptr);
    Frames(20, 1.0f / 60.0f);
    EXPECT_EQ(parent.Get(), nullptr);
}

TEST_F(NewbieSlideTest, ReleasingEarlyStartsTheSlideOver)
{
    Bar b = MakeBar(canvas);
    PointerEventData down;
    b.slide->OnPointerDown(down);
    EXPECT_FALSE(Active(b.slide->whitePoint));
    // 200 brings the point to 700, far from 1100, so the end of the drag starts over instead of
    // finishing.
    PointerEventData e = Drag(520, 200);
    b.slide->OnBeginDrag(e);
    b.slide->OnDrag(e);
    EXPECT_FALSE(Active(b.slide->whitePoint));
    EXPECT_TRUE(Active(b.slide->redPoint));
    // The hint text goes with the first real drag step.
    Frames(1);
    EXPECT_EQ(b.slide->slideText.Get(), nullptr);
    b.slide->OnEndDrag(e);
    EXPECT_FALSE(b.slide->Finished());
    EXPECT_TRUE(Active(b.slide->whitePoint));
    EXPECT_FALSE(Active(b.slide->redPoint));
}
