// The small interface components: text wrapping (against a Python reference over UTF-16 units), the
// slider floor, the panel tween container's completion, delayed animator callbacks, the preview
// image's taps and the toggle's children.
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITesting.h"
#include "framework/routine/RoutineManager.h"
#include "ui/hud/TouchSelectableCallBack.h"
#include "ui/toolkit/InterfaceComponents.h"
#include "ui/toolkit/ToolkitTesting.h"
#include "ui/toolkit/TweenPosition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// Gives each test a canvas and a fresh routine manager.
class InterfaceComponentsTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Delayed calls live on a shared runner, so it is reset before and after each test;
        // otherwise a callback left waiting could fire in the next one.
        FrameWork::RoutineManager::Reset();
        canvas = MakeCanvas();
    }
    void TearDown() override
    {
        // Done before the base class tears down what it set up, in the reverse order of SetUp.
        FrameWork::RoutineManager::Reset();
        ToolkitTest::TearDown();
    }
    SceneObject* canvas = nullptr;
};

// Turns the bytes into digits so that line breaks and tabs in a text cannot disturb the line-based
// exchange with the script: "\r\n" becomes 0d0a. The loop variable is unsigned because a negative
// char would give a negative index.
std::string Hex(const std::string& s)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s)
    {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}
} // namespace

TEST_F(InterfaceComponentsTest, WrappingBreaksByWeightAndNeverInsideASurrogatePair)
{
    using FrameWork::UIAutoChangeLine;
    // Four ideographs of weight 2 under a limit of 4 break after the second and the fourth.
    EXPECT_EQ(UIAutoChangeLine::Wrap("\u4E8C\u4E09\u56DB\u4E94", 4), "\u4E8C\u4E09\r\n\u56DB\u4E94\r\n");
    // U+4E00 lies below the heavy range: 1.25 each, so the fourth reaches 5 >= 4 first.
    EXPECT_EQ(UIAutoChangeLine::Wrap("\u4E00\u4E00\u4E00\u4E00", 4), "\u4E00\u4E00\u4E00\u4E00\r\n");
    // An emoji (two units) whose first half reaches the limit stays whole.
    EXPECT_EQ(UIAutoChangeLine::Wrap("a\U0001F600b", 2), "a\U0001F600\r\nb");

    struct Case
    {
        int limit;
        std::string text;
    };
    // These rows cover the edges of the weights and of pairs. In the fourth, a and b make 2.5 and
    // the first half of the emoji 3.75, so the break comes after the whole emoji; the second emoji
    // makes 2.5 and c 3.75, which breaks again before d. In the last, 2 + 1.25 + 2 + 1.25 = 6.5
    // puts the first break after the space.
    const std::vector<Case> cases = {
        {4, "\u4E8C\u4E09\u56DB\u4E94"},
        {4, "\u4E00\u4E00\u4E00\u4E00"},
        {2, "a\U0001F600b"},
        {3, "ab\U0001F600\U0001F601cd"},
        {5, "Hello, \u4E16\u754C!"},
        {1, "\U0001F600\U0001F600"},
        {0, "xyz"},
        {6, "\u9FFE\u9FFF\u4E01 mixed \U00020000"},
    };
    const std::string file = ::testing::TempDir() + "autochangeline_cases.txt";
    {
        // The inner scope closes the stream, so the file is complete before the script reads it.
        std::ofstream out(file);
        for (const Case& c : cases)
            out << c.limit << '\t' << Hex(c.text) << '\n';
    }
    // Falls back to the working directory when the variable is not set.
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    const std::string command = "/usr/bin/python3 " + std::string(root != nullptr ? root : ".") +
                                "/ui/toolkit/autochangeline_oracle.py " + file;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> expected;
    char buffer[4096];
    // A line that did not fit the buffer would arrive in pieces and show up as a wrong count
    // below.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
    {
        std::string line(buffer);
        // Removes only the line ending of the pipe; breaks within a wrapped text are hex digits by
        // now.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        expected.push_back(line);
    }
    // A failing script stops the test here, and the size check guards the indexing of expected in
    // the loop.
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Hex(UIAutoChangeLine::Wrap(cases[i].text, cases[i].limit)), expected[i]) << "case " << i;

    auto* label = MakeWidget<Text>(canvas, "label", {0.5f, 0.5f}, {0, 0}, {100, 40});
    auto* wrap = label->GetSceneObject()->AddComponent<UIAutoChangeLine>();
    wrap->_maxCharCount = 4;
    // The third ideograph brings the second line to weight 2 only, so no break follows it.
    wrap->ChangeLine("\u4E8C\u4E09\u56DB");
    EXPECT_EQ(label->GetText(), "\u4E8C\u4E09\r\n\u56DB");
}

TEST_F(InterfaceComponentsTest, TheSliderFloorScalesWithTheMaximumOfAWholeNumberSlider)
{
    struct Case
    {
        bool whole;
        float set, expected;
    };
    // With a maximum of 10 and MinValue 0.2 the floor is 2 for whole-number sliders and 0.2 for
    // the others. Each kind has a value below its floor and one above.
    for (const Case& c : {Case{true, 1.0f, 2.0f}, Case{true, 0.0f, 2.0f}, Case{true, 5.0f, 5.0f},
                          Case{false, 0.1f, 0.2f}, Case{false, 1.0f, 1.0f}})
    {
        SceneObject* o = MakeRect(canvas, "slider", {0.5f, 0.5f}, {0, 0}, {200, 20});
        auto* slider = o->AddComponent<Slider>();
        slider->SetWholeNumbers(c.whole);
        slider->SetMaxValue(10.0f);
        // Differs from every value in the table, so the later SetValue is a real change and raises
        // the event the floor depends on.
        slider->SetValue(6.0f);
        auto* camp = o->AddComponent<FrameWork::UISliderCamp>();
        camp->MinValue = 0.2f;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.whole << " " << c.set;
        Object::DestroyImmediate(o);
    }
}

TEST_F(InterfaceComponentsTest, ThePanelContainerRaisesCompletedOncePerSubscription)
{
    SceneObject* panel = MakeRect(canvas, "panel", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Different durations make the tweeners finish at different times, which shows whether later
    // finishes are reported again.
    for (float duration : {0.1f, 0.2f, 0.3f})
    {
        auto* tween = panel->AddComponent<FrameWork::Tween::TweenPosition>();
        tween->Duration = duration;
        // Keeps the tweeners from running before the container plays them.
        tween->SetEnabled(false);
    }
    auto* container = panel->AddComponent<FrameWork::PanelTweenContainer>();
    int completed = 0;
    container->Completed.AddListener([&] { ++completed; });
    container->PlayTweens(true);
    // Thirty frames of 0.02 make 0.6 seconds, twice the longest tween.
    Frames(30, 0.02f);
    EXPECT_EQ(completed, 1);
    container->PlayTweens(false); // nobody subscribed again
    Frames(30, 0.02f);
    EXPECT_EQ(completed, 1);
    container->Completed.AddListener([&] { ++completed; });
    container->ResetTween();
    container->PlayTweens(true);
    Frames(30, 0.02f);
    EXPECT_EQ(completed, 2);
}

TEST_F(InterfaceComponentsTest, AnimatorGroupCallbacksFireAfterTheirObjectIsHidden)
{
    SceneObject* o = MakeRect(canvas, "group", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Inactive while the component is set up, so that its activation finds the delays and
    // callbacks in place.
    o->SetActive(false);
    auto* group = o->AddComponent<FrameWork::UICommonAnimatorController>();
    group->AniShowDelayTime = 0.3f;
    group->AniHideDelayTime = 0.2f;
    int shown = 0, hidden = 0;
    group->OnAfterShowAni = [&] { ++shown; };
    group->OnAfterHideAni = [&] { ++hidden; };
    o->SetActive(true);
    // Only 0.1 seconds pass, less than the show delay of 0.3, so the show callback is still
    // waiting when hiding begins.
    Frames(2, 0.05f);
    group->PlayHideAni(); // cancels the pending show callback
    o->SetActive(false);
    Frames(10, 0.05f);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    // Hidden at once without PlayHideAni, so nothing cancels the show callback and it has to fire
    // while the object is inactive.
    o->SetActive(true);
    o->SetActive(false);
    Frames(10, 0.05f);
    EXPECT_EQ(shown, 1);
}

TEST_F(InterfaceComponentsTest, ATapOnThePreviewSelectsTheObjectUnderTheRay)
{
    PhysicsWorld world;
    SceneObject* cameraObject = SceneObject::Create("PreviewCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    SceneObject* model = SceneObject::Create("Model");
    // Five units in front of the camera at the origin, on the axis of the ray through the
    // viewport's centre.
    model->GetTransform()->SetPosition({0, 0, 5});
    model->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* selectable = model->AddComponent<Game::TouchSelectableCallBack>();
    std::vector<SceneObject*> selected;
    selectable->CallBack().AddListener([&](SceneObject* o) { selected.push_back(o); });

    auto* image = MakeWidget<FrameWork::UIRowImage>(canvas, "preview", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Frames(1);
    EXPECT_FALSE(image->SelectAt({960, 540})); // no preview camera yet
    image->SetCamera(camera);
    EXPECT_EQ(image->ViewportPoint({960, 540}), Vector2(0.5f, 0.5f));
    // The widget spans 200 around (960, 540), so y 490 gives (-50 + 100) / 200 = 0.25.
    EXPECT_EQ(image->ViewportPoint({1010, 490}), Vector2(0.75f, 0.25f));
    EXPECT_TRUE(image->SelectAt({960, 540}));
    // Maps to (0.975, 0.95), near the corner of the picture, where the ray passes beside the box.
    EXPECT_FALSE(image->SelectAt({1055, 630}));
    EXPECT_EQ(selected, std::vector<SceneObject*>{model});
    Object::DestroyImmediate(model); // before its world
}

TEST_F(InterfaceComponentsTest, TheToggleShowsOneListAndHidesTheOther)
{
    SceneObject* o = MakeRect(canvas, "toggle", {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto* toggle = o->AddComponent<Toggle>();
    toggle->SetIsOn(false);
    SceneObject* on = MakeRect(canvas, "on", {0.5f, 0.5f}, {0, 0}, {1, 1});
    SceneObject* off = MakeRect(canvas, "off", {0.5f, 0.5f}, {0, 0}, {1, 1});
    // Activation is held back until both lists are filled. The first two checks then prove that
    // the state is applied without any change of the toggle.
    o->SetActive(false);
    auto* children = o->AddComponent<FrameWork::UIToggleChildren>();
    children->_enableItems = {Ref<SceneObject>(on)};
    children->_disableItems = {Ref<SceneObject>(off)};
    o->SetActive(true);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}
