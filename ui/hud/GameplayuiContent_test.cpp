// The content's battle screen: "Gameplayui" loads with every part wired, and pictures of it at the
// waiting panel, while aiming, at the clock's warning and in the last ten seconds, and while
// spectating are left for review.
#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/LogCapture.h"
#include "engine/picture/PictureWriter.h"
#include "engine/rendering/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "items/SeeThrough.h"
#include "match/FlowDoubleTestSupport.h"
#include "ui/hud/BattleHudComponents.h"
#include "ui/hud/GameUIManager.h"
#include "ui/hud/GameUIPanels.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/Joystick.h"
#include "ui/hud/PlayerTipUI.h"
#include "ui/toolkit/ToolkitComponents.h"
#include "ui/toolkit/Tweener.h"
#include "ui/toolkit/UIButton.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace Wobbly
{
// The effect components (the count-down display ends itself through one); their header is the effects'.
void RegisterEffectComponents();
} // namespace Wobbly

namespace Wobbly::Testing
{
namespace
{

// An empty type that fills the template parameter of FlowDouble, as these tests need nothing from
// it.
struct NoLinks
{
};

// Loads the real content for each test, and not a screen built in code, so a failure here can come
// from the template as well as from the classes. Tests call Make for the interface, send match
// events by hand and step time with Frames.
class GameplayuiContentTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        // The content folder is looked up under CORVID_SOURCE_DIR; without that variable it is
        // expected under the working directory.
        const char* source = std::getenv("CORVID_SOURCE_DIR");
        content =
            std::make_unique<Engine::AssetStore>(std::string(source != nullptr ? source : ".") + "/content");
        // The loader is given a plain pointer while the fixture keeps ownership. The catalog,
        // tables and tweens are reset next, so nothing cached by an earlier test is used with this
        // store.
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        FrameWork::ResourceLoader::ResetCatalog();
        ConfigManager::Reset();
        Engine::Tweens::Reset();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        // The component types have to be registered before Make loads a template that refers to
        // them by name.
        RegisterBattleHudComponents();
        RegisterEffectComponents();
        Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
        Engine::ComponentRegistry::Register<Engine::ClipAnimation>("ClipAnimation");
        Human(1, 0, 0, true);
        Engine::SceneObject* rules = Engine::SceneObject::Create("Rules");
        rules->SetActive(false);
        auto* level = rules->AddComponent<FlowDouble<NoLinks>>();
        // Any type but Newbie is needed for the clock tests: GameTime hides itself and skips its
        // subscriptions on a newbie level.
        level->FlowType = GameFlowType::Goal;
        CorvidGameFlowManager::instance = level;
        // This is the 60 in the "0/60" that TheTemplateComesWired expects on the waiting panel.
        controller->ModeController().PlayerNum = 60;
        // Level 1 of the race rows: its clock is shown and warns at 60 s.
        controller->ModeController().GameMode = GameMode::Relax;
        controller->ModeController().SceneId = 1;
    }
    void TearDown() override
    {
        // Tweens go first, while the objects they move still exist. The loader's pointer is
        // cleared here because the store is freed with the fixture, after TearDown.
        Engine::Tweens::Reset();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        FrameWork::ResourceLoader::ResetCatalog();
        HudSceneTest::TearDown();
    }
    // Returns null when the template does not load. The result is checked in each test, because a
    // fatal gtest assertion cannot be used in a function that returns a value. Two frames run
    // first so the new objects get their start-up updates.
    GameUIManager* Make()
    {
        Engine::SceneObject* made =
            FrameWork::ResourceLoader::Instantiate(GameFlowController::kGameUiTemplate);
        if (made == nullptr)
            return nullptr;
        Frames(2);
        return made->GetComponent<GameUIManager>();
    }
    // A failed write ends just this helper, not the test that called it. The glyph count then
    // catches text that has characters the fonts cannot draw.
    void Picture(const std::string& name)
    {
        Engine::PictureWriter writer;
        const std::string path = Engine::PictureWriter::PicturesFolder() + "/" + name;
        ASSERT_TRUE(writer.WritePng(path, Engine::Color(0.35f, 0.55f, 0.35f, 1)));
        EXPECT_EQ(writer.UnknownGlyphs(), 0);
    }

    std::unique_ptr<Engine::AssetStore> content;
    // Built with the fixture, before SetUp runs, so messages from registering and loading are
    // captured too.
    Engine::LogCapture log;
};

TEST_F(GameplayuiContentTest, TheTemplateComesWired)
{
    GameUIManager* ui = Make();
    // The log is collected before the null check, so a template that fails to load prints the
    // loader's messages with the failure.
    std::string said;
    for (const auto& line : log.Lines())
        said += line.text + "\n";
    ASSERT_NE(ui, nullptr) << said;
    EXPECT_EQ(GameUIManager::singleton(), ui);
    // One joined condition: a failure tells that some part is unwired, not which one. A new part
    // that the screen depends on belongs in this list.
    EXPECT_TRUE(ui->JumpButton.Get() && ui->AttackButton.Get() && ui->ItemButton.Get() &&
                ui->MoveButton.Get() && ui->ItemButtonBg.Get() && ui->BtnsAnimator.Get() &&
                ui->Cancel.Get() && ui->BlackMask.Get() && ui->MedalUIObject.Get() && ui->ItemCdImage.Get() &&
                ui->AttackCdImage.Get() && ui->ItemImage.Get() && ui->ItemImageBg.Get() &&
                ui->InkImage.Get() && ui->matchingNumText.Get() && ui->MatchObject.Get() &&
                ui->PlayerTipUIRef.Get() && ui->GameTimeGo.Get() && ui->_systemGo.Get() &&
                ui->_exitGame.Get() && ui->_waitingText.Get() && ui->_gameCountingDownText.Get() &&
                ui->_gameCountingDoc.Get() && ui->_gameCountingTenDigitsSecond.Get() &&
                ui->_gameCountingSingleDigitSecond.Get() && ui->_gameCountingSingleDigitMin.Get() &&
                ui->_gameCountingTenDigitsMin.Get() && ui->_gameCountingTimeText.Get() &&
                ui->_gateTime.Get() && ui->_gameEndTimeText.Get() && ui->_gameEndTimeImage.Get() &&
                ui->_pointerImage.Get() && ui->perspectiveUI.Get() && ui->_gameUIItemProgress.Get());
    EXPECT_FLOAT_EQ(ui->MaxDistance(), 150.0f);
    ASSERT_NE(Joystick::Instance(), nullptr);
    EXPECT_EQ(ui->Tweeners().size(), 4u) << "stick, buttons, item button, system group";
    EXPECT_EQ(ui->matchingNumText->GetText(), "0/60");
    // The count-down display and the event dispatcher resolve.
    EXPECT_NE(FrameWork::ResourceLoader::Instantiate(ui->countTemplate), nullptr);
    // Instantiating is the test here: a wrong address gives null.
    EXPECT_NE(FrameWork::ResourceLoader::Instantiate(GameUIManager::kEventSystemAddress), nullptr);
}

// The texts a person sees under an object: active labels with a visible group alpha, in drawing order.
std::vector<std::string> VisibleTexts(const Engine::SceneObject& root)
{
    // An object's own alpha is not enough, since a faded parent hides its children. The alphas up
    // the parent chain are multiplied, so 0.5 under 0.5 gives 0.25 and counts as visible, while
    // anything under a group at 0 does not. Passing false leaves out inactive labels.
    std::vector<std::string> texts;
    for (const Engine::LabelBase* label : root.GetComponentsInChildren<Engine::LabelBase>(false))
    {
        float alpha = 1.0f;
        for (const Engine::Transform* t = label->GetTransform(); t != nullptr; t = t->GetParent())
            if (const auto* group = t->GetSceneObject()->GetComponent<Engine::CanvasGroup>())
                alpha *= group->alpha;
        if (alpha > 0.01f && !label->GetText().empty())
            texts.push_back(label->GetText());
    }
    return texts;
}

// One time on the clock: its digits read 12:34 for 754 seconds; the plain texts are kept but not shown.
TEST_F(GameplayuiContentTest, TheClockShowsItsTimeOnce)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    // The events follow the order of a match: camera intro, count-down, start. GameTime plays its
    // fade on the third.
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    GameEventAdapter::OnClientCount.Invoke();
    GameEventAdapter::OnClientGameStart.Invoke();
    // 754 seconds are 12 minutes and 34 seconds, as 12 times 60 is 720.
    GameEventAdapter::OnGameTimeSync.Invoke(754);
    // Gives the fade-in time to run; with the clock's group still at zero alpha, VisibleTexts
    // would return an empty list.
    Frames(40);
    ASSERT_TRUE(ui->GameTimeGo->ActiveInHierarchy());
    // Each digit is a label of its own, and the colon comes first because the list follows drawing
    // order, not reading order. The plain texts must be missing here, though the next two checks
    // show that they are still written.
    EXPECT_EQ(VisibleTexts(*ui->GameTimeGo.Get()), (std::vector<std::string>{":", "1", "2", "3", "4"}));
    EXPECT_EQ(ui->_gameCountingDownText->GetText(), "12:34");
    EXPECT_EQ(ui->_gameCountingTimeText->GetText(), "754");
}

// The clock fades in at game start and out at level over; the interface's panels grow, fade and slide
// in when it is shown and go again when it is hidden.
TEST_F(GameplayuiContentTest, TheTemplatesTweensShowAndHideThePanels)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    auto* clock = ui->GameTimeGo->GetComponent<Engine::CanvasGroup>();
    auto* stick = Joystick::Instance()->GetComponent<Engine::CanvasGroup>();
    // The scale is read from the parent of the jump button, because the whole button group grows
    // and not the single button.
    Engine::Transform* buttons = ui->JumpButton->GetTransform()->GetParent();
    auto* system = ui->_systemGo->GetComponent<Engine::RectTransform>();
    ASSERT_TRUE(clock && stick && buttons && system);
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    Frames(30);
    // After the camera event alone, nothing is shown yet; the stick and buttons wait for the count
    // event and the clock for the game start. Checking all three at this point keeps the later
    // checks from passing on values that were there from the beginning.
    EXPECT_FLOAT_EQ(stick->alpha, 0.0f);
    EXPECT_FLOAT_EQ(buttons->LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(clock->alpha, 0.0f);
    GameEventAdapter::OnClientCount.Invoke();
    Frames(30);
    EXPECT_FLOAT_EQ(stick->alpha, 1.0f);
    EXPECT_FLOAT_EQ(buttons->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(system->AnchoredPosition().y, 1010.0f);
    EXPECT_TRUE(Joystick::Instance()->canPress) << "the stick takes touches once shown";
    GameEventAdapter::OnClientGameStart.Invoke();
    Frames(30);
    EXPECT_FLOAT_EQ(clock->alpha, 1.0f);
    // The empty string stands in for a result; GameTime does not read it.
    GameEventAdapter::OnClientLevelCompleted.Invoke("");
    Frames(30);
    EXPECT_FLOAT_EQ(clock->alpha, 0.0f);
    EXPECT_FLOAT_EQ(stick->alpha, 0.0f);
    EXPECT_FLOAT_EQ(buttons->LocalScale().x, 0.0f);
    // The system group is switched off, not just moved away. PicturesForReview finds it on again
    // after the observe event.
    EXPECT_FALSE(system->GetSceneObject()->ActiveSelf());
}

// The count-down display shows one number a second, each popping in and fading at its second's end.
TEST_F(GameplayuiContentTest, TheCountDownShowsOneNumberASecond)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    GameEventAdapter::OnClientCount.Invoke();
    Engine::SceneObject* display = ui->CountDisplay();
    ASSERT_NE(display, nullptr);
    const std::vector<std::string> none;
    // Each round steps 3, 27 and 30 frames, 60 in all, which is one number's second. The first
    // stop catches the number while still oversized, the second when it has settled at full size
    // and is the sole visible text.
    for (const std::string number : {"3", "2", "1"})
    {
        SCOPED_TRACE(number);
        Frames(3);
        Engine::Transform* shown = display->GetTransform()->Find("Number" + number);
        ASSERT_NE(shown, nullptr);
        EXPECT_GT(shown->LocalScale().x, 1.2f) << "it pops in large";
        Frames(27);
        EXPECT_EQ(VisibleTexts(*display), std::vector<std::string>{number});
        EXPECT_FLOAT_EQ(shown->LocalScale().x, 1.0f);
        Frames(30);
    }
    Frames(5);
    // The display is fetched again because the earlier pointer may refer to a destroyed object by
    // now. Both a missing display and an inactive one count as ended.
    Engine::SceneObject* after = ui->CountDisplay();
    EXPECT_TRUE(after == nullptr || !after->ActiveInHierarchy())
        << "the display ends itself after three seconds";
}

// The skill icons carry the sprites the character keeps to restore its buttons; the clock's warning
// materials load.
TEST_F(GameplayuiContentTest, TheButtonsAndTheClockHaveTheirArt)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->GetJumpSkillNormalSprite(), nullptr);
    ASSERT_NE(ui->GetAttackSkillNormalSprite(), nullptr);
    EXPECT_NE(ui->GetJumpSkillNormalSprite()->name.find("icon_skill_jump"), std::string::npos);
    EXPECT_NE(ui->GetAttackSkillNormalSprite()->name.find("icon_skill_attack"), std::string::npos);
    GameEventAdapter::OnClientGameStart.Invoke();
    // The clock is sent 61 before 60, so it reaches the warning time from above, as in a running
    // match.
    GameEventAdapter::OnGameTimeSync.Invoke(61);
    GameEventAdapter::OnGameTimeSync.Invoke(60);
    Frames(2);
    // A missing asset may leave just a log line behind, so the captured lines are searched as well
    // as the results.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("no such"), std::string::npos) << line.text;
    const std::shared_ptr<Engine::FontMaterial> yellow = ui->_gameCountingDoc->FontSharedMaterial();
    ASSERT_NE(yellow, nullptr) << "the 60-second warning styles the clock";
    EXPECT_EQ(yellow->name, GameUIManager::kYellowMaterial);
}

// A medal pops up, stays while its tweens run and closes after them.
TEST_F(GameplayuiContentTest, TheMedalPopsUpAndStaysForItsTweens)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    Engine::SceneObject* popup = ui->MedalUIObject.Get();
    ui->OpenMedalUI("icon_flag1", "MEDAL", "1");
    // The popup is checked at 3, 93 and 133 frames. Its two seconds are 120 frames, so it must
    // still be open at the second check and closed at the third.
    Frames(3);
    ASSERT_TRUE(popup->ActiveSelf());
    EXPECT_LT(popup->GetTransform()->LocalScale().x, 0.9f) << "it starts small";
    Frames(90);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_FLOAT_EQ(popup->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f);
    Frames(40);
    EXPECT_FALSE(popup->ActiveSelf()) << "closed once its two seconds have run";
}

// The objective widgets are put under the interface's transform as they load; their panels must land on
// the screen and clear of the clock.
TEST_F(GameplayuiContentTest, ObjectiveWidgetsSitOnScreenBelowTheClock)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    // Edges in world coordinates, with y growing upwards, so a lower panel has the smaller top.
    struct Box
    {
        float left, bottom, right, top;
    };
    const auto boxOf = [](const Engine::SceneObject& o)
    {
        const auto* rect = o.GetComponent<Engine::RectTransform>();
        // An object without a rect gives a box of zero size; the width check on the screen box
        // below keeps such a box from being used as the screen.
        if (rect == nullptr)
            return Box{0, 0, 0, 0};
        const std::array<Engine::Vector3, 4> c = rect->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, lower left and upper right, so two of the four
        // are enough.
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const Box screen = boxOf(*ui->GetSceneObject());
    ASSERT_NE(ui->GameTimeGo.Get(), nullptr);
    const Box clock = boxOf(*ui->GameTimeGo.Get());
    ASSERT_GT(screen.right - screen.left, 0.0f);
    for (const char* address : {"LevelTarget_Race", "LevelTarget_Goal", "LevelTarget_Survive", "LevelTarget_Hunt",
                                "LevelTarget_Ball", "LevelTarget_Snow", "LevelTarget_Fly", "LevelTarget_TeamScore",
                                "LevelTarget_TrafficLight", "LevelTarget_Unltd"})
    {
        SCOPED_TRACE(address);
        Engine::SceneObject* widget = FrameWork::ResourceLoader::Instantiate(address);
        ASSERT_NE(widget, nullptr);
        // The widget is parented before its layout runs, because its rect is worked out against
        // the parent's; measured earlier, the corners would not be those seen in the match.
        widget->GetTransform()->SetParent(ui->GetTransform(), false);
        if (auto* rect = widget->GetComponent<Engine::RectTransform>())
            rect->Layout();
        Engine::Transform* panel = widget->GetTransform()->Find("bg");
        ASSERT_NE(panel, nullptr);
        const Box b = boxOf(*panel->GetSceneObject());
        EXPECT_GE(b.left, screen.left);
        EXPECT_LE(b.right, screen.right);
        EXPECT_GE(b.bottom, screen.bottom);
        EXPECT_LE(b.top, screen.top);
        // Two boxes overlap when they cross on both axes. The comparisons are strict, so boxes
        // that share just an edge do not count.
        const bool overlapsClock =
            b.left < clock.right && clock.left < b.right && b.bottom < clock.top && clock.bottom < b.top;
        EXPECT_FALSE(overlapsClock);
        EXPECT_LT(b.top, clock.bottom) << "below the clock";
        // Removed at once, so the next widget is not loaded beside this one.
        Engine::Object::DestroyImmediate(widget);
    }
}

TEST_F(GameplayuiContentTest, PicturesForReview)
{
    GameUIManager* ui = Make();
    ASSERT_NE(ui, nullptr);
    GameEventAdapter::OnPlayerCountChanged.Invoke(7);
    // Lets the waiting panel settle before the picture is taken; its active state is asserted
    // first so that a picture without it is not left behind unnoticed.
    Frames(70);
    ASSERT_TRUE(ui->MatchObject->ActiveSelf());
    Picture("hud_waiting.png");

    GameEventAdapter::OnClientCameraAnimation.Invoke();
    GameEventAdapter::OnClientCount.Invoke();
    GameEventAdapter::OnClientGameStart.Invoke();
    Frames(40);
    GameEventAdapter::OnGameTimeSync.Invoke(75);
    // The clock goes from 75 to 60 to bring up the warning style before the picture.
    GameEventAdapter::OnGameTimeSync.Invoke(60);
    Frames(2);
    Picture("hud_clock_warning.png");

    // A stand-alone item with the slide bar on, so the interface enters its aiming state without a
    // character or a match.
    Engine::SceneObject* itemObject = Engine::SceneObject::Create("Item");
    itemObject->SetActive(false);
    ItemBase* item = itemObject->AddComponent<SeeThrough>();
    item->type = GearItemType::Bomb;
    item->showSlideBar = true;
    ui->SetItem(item);
    ui->UseItemStart();
    // The drag is measured from the centre of the item image: 80 to the left and 90 up is a
    // distance of about 120, less than the 150 that TheTemplateComesWired expects from
    // MaxDistance.
    const Engine::Vector3 centre = ui->ItemImageBg->GetTransform()->Position();
    Engine::PointerEventData drag;
    drag.position = {centre.x - 80.0f, centre.y + 90.0f};
    ui->OnItemButtonDragging(drag);
    Frames(1);
    EXPECT_TRUE(ui->MoveButton->ActiveSelf());
    Picture("hud_aiming.png");
    // The item is taken away before the next scenes, so the aiming parts do not appear in their
    // pictures.
    ui->SetItem(nullptr);

    // The seconds are sent one by one, as a running clock would, and the picture shows the state
    // at 7.
    for (int gt = 10; gt >= 7; --gt)
        GameEventAdapter::OnGameTimeSync.Invoke(gt);
    Frames(2);
    EXPECT_TRUE(ui->_gameEndTimeText->GetSceneObject()->ActiveSelf());
    Picture("hud_last_seconds.png");

    // Completing the level switches the system group off; entering observe has to bring it back,
    // which the check below confirms.
    GameEventAdapter::OnClientLevelCompleted.Invoke("result");
    GameEventAdapter::OnClientEnterObserve.Invoke();
    Frames(40);
    EXPECT_TRUE(ui->_systemGo->ActiveSelf());
    Picture("hud_spectating.png");
    // The drawing libraries' font caches, so the leak checker does not count them.
    Engine::PictureWriter::ReleaseSharedCaches();
}

} // namespace
} // namespace Wobbly::Testing
