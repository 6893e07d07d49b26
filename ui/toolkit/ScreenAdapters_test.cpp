// The screen-shape adapters: the long-screen test, the per-device widget moves by turn side, and the
// render-resolution limiter.
#include "engine/services/Screen.h"
#include "engine/services/SystemInfo.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/ScreenAdapters.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// Gives each test a canvas on a freshly set up engine. Resolution, orientation and device facts
// are set through the static calls of Screen and SystemInfo, so TearDown resets both before the
// base class takes the engine down; otherwise one test's phone could leak into the next.
class ScreenAdaptersTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        canvas = MakeCanvas();
    }
    void TearDown() override
    {
        Screen::Reset();
        SystemInfo::Reset();
        ToolkitTest::TearDown();
    }
    static void SetModel(const char* model)
    {
        DeviceFacts facts;
        facts.deviceModel = model;
        SystemInfo::SetFacts(facts);
    }
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(ScreenAdaptersTest, ALongScreenHasOneSideMoreThanTwiceTheOther)
{
    struct Case
    {
        int w, h;
        bool isLong;
    };
    // The comparison is strict: 2400 / 1080 is about 2.22 and long, while 2160 / 1080 is exactly 2
    // and is not. Portrait gives the same answer as landscape, and a side of zero counts as not
    // long.
    for (const Case& c : {Case{2400, 1080, true}, Case{2160, 1080, false}, Case{1080, 2400, true},
                          Case{1920, 1080, false}, Case{0, 1080, false}})
        EXPECT_EQ(Game::ScreenShape::IsLong(c.w, c.h), c.isLong) << c.w << " x " << c.h;

    Screen::SetResolution(2400, 1080);
    auto* scaler = MakeRect(canvas, "long", {0.5f, 0.5f}, {0, 0}, {10, 10})->AddComponent<CanvasScaler>();
    // Neither 0 nor 1, so the 1 expected below can only have been written by the adapter. It is
    // checked with no frame in between, because the correction runs at creation; the CanvasScaler
    // is therefore added first.
    scaler->matchWidthOrHeight = 0.3f;
    scaler->GetSceneObject()->AddComponent<Game::CorrectCanvasScaler>();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    Screen::SetResolution(2160, 1080);
    auto* wide = MakeRect(canvas, "wide", {0.5f, 0.5f}, {0, 0}, {10, 10})->AddComponent<CanvasScaler>();
    wide->GetSceneObject()->AddComponent<Game::CorrectCanvasScaler>();
    EXPECT_EQ(wide->matchWidthOrHeight, 0.0f);
}

TEST_F(ScreenAdaptersTest, AWidgetMovesByDeviceListAndDeviceModel)
{
    Screen::SetResolution(2400, 1080);
    struct Case
    {
        const char* model;
        int deviceModel;
        bool moves;
    };
    // The same deviceModel gives opposite results on different phones: 1 moves the widget on
    // "phone M-G9750" but not on "Some phone", and 0 does the reverse. A case that does not move
    // has to keep its authored {5, 5} on both sides.
    const Case cases[] = {
        {"Some phone", 1, false},    {"Some phone", 0, true},     {"phone M-G9750", 1, true},
        {"phone M-G9750", 0, false}, {"phone M-N960F", 2, false},
    };
    for (const Case& c : cases)
    {
        SetModel(c.model);
        SceneObject* o = MakeRect(canvas, "w", {0.5f, 0.5f}, {5, 5}, {10, 10});
        o->SetActive(false); // authored values are in place before the correction at creation
        auto* adapter = o->AddComponent<Game::CorrectUIPosition>();
        adapter->Position = {100, 0};
        adapter->RightPosition = {-100, 0};
        adapter->deviceModel = c.deviceModel;
        // Activation runs the creation step, which applies the left Position at once, so the first
        // check needs no frame.
        o->SetActive(true);
        RectTransform* rect = o->GetComponent<RectTransform>();
        EXPECT_EQ(rect->AnchoredPosition(), c.moves ? Vector2(100, 0) : Vector2(5, 5))
            << c.model << " " << c.deviceModel;
        // A turn is noticed in the adapter's per-frame step, hence the single frame before the
        // right-hand check.
        Screen::SetOrientation(ScreenOrientation::LandscapeRight);
        Frames(1);
        EXPECT_EQ(rect->AnchoredPosition(), c.moves ? Vector2(-100, 0) : Vector2(5, 5))
            << c.model << " " << c.deviceModel;
        // The next case expects the left Position as soon as its widget is activated, so the phone
        // has to be turned back first.
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Object::DestroyImmediate(o);
    }

    // A screen that is not long moves nothing.
    Screen::SetResolution(2160, 1080);
    // This model with the default deviceModel 0 is the pair that moved at 2400 x 1080, so here it
    // is the screen shape that holds the widget still.
    SetModel("Some phone");
    SceneObject* o = MakeRect(canvas, "short", {0.5f, 0.5f}, {5, 5}, {10, 10});
    auto* adapter = o->AddComponent<Game::CorrectUIPosition>();
    adapter->RightPosition = {-100, 0};
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    Frames(1);
    EXPECT_EQ(o->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(5, 5));
}

TEST_F(ScreenAdaptersTest, TurningCorrectsOnEachSideChangeAndPortraitNever)
{
    Screen::SetResolution(2400, 1080);
    SceneObject* o = MakeRect(canvas, "w", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* adapter = o->AddComponent<Game::CorrectUISizePosition>();
    adapter->Position = {1, 1};
    adapter->size = {20, 20};
    adapter->RightPosition = {2, 2};
    adapter->Rightsize = {30, 30};
    // The widget is active, so the correction at creation ran inside AddComponent, before the
    // values above were assigned. They reach the rectangle only with the first turn.
    EXPECT_EQ(adapter->Corrections(), 1);
    Frames(2);
    EXPECT_EQ(adapter->Corrections(), 1);
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    // The second frame shows that one turn is corrected once. The count goes from 1 at creation to
    // 2 on the right and 3 back on the left.
    Frames(2);
    EXPECT_EQ(o->GetComponent<RectTransform>()->SizeDelta(), Vector2(30, 30));
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Frames(2);
    EXPECT_EQ(adapter->Corrections(), 3);
    EXPECT_EQ(o->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(1, 1));
    EXPECT_EQ(o->GetComponent<RectTransform>()->SizeDelta(), Vector2(20, 20));

    Screen::SetOrientation(ScreenOrientation::Portrait);
    SceneObject* p = MakeRect(canvas, "p", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* offset = p->AddComponent<Game::CorrectUIoffsetMin>();
    Frames(3);
    // The 1 is the correction at creation; frames spent in portrait add none.
    EXPECT_EQ(offset->Corrections(), 1);
}

TEST_F(ScreenAdaptersTest, TheRenderResolutionAlternatesBetweenTwoWidthsAndNarrowScreensKeepTheirOwn)
{
    Screen::SetResolution(2400, 1080);
    SceneObject* o = SceneObject::Create("resolution");
    auto* limiter = o->AddComponent<Game::DynamicResolution>();
    Frames(1); // the first frame applies it
    // Keeping the height at 720, the screen's shape gives 720 x 2400 / 1080 = 1600. Successive
    // calls alternate between 1601 and 1600: the first frame applies 1601, the direct call 1600,
    // and the return from pause 1601 again.
    EXPECT_EQ(Screen::Width(), 1601);
    EXPECT_EQ(Screen::Height(), 720);
    limiter->SetDesignContentScale();
    EXPECT_EQ(Screen::Width(), 1600);
    limiter->OnApplicationPause(false);
    EXPECT_EQ(Screen::Width(), 1601);

    // A width equal to the design's 1280 already counts as narrow. The screen keeps its size and
    // _scaleWidth stays 0, so no scaled size was stored.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 600}})
    {
        Screen::SetResolution(w, h);
        auto* narrow = SceneObject::Create("narrow")->AddComponent<Game::DynamicResolution>();
        narrow->SetDesignContentScale();
        EXPECT_EQ(Screen::Width(), w);
        EXPECT_EQ(Screen::Height(), h);
        EXPECT_EQ(narrow->_scaleWidth, 0);
    }
}
