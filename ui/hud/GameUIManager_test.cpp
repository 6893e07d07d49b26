/*
 * Tests the battle screen through its public calls and the game events, on a HUD built in a scene
 * where time advances by counted frames, 60 to a second. A test puts a rule object in place with
 * Level, some also a table row with LevelRow, and then starts the screen. GameUIManagerTest covers
 * phases, buttons, aiming and the clock. BattlePresentationTest covers the interfaces through
 * which other layers reach the screen, including that they are given up when it is destroyed.
 */
#include "ui/hud/GameUIManager.h"

#include "engine/rendering/Sprite.h"
#include "engine/tween/Tweens.h"
#include "framework/tables/RelaxLevels.h"
#include "items/SeeThrough.h"
#include "match/FlowDoubleTestSupport.h"
#include "match/GameModeController.h"
#include "match/common/ICameraBinding.h"
#include "modes/team/CorvidGameFlowManager_CannonHunt_UnBalanceGroup.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "ui/avatar/PlayerEffectSpawn.h"
#include "ui/hud/BattleHudComponents.h"
#include "ui/hud/BattlePresentation.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/GameUIBattleMessage.h"
#include "ui/hud/HudBuilderTestSupport.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/PropsTips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace Wobbly::Testing
{
namespace
{

struct NoLinks
{
};
using PlainFlow = FlowDouble<NoLinks>;

// Counts StartObserving calls, so a test can tell one call from none or from a repeat.
class CountingFlow : public PlainFlow
{
public:
    void StartObserving() override { ++starts; }
    int starts = 0;
};

// Records the lock, the target height and the dead-zone calls; the other overrides do nothing.
// Tests register a local object of this type, so it must not be used once the test body has ended.
class LockCamera : public ICameraBinding
{
public:
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int) override {}
    void setWorldUp(Engine::Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override {}
    bool IsLocked() const override { return locked; }
    void SetLocked(bool value) override { locked = value; }
    float TargetYValue() const override { return y; }
    void SetTargetYValue(float value) override { y = value; }
    void DeadZoneOut() override { ++deadZoneOuts; }

    bool locked = false;
    float y = 0.0f;
    int deadZoneOuts = 0;
};

class GameUIManagerTest : public HudSceneTest
{
protected:
    void SetUp() override
    {
        HudSceneTest::SetUp();
        // Starts from an empty tween library, so no tween of an earlier test can reach this scene.
        Engine::Tweens::Reset();
        Engine::Tweens::Init(false, true, Engine::TweenLogBehaviour::ErrorsOnly);
        RegisterBattleHudComponents();
        local = &Human(1, 0, 0, true);
        input = local->GetComponent<CharacterKeyboardInput>();
    }
    void TearDown() override
    {
        // A camera that was a local of the test body is already destroyed here, so the binding is
        // cleared before the scene's own teardown could ask for it.
        ICameraBinding::SetInstance(nullptr);
        Engine::Tweens::Reset();
        HudSceneTest::TearDown();
    }
    // A rule object whose own hooks stay out of the test.
    template <class F = PlainFlow> F* Level(GameFlowType type = GameFlowType::Goal, int32_t playerNum = 60)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Rules");
        // Must come before AddComponent: on an active object the component's hooks could run as it
        // is added.
        object->SetActive(false);
        F* level = object->AddComponent<F>();
        level->FlowType = type;
        CorvidGameFlowManager::instance = level;
        controller->ModeController().PlayerNum = playerNum;
        return level;
    }
    // A relax level row for scene 7 with the clock shown that way.
    void LevelRow(int showGameTime, int countDown = 60)
    {
        // The row's LevelId 7 matches the SceneId set below, and the Relax mode selects this
        // table. A test that sets scene 99 therefore finds no row.
        Table<Game::Template::RelaxLevels>(
            "relaxlevels",
            {{{{"Id", 1}, {"LevelId", 7}, {"ShowGameTime", showGameTime}, {"CountDown", countDown}}, {}}});
        controller->ModeController().SceneId = 7;
        controller->ModeController().GameMode = GameMode::Relax;
    }
    GameUIManager* Start()
    {
        hud = BuildHud(canvas);
        // Activated after the build and then run for one frame, so the screen's start-up finds its
        // fields already wired.
        hud.root->SetActive(true);
        Frames(1);
        return hud.ui;
    }
    // Makes an item of whatever type a test needs: SeeThrough is just the carrier, and the two
    // fields set here are what the aiming and the cool-down go by.
    ItemBase* Item(GearItemType type, bool aimed)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("Item");
        o->SetActive(false);
        ItemBase* item = o->AddComponent<SeeThrough>();
        item->type = type;
        item->showSlideBar = aimed;
        return item;
    }
    static Engine::PointerEventData At(Engine::Vector2 p)
    {
        Engine::PointerEventData e;
        e.position = p;
        return e;
    }
    // The same centre OnItemButtonDragging measures from, so an offset given to Drag is an offset
    // from the ring.
    Engine::Vector2 RingCentre() const
    {
        const Engine::Vector3 c = hud.ui->ItemImageBg->GetTransform()->Position();
        return {c.x, c.y};
    }
    void Drag(Engine::Vector2 offset)
    {
        Engine::PointerEventData e = At(RingCentre() + offset);
        hud.ui->OnItemButtonDragging(e);
    }
    std::string Label(const Engine::Ref<Engine::RichText>& t) const { return t->GetText(); }
    std::string Label(const Engine::Ref<Engine::LabelBase>& t) const { return t->GetText(); }

    PlayerBase* local = nullptr;
    CharacterKeyboardInput* input = nullptr;
    BuiltHud hud;
};

// ---------------- phases ----------------

TEST_F(GameUIManagerTest, PhasesShowWhatTheLevelNeeds)
{
    Level();
    GameUIManager* ui = Start();
    EXPECT_EQ(GameUIManager::singleton(), ui);
    // An item is in the button from the start, so the end of the level has something to clear.
    ui->SetItem(Item(GearItemType::Bomb, false));

    GameEventAdapter::OnClientCameraAnimation.Invoke();
    EXPECT_TRUE(ui->BlackMask->ActiveSelf());
    EXPECT_FALSE(ui->MatchObject->ActiveSelf());
    EXPECT_FALSE(ui->_systemGo->ActiveSelf());
    EXPECT_FALSE(hud.exitButton->ActiveSelf());

    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_TRUE(ui->_systemGo->ActiveSelf());
    EXPECT_TRUE(hud.exitButton->ActiveSelf());
    EXPECT_FALSE(ui->WaitingRunning());
    // 29 s of frames leave the mask up and two more pass the 30 s mark; the margin of a second on
    // either side keeps the check off the exact frame.
    Frames(60 * 29);
    EXPECT_TRUE(ui->BlackMask->ActiveSelf());
    Frames(60 * 2);
    EXPECT_FALSE(ui->BlackMask->ActiveSelf()) << "the mask goes 30 s after the count-down";

    GameEventAdapter::OnClientGameStart.Invoke();
    EXPECT_TRUE(ui->_systemGo->ActiveSelf());

    // Gives level completion a running cool-down to end; at 5 s it could not have run out by
    // itself, as no frames pass in between.
    ui->SetAttackCD(5.0f);
    GameEventAdapter::OnClientLevelCompleted.Invoke("result");
    EXPECT_FALSE(ui->_systemGo->ActiveSelf());
    EXPECT_FALSE(ui->ItemHeld());
    EXPECT_FALSE(ui->ItemImage->Enabled());
    EXPECT_FALSE(ui->AttackCdImage->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(hud.bar->GetSceneObject()->ActiveSelf());
    // A total of 0 lets UpdateGameTime take the next round's first value as its new total.
    EXPECT_EQ(ui->LevelTime(), 0);

    // A second round on the same screen: the mask is back, and the item of the first round has not
    // returned.
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    EXPECT_TRUE(ui->BlackMask->ActiveSelf());
    EXPECT_FALSE(ui->ItemHeld());
}

// The feed is created asynchronously, so both enables fall before it exists. After the level ends,
// 60 frames are 1 s and the feed is still up; 130 frames are about 2.2 s and it is gone.
TEST_F(GameUIManagerTest, TheFeedGoesTwoSecondsAfterLevelOverAndIsMadeOnce)
{
    Level();
    GameUIManager* ui = Start();
    // A feed template the loader makes on the next frame.
    std::ofstream(folder / "BattleFeed")
        << R"({"root": {"id": 1, "name": "BattleFeed", "components": [{"type": "GameUIBattleMessage", "id": 2}]}})";
    ui->m_GameUIBattleMessageRef = "BattleFeed";
    ui->SetGameMessageEnable(true);
    ui->SetGameMessageEnable(true);
    Frames(2);
    ASSERT_NE(ui->BattleMessageFeed(), nullptr);
    EXPECT_EQ(hud.root->GetComponentsInChildren<GameUIBattleMessage>(true).size(), 1u)
        << "a second enable while the first creation is pending makes no second feed";
    EXPECT_TRUE(ui->BattleMessageFeed()->GetSceneObject()->ActiveSelf());

    GameEventAdapter::OnClientLevelCompleted.Invoke("result");
    Frames(60);
    EXPECT_TRUE(ui->BattleMessageFeed()->GetSceneObject()->ActiveSelf());
    Frames(70);
    EXPECT_FALSE(ui->BattleMessageFeed()->GetSceneObject()->ActiveSelf());
}

// The player is marked as finished before the phases run. Count-down and game start then leave the
// system group hidden, and game start asks the level once to start observing. Entering and leaving
// observation switch the group and the exit together.
TEST_F(GameUIManagerTest, AFinishedPlayerStaysHiddenAndSpectatesFromGameStart)
{
    CountingFlow* level = Level<CountingFlow>();
    GameUIManager* ui = Start();
    local->selfPlayerFinished = true;
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_FALSE(ui->_systemGo->ActiveSelf());
    GameEventAdapter::OnClientGameStart.Invoke();
    EXPECT_FALSE(ui->_systemGo->ActiveSelf());
    EXPECT_EQ(level->starts, 1);
    GameEventAdapter::OnClientEnterObserve.Invoke();
    EXPECT_TRUE(ui->_systemGo->ActiveSelf()) << "spectating shows the system group and the exit";
    EXPECT_TRUE(hud.exitButton->ActiveSelf());
    GameEventAdapter::OnClientStopObserve.Invoke();
    EXPECT_FALSE(ui->_systemGo->ActiveSelf());
    EXPECT_FALSE(hud.exitButton->ActiveSelf());
}

// In this mode the waiting state does not run, and even switching the whole interface on leaves
// the group and the exit hidden.
TEST_F(GameUIManagerTest, NewbieNeverShowsTheSystemGroupOrExit)
{
    Level(GameFlowType::Newbie);
    GameUIManager* ui = Start();
    EXPECT_FALSE(ui->WaitingRunning());
    ui->SetGameUIManagerEnable(true);
    EXPECT_FALSE(ui->_systemGo->ActiveSelf());
    EXPECT_FALSE(hud.exitButton->ActiveSelf());
}

// The dots step every 0.8 s, or 48 frames, through none, one, two and three, then back to none.
// The match panel appears after 1 s; 61 frames rather than 60 put the checks just past each step.
TEST_F(GameUIManagerTest, WaitingDotsRunUntilTheCountDown)
{
    Level(GameFlowType::Goal, 60);
    GameUIManager* ui = Start();
    EXPECT_FALSE(ui->MatchObject->ActiveSelf());
    GameEventAdapter::OnPlayerCountChanged.Invoke(7);
    EXPECT_EQ(Label(ui->matchingNumText), "7/60");
    Frames(61); // 1 s
    EXPECT_TRUE(ui->MatchObject->ActiveSelf());
    const std::string plain = Label(ui->_waitingText);
    Frames(48); // 0.8 s
    EXPECT_EQ(Label(ui->_waitingText), plain + ".");
    Frames(48);
    EXPECT_EQ(Label(ui->_waitingText), plain + "..");
    Frames(48);
    EXPECT_EQ(Label(ui->_waitingText), plain + "...");
    Frames(48);
    EXPECT_EQ(Label(ui->_waitingText), plain);
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_FALSE(ui->WaitingRunning());
    Frames(200);
    EXPECT_EQ(Label(ui->_waitingText), plain);
}

// ---------------- the stick under an interface tweener ----------------

TEST_F(GameUIManagerTest, HidingReleasesTheStickAndShowingWaitsForTheAnimation)
{
    // No pointer-up is sent here, so the stick can only have been released by the hide. After the
    // show, a touch counts once the animation is over, for which 40 frames, about 0.67 s, leave
    // time.
    Level();
    GameUIManager* ui = Start();
    ASSERT_EQ(ui->Tweeners().size(), 1u);
    Engine::PointerEventData finger = At({300.0f, 400.0f});
    hud.stick->OnPointerDown(finger);
    ASSERT_TRUE(hud.stick->isPressing);

    ui->SetGameUIManagerEnable(false);
    EXPECT_FALSE(hud.stick->isPressing);
    EXPECT_FALSE(hud.stick->canPress);

    ui->SetGameUIManagerEnable(true);
    hud.stick->OnPointerDown(finger);
    EXPECT_FALSE(hud.stick->isPressing) << "no touches during the show animation";
    Frames(40);
    EXPECT_TRUE(hud.stick->canPress);
    hud.stick->OnPointerDown(finger);
    EXPECT_TRUE(hud.stick->isPressing);
}

// ---------------- buttons ----------------

TEST_F(GameUIManagerTest, JumpPressesReachTheInputOnlyWhileEnabled)
{
    // JumpStart is called directly rather than by clicking the button, so it is the press flag in
    // GameUIManager that stops it, not the button's interactable state.
    Level();
    GameUIManager* ui = Start();
    ui->SetJumpEnable(false);
    ui->JumpStart();
    EXPECT_FALSE(input->IsJumpKeyPressing());
    EXPECT_TRUE(ui->EnableJump()) << "pressability leaves the button shown";
    ui->SetJumpEnable(true);
    ui->JumpStart();
    EXPECT_TRUE(input->IsJumpKeyPressing());
    ui->JumpEnd();
    EXPECT_FALSE(input->IsJumpKeyPressing());

    // Hiding jump alone keeps the shared group, because attack is still up.
    ui->SetEnableJump(false);
    EXPECT_FALSE(ui->EnableJump());
    EXPECT_TRUE(hud.buttonGroup->ActiveSelf());
    ui->SetEnableAttack(false);
    EXPECT_FALSE(hud.buttonGroup->ActiveSelf()) << "both hidden hide the background";
    ui->SetEnableAttack(true);
    EXPECT_TRUE(hud.buttonGroup->ActiveSelf());
}

// Setting 0 after half a second must leave the button touchable, which is the work of the old
// tween's completion. In the restart that same completion runs inside the second call, so a
// blocked group afterwards shows that the new cool-down blocked it later.
TEST_F(GameUIManagerTest, AttackCoolDownRestartAndEarlyCompletion)
{
    Level();
    GameUIManager* ui = Start();
    Engine::Image* overlay = ui->AttackCdImage.Get();
    Engine::CanvasGroup* group = ui->AttackButton->GetComponent<Engine::CanvasGroup>();

    ui->SetAttackCD(2.0f);
    EXPECT_TRUE(overlay->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(group->blocksRaycasts);
    Frames(30);
    ui->SetAttackCD(0.0f);
    EXPECT_FALSE(overlay->GetSceneObject()->ActiveSelf()) << "0 completes the running one";
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FALSE(ui->AttackCdRunning());

    ui->SetAttackCD(2.0f);
    Frames(60);
    ui->SetAttackCD(2.0f);
    Frames(1);
    EXPECT_GT(overlay->FillAmount(), 0.98f) << "the second runs from a full overlay";
    EXPECT_FALSE(group->blocksRaycasts);
    // 101 frames after the restart are 1.68 s, still inside the 2 s, while the first cool-down
    // would have ended after 60. 131 frames are 2.18 s, past the end.
    Frames(100);
    EXPECT_TRUE(ui->AttackCdRunning());
    Frames(30);
    EXPECT_FALSE(ui->AttackCdRunning());
    EXPECT_TRUE(group->blocksRaycasts);
}

// ---------------- aiming ----------------

TEST_F(GameUIManagerTest, AimingAnglesAndRatios)
{
    Level();
    LockCamera camera;
    ICameraBinding::SetInstance(&camera);
    GameUIManager* ui = Start();
    EXPECT_FLOAT_EQ(ui->MaxDistance(), 100.0f);
    ui->SetItem(Item(GearItemType::Bomb, true));
    ui->UseItemStart();
    ASSERT_TRUE(ui->ItemPressed());
    EXPECT_TRUE(camera.locked);
    EXPECT_FLOAT_EQ(camera.y, 0.5f);
    EXPECT_FLOAT_EQ(ui->PropButtonVerticalRatio(), 0.25f); // 50 / (150 + 50)
    EXPECT_FALSE(hud.iconHolder->ActiveSelf());
    EXPECT_TRUE(ui->Cancel->ActiveSelf());

    struct Case
    {
        Engine::Vector2 offset;
        float angle;
        float ratio;
        bool knob;
    };
    // The ring's radius is 100. A finger 80 up is at 0 degrees with a ratio of 80 / 100 = 0.8; at
    // 30 the knob is hidden but the aim still counts; 300 is cut to the edge and gives 1.
    const Case cases[] = {
        {{0.0f, 80.0f}, 0.0f, 0.8f, true},    {{80.0f, 0.0f}, 90.0f, 0.8f, true},
        {{-80.0f, 0.0f}, -90.0f, 0.8f, true}, {{0.0f, -30.0f}, -180.0f, 0.3f, false},
        {{30.0f, 0.0f}, 90.0f, 0.3f, false},  {{300.0f, 0.0f}, 90.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        Drag(c.offset);
        EXPECT_NEAR(std::fabs(ui->Angle()), std::fabs(c.angle), 1e-3f) << c.offset.x << "," << c.offset.y;
        // Straight down is 180 degrees either way round, so for that row the size alone is
        // compared.
        if (c.angle != -180.0f)
        {
            EXPECT_NEAR(ui->Angle(), c.angle, 1e-3f);
        }
        EXPECT_NEAR(ui->PropButtonVerticalRatio(), c.ratio, 1e-5f);
        EXPECT_EQ(ui->MoveButton->ActiveSelf(), c.knob);
    }
    // A finger far outside keeps the knob on the ring's edge.
    const Engine::Vector3 knob = ui->MoveButton->GetTransform()->Position();
    // Reads the knob as the last case left it, so {300, 0} has to stay last in the table.
    EXPECT_NEAR(knob.x - RingCentre().x, 100.0f, 1e-3f);

    ui->SetItem(nullptr);
    EXPECT_FALSE(camera.locked) << "emptying the button while aiming unlocks the camera";
    EXPECT_FALSE(ui->ItemPressed());
}

// A cancelled release is still a release: the event is raised, and the flag alone marks it. The
// second tap has no drag, so it passes because the first release moved the remembered finger from
// the mark back to the ring.
TEST_F(GameUIManagerTest, AReleaseOnTheCancelMarkSetsNeedResetAndTheNextTapUses)
{
    Level();
    LockCamera camera;
    ICameraBinding::SetInstance(&camera);
    GameUIManager* ui = Start();
    int releases = 0;
    input->onItemEndPress.Add([&releases]() { ++releases; });
    ItemBase* bomb = Item(GearItemType::Bomb, true);
    ui->SetItem(bomb);
    ui->UseItemStart();
    const Engine::Vector3 cancel = ui->Cancel->GetTransform()->Position();
    Engine::PointerEventData e = At({cancel.x + 30.0f, cancel.y + 20.0f}); // 36 from the mark
    ui->OnItemButtonDragging(e);
    ui->UseItemEnd();
    EXPECT_TRUE(ui->NeedReset());
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(camera.locked);

    // The slot gives the item back and clears the flag; a plain tap then uses it.
    ui->SetNeedReset(false);
    // Setting the item again turns the slider back on, which UseItemEnd had switched off, so the
    // second press is aimed too.
    ui->SetItem(bomb);
    ui->UseItemStart();
    ui->UseItemEnd();
    EXPECT_FALSE(ui->NeedReset());
    EXPECT_EQ(releases, 2);
}

// Without an item OnUseItemStart refuses the press, _itemStartedPress stays false, and UseItemEnd
// returns before it reaches the event.
TEST_F(GameUIManagerTest, ThePressWithoutAnItemInvokesNoRelease)
{
    Level();
    GameUIManager* ui = Start();
    int releases = 0;
    input->onItemEndPress.Add([&releases]() { ++releases; });
    ui->UseItemStart();
    ui->UseItemEnd();
    EXPECT_EQ(releases, 0);
}

// The level's type is what switches OnItemButtonDragging to its sideways branch. {50, 70} gives 50
// * 0.9 = 45 degrees with the 70 ignored; {-250, 0} is cut to 100 and gives -90.
TEST_F(GameUIManagerTest, TheCannonHuntAimsSideways)
{
    Level<CorvidGameFlowManager_CannonHunt_UnBalanceGroup>(GameFlowType::Hunt);
    LockCamera camera;
    ICameraBinding::SetInstance(&camera);
    GameUIManager* ui = Start();
    ui->SetItem(Item(GearItemType::Bomb, true));
    ui->UseItemStart();
    Drag({50.0f, 70.0f});
    EXPECT_NEAR(ui->Angle(), 45.0f, 1e-3f);
    EXPECT_NEAR(ui->MoveButton->GetTransform()->Position().y, RingCentre().y, 1e-3f);
    EXPECT_NEAR(ui->PropButtonVerticalRatio(), 0.5f, 1e-5f);
    Drag({-250.0f, 0.0f});
    EXPECT_NEAR(ui->Angle(), -90.0f, 1e-3f);
}

TEST_F(GameUIManagerTest, EqualOffsetLimitsGiveAPressRatioOfZero)
{
    Level();
    LockCamera camera;
    ICameraBinding::SetInstance(&camera);
    GameUIManager* ui = Start();
    // Set before the press, which is when the ratio is worked out. With a span of 0 the formula
    // would be -40 / 0, an infinite ratio.
    ui->_itemButtonOffsetLimitMin = {0.0f, 40.0f};
    ui->_itemButtonOffsetLimitMax = {0.0f, 40.0f};
    ui->SetItem(Item(GearItemType::Bomb, true));
    ui->UseItemStart();
    EXPECT_EQ(ui->PropButtonVerticalRatio(), 0.0f);
}

// The item has to be set before the cool-down, because ResetItemCD looks up the held item's type.
// The shoe makes the button untouchable and the bomb does not. 30 frames are half way through the
// second; 70 are past it, and the button takes touches again.
TEST_F(GameUIManagerTest, ASpeedShoeCoolDownMakesTheButtonUntouchable)
{
    Level();
    GameUIManager* ui = Start();
    Engine::CanvasGroup* group = ui->ItemButton->GetComponent<Engine::CanvasGroup>();
    struct Case
    {
        GearItemType type;
        bool raycast;
        bool touchableDuring;
    };
    const Case cases[] = {
        {GearItemType::UnLtdAcceleratedShoe, true, false},
        {GearItemType::UnLtdBomb, false, true},
    };
    for (const Case& c : cases)
    {
        ui->SetItem(Item(c.type, false));
        ui->SetItemCd(1.0f, c.raycast);
        EXPECT_EQ(ui->ItemCdImage->RaycastTarget(), c.raycast);
        Frames(30);
        EXPECT_EQ(group->blocksRaycasts, c.touchableDuring) << static_cast<int>(c.type);
        Frames(40);
        EXPECT_TRUE(group->blocksRaycasts);
        EXPECT_FALSE(ui->ItemCdImage->GetSceneObject()->ActiveSelf());
    }
}

// ---------------- clock ----------------

TEST_F(GameUIManagerTest, TheClockReadsMinutesAndSeconds)
{
    Level();
    LevelRow(2);
    GameUIManager* ui = Start();
    // 754 s is 12 min 34 s; its four digits all differ, so a label fed from the wrong place would
    // show.
    ui->UpdateGameTime(754);
    EXPECT_EQ(Label(ui->_gameCountingDownText), "12:34");
    EXPECT_EQ(Label(ui->_gameCountingTenDigitsSecond), "1");
    EXPECT_EQ(Label(ui->_gameCountingSingleDigitSecond), "2");
    EXPECT_EQ(Label(ui->_gameCountingSingleDigitMin), "3");
    EXPECT_EQ(Label(ui->_gameCountingTenDigitsMin), "4");
    EXPECT_EQ(Label(ui->_gameCountingTimeText), "754");
    EXPECT_EQ(ui->LevelTime(), 754);
}

// 45 is the first value and so the total. ShowGameTime 3 acts at exactly 30, hence the check at
// 31. At 0 the hand has turned 100 * 3.6 = 360 degrees, where a quaternion's w is cos(180) = -1;
// the sign is dropped because both signs stand for the same rotation.
TEST_F(GameUIManagerTest, AFirstValueOf45WarnsAtThirtyAndTurnsTheHandAFullTurn)
{
    Level();
    LevelRow(3);
    GameUIManager* ui = Start();
    ui->GameTimeGo->SetActive(false);
    ui->UpdateGameTime(45);
    EXPECT_FLOAT_EQ(ui->_gameEndTimeImage->FillAmount(), 1.0f);
    ui->UpdateGameTime(31);
    EXPECT_FALSE(ui->GameTimeGo->ActiveSelf());
    ui->UpdateGameTime(30);
    EXPECT_TRUE(ui->GameTimeGo->ActiveSelf());
    ui->UpdateGameTime(0);
    EXPECT_FLOAT_EQ(ui->_gameEndTimeImage->FillAmount(), 0.0f);
    const Engine::Quaternion turned = ui->_pointerImage->GetTransform()->LocalRotation();
    EXPECT_NEAR(std::fabs(turned.w), 1.0f, 1e-5f) << "360 degrees";
}

// Runs the same countdown with ShowGameTime 2 and 1. With 2 the end text appears at 9, not at 10,
// and at 0 it is hidden while its label still takes the 0. With 1 it stays hidden throughout.
TEST_F(GameUIManagerTest, TheLastTenSeconds)
{
    struct Case
    {
        int show;
        bool beats;
    };
    for (const Case c : {Case{2, true}, Case{1, false}})
    {
        Level();
        LevelRow(c.show);
        GameUIManager* ui = Start();
        ui->UpdateGameTime(12);
        ui->UpdateGameTime(10);
        EXPECT_FALSE(ui->_gameEndTimeText->GetSceneObject()->ActiveSelf());
        ui->UpdateGameTime(9);
        EXPECT_EQ(ui->_gameEndTimeText->GetSceneObject()->ActiveSelf(), c.beats) << c.show;
        if (c.beats)
        {
            EXPECT_EQ(Label(ui->_gameEndTimeText), "9");
            EXPECT_FALSE(ui->_gateTime->ActiveSelf());
        }
        for (int gt = 8; gt >= 0; --gt)
            ui->UpdateGameTime(gt);
        EXPECT_FALSE(ui->_gameEndTimeText->GetSceneObject()->ActiveSelf());
        if (c.beats)
        {
            EXPECT_EQ(Label(ui->_gameEndTimeText), "0");
        }
        // Takes the screen down so that the second case builds its own, with a total of its own.
        Engine::Object::DestroyImmediate(hud.root);
    }
}

// OnGameTime stops at the error, but the labels are written before that call, so 65 still reads
// 01:05. The listener counts lines that contain kNoLevelRowLine, so other log output does not
// disturb the result.
TEST_F(GameUIManagerTest, NoLevelRowLogsAndStillDraws)
{
    Level();
    GameUIManager* ui = Start();
    controller->ModeController().GameMode = GameMode::Relax;
    controller->ModeController().SceneId = 99;
    int logged = 0;
    const int handle = Engine::Log::AddMainThreadListener(
        [&logged](std::string_view m, std::string_view, Engine::LogKind)
        { logged += m.find(GameUIManager::kNoLevelRowLine) != std::string_view::npos ? 1 : 0; });
    ui->UpdateGameTime(65);
    // Removed as soon as the call is over, since the listener writes to a local of this test.
    Engine::Log::RemoveListener(handle);
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(Label(ui->_gameCountingDownText), "01:05");
}

// The ring is preset to 0.5 so that an untouched fill can be told from a written one. The total is
// still 0 afterwards, so 40 becomes the total and fills the ring.
TEST_F(GameUIManagerTest, AFirstTimeOfZeroLeavesRingAndHand)
{
    Level();
    LevelRow(2);
    GameUIManager* ui = Start();
    ui->_gameEndTimeImage->SetFillAmount(0.5f);
    ui->UpdateGameTime(0);
    EXPECT_FLOAT_EQ(ui->_gameEndTimeImage->FillAmount(), 0.5f);
    EXPECT_TRUE(std::isfinite(ui->_pointerImage->GetTransform()->LocalRotation().w));
    ui->UpdateGameTime(40);
    EXPECT_FLOAT_EQ(ui->_gameEndTimeImage->FillAmount(), 1.0f);
}

// The bar starts at 0.06 and adds 0.88 times the share: 2 of 3 gives about 0.647. A maximum of 0
// leaves the bare 0.06, with no division.
TEST_F(GameUIManagerTest, TheItemBarBeatsTheCountAndColoursTheEnds)
{
    Level();
    GameUIManager* ui = Start();
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "heartbeat";
    clip->length = 0.5f;
    Engine::ClipAnimation* count = hud.bar->TextmoleculeAnimation.Get();
    count->AddClip(clip);
    Engine::ClipAnimation* maximum = hud.bar->GetSceneObject()->AddComponent<Engine::ClipAnimation>();
    maximum->AddClip(clip);
    hud.bar->TextdenominatorAnimation = maximum;

    ui->SetPropNum(1, 3);
    EXPECT_TRUE(hud.bar->GetSceneObject()->ActiveSelf());
    // One second outlasts the 0.5 s clip, so a beat seen later comes from the second call. That
    // call keeps the maximum at 3, and the maximum's text does not beat.
    Frames(60);
    ui->SetPropNum(2, 3);
    EXPECT_TRUE(count->IsPlaying());
    EXPECT_FALSE(maximum->IsPlaying());
    EXPECT_NEAR(hud.bar->_progressBar->FillAmount(), 0.06f + 0.88f * 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(hud.bar->_textPropNum->GetText(), "2");
    EXPECT_EQ(hud.bar->_textPropMaxNum->GetText(), "3");

    ui->SetPropNum(3, 3);
    EXPECT_EQ(hud.bar->_textPropNum->GetColor(), hud.bar->_textFullColor);
    ui->SetPropNum(0, 3);
    EXPECT_EQ(hud.bar->_textPropTmp->GetColor(), Engine::Color::Red());

    // No maximum: the numbers over an empty bar.
    ui->SetPropNum(2, 0);
    EXPECT_EQ(hud.bar->_textPropNum->GetText(), "2");
    EXPECT_NEAR(hud.bar->_progressBar->FillAmount(), 0.06f, 1e-6f);
}

// Calls made through the interfaces must end in the same screen and camera the test holds.
// Destroying the root has to clear them at once, or a caller could keep reaching for a screen that
// is gone.
TEST_F(GameUIManagerTest, TheLowerLayersReachTheInterfaceWhileItLives)
{
    Level();
    LockCamera camera;
    ICameraBinding::SetInstance(&camera);
    GameUIManager* ui = Start();
    EXPECT_EQ(IItemAimInput::Current(), ui);
    IWalkerPresentation* walker = IWalkerPresentation::Current();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->Joystick(), static_cast<IJoystick*>(hud.stick));
    EXPECT_TRUE(walker->HasFollowCamera());
    walker->DeadZoneOut();
    EXPECT_EQ(camera.deadZoneOuts, 1);
    walker->SetAttackCD(1.0f);
    EXPECT_TRUE(ui->AttackCdRunning());
    // Goes in through the hunt interface and is read back through the player's input: AttackStart
    // drops the press because the flag is off.
    IHuntPresentation::Current()->SetAttackEnable(false);
    ui->AttackStart();
    EXPECT_FALSE(input->IsAttackKeyPressing());

    Engine::Object::DestroyImmediate(hud.root);
    EXPECT_EQ(GameUIManager::singleton(), nullptr);
    EXPECT_EQ(IItemAimInput::Current(), nullptr);
    EXPECT_EQ(IWalkerPresentation::Current(), nullptr);
    EXPECT_EQ(IHuntPresentation::Current(), nullptr);
}

// A level presentation the process put in place before the screen came up.
class EarlierBulbPresentation final : public IBulbPresentation
{
public:
    void SetJumpAndAttackButtons(bool) override {}
    void FollowLocalCharacter() override {}
    void ShowLevelTimer() override {}
};

// Also records calls that LockCamera leaves to the interface's own versions: the transform a reset
// was given, and how often following and locking were asked for.
class FollowCamera final : public LockCamera
{
public:
    void ResetCamera(Engine::Transform& savePoint) override { resetTo = &savePoint; }
    void FollowAndLookAtPlayer() override { ++follows; }
    void LockCamera() override { ++locks; }
    Engine::Transform* resetTo = nullptr;
    int follows = 0;
    int locks = 0;
};

class BattlePresentationTest : public GameUIManagerTest
{
protected:
    // The parts the plain screen leaves out: the medal popup, the ink overlay, the see-through overlay.
    GameUIManager* StartWithPopups()
    {
        // The extra parts are hung under the root and assigned before it is activated. They start
        // hidden, so a visible state later on comes from the call under test.
        hud = BuildHud(canvas);
        GameUIManager* ui = hud.ui;
        Engine::SceneObject* medal = HudRect(hud.root, "Medal", {960.0f, 540.0f}, {400.0f, 400.0f});
        medal->AddComponent<MedalUI>();
        medal->SetActive(false);
        ui->MedalUIObject = medal;
        ui->InkImage = HudWidget<Engine::Image>(hud.root, "Ink", {960.0f, 540.0f}, {1920.0f, 1080.0f});
        ui->InkImage->GetSceneObject()->SetActive(false);
        ui->perspectiveUI = HudRect(hud.root, "SeeThrough", {960.0f, 540.0f}, {1920.0f, 1080.0f});
        ui->perspectiveUI->SetActive(false);
        hud.root->SetActive(true);
        Frames(1);
        return ui;
    }
    // Looks at the hierarchy, so an overlay under a hidden parent does not count as visible.
    static bool Active(const Engine::Ref<Engine::Image>& image)
    {
        return image.Get() != nullptr && image->GetSceneObject()->ActiveInHierarchy();
    }
    Engine::SceneObject* Child(const Engine::Ref<Engine::Button>& button, const char* path) const
    {
        Engine::Transform* t = button->GetTransform()->Find(path);
        return t != nullptr ? t->GetSceneObject() : nullptr;
    }
    // Every seam the screen takes, as its current implementation.
    static std::vector<const void*> Seams()
    {
        // Read afresh on each call, because tests compare the state before and after the screen is
        // destroyed.
        return {ICharacterPresentation::Current(), IItemSlotPresentation::Current(),
                IItemPresentation::Current(),      IStatusItemPresentation::Current(),
                IItemBattlePresentation::Current(), IRacePresentation::Current(),
                ITerritoryEffects::Current(),      IWalkerPresentation::Current(),
                IHuntPresentation::Current(),      ICannonHuntPresentation::Current(),
                IBulbPresentation::Current()};
    }
};

// One screen serves the whole table and the rows run in order, so some build on earlier ones: the
// ink rows follow one overlay through fade, return and removal, and the bulb row shows the buttons
// the cannon row hid. A new row must fit the state left by the one before it.
TEST_F(BattlePresentationTest, EachSeamCallChangesTheScreen)
{
    Level();
    FollowCamera camera;
    ICameraBinding::SetInstance(&camera);
    Png("btnskill_duck", Engine::Color::Blue());
    Png("Icon_Power2", Engine::Color::Red());
    GameUIManager* ui = StartWithPopups();
    for (const void* seam : Seams())
        ASSERT_NE(seam, nullptr);
    ICharacterPresentation& character = *ICharacterPresentation::Current();
    MedalUI* medal = ui->MedalUIObject->GetComponent<MedalUI>();
    Engine::SceneObject* attackEffect = Child(ui->AttackButton, "SlideOveref");
    Engine::SceneObject* jumpEffect = Child(ui->JumpButton, "SlideOveref");
    Engine::SceneObject* attackSkill = Child(ui->AttackButton, "icon/skillicon");
    Engine::SceneObject* jumpSkill = Child(ui->JumpButton, "icon/skillicon");
    ASSERT_TRUE(attackEffect && jumpEffect && attackSkill && jumpSkill);
    auto shown = [](const Engine::SceneObject* o) { return o->ActiveInHierarchy(); };

    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::function<bool()> changed;
    };
    // Rows that need time run their frames inside call: half of the 1 s ink fade leaves the
    // overlay visible below alpha 0.9, and 70 frames finish it with alpha back at 1. The icon fade
    // has a duration of 0, which takes effect without a frame.
    const Case cases[] = {
        {"attack skill icon", [&] { character.SetAttackSkillSprite("btnskill_duck"); },
         [&] {
             return ui->GetAttackSkillNormalSprite() != nullptr &&
                    character.GetAttackSkillNormalSprite() == "btnskill_duck";
         }},
        {"jump skill icon", [&] { character.SetJumpSkillSprite("btnskill_duck"); },
         [&] { return character.GetJumpSkillNormalSprite() == "btnskill_duck"; }},
        {"attack skill icon hidden", [&] { character.SetAttackSkillIconVisible(false); },
         [&] { return !shown(attackSkill); }},
        {"jump skill icon hidden", [&] { character.SetJumpSkillIconVisible(false); },
         [&] { return !shown(jumpSkill); }},
        {"attack button effect", [&] { character.PlayAttackBtnEffect(true); }, [&] { return shown(attackEffect); }},
        {"jump button effect", [&] { character.PlayJumpBtnEffect(true); }, [&] { return shown(jumpEffect); }},
        {"jump icon fade", [&] { character.JumpBtnCrossFadeAlpha(0.25f, 0.0f); },
         [&] { return jumpSkill->GetComponent<Engine::Image>()->GetColor().a == 0.25f; }},
        {"medal popup queue", [&] { character.OpenMedalUI("Medal_36", "first hit", "1"); },
         [&] { return medal->HasOpen() && medal->Queue().size() == 1 && medal->Queue().front().image == "Medal_36"; }},
        {"ink shown", [&] { character.ShowInkImage(true); }, [&] { return Active(ui->InkImage); }},
        {"ink fading", [&] { character.CleanInkImage(1.0f); Frames(30); },
         [&] { return Active(ui->InkImage) && ui->InkImage->GetColor().a < 0.9f; }},
        {"ink shown again at its own colour", [&] { character.ShowInkImage(true); },
         [&] { return Active(ui->InkImage) && ui->InkImage->GetColor().a == 1.0f; }},
        {"ink cleaned", [&] { character.CleanInkImage(1.0f); Frames(70); },
         [&] { return !Active(ui->InkImage) && ui->InkImage->GetColor().a == 1.0f; }},
        {"ink cleaned at once", [&] { character.ShowInkImage(true); character.CleanInkImage(0.0f); },
         [&] { return !Active(ui->InkImage); }},
        {"icon found", [] {}, [&] { return character.LoadIconSp("btnskill_duck") == "btnskill_duck"; }},
        {"icon missing", [] {}, [&] { return character.LoadIconSp("btnskill_none").empty(); }},
        {"camera reset to the character", [&] { character.ResetCamera(local->GetTransform()); },
         [&] { return camera.resetTo == local->GetTransform(); }},
        {"race item count", [&] { IRacePresentation::Current()->SetPropNum(2, 3); },
         [&] { return hud.bar->_textPropNum->GetText() == "2" && hud.bar->_textPropMaxNum->GetText() == "3"; }},
        {"item battle count", [&] { IItemBattlePresentation::Current()->SetItemNum(1, 4); },
         [&] { return hud.bar->_textPropNum->GetText() == "1" && hud.bar->_textPropMaxNum->GetText() == "4"; }},
        {"item battle icon", [&] { IItemBattlePresentation::Current()->SetItemIcon("Icon_Power2"); },
         [&] { return ui->ItemImage->GetSprite() != nullptr && ui->ItemImage->GetSprite()->name == "Icon_Power2"; }},
        {"item cool-down blocking touches", [&] { IItemPresentation::Current()->SetItemCd(2.0f, true); },
         [&] { return Active(ui->ItemCdImage) && ui->ItemCdImage->RaycastTarget(); }},
        {"item battle cool-down keeps the button", [&] { IItemBattlePresentation::Current()->StartCoolDown(2.0f); },
         [&] { return Active(ui->ItemCdImage) && !ui->ItemCdImage->RaycastTarget(); }},
        {"cancelled aim read", [&] { ui->SetNeedReset(true); },
         [&] { return IItemSlotPresentation::Current()->NeedReset(); }},
        {"cancelled aim cleared", [&] { IItemSlotPresentation::Current()->ClearNeedReset(); },
         [&] { return !ui->NeedReset(); }},
        {"see-through overlay", [&] { IStatusItemPresentation::Current()->SetPerspectiveUI(true); },
         [&] { return ui->perspectiveUI->ActiveInHierarchy(); }},
        {"hunt attack button", [&] { IHuntPresentation::Current()->SetAttackEnable(false); },
         [&] { return !ui->AttackButton->IsInteractable(); }},
        {"cannon buttons", [&] { ICannonHuntPresentation::Current()->SetJumpAndAttackButtons(false); },
         [&] { return !ui->EnableJump() && !ui->EnableAttack(); }},
        {"cannon camera locked",
         [&] { ICannonHuntPresentation::Current()->LockCannonCamera(8.0f, 5.0f, 2.0f, {0.0f, 0.5f, 0.0f}); },
         [&] { return camera.locks == 1; }},
        {"bulb buttons", [&] { IBulbPresentation::Current()->SetJumpAndAttackButtons(true); },
         [&] { return ui->EnableJump() && ui->EnableAttack(); }},
        {"bulb camera", [&] { IBulbPresentation::Current()->FollowLocalCharacter(); },
         [&] { return camera.follows == 1; }},
    };
    for (const Case& c : cases)
    {
        // Names the row in a failure message, since the same expectation line serves the whole
        // table.
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_TRUE(c.changed());
    }

    // Nothing taken from the screen above may be used past this point; the interface getters are
    // asked again instead.
    Engine::Object::DestroyImmediate(hud.root);
    for (const void* seam : Seams())
        EXPECT_EQ(seam, nullptr);
}

// The spawner sits on the character, not on the screen, so the call has to find it from the scene
// object it is given. The spawn fills instance and the destroy empties it.
TEST_F(BattlePresentationTest, EffectsStillReachTheCharactersSpawner)
{
    Level();
    std::ofstream(folder / "Effect_Dash") << R"({"root": {"id": 1, "name": "Effect_Dash", "components": []}})";
    PlayerEffectSpawn* spawner = local->GetSceneObject()->AddComponent<PlayerEffectSpawn>();
    spawner->dash.effect = "Effect_Dash";
    spawner->dash.attach = true;
    Start();
    ASSERT_NE(IStatusItemPresentation::Current(), nullptr);
    IStatusItemPresentation::Current()->SpawnDashEffect(*local->GetSceneObject());
    EXPECT_NE(spawner->dash.instance.Get(), nullptr);
    IStatusItemPresentation::Current()->DestroyDashEffect(*local->GetSceneObject());
    EXPECT_EQ(spawner->dash.instance.Get(), nullptr);
}

// A screen must leave a place that is already taken, both when it starts and when it is destroyed,
// while it still takes and gives up the race one.
TEST_F(BattlePresentationTest, AnEarlierPresentationKeepsItsSeam)
{
    Level();
    EarlierBulbPresentation earlier;
    IBulbPresentation::SetCurrent(&earlier);
    Start();
    EXPECT_EQ(IBulbPresentation::Current(), &earlier);
    EXPECT_NE(IRacePresentation::Current(), nullptr);
    Engine::Object::DestroyImmediate(hud.root);
    EXPECT_EQ(IBulbPresentation::Current(), &earlier);
    EXPECT_EQ(IRacePresentation::Current(), nullptr);
    // earlier ends with this test, so the static pointer must not keep its address.
    IBulbPresentation::SetCurrent(nullptr);
}

// The runtime type is set before the screen starts, which is when the interfaces would be taken.
// The screen itself still comes up; it just leaves them empty.
TEST_F(BattlePresentationTest, ABattleServerInstallsNothing)
{
    Level();
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    ASSERT_NE(Start(), nullptr);
    for (const void* seam : Seams())
        EXPECT_EQ(seam, nullptr);
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{
// An engine component as well as a camera, so destroying its scene object ends it while the
// binding has not been told.
class CameraComponent : public Engine::Component, public LockCamera
{
};

// The press and the release run with no camera at all, so the lock and unlock steps have to be
// skipped without stopping the press.
TEST_F(GameUIManagerTest, AFollowCameraThatIsGoneIsNotCalled)
{
    Level();
    auto* camera = Engine::SceneObject::Create("Camera")->AddComponent<CameraComponent>();
    ICameraBinding::SetInstance(camera);
    Engine::Object::DestroyImmediate(camera->GetSceneObject());
    EXPECT_EQ(ICameraBinding::instance(), nullptr) << "nothing cleared it, yet it reads as absent";
    GameUIManager* ui = Start();
    ui->SetItem(Item(GearItemType::Bomb, true));
    ui->UseItemStart();
    ui->UseItemEnd();
    EXPECT_FALSE(ui->ItemPressed());
}

// Opening again, even with an empty address, must keep the one tip already on the character. The
// template is inactive with its root at height 2.5, so the test checks both that the tip is
// activated and that its offset is kept.
TEST_F(GameUIManagerTest, TheItemTipIsMadeOnceRidesOnTheCharacterAndGoesWithTheLevel)
{
    Level();
    Start();
    Png("tip_power", Engine::Color(1, 0.4f, 0.2f, 1));
    std::ofstream(folder / "tip_template.json") << R"({"root": {"id": 1, "name": "tip", "active": false,
        "transform": {"position": [0, 2.5, 0]},
        "components": [{"type": "PropsTips", "id": 2, "fields": {"_propIconImg": {"ref": 4}, "PowerSprite": "tip_power"}}],
        "children": [{"id": 3, "name": "icon", "components": [{"type": "RectTransform", "id": 5}, {"type": "Image", "id": 4}]}]}})";
    BattlePresentation* screen = GameUIManager::ScreenPresentation();
    ASSERT_NE(screen, nullptr);
    auto tips = [&] { return local->GetSceneObject()->GetComponentsInChildren<PropsTips>(true); };

    screen->OpenPropTips(*local, "tip_template.json", 0, 3.0f);
    ASSERT_EQ(tips().size(), 1u);
    PropsTips* tip = tips()[0];
    EXPECT_TRUE(tip->GetSceneObject()->ActiveSelf());
    EXPECT_NEAR(tip->GetTransform()->LocalPosition().y, 2.5f, 1e-4f) << "over the character's head";
    screen->OpenPropTips(*local, "tip_template.json", 0, 3.0f);
    EXPECT_EQ(tips().size(), 1u) << "one tip, set again";
    screen->OpenPropTips(*local, "", 0, 3.0f);
    EXPECT_EQ(tips().size(), 1u);

    screen->DestroyPropTips();
    // One frame lets the destruction take effect before the tips are counted.
    Frames(1);
    EXPECT_TRUE(tips().empty());
    // A second call with no tip left has to pass without effect.
    screen->DestroyPropTips();
}

} // namespace
} // namespace Wobbly::Testing
