// The small components of the battle interface: the arrow row, the auto-closing mask, the MVP panel's
// events, the dialogue box and the touch selection callback.
#include "engine/rendering/Material.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITesting.h"
#include "ui/hud/ArrowDevider.h"
#include "ui/hud/DialogUI.h"
#include "ui/hud/ImageLerpBlur.h"
#include "ui/hud/MVPPanelAniEventAdapter.h"
#include "ui/hud/MaskPanelAutoClose.h"
#include "ui/hud/TouchSelectableCallBack.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
class HudTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        canvas = MakeCanvas();
    }
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(HudTest, ArrowRowsFitTheirParent)
{
    struct Case
    {
        float parentWidth;
        int cells;
        float shift;
        int visible;
        // Change in x that enabling the component adds on top of the shift.
        float movedBy;
    };
    // The free width is the parent's width less the shift, and a row may exceed it by up to 10.
    // Spare room is halved to centre the row: (300 - 200) / 2 = 50, (170 - 150) / 2 = 10 and (30 -
    // 0) / 2 = 15. A row wider than the free width but within the 10 is not moved.
    const Case cases[] = {
        {200, 6, 0, 4, 0},   // 300 > 210, 250 > 210, 200 <= 210: the last two hidden, not moved
        {300, 4, 0, 4, 50},  // all fit: centred in the free width
        {200, 3, 30, 3, 10}, // shifted 30: free 170, used 150
        {40, 2, 0, 1, 0},    // 100 > 50 hides one; 50 fits exactly
        {30, 2, 0, 0, 15},   // nothing fits: an empty row is centred
    };
    for (const Case& c : cases)
    {
        SceneObject* parent = MakeRect(canvas, "parent", {0.5f, 0.5f}, {0, 0}, {c.parentWidth, 50});
        SceneObject* row = MakeRect(parent, "row", {0.5f, 0.5f}, {0, 0}, {c.parentWidth, 50});
        // Centres at 25, 75, 125 and so on place the 50 wide cells edge to edge from the row's
        // left side.
        for (int i = 0; i < c.cells; ++i)
            MakeRect(row, "cell", {0, 0.5f}, {25.0f + 50.0f * static_cast<float>(i), 0}, {50, 50});
        // The row is inactive while the component is added, so the component first wakes with the
        // row at x = 0.
        row->SetActive(false);
        ArrowDevider* arrows = row->AddComponent<ArrowDevider>();
        row->SetActive(true); // created at the reference position
        arrows->SetEnabled(false);
        auto* rect = row->GetComponent<RectTransform>();
        // Set while the component is disabled, so that the next enable lays the row out from the
        // shifted position.
        rect->SetAnchoredPosition({c.shift, 0});
        arrows->SetEnabled(true);
        int visible = 0;
        for (int i = 0; i < row->GetTransform()->ChildCount(); ++i)
            visible += row->GetTransform()->GetChild(i)->GetSceneObject()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(visible, c.visible) << c.parentWidth << " " << c.cells;
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, c.shift + c.movedBy) << c.parentWidth << " " << c.cells;
        // Disabling must take back the centring move and leave just the shift, or repeated
        // enabling would push the row further each time.
        arrows->SetEnabled(false);
        EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, c.shift);
        Object::DestroyImmediate(parent);
    }
}

TEST_F(HudTest, TheMaskClosesAfterHalfASecondOrAfterOneSecondUpByOtherMeans)
{
    SceneObject* maskObject = SceneObject::Create("mask");
    auto* maskCanvas = maskObject->AddComponent<Canvas>();
    maskCanvas->SetEnabled(false);
    auto* mask = maskObject->AddComponent<MaskPanelAutoClose>();
    mask->canvas = maskCanvas;
    mask->SetStartMask(true);
    EXPECT_TRUE(maskCanvas->Enabled());
    Frames(4, 0.1f);
    EXPECT_TRUE(maskCanvas->Enabled());
    // Now 0.6 s have passed, beyond the half second; after 0.4 s the mask was still up.
    Frames(2, 0.1f);
    EXPECT_FALSE(maskCanvas->Enabled());
    EXPECT_FALSE(mask->StartMask());
    EXPECT_FLOAT_EQ(mask->_startTime, -0.01f);

    // Enabling the canvas directly leaves StartMask false, so what closes it here is the one
    // second limit and not the routine.
    maskCanvas->SetEnabled(true);
    Frames(10, 0.1f); // up for 1 s: -0.01 + 1.0 is not above 1
    EXPECT_TRUE(maskCanvas->Enabled());
    // The eleventh frame brings the count to 1.09, which is above 1.
    Frames(1, 0.1f);
    EXPECT_FALSE(maskCanvas->Enabled());

    mask->SetStartMask(true);
    mask->SetStartMask(false);
    EXPECT_FALSE(maskCanvas->Enabled());
    maskCanvas->SetEnabled(true);
    // 0.6 s is long enough for the half second routine to have fired but too short for the one
    // second limit, so a closed canvas here could only come from the routine.
    Frames(6, 0.1f); // the stopped routine does not close it
    EXPECT_TRUE(maskCanvas->Enabled());
}

TEST_F(HudTest, MvpPanelEventsReachOnlyCurrentHandlers)
{
    auto* adapter = SceneObject::Create("mvp")->AddComponent<MVPPanelAniEventAdapter>();
    int medals = 0, rounds = 0;
    adapter->MedalShowCompleted.AddListener([&] { ++medals; });
    adapter->RoundQualityShowCompleted.AddListener([&] { ++rounds; });
    AnimationEvent e;
    // One event arrives by its animation event name and the other by a direct method call, so both
    // ways in are covered.
    EXPECT_TRUE(adapter->OnAnimationEvent("MedalShowed", e));
    adapter->RoundQualityShowed();
    EXPECT_EQ(medals, 1);
    EXPECT_EQ(rounds, 1);
    // Disabling drops the listeners and enabling does not bring them back, so the medal count
    // stays at 1 after the next call.
    adapter->SetEnabled(false);
    adapter->SetEnabled(true);
    adapter->MedalShowed();
    EXPECT_EQ(medals, 1);
}

TEST_F(HudTest, DialogueBoxBlurAndTouchSelection)
{
    SceneObject* box = SceneObject::Create("dialog");
    auto* dialog = box->AddComponent<DialogUI>();
    dialog->SetName("Crow"); // no widgets: nothing happens
    auto* body = MakeWidget<Text>(canvas, "body", {0.5f, 0.5f}, {0, 0}, {100, 40});
    dialog->_text = body;
    dialog->SetText("Hello");
    EXPECT_EQ(body->GetText(), "Hello");

    auto* image = MakeWidget<Image>(canvas, "blurred", {0.5f, 0.5f}, {0, 0}, {100, 40});
    image->material = std::make_shared<Material>();
    auto* blur = image->GetSceneObject()->AddComponent<ImageLerpBlur>();
    blur->Shader_float = 0.7f;
    // The component hands its value to the material during a frame, so one has to run before the
    // material is read.
    Frames(1);
    EXPECT_FLOAT_EQ(image->material->GetFloat("_BlurStrength"), 0.7f);

    auto* selectable = SceneObject::Create("model")->AddComponent<Game::TouchSelectableCallBack>();
    SceneObject* got = nullptr;
    selectable->CallBack().AddListener([&](SceneObject* o) { got = o; });
    selectable->Select();
    // The callback must pass the object that carries the component; the null start value shows
    // that it was called at all.
    EXPECT_EQ(got, selectable->GetSceneObject());
}
