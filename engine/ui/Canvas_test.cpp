/*
 * Drives whole interfaces with scripted touches and checks what the canvases and widgets make of
 * them. One test replays a mixed scene twice and compares its state as text; the others check the
 * geometry and touch path of camera canvases, and the order in which root canvases are hit. The
 * expected numbers follow from the rectangles built in each test, so moving a widget means working
 * them out again.
 */
#include "engine/ui/Canvas.h"

#include "engine/camera/Camera.h"
#include "engine/camera/IScreenCamera.h"
#include "engine/loop/EngineTest.h"
#include "engine/services/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchScript.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// A pinhole camera at its object's position looking along +z (no rotation), for camera canvases.
class PinholeCamera : public Component, public IScreenCamera
{
public:
    // In pixels: at depth 20, one unit sideways is 800 / 20 = 40 pixels on the screen.
    float focal = 800.0f;
    Vector3 WorldToScreenPoint(Vector3 w) const override
    {
        const Vector3 p = w - GetTransform()->Position();
        // The depth is returned undivided in z, because ScreenToWorldPoint needs it to undo the
        // projection.
        return {Screen::Width() * 0.5f + focal * p.x / p.z, Screen::Height() * 0.5f + focal * p.y / p.z, p.z};
    }
    Vector3 ScreenToWorldPoint(Vector3 s) const override
    {
        const float x = (s.x - Screen::Width() * 0.5f) * s.z / focal,
                    y = (s.y - Screen::Height() * 0.5f) * s.z / focal;
        return GetTransform()->Position() + Vector3(x, y, s.z);
    }
    Ray ScreenPointToRay(Vector2 s) const override
    {
        // Every depth along a pixel lies on the same line from the camera, so depth 1 is enough to
        // give the direction.
        return Ray(GetTransform()->Position(),
                   ScreenToWorldPoint({s.x, s.y, 1.0f}) - GetTransform()->Position());
    }
};

class CanvasTest : public EngineTest
{
};

// One scripted run over a small interface; returns its model state as text.
std::string ScriptedRun()
{
    // The function is called twice within one test, so the second run must not inherit objects or
    // time from the first.
    Runtime::Reset();
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    SceneObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeWidget<Image>(canvas, "Button", {0, 0}, {200, 200}, {120, 60})
                         ->GetSceneObject()
                         ->AddComponent<Button>();
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Centred on x 600 and 300 wide, the slider spans 450 to 750; the press at 460 lands near its
    // left end and the move to 700 stays within it.
    Slider* slider = MakeWidget<Image>(canvas, "Slider", {0, 0}, {600, 200}, {300, 30})
                         ->GetSceneObject()
                         ->AddComponent<Slider>();
    Toggle* toggle = MakeWidget<Image>(canvas, "Toggle", {0, 0}, {1000, 200}, {60, 60})
                         ->GetSceneObject()
                         ->AddComponent<Toggle>();
    SceneObject* view = MakeRect(canvas, "View", {0, 0}, {1400, 500}, {300, 300});
    view->AddComponent<Image>();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = MakeRect(view, "Content", {0.5f, 1.0f}, {0, 0}, {300, 900});
    // With the pivot at its top edge the content hangs from the top of the view. It is 900 high in
    // a view of 300, which leaves 600 to scroll.
    content->GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});
    scroll->content = content->GetComponent<RectTransform>();
    // The rows are 90 apart: the first is centred 45 below the top and the last 855 below, so ten
    // of them fill the 900 of the content.
    for (int i = 0; i < 10; ++i)
        MakeWidget<Text>(content, "Row", {0.5f, 1.0f}, {0.0f, -45.0f - 90.0f * i}, {280, 80})->SetText("row");
    Image* bar = MakeWidget<Image>(canvas, "Bar", {0.5f, 1.0f}, {0, -40}, {400, 20});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Radial360);

    TouchScript script;
    script.Tap(0, {200, 200}).Press(1, {460, 200}).Move(1, {700, 210}, 7).Release(1);
    // The third finger starts inside the scroll view, which spans 1250 to 1550 by 350 to 650, and
    // moves 250 pixels up, far enough to be a drag and not a tap.
    script.Press(2, {1400, 400}).Move(2, {1380, 650}, 9).Release(2).Hold(0, 3).Tap(0, {1000, 200});
    for (int frame = 0; script.Busy(); ++frame)
    {
        // A new fill amount each frame keeps the bar's mesh changing while touches are handled.
        // The remainder wraps it: frame 14 gives 0.98 and frame 15 gives 0.05.
        bar->SetFillAmount(std::fmod(frame * 0.07f, 1.0f));
        script.Frame(1.0f / 60.0f);
    }
    // The scroll content can keep moving after the finger lifts, so the state is read some frames
    // later and includes that motion.
    for (int i = 0; i < 20; ++i)
        script.Frame(1.0f / 60.0f);

    std::ostringstream out;
    // Nine significant digits tell any two different floats apart, so equal text means equal
    // values and not merely close ones.
    out.precision(9);
    out << "clicks " << clicks << " slider " << slider->Value() << " toggle " << toggle->IsOn() << " scroll "
        << content->GetComponent<RectTransform>()->AnchoredPosition().y << " velocity "
        << scroll->Velocity().y;
    for (const Vector3& c : content->GetComponent<RectTransform>()->GetWorldCorners())
        out << " " << c.x << "," << c.y;
    for (const UIVertex& v : bar->GetMesh().vertices)
        out << " " << v.position.x << "," << v.position.y << "," << v.uv0.x;
    return out.str();
}
} // namespace

TEST_F(CanvasTest, TwoRunsOfOneScriptedInterfaceGiveTheSameModelState)
{
    const std::string first = ScriptedRun();
    const std::string second = ScriptedRun();
    EXPECT_EQ(first, second);
    // The space after the number matters: without it "clicks 1" would also match 10 or 12.
    EXPECT_NE(first.find("clicks 1 "), std::string::npos) << first;
    EXPECT_NE(first.find("toggle 1 "), std::string::npos) << first;
    // Only a value printed as exactly 0 is followed by a space here; 0.8 prints as "slider 0.8"
    // and does not match.
    EXPECT_EQ(first.find("slider 0 "), std::string::npos) << "the slider moved: " << first;
}

TEST_F(CanvasTest, ACameraCanvasFillsTheViewAndTakesTouchesThroughTheCamera)
{
    Screen::SetResolution(1280, 720);
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({10, 5, -50});
    PinholeCamera* camera = cameraObject->AddComponent<PinholeCamera>();
    SceneObject* canvasObject = MakeCanvas();
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 20.0f;
    // The mode, camera and distance were set after the canvas was made, so the rectangle is placed
    // again before any corner is read.
    canvas->Refresh();
    ASSERT_EQ(canvas->ScreenCamera(), camera);

    SceneObject* button = MakeRect(canvasObject, "Button", {1, 0}, {-100, 50}, {80, 40});
    button->AddComponent<Image>();
    const std::array<Vector3, 4> corners = button->GetComponent<RectTransform>()->GetWorldCorners();
    // The camera stands at z -50 and looks along +z, so a plane 20 away lies at z -30.
    EXPECT_NEAR(corners[0].z, -30.0f, 1e-3f) << "on the plane 20 in front of the camera";
    const Vector2 lowerLeft = RectTransform::WorldToScreenPoint(camera, corners[0]);
    // The anchor is the lower right corner of the 1280 x 720 screen, which puts the centre at
    // (1180, 50). Half the size, 40 by 20, leads to the corner (1140, 30).
    EXPECT_NEAR(lowerLeft.x, 1140.0f, 1e-2f);
    EXPECT_NEAR(lowerLeft.y, 30.0f, 1e-2f);

    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    TouchScript script;
    // This tap is 10 pixels inside the button's left edge at 1140 and the next is 10 pixels
    // outside it, so exactly one click proves that touches go through the camera.
    script.Tap(0, {1150, 40}).RunToEnd();
    script.Tap(0, {1130, 40}).RunToEnd();
    EXPECT_EQ(clicks, 1);

    // Without its camera it is an overlay again.
    Object::DestroyImmediate(cameraObject);
    EXPECT_EQ(canvas->ScreenCamera(), nullptr);
}

TEST_F(CanvasTest, TheEnginesCameraServesACameraCanvas)
{
    Screen::SetResolution(1280, 720);
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({3, 2, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    SceneObject* canvasObject = MakeCanvas();
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 5.0f;
    canvas->Refresh();
    ASSERT_EQ(canvas->ScreenCamera(), camera);
    SceneObject* button = MakeRect(canvasObject, "Button", {0.5f, 0.5f}, {0, 0}, {100, 100});
    button->AddComponent<Image>();
    const Vector3 centre = button->GetTransform()->Position();
    const Vector3 onScreen = camera->WorldToScreenPoint(centre);
    // A centred button must project to the middle of the screen, at a depth equal to
    // planeDistance.
    EXPECT_NEAR(onScreen.x, 640.0f, 0.5f);
    EXPECT_NEAR(onScreen.y, 360.0f, 0.5f);
    EXPECT_NEAR(onScreen.z, 5.0f, 1e-3f);

    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    TouchScript script;
    script.Tap(0, {640, 360}).RunToEnd();
    // The button covers 590 to 690 by 310 to 410, so this second tap misses it.
    script.Tap(0, {200, 100}).RunToEnd();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, RootCanvasesDrawByModeAndSortOrderAndTouchesMeetTheTopFirst)
{
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    SceneObject* low = MakeCanvas("Low", 5);
    SceneObject* high = MakeCanvas("High", 7);
    // Its order of 100 would put it on top if it were still treated as a root after being moved
    // below Low.
    SceneObject* nested = MakeCanvas("Nested", 100);
    nested->GetTransform()->SetParent(low->GetTransform(), false);
    std::vector<Canvas*> roots;
    Canvas::RootCanvases(roots);
    ASSERT_EQ(roots.size(), 2u) << "a canvas below another joins its root";
    EXPECT_EQ(roots[0]->GetSceneObject(), low);
    EXPECT_EQ(roots[1]->GetSceneObject(), high);

    // Both buttons cover 75 to 125 on each axis, so a tap at (100, 100) lies on both and only the
    // canvas order decides who gets it.
    int hits[2] = {0, 0};
    MakeRect(low, "A", {0, 0}, {100, 100}, {50, 50})
        ->AddComponent<Image>()
        ->GetSceneObject()
        ->AddComponent<Button>()
        ->onClick.AddListener([&] { ++hits[0]; });
    MakeRect(high, "B", {0, 0}, {100, 100}, {50, 50})
        ->AddComponent<Image>()
        ->GetSceneObject()
        ->AddComponent<Button>()
        ->onClick.AddListener([&] { ++hits[1]; });
    TouchScript script;
    script.Tap(0, {100, 100}).RunToEnd();
    EXPECT_EQ(hits[0], 0);
    EXPECT_EQ(hits[1], 1);
    // Falls below Low's order of 5. No refresh is needed, since the event system collects the root
    // canvases anew each frame.
    high->GetComponent<Canvas>()->sortingOrder = 1;
    script.Tap(0, {100, 100}).RunToEnd();
    EXPECT_EQ(hits[0], 1);
}
