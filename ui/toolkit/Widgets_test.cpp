// The small widgets: the pull-reporting scroll view, the children list, the press-and-drag button, the
// slider's release report and the change-detecting setters.
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/ChildrenList.h"
#include "ui/toolkit/DynamicScrollRect.h"
#include "ui/toolkit/SetPropertyUtilityExt.h"
#include "ui/toolkit/ToolkitComponents.h"
#include "ui/toolkit/ToolkitTesting.h"
#include "ui/toolkit/UIButton.h"
#include "ui/toolkit/UISlider.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;
using namespace FrameWork::UI;

namespace
{
// Gives each widget test a canvas of its own, built after the base set-up.
class WidgetsTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        canvas = MakeCanvas();
    }
    // The press position equals the current one, so the event starts with no travel; a test moves
    // position afterwards to make a drag.
    static PointerEventData Pointer(int id, Vector2 position)
    {
        PointerEventData e;
        e.pointerId = id;
        e.position = position;
        e.pressPosition = position;
        return e;
    }
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(WidgetsTest, APullPastTheEndOfTheContentIsReported)
{
    auto* scroll = MakeWidget<DynamicScrollRect>(canvas, "scroll", {0.5f, 0.5f}, {0, 0}, {200, 250});
    RectTransform* view = scroll->GetComponent<RectTransform>();
    // The content is 300 high in a view 250 high, so its end is reached at an offset of 300 - 250
    // = 50, the value it starts with.
    SceneObject* content = MakeRect(scroll->GetSceneObject(), "content", {0.5f, 1.0f}, {0, 50}, {200, 300});
    scroll->viewport = view;
    scroll->content = content->GetComponent<RectTransform>();
    int dragging = 0;
    std::vector<bool> ends;
    // The hold offset is 50. The first callback counts the calls made during a drag, the second
    // records the result given at the end of each one.
    scroll->SetHoldInfo(
        50.0f, [&] { ++dragging; }, [&](bool pulled) { ends.push_back(pulled); });

    struct Case
    {
        float contentY;
        Vector2 from, to;
        bool pulled;
    };
    // A pull counts only when the content is at its end and the pointer has gone up by more than
    // the hold offset. Each failing row breaks one of these conditions.
    const Case cases[] = {
        {50.0f, {0, 100}, {0, 160}, true},  // 60 up at the end
        {49.0f, {0, 100}, {0, 160}, false}, // 1 unit short of the end
        {50.0f, {0, 100}, {0, 140}, false}, // not past the hold offset
        {50.0f, {0, 160}, {0, 100}, false}, // downwards
    };
    for (const Case& c : cases)
    {
        // Each row places the content itself, so no result depends on the row before.
        content->GetComponent<RectTransform>()->SetAnchoredPosition({0, c.contentY});
        EXPECT_EQ(scroll->PullTest(c.from, c.to), c.pulled) << c.contentY << " " << c.to.y;
    }

    // Through the drag events (the view itself does not scroll here, so the content stays at its end).
    scroll->vertical = false;
    scroll->horizontal = false;
    content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 50});
    PointerEventData e = Pointer(1, {0, 100});
    scroll->OnBeginDrag(e);
    // 30 up from the start is below the hold offset of 50, so the drag callback must stay silent.
    e.position = {0, 130};
    scroll->OnDrag(e);
    EXPECT_EQ(dragging, 0);
    // 60 up in total passes the offset, though this step alone is only 30: travel is measured from
    // the start of the drag.
    e.position = {0, 160};
    scroll->OnDrag(e);
    EXPECT_EQ(dragging, 1);
    scroll->OnEndDrag(e);
    EXPECT_EQ(ends, (std::vector<bool>{true}));
    // One unit short of the end. The next drag ends 60 above its start, far enough, yet must
    // report false; the end callback runs for a failed pull too.
    content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 49});
    scroll->OnBeginDrag(e);
    e.position = {0, 220};
    scroll->OnEndDrag(e);
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, ChildrenListFindsListedNamesOnly)
{
    auto* list = SceneObject::Create("list")->AddComponent<ChildrenList>();
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    // "Name" is listed twice with different objects, to set up the ambiguous lookup below.
    list->ChildItems = {{"Icon", a}, {"Name", b}, {"Name", a}};
    EXPECT_EQ((*list)["Icon"], a);
    EXPECT_EQ((*list)["Missing"], nullptr);
    EXPECT_EQ(CountLines("lists no child named \"Missing\""), 1);
    // A duplicate name gives null, not the first match, and leaves at least one log line that
    // names it.
    EXPECT_EQ((*list)["Name"], nullptr);
    EXPECT_GE(CountLines("\"Name\""), 1);
}

TEST_F(WidgetsTest, AHeldButtonRepeatsAndFollowsOnlyItsPointer)
{
    auto* button = MakeWidget<FrameWork::UIButton>(canvas, "button", {0.5f, 0.5f}, {10, 20}, {80, 40});
    int presses = 0, downs = 0, ups = 0, drags = 0, ended = 0;
    button->onPress.AddListener([&] { ++presses; });
    button->onPointerDown.AddListener([&] { ++downs; });
    button->onPointerUp.AddListener([&] { ++ups; });
    button->OnDragging = [&](PointerEventData&) { ++drags; };
    // Each event has its own counter, so a call to the wrong one shows up.
    button->OnDragEnd = [&] { ++ended; };
    PointerEventData press = Pointer(3, {970, 560});
    button->OnPointerDown(press);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button->PressingPointer(), 3);
    Frames(8, 0.06f); // 0.48 s held: repeats at 0.24 and 0.48
    EXPECT_EQ(presses, 2);

    // Pointer 4 did not press the button, so its drag is ignored while pointer 3 holds it; the
    // same call with pointer 3 counts.
    PointerEventData second = Pointer(4, {900, 500});
    button->OnDrag(second);
    EXPECT_EQ(drags, 0);
    button->OnDrag(press);
    EXPECT_EQ(drags, 1);

    // Moves the button away from its place at (10, 20), as a drag would; the end of the drag must
    // put it back there.
    button->GetComponent<RectTransform>()->SetAnchoredPosition({300, 300});
    button->OnEndDrag(press);
    EXPECT_EQ(button->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(ended, 1);

    button->OnPointerUp(press);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(button->PressingPointer(), FrameWork::UIButton::kNoPointer);
    // Another 0.48 s would add two presses if the button were still held, so the count staying at
    // 2 shows that the release stops the repeat.
    Frames(8, 0.06f);
    EXPECT_EQ(presses, 2);
}

TEST_F(WidgetsTest, TheSliderReportsItsValueOnRelease)
{
    auto* slider = MakeWidget<UISlider>(canvas, "slider", {0.5f, 0.5f}, {0, 0}, {200, 20});
    slider->SetValue(0.75f);
    std::vector<float> reported;
    // Added after SetValue, so the list can hold only what the release reports.
    slider->onPointerUp().AddListener([&](float v) { reported.push_back(v); });
    PointerEventData e = Pointer(1, {960, 540});
    slider->OnPointerUp(e);
    // Expects exactly one report, equal to what the slider holds after the release.
    EXPECT_EQ(reported, (std::vector<float>{slider->Value()}));
}

TEST_F(WidgetsTest, ChangeDetectingSetters)
{
    Color c = Color::White();
    // The setters return whether the value changed: white over white is no change, while a
    // different alpha alone is one.
    EXPECT_FALSE(SetPropertyUtilityExt::SetColor(c, Color::White()));
    EXPECT_TRUE(SetPropertyUtilityExt::SetColor(c, {1, 1, 1, 0.5f}));
    EXPECT_EQ(c.a, 0.5f);
    std::shared_ptr<int> stored;
    // Null over null is no change.
    EXPECT_FALSE(SetPropertyUtilityExt::SetClass(stored, std::shared_ptr<int>()));
    auto value = std::make_shared<int>(3);
    EXPECT_TRUE(SetPropertyUtilityExt::SetClass(stored, value));
    // The same pointer a second time is no change, but clearing a set one is.
    EXPECT_FALSE(SetPropertyUtilityExt::SetClass(stored, value));
    EXPECT_TRUE(SetPropertyUtilityExt::SetClass(stored, std::shared_ptr<int>()));
}

TEST_F(WidgetsTest, TheComponentsRegisterUnderTheirNames)
{
    // Must run before the lookups. A component missing under the exact spelling fails, and the
    // message prints its name.
    FrameWork::UI::RegisterToolkitComponents();
    for (const char* name : {"UITweenAlpha", "TweenScale", "TweenValue", "Localize", "SpriteLocalize", "SkewedImage",
                             "CircleUIImage", "UIButton", "CustomerAnimationEvent", "MaskPanelAutoClose",
                             "TouchSelectableCallBack"})
        EXPECT_TRUE(ComponentRegistry::Contains(name)) << name;
}
