/*
 * Plays scripted finger touches and a simulated mouse through engine frames and checks which
 * objects receive which pointer events, and in what order. Set-up makes one dispatcher and one
 * canvas; the tests then place widgets that are both hittable and recording. The recorders append
 * to one global list in delivery order, so comparing the whole list checks order, target and
 * pointer id at once. The list keeps growing until cleared, so a test clears it before it compares
 * a further gesture.
 */
#include "engine/ui/EventSystem.h"

#include "engine/loop/EngineTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// Shared by every recorder and outliving the fixture, so set-up has to empty it or the events of
// an earlier test would show up in the next.
std::vector<std::string> g_events;

// Writes every pointer event it gets as "name:kind:pointer".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler
{
public:
    // The object's name comes first, so widgets in one test need distinct names to be told apart.
    // The mouse, as pointer -1, gives entries such as "pad:down:-1".
    void Note(const char* kind, const PointerEventData& e)
    {
        g_events.push_back(GetName() + ":" + kind + ":" + std::to_string(e.pointerId));
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

// Refuses every touch on its object.
class RefuseAll : public Component, public ICanvasRaycastFilter
{
public:
    // Ignores the point and the camera, so the refusal covers the whole rectangle and does not
    // depend on where a test taps.
    bool IsRaycastLocationValid(Vector2, const IScreenCamera*) override { return false; }
};

// Each test gets a fresh fixture from the test framework, and with it a new canvas pointer and an
// unplayed script.
class EventsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_events.clear();
        // The dispatcher is part of every test's start; the test that needs a scene without one
        // destroys it itself.
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
    }

    // A recording image at a screen position (the canvas is the 1920 x 1080 screen, lower-left anchors).
    SceneObject* Widget(SceneObject* parent, const char* name, Vector2 centre, Vector2 size)
    {
        // The image is what a touch can hit, and the recorder on the same object is then the
        // nearest handler of the press, click and drag. Centre 500, 500 with size 200, 200 covers
        // 400 to 600 on both axes.
        SceneObject* o = MakeRect(parent, name, {0, 0}, centre, size);
        o->AddComponent<Image>();
        o->AddComponent<PointerRecorder>();
        return o;
    }

    SceneObject* canvas = nullptr;
    TouchScript script;
};
} // namespace

TEST_F(EventsTest, OnlyTheTopButtonOfTwoOverlappingOnesIsPressedAndClicked)
{
    // The squares cover 400 to 600 and 450 to 650. The first tap, at 560, lies in both, and the
    // second, at 420, lies in the lower one only. The widget created later is the one on top.
    SceneObject* below = Widget(canvas, "below", {500, 500}, {200, 200});
    SceneObject* above = Widget(canvas, "above", {550, 550}, {200, 200});
    int clicks[2] = {0, 0};
    below->AddComponent<Button>()->onClick.AddListener([&] { ++clicks[0]; });
    above->AddComponent<Button>()->onClick.AddListener([&] { ++clicks[1]; });

    script.Tap(0, {560, 560}).RunToEnd();
    EXPECT_EQ(g_events, (std::vector<std::string>{"above:down:0", "above:up:0", "above:click:0"}));
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);

    // Where only the lower one lies, it gets the touch.
    g_events.clear();
    script.Tap(0, {420, 420}).RunToEnd();
    EXPECT_EQ(g_events, (std::vector<std::string>{"below:down:0", "below:up:0", "below:click:0"}));
}

TEST_F(EventsTest, ANonBlockingGroupOrARefusingFilterPassesTheTouchBeneath)
{
    Widget(canvas, "below", {500, 500}, {200, 200});
    SceneObject* above = Widget(canvas, "above", {500, 500}, {200, 200});

    // Both widgets have the same rectangle, so the lower one can get the tap only when the upper
    // one lets it through.
    CanvasGroup* group = above->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    script.Tap(1, {500, 500}).RunToEnd();
    EXPECT_EQ(g_events, (std::vector<std::string>{"below:down:1", "below:up:1", "below:click:1"}));

    g_events.clear();
    // Blocking is switched on again so that the filter alone can cause the second refusal.
    group->blocksRaycasts = true;
    RefuseAll* filter = above->AddComponent<RefuseAll>();
    script.Tap(1, {500, 500}).RunToEnd();
    EXPECT_EQ(g_events, (std::vector<std::string>{"below:down:1", "below:up:1", "below:click:1"}));

    g_events.clear();
    // A disabled filter is not asked, so the upper widget takes the tap again. Checking the first
    // event is enough to see who was pressed.
    filter->SetEnabled(false);
    script.Tap(1, {500, 500}).RunToEnd();
    EXPECT_EQ(g_events.front(), "above:down:1");

    // A group on a parent works for the whole subtree; an image that is no raycast target is no obstacle.
    g_events.clear();
    // The panel spans 350 to 650, so its child at 150, 150 is centred on the tap at 500, 500.
    // Child and veil are both created after "above" and would cover it if they took touches.
    SceneObject* panel = MakeRect(canvas, "panel", {0, 0}, {500, 500}, {300, 300});
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Widget(panel, "inPanel", {150, 150}, {100, 100});
    SceneObject* veil = Widget(canvas, "veil", {500, 500}, {300, 300});
    veil->GetComponent<Image>()->raycastTarget = false;
    script.Tap(2, {500, 500}).RunToEnd();
    EXPECT_EQ(g_events.front(), "above:down:2");
}

TEST_F(EventsTest, TwoFingersKeepTheirIdsAndEachUpGoesWhereItsDownWent)
{
    Widget(canvas, "left", {300, 300}, {200, 200});
    Widget(canvas, "right", {900, 300}, {200, 200});
    // Each finger starts on one widget and lifts over the other, in opposite directions, so an up
    // sent to the object under the finger would land on the wrong widget.
    script.Press(3, {300, 300}).Hold(3, 2).Move(3, {905, 305}, 1).Release(3);
    script.Press(7, {900, 300}).Move(7, {300, 300}, 4).Release(7);
    script.RunToEnd();
    std::vector<std::string> left, right;
    // Splits the list by name prefix, since the order between the two fingers is not what is
    // tested. Finding "left" at position 0 means the entry starts with it.
    for (const std::string& e : g_events)
        (e.rfind("left", 0) == 0 ? left : right).push_back(e);
    // Finger 3 pressed the left widget and lifted over the right one: the up goes left, no click.
    EXPECT_EQ(left.front(), "left:down:3");
    EXPECT_NE(std::find(left.begin(), left.end(), "left:up:3"), left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(), "left:click:3"), left.end());
    EXPECT_EQ(std::find(right.begin(), right.end(), "right:click:3"), right.end());
    EXPECT_EQ(right.front(), "right:down:7");
    // Compares the last two characters, which works because the finger ids here have one digit.
    for (const std::string& e : right)
        EXPECT_EQ(e.substr(e.size() - 2), ":7") << e << ": only finger 7 pressed the right widget";
}

TEST_F(EventsTest, NoDragUnderTheThresholdThenBeginDragAndEndDragOnce)
{
    // Set explicitly so that the distances below do not depend on the default.
    EventSystem::Current()->pixelDragThreshold = 10;
    Widget(canvas, "pad", {500, 500}, {400, 400});
    // Six pixels on each axis is the square root of 72, about 8.5 pixels from the press, which
    // stays under 10.
    script.Press(0, {500, 500}).Move(0, {506, 506}, 3).Release(0).RunToEnd();
    EXPECT_EQ(g_events, (std::vector<std::string>{"pad:down:0", "pad:up:0", "pad:click:0"}))
        << "8.5 pixels is no drag";

    g_events.clear();
    // Three steps over 30 pixels are 10 each, so the first lands exactly on the threshold and must
    // already count. That step gives both the begin and a drag, and the other two give one drag
    // each.
    script.Press(0, {500, 500}).Move(0, {530, 500}, 3).Release(0).RunToEnd();
    // 10 pixels begins the drag; the release over the pad still clicks it, then the drag ends.
    EXPECT_EQ(g_events, (std::vector<std::string>{"pad:down:0", "pad:begin:0", "pad:drag:0", "pad:drag:0",
                                                  "pad:drag:0", "pad:up:0", "pad:click:0", "pad:end:0"}));
}

TEST_F(EventsTest, WithoutADispatcherNothingHappensAndTheMouseIsAPointerToo)
{
    Widget(canvas, "pad", {500, 500}, {200, 200});
    // Destroyed at once rather than later, so that no dispatcher is left when the script plays its
    // first frame.
    Object::DestroyImmediate(EventSystem::Current()->GetSceneObject());
    script.Tap(0, {500, 500}).RunToEnd();
    EXPECT_TRUE(g_events.empty());

    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    Input::SetMousePosition({500, 500});
    Input::SetMouseButton(0, true);
    // The press needs a frame of its own: setting and clearing the button before a single frame
    // would leave no held state for the dispatcher to see.
    Frames(1);
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"pad:down:-1", "pad:up:-1", "pad:click:-1"}));
}

TEST_F(EventsTest, ADisabledButtonOrAGroupThatIsNotInteractableDoesNotClick)
{
    SceneObject* o = Widget(canvas, "b", {500, 500}, {200, 200});
    Button* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The count runs through all three taps, so it must stay 0 after the first two and reach
    // exactly 1 after the last.
    button->SetInteractable(false);
    script.Tap(0, {500, 500}).RunToEnd();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    // The button itself is made interactable again, which leaves the group as the only thing that
    // can stop the second tap.
    button->SetInteractable(true);
    o->AddComponent<CanvasGroup>()->interactable = false;
    script.Tap(0, {500, 500}).RunToEnd();
    EXPECT_EQ(clicks, 0);
    o->GetComponent<CanvasGroup>()->interactable = true;
    script.Tap(0, {500, 500}).RunToEnd();
    EXPECT_EQ(clicks, 1);
}
