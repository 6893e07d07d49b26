/*
 * Plays scripted fingers against the gesture components in a running engine and checks which
 * events come out. The gesture tests share a fixture with an event system, a canvas and a touch
 * script, and play each script to its end before checking. The last test covers web view messages
 * and closing, and uses no fingers.
 */
#include "engine/ui/TouchGestures.h"

#include "engine/loop/EngineTest.h"
#include "engine/services/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"
#include "engine/ui/WebView.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// The event system must exist before a script runs: both the landed-on-a-widget check and the
// default tap picking ask for the current one.
class GesturesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
    }
    SceneObject* canvas = nullptr;
    TouchScript script;
};
} // namespace

TEST_F(GesturesTest, RightScreenDragsReportTheFingersCentreMovement)
{
    ScreenDragGesture* drag = SceneObject::Create("Camera")->AddComponent<ScreenDragGesture>();
    drag->widthFraction = 0.5f;
    drag->multiplier = 2.0f;
    drag->ignoreStaticFingers = true;
    std::vector<Vector2> deltas;
    drag->onDrag.AddListener([&](Vector2 d) { deltas.push_back(d); });

    // Right half: each 10-pixel step reports 20.
    script.Press(0, {1500, 500}).Move(0, {1520, 500}, 2).Hold(0, 2).Release(0).RunToEnd();
    // Only the two move frames report. The press and hold frames have zero movement, which
    // ignoreStaticFingers drops, and a finger in its release frame is not counted.
    EXPECT_EQ(deltas, (std::vector<Vector2>{{20, 0}, {20, 0}}));

    // Left half, or crossing the line: nothing.
    deltas.clear();
    script.Press(0, {400, 500}).Move(0, {450, 500}, 2).Release(0).RunToEnd();
    // From 965 to 950 the centre starts right of the line and ends left of it, which is enough to
    // drop the movement.
    script.Press(0, {965, 500}).Move(0, {950, 500}, 1).Release(0).RunToEnd();
    EXPECT_TRUE(deltas.empty());

    // A finger that landed on a widget turns nothing (it works the widget).
    MakeRect(canvas, "Stick", {0, 0}, {1500, 200}, {200, 200})->AddComponent<Image>();
    script.Press(0, {1500, 200}).Move(0, {1550, 200}, 1).Release(0).RunToEnd();
    EXPECT_TRUE(deltas.empty());

    // Two fingers: their centre; static fingers report zero unless ignored.
    drag->ignoreStaticFingers = false;
    drag->multiplier = 1.0f;
    script.Press(1, {1200, 500}).Press(2, {1600, 500});
    // The press frame reports the zero. Then finger 1 rests at 1200 while finger 2 goes from 1600
    // to 1640, so the centre moves from 1400 to 1420, which is 20.
    script.Hold(1, 1).Move(2, {1640, 500}, 1).Release(1).Release(2).RunToEnd();
    ASSERT_GE(deltas.size(), 2u);
    EXPECT_EQ(deltas[0], Vector2(0, 0));
    EXPECT_EQ(deltas[1], Vector2(20, 0));
}

TEST_F(GesturesTest, ATapSelectsTheSelectableUnderTheFinger)
{
    SceneObject* target = MakeRect(canvas, "Target", {0, 0}, {300, 300}, {100, 100});
    target->AddComponent<Image>();
    TouchSelectable* selectable = target->AddComponent<TouchSelectable>();
    SceneObject::Create("Touch")->AddComponent<TapSelector>();
    int selected = 0;
    // Adds 100 for a wrong object, so that it cannot pass for one correct selection.
    selectable->onSelect.AddListener([&](SceneObject* o) { selected += o == target ? 1 : 100; });

    script.Tap(0, {300, 300}).RunToEnd();
    EXPECT_EQ(selected, 1);
    // The finger lifts 40 pixels from where it landed, past the default limit of 20.
    script.Press(0, {300, 300}).Move(0, {340, 300}, 1).Release(0).RunToEnd();
    EXPECT_EQ(selected, 1) << "a drag is no tap";
    // The release comes 31 frames after the press, about 0.52 seconds at 60 frames per second and
    // over the default 0.25.
    script.Press(0, {300, 300}).Hold(0, 30).Release(0).RunToEnd();
    EXPECT_EQ(selected, 1) << "half a second is no tap";
    script.Tap(0, {600, 600}).RunToEnd();
    EXPECT_EQ(selected, 1) << "nothing there";
}

TEST(WebViewTest, MessagesWithAPathAndTheCloseQuestion)
{
    WebViewMessage m;
    ASSERT_TRUE(WebViewMessage::Parse("corvid://close?reason=done&x", m));
    EXPECT_EQ(m.scheme, "corvid");
    EXPECT_EQ(m.path, "close");
    EXPECT_EQ(m.args.at("reason"), "done");
    // An argument without an equals sign is kept, with an empty value.
    EXPECT_EQ(m.args.at("x"), "");
    EXPECT_FALSE(WebViewMessage::Parse("no scheme here", m));
    // The four characters of the prefix push this text just over kMaxLength.
    EXPECT_FALSE(WebViewMessage::Parse("a://" + std::string(WebViewMessage::kMaxLength, 'x'), m));

    // This test has no fixture, so it resets the runtime itself, here and again at the end.
    Runtime::Reset();
    WebView* view = SceneObject::Create("Web")->AddComponent<WebView>();
    view->LoadFromFile("help.html");
    view->Show(false, 0, 0.4f);
    EXPECT_TRUE(view->Shown());
    EXPECT_NE(view->Url().find("help.html"), std::string::npos);
    std::vector<std::string> paths;
    view->onMessageReceived.AddListener([&](WebView&, const WebViewMessage& msg)
                                        { paths.push_back(msg.path); });
    EXPECT_TRUE(view->ReceiveMessage("corvid://open"));
    EXPECT_FALSE(view->ReceiveMessage("garbage"));
    EXPECT_EQ(paths, (std::vector<std::string>{"open"}));
    bool allow = false;
    // Captures allow by reference, so the same handler first refuses and later permits the close.
    view->onShouldClose = [&](WebView&) { return allow; };
    EXPECT_FALSE(view->RequestClose());
    EXPECT_TRUE(view->Shown());
    allow = true;
    EXPECT_TRUE(view->RequestClose());
    EXPECT_FALSE(view->Shown());
    Runtime::Reset();
}
