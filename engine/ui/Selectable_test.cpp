/*
 * Drives toggles, a slider, a scroll view and an event trigger with scripted touches, then checks
 * their state and the notifications they sent. Each test places its widgets on the canvas that
 * SetUp builds, queues finger steps on the shared script, and calls RunToEnd before it asserts on
 * the result.
 */
#include "engine/ui/Selectable.h"

#include "engine/loop/EngineTest.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
class WidgetsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
    }
    // Puts an Image and the widget T on one new object and returns the widget. The centre is in
    // the same units as the touches, so a tap at {100, 100} hits a widget centred there.
    template <class T> T* At(const char* name, Vector2 centre, Vector2 size)
    {
        SceneObject* o = MakeRect(canvas, name, {0, 0}, centre, size);
        o->AddComponent<Image>();
        return o->AddComponent<T>();
    }
    SceneObject* canvas = nullptr;
    TouchScript script;
};
} // namespace

TEST_F(WidgetsTest, TogglesFlipOnClickAndAGroupKeepsOneOn)
{
    ToggleGroup* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = At<Toggle>("a", {100, 100}, {50, 50});
    Toggle* b = At<Toggle>("b", {200, 100}, {50, 50});
    std::vector<bool> changes;
    // Listens to a alone, so taps on b reach this list only when the group changes a.
    a->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    a->SetGroup(group);
    b->SetGroup(group);

    script.Tap(0, {100, 100}).RunToEnd();
    EXPECT_TRUE(a->IsOn());
    script.Tap(0, {200, 100}).RunToEnd();
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn()) << "the group turned the other off";
    script.Tap(0, {200, 100}).RunToEnd();
    EXPECT_TRUE(b->IsOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    script.Tap(0, {200, 100}).RunToEnd();
    EXPECT_FALSE(b->IsOn());
    // The true comes from the first tap and the false from the group when b went on; the two later
    // taps on b add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    a->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(WidgetsTest, ASliderFollowsThePressAndTheDragAlongItsAxis)
{
    // Centred on 300 and 200 wide, it covers x from 200 to 400. It has no handle, so touches are
    // measured against its own rectangle.
    Slider* slider = At<Slider>("slider", {300, 100}, {200, 20});
    SceneObject* fill = MakeRect(slider->GetSceneObject(), "fill", {0, 0}, {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    script.Press(0, {250, 100}).Move(0, {350, 100}, 2).Release(0).RunToEnd();
    // 250 is a quarter along (2.5 rounds to even, 2), 300 the middle, 350 three quarters (7.5 rounds to 8).
    EXPECT_EQ(values, (std::vector<float>{2, 5, 8}));
    // The last value is 8 of 10, so the fill's far anchor sits at 0.8.
    EXPECT_EQ(fill->GetComponent<RectTransform>()->AnchorMax().x, 0.8f);
    slider->SetValue(100);
    EXPECT_EQ(slider->Value(), 10);
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->Value(), 10) << "a non-finite value is refused";
}

TEST_F(WidgetsTest, AClampedScrollViewMovesWithTheFingerButNotPastItsEnds)
{
    SceneObject* view = MakeRect(canvas, "view", {0, 0}, {500, 500}, {200, 200});
    view->AddComponent<Image>();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = MakeRect(view, "content", {0.5f, 1.0f}, {0, 0}, {200, 600});
    // With anchor and pivot both at the top, y is 0 when the content's top is in view and grows as
    // the content moves up.
    content->GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia nothing carries the content on after the release, so exact positions can be
    // expected.
    scroll->inertia = false;

    script.Press(0, {500, 450}).Move(0, {500, 600}, 5).Release(0).RunToEnd();
    // The drag starts at the first step (30 pixels, past the threshold) and follows from there.
    EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 120.0f, 1e-3f);
    // The content is 600 high in a view of 200, which leaves 400 to scroll; 120 of it brings the
    // position from 1 down to 0.7.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f - 120.0f / 400.0f, 1e-4f);
    // Steps of 100 start the drag at 500 and leave 400 of travel; 120 + 400 would be 520, past the
    // end at 400.
    script.Press(0, {500, 400}).Move(0, {500, 900}, 5).Release(0).RunToEnd();
    EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 400.0f, 1e-3f)
        << "clamped at the end";
    script.Press(0, {500, 500}).Move(0, {500, 0}, 5).Release(0).RunToEnd();
    EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(WidgetsTest, AnEventTriggerRelaysEachKindToItsEntry)
{
    EventTrigger* trigger = At<EventTrigger>("trigger", {100, 100}, {50, 50});
    std::vector<int> kinds;
    // The listener outlives the loop step, so it copies kind and refers only to the shared list.
    for (EventTriggerType kind :
         {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick,
          EventTriggerType::BeginDrag, EventTriggerType::EndDrag})
        trigger->EntryFor(kind).AddListener([&kinds, kind](PointerEventData&)
                                            { kinds.push_back(static_cast<int>(kind)); });
    // The trigger covers x from 75 to 125, so the release at 120 is still on it and the click is
    // expected although a drag began.
    script.Press(0, {100, 100}).Move(0, {120, 100}, 1).Release(0).RunToEnd();
    EXPECT_EQ(kinds, (std::vector<int>{2, 13, 3, 4, 14}));
}
