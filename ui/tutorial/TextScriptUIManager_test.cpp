// The tutorial presenter on its own interface template and script asset: lines by type, the dialog's
// appear animation once per speaker, one bubble per character, one tap for every waiting callback, the
// black mask both ways, the hints that wait on the local character, and pictures of the screens.
#include "ui/tutorial/TextScriptUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/picture/PictureWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchScript.h"
#include "framework/localization/BytesLocalizeParser.h"
#include "framework/localization/LocalizeManager.h"
#include "items/SeeThrough.h"
#include "player/walker/CharacterInput.h"
#include "ui/hud/DialogUI.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/Joystick.h"
#include "ui/tutorial/NewbieSlideNew.h"
#include "ui/tutorial/NewbieTextLine.h"
#include "ui/tutorial/TutorialAnimatorFade.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Wobbly;
using FrameWork::Localization::LocalizeManager;
using FrameWork::Localization::SystemLanguage;

namespace
{
// Builds the real interface template with the real script asset and English texts for each test,
// so the line numbers and sentences expected below come from the content folder and must change
// together with it.
class TextScriptUIManagerTest : public Testing::HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        // The environment variable names the source root; without it the content folder is looked
        // for under the working directory.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        content =
            std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        FrameWork::ResourceLoader::ResetCatalog();
        const auto table = FrameWork::ResourceLoader::Load<FrameWork::ResourceLoader::Bytes>("localize");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use ui and
        // its config without checking them again.
        ASSERT_NE(table, nullptr);
        LocalizeManager::SetLanguage(SystemLanguage::English);
        ASSERT_TRUE(LocalizeManager::Register(
            FrameWork::Localization::BytesLocalizeParser(*table, {"English", "Chinese"})));
        Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::SceneObject* made = FrameWork::ResourceLoader::Instantiate("tutorial/TextScriptUI");
        ASSERT_NE(made, nullptr);
        ui = made->GetComponent<TextScriptUIManager>();
        ASSERT_NE(ui, nullptr);
        // Proves that creating the presenter loaded the script from the address in the template.
        ASSERT_NE(ui->textScriptConfig, nullptr);
        // The intro panel shows with the presenter; the tests below look past it.
        ui->TextHide();
    }
    void TearDown() override
    {
        LocalizeManager::Reset();
        // The loader was given a plain pointer to the store that this fixture owns, so it is taken
        // back before the fixture's members are destroyed.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        HudSceneTest::TearDown();
    }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& o)
    {
        // Looks at the whole parent chain, so an active object under a hidden parent does not
        // count as shown.
        return o.Get() != nullptr && o->ActiveInHierarchy();
    }
    static bool Shown(const DialogUI* d) { return d != nullptr && d->GetSceneObject()->ActiveInHierarchy(); }
    static std::string BodyOf(const DialogUI* d) { return d->_text->GetText(); }
    static Engine::Animator* PanelAnimator(const DialogUI* d)
    {
        // The second child is the one ShowDialog animates; this helper relies on the same box
        // layout.
        return d->GetTransform()->GetChild(1)->GetSceneObject()->GetComponent<Engine::Animator>();
    }
    // Reads the zone's own flag, which is what RegistOnce and OnClickZone switch.
    bool ZoneShown() const { return ui->clickZone->GetSceneObject()->ActiveSelf(); }
    Engine::CanvasGroup* MaskGroup() const { return ui->blackMask->GetComponent<Engine::CanvasGroup>(); }
    // A character object with an item of that type, announced as gained.
    void Gain(GearItemType type)
    {
        Engine::SceneObject* holder = Engine::SceneObject::Create("Item");
        holder->SetActive(false);
        // Any concrete item will do, because the presenter reads nothing but its type.
        ItemBase* item = holder->AddComponent<SeeThrough>();
        item->type = type;
        // The item has to live through the call and is destroyed straight after it, so a handler
        // that kept the pointer for later would be left with a dead one.
        GameEventAdapter::OnGetItem.Invoke(item);
        Engine::Object::DestroyImmediate(holder);
    }

    std::unique_ptr<Engine::AssetStore> content;
    TextScriptUIManager* ui = nullptr;
};
} // namespace

TEST_F(TextScriptUIManagerTest, ItRegistersAsThePresenterOfTheScript)
{
    EXPECT_EQ(TextScriptUIManager::singleton(), ui);
    EXPECT_EQ(ITextScriptPresenter::instance(), ui);
    // Destroys at once and not at the end of a frame, so both registrations must be empty on the
    // very next lines.
    Engine::Object::DestroyImmediate(ui->GetSceneObject());
    EXPECT_EQ(TextScriptUIManager::singleton(), nullptr);
    EXPECT_EQ(ITextScriptPresenter::instance(), nullptr);
}

TEST_F(TextScriptUIManagerTest, LinesShowAsTheScriptAssetSays)
{
    Engine::SceneObject* guide = Engine::SceneObject::Create("Guide");
    // A bubble line shows only for a registered character, so character 0 gets an anchor before
    // the cases run.
    ui->RegistBubbleTransform(0, guide->GetTransform());
    struct Case
    {
        int line;
        bool banner, left, right, bubble;
        const char* text;
    };
    // One line for each way to show, with both sides of the dialog, plus 4242, a number the script
    // does not have, which must show nothing.
    for (const Case& c :
         {Case{11005, true, false, false, false, "Drag on the right side of the screen to turn the camera."},
          Case{11002, false, true, false, false, "Hi there! Welcome to the islands. I'm your guide."},
          Case{11003, false, false, true, false, "Hello! Where am I?"},
          Case{11007, false, false, false, true, "Great! Now follow me."},
          Case{4242, false, false, false, false, nullptr}})
    {
        ui->Clear();
        // Clear leaves bubbles alone. Without this call the bubble of 11007 would still be up when
        // 4242 expects an empty screen.
        ui->ClearBubble(0);
        ui->Show(c.line);
        EXPECT_EQ(Shown(ui->banner), c.banner) << c.line;
        EXPECT_EQ(Shown(ui->leftDialog.Get()), c.left) << c.line;
        EXPECT_EQ(Shown(ui->rightDialog.Get()), c.right) << c.line;
        EXPECT_EQ(Shown(ui->bubbles[0]), c.bubble) << c.line;
        if (c.banner)
        {
            EXPECT_EQ(ui->bannerText->GetText(), c.text);
        }
        if (c.left)
        {
            EXPECT_EQ(BodyOf(ui->leftDialog.Get()), c.text);
        }
        if (c.right)
        {
            EXPECT_EQ(BodyOf(ui->rightDialog.Get()), c.text);
        }
        if (c.bubble)
        {
            EXPECT_EQ(ui->bubbles[0]->GetComponentInChildren<Engine::Text>()->GetText(), c.text);
        }
    }
    // The speaker's name and portrait come with the line.
    ui->Show(11003);
    EXPECT_EQ(ui->rightDialog->_name->GetText(), "You");
    EXPECT_NE(ui->rightDialog->_photo->GetSprite(), nullptr);
}

TEST_F(TextScriptUIManagerTest, ASpeakersSecondDialogSkipsTheAppearAnimation)
{
    DialogUI* left = ui->leftDialog.Get();
    DialogUI* right = ui->rightDialog.Get();
    ui->Show(11002);
    EXPECT_EQ(PanelAnimator(left)->GetCurrentStateName(0), "DialogAppear");
    EXPECT_EQ(ui->lastDialogCharIndex, 0);
    PanelAnimator(left)->Play("Idle");
    ui->Show(11004);
    EXPECT_EQ(BodyOf(left), "This is the training ground. Let's start by looking around.");
    EXPECT_EQ(PanelAnimator(left)->GetCurrentStateName(0), "Idle");
    // Another speaker appears again, and so does the first one after it.
    ui->Show(11003);
    // The right box opened, so the left one must have been closed by the same call.
    EXPECT_FALSE(Shown(left));
    EXPECT_EQ(PanelAnimator(right)->GetCurrentStateName(0), "DialogAppear");
    // Back to character 0. Only the last speaker is remembered, not all that have appeared, so the
    // animation plays again.
    ui->Show(13002);
    EXPECT_EQ(PanelAnimator(left)->GetCurrentStateName(0), "DialogAppear");
    // Clear forgets the speaker.
    PanelAnimator(left)->Play("Idle");
    ui->Clear();
    EXPECT_EQ(ui->lastDialogCharIndex, -1);
    ui->Show(11002);
    EXPECT_EQ(PanelAnimator(left)->GetCurrentStateName(0), "DialogAppear");
}

TEST_F(TextScriptUIManagerTest, ASecondBubbleRegistrationLeavesOneBubble)
{
    Engine::SceneObject* guide = Engine::SceneObject::Create("Guide");
    guide->AddComponent<TextScriptBubbleRegister>()->characterIndex = 0;
    // The anchor registers itself in OnBegin, which needs a frame to run.
    Frames(1);
    ASSERT_EQ(guide->GetTransform()->ChildCount(), 1);
    // A reference rather than a pointer, so that it reads as null once the object behind it has
    // been destroyed.
    Engine::Ref<Engine::SceneObject> first = ui->bubbles[0];
    EXPECT_FALSE(first->ActiveSelf());
    ui->RegistBubbleTransform(0, guide->GetTransform());
    // The old bubble is removed by Destroy, and the frame lets that take effect before the
    // children are counted.
    Frames(1);
    EXPECT_EQ(guide->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(first.Get(), nullptr);
    ui->Show(13015);
    EXPECT_TRUE(ui->bubbles[0]->ActiveSelf());
    ui->ClearBubble(0);
    EXPECT_FALSE(ui->bubbles[0]->ActiveSelf());
    // Without a bubble template nothing is registered.
    ui->bubbleUI.clear();
    ui->RegistBubbleTransform(1, guide->GetTransform());
    // The map is emptied as a whole: the bubble of character 0 is dropped from it too, although
    // the call named character 1.
    EXPECT_TRUE(ui->bubbles.empty());
}

TEST_F(TextScriptUIManagerTest, OneTapRunsEveryWaitingCallbackOnce)
{
    int a = 0, b = 0;
    ui->RegistOnce([&] { ++a; });
    ui->RegistOnce([&] { ++b; });
    EXPECT_TRUE(ZoneShown());
    Engine::TouchScript touches;
    // A real touch in the middle of the screen, so the path through the event system to the zone
    // is covered as well.
    touches.Tap(0, {960, 540});
    touches.RunToEnd();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(ZoneShown());
    touches.Tap(0, {960, 540});
    touches.RunToEnd();
    // The second tap finds the zone hidden and the queue empty, so both counters stay at 1.
    EXPECT_EQ(a + b, 2);
    // A callback registered by a callback waits for the next tap.
    ui->RegistOnce([&] { ui->RegistOnce([&] { ++b; }); });
    ui->clickZone->Press();
    // The first press runs only the outer callback. The inner one waits, and the zone is shown
    // again for it; the next press raises b to 2.
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(ZoneShown());
    ui->clickZone->Press();
    EXPECT_EQ(b, 2);
    // UnRegistAll drops what waits.
    ui->RegistOnce([&] { ++a; });
    ui->UnRegistAll();
    EXPECT_FALSE(ZoneShown());
    // Registering after UnRegistAll has to hook up a new listener. The press then runs this empty
    // callback, while a stays 1 because the dropped callback is not brought back.
    ui->RegistOnce([] {});
    ui->clickZone->Press();
    EXPECT_EQ(a, 1);
}

TEST_F(TextScriptUIManagerTest, TheBlackMaskFadesInAndOutThroughItsAnimator)
{
    // Alone, the fade-out starts at the end of the state and runs backwards; the mask stays as it is
    // (the template keeps it active and transparent, so that its animator has its controller).
    ASSERT_TRUE(ui->blackMask->ActiveSelf());
    EXPECT_EQ(MaskGroup()->alpha, 0.0f);
    // Also the first use of the mask's animator, which is why the cached reference can be read on
    // the next line.
    ui->ClearBlackMask();
    Engine::Animator* animator = ui->blackMaskAnimator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->GetCurrentStateName(0), "BlackMask");
    // No frame has passed yet, so this is exactly the start time that ClearBlackMask gave to Play.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_EQ(animator->GetFloat("BackPlay"), -1.0f);
    Frames(6);
    // Six frames into the fade-out the mask is still more than half opaque, which shows that it
    // began at full opacity and not at the 0 it had before the call.
    EXPECT_GT(MaskGroup()->alpha, 0.5f);
    EXPECT_LT(MaskGroup()->alpha, 1.0f);
    Frames(60);
    EXPECT_EQ(MaskGroup()->alpha, 0.0f);

    ui->ShowBlackMask();
    EXPECT_TRUE(ui->blackMask->ActiveSelf());
    EXPECT_EQ(animator->GetFloat("BackPlay"), 1.0f);
    Frames(6);
    const float rising = MaskGroup()->alpha;
    // Strictly between 0 and 1, so the mask fades and does not jump; 60 more frames are enough for
    // it to finish.
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 1.0f);
    Frames(60);
    EXPECT_EQ(MaskGroup()->alpha, 1.0f);
    ui->ClearBlackMask();
    Frames(6);
    EXPECT_LT(MaskGroup()->alpha, 1.0f);
    EXPECT_GT(MaskGroup()->alpha, 0.0f);
    Frames(60);
    EXPECT_EQ(MaskGroup()->alpha, 0.0f);
    // A finished fade-out leaves the mask transparent but active.
    EXPECT_TRUE(ui->blackMask->ActiveSelf());
}

TEST_F(TextScriptUIManagerTest, TheFadeFollowsTheStateForwardsOrBackwards)
{
    struct Case
    {
        float time;
        bool backwards;
        float opacity;
    };
    // Forwards, the opacity is the time held between 0 and 1, so 1.5 gives 1. Backwards, the time
    // goes on counting from 1 while the opacity falls: 1.25 gives 1 - 0.25 = 0.75, and 3 is held
    // at 0.
    for (const Case& c : {Case{0, false, 0}, Case{0.4f, false, 0.4f}, Case{1.5f, false, 1}, Case{1, true, 1},
                          Case{1.25f, true, 0.75f}, Case{3, true, 0}})
        EXPECT_FLOAT_EQ(TutorialAnimatorFade::Opacity(c.time, c.backwards), c.opacity)
            << c.time << c.backwards;
}

TEST_F(TextScriptUIManagerTest, TheSlideIsOverOnceDraggedOrWhenThereIsNoHint)
{
    ui->SlideStart();
    NewbieSlideNew* slide = ui->slide.Get();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->GetSceneObject()->ActiveInHierarchy());
    // Showing the hint is not enough; only a drag ends it.
    EXPECT_FALSE(ui->SlideOver());
    Engine::TouchScript touches;
    touches.Press(0, {1300, 500}).Move(0, {1700, 500}, 10).Release(0);
    touches.RunToEnd();
    EXPECT_TRUE(ui->SlideOver());
    // Stands for an interface without the hint, where a step must not wait for a drag that can
    // never happen.
    ui->slide = nullptr;
    EXPECT_TRUE(ui->SlideOver());
}

TEST_F(TextScriptUIManagerTest, TheMoveCheckEndsOnceTheCharacterMovedMoreThanFiveCentimetres)
{
    // Without a local character it never ends by itself.
    ui->MoveStart(true);
    Frames(30);
    // The check returned without calling MoveEnd, so the flag and the finger are still on and need
    // the explicit call below.
    EXPECT_TRUE(ui->moving);
    EXPECT_TRUE(Shown(ui->moveFinger));
    ui->MoveEnd();
    EXPECT_FALSE(Shown(ui->moveFinger));

    // The character has to exist before MoveStart, which asks for the local player once and hands
    // it to the check.
    PlayerBase& me = Human(1, 0, 0, true);
    Engine::Transform* body = me.GetTransform();
    const Engine::Vector3 start = body->Position();
    ui->MoveStart(true);
    body->SetPosition(start + Engine::Vector3(0.03f, 2.0f, 0.03f)); // 4.2 cm across, height ignored
    Frames(3);
    EXPECT_TRUE(ui->moving);
    // This is 6 cm from the start but only about 4.2 cm from the position set before it, so the
    // check ends only if it measures from where the character stood when MoveStart was called.
    body->SetPosition(start + Engine::Vector3(0.0f, 0.0f, 0.06f));
    Frames(2);
    EXPECT_FALSE(ui->moving);
    EXPECT_FALSE(Shown(ui->moveFinger));
}

TEST_F(TextScriptUIManagerTest, ABoomerangShowsItsLineAnotherItemTheArrowOnly)
{
    // PropStart subscribes to the input of the local character, so the character must be there
    // first.
    PlayerBase& me = Human(1, 0, 0, true);
    ui->PropStart();
    struct Case
    {
        GearItemType type;
        bool line;
    };
    // The boomerang comes second so that its banner text is still there to be read after the loop.
    // The arrow must come back for it after the first press has hidden it.
    for (const Case& c : {Case{GearItemType::BananaPeel, false}, Case{GearItemType::Boomerang, true}})
    {
        ui->Clear();
        Gain(c.type);
        EXPECT_TRUE(Shown(ui->propArrow)) << static_cast<int>(c.type);
        EXPECT_EQ(Shown(ui->banner), c.line) << static_cast<int>(c.type);
        // Pressing the item button puts the arrow away.
        me.GetComponent<CharacterInput>()->onItemStartPress.Invoke();
        EXPECT_FALSE(Shown(ui->propArrow));
    }
    EXPECT_EQ(ui->bannerText->GetText(), "You got a boomerang! Tap the item button to throw it at a guard.");
    ui->PropEnd();
    // Even the item with its own line must do nothing now, as PropEnd has removed the
    // subscription.
    Gain(GearItemType::Boomerang);
    EXPECT_FALSE(Shown(ui->propArrow));
}

TEST_F(TextScriptUIManagerTest, AJumpHintWithoutACharacterShowsTheArrowUntilItEnds)
{
    ui->JumpStart();
    Frames(5);
    EXPECT_TRUE(Shown(ui->jumpArrow));
    // With no walker to watch, the routine leaves its loop on the first pass, yet the arrow stays
    // up; JumpEnd must hide it although nothing is running any more.
    EXPECT_FALSE(ui->jumpCo.IsRunning());
    ui->JumpEnd();
    EXPECT_FALSE(Shown(ui->jumpArrow));
    ui->AttackStart();
    EXPECT_TRUE(Shown(ui->attackArrow));
    ui->AttackEnd();
    EXPECT_FALSE(Shown(ui->attackArrow));
}

TEST_F(TextScriptUIManagerTest, PicturesOfADialogueABannerAndTheBlackMask)
{
    // The fixture set English; the pictures are taken in Chinese, which also exercises the glyphs
    // of that language.
    LocalizeManager::SetLanguage(LocalizeManager::ForcedLanguage(SystemLanguage::ChineseSimplified));
    Engine::PictureWriter writer;
    const std::string folder = Engine::PictureWriter::PicturesFolder();
    const Engine::Color sky(0.55f, 0.75f, 0.9f, 1.0f);
    ui->Show(11002);
    // An empty callback is enough to bring up the tap zone, so the picture shows the screen as it
    // looks while waiting for a tap.
    ui->RegistOnce([] {});
    // Gives the appear animation time to play before the picture is taken.
    Frames(40);
    EXPECT_TRUE(writer.WritePng(folder + "/tutorial_dialogue.png", sky));
    ui->Show(11003);
    Frames(40);
    EXPECT_TRUE(writer.WritePng(folder + "/tutorial_dialogue_right.png", sky));
    // Closes the dialog and the tap zone, which showing a banner does not do by itself.
    ui->Clear();
    ui->SlideStart();
    ui->Show(11005);
    Frames(2);
    EXPECT_TRUE(writer.WritePng(folder + "/tutorial_banner.png", sky));
    ui->SlideEnd();
    // Half way into the fade, over the dialogue.
    ui->Clear();
    ui->Show(11004);
    ui->ShowBlackMask();
    Frames(15);
    EXPECT_TRUE(writer.WritePng(folder + "/tutorial_black_mask.png", sky));
    ui->TextStart();
    Frames(240);
    EXPECT_TRUE(writer.WritePng(folder + "/tutorial_intro_text.png", sky));
    Engine::PictureWriter::ReleaseSharedCaches();
}

TEST_F(TextScriptUIManagerTest, TheIntroTextIsShownInChineseWhateverTheLanguage)
{
    ui->TextStart();
    NewbieTextLine* intro = ui->textLine.Get();
    ASSERT_TRUE(intro->GetSceneObject()->ActiveInHierarchy());
    // One press has to bring up the whole text at once, without waiting for it to be read out.
    ui->clickZone->Press();
    EXPECT_EQ(intro->text->GetText(),
              "很久以前，群岛漂浮在云端之上。\n每年，岛上的居民都会聚在一起参加<b>派对游戏</b>。\n"
              "今年，轮到你加入他们了。\n");
    // The intro must not switch the global language to get its Chinese text; the dialog line after
    // it still comes out in English.
    EXPECT_EQ(LocalizeManager::Language(), SystemLanguage::English);
    ui->Show(11002);
    EXPECT_EQ(BodyOf(ui->leftDialog.Get()), "Hi there! Welcome to the islands. I'm your guide.");
}

TEST_F(TextScriptUIManagerTest, TheFingerHidesWhileTheStickIsHeld)
{
    // The stick must exist before MoveStart, which looks it up once and does not wait for one.
    auto* stick = Engine::SceneObject::Create("Joystick")->AddComponent<Joystick>();
    // Set to false first, so that the check below can tell that MoveStart enabled it.
    stick->canPress = false;
    ui->MoveStart(false);
    EXPECT_TRUE(stick->canPress);
    // Fatal, because the next lines call both handlers directly in place of a finger on the stick.
    ASSERT_TRUE(stick->MoveDown && stick->MoveUp);
    stick->MoveDown();
    EXPECT_FALSE(Shown(ui->moveFinger));
    stick->MoveUp();
    EXPECT_TRUE(Shown(ui->moveFinger));
    ui->MoveEnd();
    // Neither handler may remain, since both point back into the presenter.
    EXPECT_FALSE(stick->MoveDown || stick->MoveUp);
    EXPECT_FALSE(Shown(ui->moveFinger));
}
