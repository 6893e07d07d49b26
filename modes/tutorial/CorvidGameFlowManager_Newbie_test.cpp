// The tutorial flow over rooms made in code: where it starts for a saved progress, how Process and
// ForceProcess move the script, the player's turn towards a target, the lock and unlock grants, the end
// without a local player, and the mended waits (a lock before the presenter, a guide that never stops).
#include "modes/tutorial/CorvidGameFlowManager_Newbie.h"

#include "engine/loop/LogCapture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/hotfix/AppdomainManager.h"
#include "framework/hotfix/ScriptTypes.h"
#include "modes/tutorial/NewbieTestSupport.h"
#include "player/walker/AdvancedWalkerController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{
using FrameWork::AppdomainManager;

// The script assembly's user-guide type: the saved progress and the saves made.
class SavedProgress : public FrameWork::ScriptObject
{
public:
    // Static because the script class binds plain static functions. The values outlive a test, so
    // Bridge sets both again before they are used.
    static inline int32_t progress = 0;
    static inline std::vector<uint32_t> saves;
    static void Save(uint32_t value) { saves.push_back(value); }
    static int32_t Current() { return progress; }
    static void Declare(FrameWork::ScriptClass<SavedProgress>& c)
    {
        c.Static("ServerSetUserGuideProgress", &SavedProgress::Save)
            .Static("GetCurrentProgress", &SavedProgress::Current);
    }
};

// Adds the script side to the room fixture. A test that wants a saved progress calls Bridge before
// MakeFlow and then runs frames, as the first step is reported while the frames run; without
// Bridge the flow has no script domain to ask.
class NewbieFlowTest : public NewbieFixture
{
protected:
    void TearDown() override
    {
        // The registered type, the hooks and the script runtime are reached through static calls,
        // so they would carry over into the next test if they were not undone here.
        FrameWork::ScriptTypes::Unregister(AppdomainManager::kUserGuideType);
        AppdomainManager::ResetHooks();
        FrameWork::ScriptRuntimeHelper::Reset();
        NewbieFixture::TearDown();
    }
    // The hot-fix bridge, its domain serving the saved progress.
    void Bridge(int32_t progress)
    {
        SavedProgress::progress = progress;
        SavedProgress::saves.clear();
        FrameWork::ScriptTypes::Register<SavedProgress>(AppdomainManager::kUserGuideType);
        AppdomainManager::ResetHooks();
        FrameWork::ScriptRuntimeHelper::Reset();
        auto* bridge = Engine::SceneObject::Create("GameStart")->AddComponent<AppdomainManager>();
        // The manifest is the marker line followed by the type's name on its own line, passed as
        // raw bytes. The registration above uses the same constant, so the two names stay equal.
        const std::string text = std::string(FrameWork::BuiltInScriptDomain::kManifestMarker) + "\n" +
                                 AppdomainManager::kUserGuideType + "\n";
        const std::vector<uint8_t> manifest(text.begin(), text.end());
        ASSERT_TRUE(bridge->Register(&manifest, nullptr));
    }
    static float Yaw(const Engine::SceneObject& object)
    {
        // Heading on the ground plane in degrees, 0 along +z and growing towards +x: a forward of
        // (1, 0, 0) gives atan2(1, 0), about 1.5708, times 57.29578, which is 90.
        const Engine::Vector3 f = object.GetTransform()->Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

// ---------------- where the tutorial starts ----------------

struct ResumeCase
{
    const char* name;
    int32_t progress;
    int32_t firstStep;
    // Per room: v visible and played through (skipped), s skipped and hidden, h hidden, d visible with its
    // start point off, o left as it is.
    const char* rooms;
};

class NewbieResumeTest : public NewbieFlowTest, public ::testing::WithParamInterface<ResumeCase>
{
};

TEST_P(NewbieResumeTest, TheSavedProgressSkipsHidesOrKeepsTheRoomsAndPicksTheFirstStep)
{
    const ResumeCase& c = GetParam();
    Bridge(c.progress);
    MakeFlow(5);
    Frames(60);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), c.firstStep);
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        NewbieRoom& room = *rooms[i];
        const bool startOn = room.playerStartPoint.Get()->GetSceneObject()->ActiveSelf();
        switch (c.rooms[i])
        {
        case 'v':
            EXPECT_TRUE(Visible(room) && room.Exited()) << "room " << i;
            break;
        case 's':
            EXPECT_TRUE(!Visible(room) && room.Exited()) << "room " << i;
            break;
        case 'h':
            EXPECT_TRUE(!Visible(room) && !room.Exited() && !startOn) << "room " << i;
            break;
        case 'd':
            EXPECT_TRUE(Visible(room) && !room.Exited() && !startOn) << "room " << i;
            break;
        default:
            EXPECT_TRUE(Visible(room) && room.Entered() && !room.Exited()) << "room " << i;
        }
    }
    const bool resumed = c.firstStep != CorvidGameFlowManager_Newbie::kFirstStep;
    EXPECT_EQ(presenter.Called("TextStart"), !resumed);
    EXPECT_EQ(presenter.Called("TextHide"), resumed);
    EXPECT_TRUE(camera->GetSceneObject()->ActiveSelf()) << "on again once the room is in";
    if (resumed)
    {
        ASSERT_FALSE(hud.cameras.empty());
        EXPECT_EQ(hud.cameras, (std::vector<bool>{false, true}))
            << "off first when resuming, on once entered";
    }
    else
        EXPECT_TRUE(hud.cameras.empty());
    // The guide starts on the start room's first road point.
    ASSERT_NE(GuideInput(), nullptr);
    // Turns the first step into the start room's index. For 12001 it is 2000 / 1000 - 1 = 1 and
    // for 15001 it is 5000 / 1000 - 1 = 4; 10001 gives 0 with nothing taken off, because no case
    // starts at 11001. The rooms stand 100 apart on x, so the guide is expected at 100 and at 400.
    const int32_t start = (c.firstStep - 10001) / 1000 - (c.firstStep == 10001 ? 0 : 1);
    EXPECT_NEAR(flow->guideObject.Get()->GetTransform()->Position().x, 100.0f * static_cast<float>(start),
                0.01f);
}

// The letters show how passed rooms differ: with progress 1, room 0 stays visible, while with
// progress 3, rooms 0 to 2 are hidden. The two values out of range behave like the nearest room,
// -4 like progress 0 and 9 like the last of the five rooms.
INSTANTIATE_TEST_SUITE_P(Cases, NewbieResumeTest,
                         ::testing::Values(ResumeCase{"new_player", 0, 10001, "odhhh"},
                                           ResumeCase{"room_1", 1, 12001, "vohhh"},
                                           ResumeCase{"room_3", 3, 14001, "sssoh"},
                                           ResumeCase{"below_range", -4, 10001, "odhhh"},
                                           ResumeCase{"above_range", 9, 15001, "sssso"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewbieFlowTest, WithoutTheBridgeTheEditorsStartRoomStaysAndNothingIsSaved)
{
    MakeFlow(2);
    Frames(60);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10001);
    flow->Save(1); // no bridge: nothing to fail
}

TEST_F(NewbieFlowTest, ARoomsLastStepSavesTheNextRoomBeforeLeaving)
{
    // Progress 1 starts in room 1, whose last step is 12017. That step saves 2, the next room's
    // index, and the save is looked for after five frames, long before the 180 more that the exit
    // and the move on to 13001 are given.
    Bridge(1);
    MakeFlow(3);
    Frames(30);
    flow->Process(12017);
    Frames(5);
    EXPECT_EQ(SavedProgress::saves, (std::vector<uint32_t>{2}));
    Frames(180);
    EXPECT_TRUE(rooms[1]->Exited());
    EXPECT_EQ(flow->currentIndex, 13001) << "forced into the next room";
}

// ---------------- the script's position ----------------

TEST_F(NewbieFlowTest, ProcessOnlyEverRaisesAndSideDialoguesKeepThePosition)
{
    MakeFlow(2);
    Frames(60);
    steps.clear();
    flow->Process(12007);
    EXPECT_EQ(flow->currentIndex, 12007);
    // A lower step and an equal one are both ignored: the position stays at 12007, and 12005 is
    // not reported, as counted below.
    flow->Process(12005);
    flow->Process(12007);
    EXPECT_EQ(flow->currentIndex, 12007);
    // 88002 is the larger number, yet a side dialogue must not become the position: if it did,
    // Process would ignore the room steps after it, since those numbers are lower.
    flow->ForceProcess(88002);
    Frames(3);
    EXPECT_EQ(flow->currentIndex, 12007);
    EXPECT_TRUE(presenter.Called("Show 88002"));
    EXPECT_FALSE(flow->characterEndLastDialog) << "held until the dialogue is closed";
    presenter.Tap();
    EXPECT_TRUE(flow->characterEndLastDialog);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 12005), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 88002), 1);

    // A main step forced lowers the position (the item loops of the last room).
    flow->ForceProcess(12003);
    EXPECT_EQ(flow->currentIndex, 12003);
}

TEST_F(NewbieFlowTest, SideDialogueWhileTheCharactersAreHiddenShowsAndReportsNothing)
{
    MakeFlow(2);
    Frames(60);
    for (const bool visible : {false, true})
    {
        flow->canResumeSkin = visible;
        presenter.calls.clear();
        steps.clear();
        flow->ForceProcess(88003);
        Frames(2);
        EXPECT_EQ(presenter.Called("Show 88003"), visible);
        EXPECT_EQ(steps, visible ? std::vector<int32_t>{88003} : std::vector<int32_t>{});
    }
}

TEST_F(NewbieFlowTest, UnknownStepsEndWithoutAReport)
{
    MakeFlow(2);
    Frames(60);
    steps.clear();
    // The numbers lie past the known ranges: 12018 follows room 1's last step 12017, 16000 comes
    // after the last room's steps, and 88004 after the side dialogues 88001 to 88003.
    for (const int32_t step : {12018, 16000, 88004})
        flow->ForceProcess(step);
    Frames(3);
    EXPECT_TRUE(steps.empty());
}

TEST_F(NewbieFlowTest, LevelEventsCallTheFlowWithTheirStep)
{
    MakeFlow(2);
    Frames(60);
    // The argument may be part of the signal's text or a separate number, and a signal such as
    // CharacterEnterLastStage takes none. An argument that is not a number and an unknown name
    // must both return false.
    EXPECT_TRUE(flow->OnSignal("Process 12006"));
    EXPECT_EQ(flow->currentIndex, 12006);
    EXPECT_TRUE(flow->OnSignal("ForceProcess", 88001));
    EXPECT_EQ(flow->currentIndex, 12006);
    EXPECT_TRUE(flow->OnSignal("CharacterEnterLastStage"));
    EXPECT_TRUE(flow->characterEnterLastStage);
    EXPECT_FALSE(flow->OnSignal("Process twelve"));
    EXPECT_FALSE(flow->OnSignal("Teleport", 3));

    // Through a level's event list with an authored argument.
    LevelEventList list;
    // The step has to be above 12006, where the signals left the position, as Process would
    // otherwise ignore it.
    list.listeners.push_back(
        {Engine::Ref<Engine::SceneObject>(flow->GetSceneObject()), "Process", true, 12008});
    list.Invoke();
    EXPECT_EQ(flow->currentIndex, 12008);
}

// ---------------- turning the player ----------------

struct TurnCase
{
    // Angle of the target from the player's forward, positive towards +x; `turned` is the yaw
    // after one call and `facing` is that call's return value.
    float targetDegrees;
    float turned;
    bool facing;
};

class NewbieTurnTest : public NewbieFlowTest, public ::testing::WithParamInterface<TurnCase>
{
};

TEST_P(NewbieTurnTest, TurnsAtMostFifteenDegreesAndSaysWhetherItFacesTheTarget)
{
    const TurnCase& c = GetParam();
    MakeFlow(1);
    Engine::SceneObject* local = flow->local.Get();
    const float radians = c.targetDegrees / 57.29578f;
    // The target lies 10 units out on the ground plane and 3 up; the expected yaw depends on the
    // ground angle alone. At 40 degrees one call turns 15 and returns false with 25 left; at 10
    // degrees it turns the whole way and returns true.
    const Engine::Vector3 target(10.0f * std::sin(radians), 3.0f, 10.0f * std::cos(radians));
    EXPECT_EQ(flow->TurnPlayerOnceToTarget(target), c.facing);
    EXPECT_NEAR(Yaw(*local), c.turned, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewbieTurnTest,
                         ::testing::Values(TurnCase{40.0f, 15.0f, false}, TurnCase{10.0f, 10.0f, true},
                                           TurnCase{-40.0f, -15.0f, false}, TurnCase{-14.0f, -14.0f, true}));

// ---------------- lock and unlock ----------------

struct GrantCase
{
    const char* name;
    bool move, jump, attack;
    // The highest grant found by the lock: 3 for attack, 2 for jump, 1 for move, -1 for none.
    int32_t state;
    // What the unlock grants back.
    bool moveAfter, jumpAfter, attackAfter;
};

class NewbieGrantTest : public NewbieFlowTest, public ::testing::WithParamInterface<GrantCase>
{
};

TEST_P(NewbieGrantTest, TheLockRecordsTheGrantsAndTheUnlockGivesThemBack)
{
    const GrantCase& c = GetParam();
    MakeFlow(1, true, false); // waits for the presenter: no step interferes
    Frames(2);
    flow->UIState = -1;
    hud.move = c.move;
    hud.jump = c.jump;
    hud.attack = c.attack;
    flow->LockPlayer();
    EXPECT_EQ(flow->UIState, c.state);
    EXPECT_FALSE(hud.move || hud.jump || hud.attack);
    // Without an argument the unlock goes by the state the lock recorded, not by the three flags,
    // which are off by now.
    flow->UnlockPlayer();
    EXPECT_EQ(hud.move, c.moveAfter);
    EXPECT_EQ(hud.jump, c.jumpAfter);
    EXPECT_EQ(hud.attack, c.attackAfter);
}

// One number stands for all three grants, so the round trip is exact when the grants build on each
// other. In attack_alone the lock records 3, and move and jump come back along with attack.
INSTANTIATE_TEST_SUITE_P(Cases, NewbieGrantTest,
                         ::testing::Values(GrantCase{"attack", true, true, true, 3, true, true, true},
                                           GrantCase{"attack_alone", false, false, true, 3, true, true, true},
                                           GrantCase{"jump", true, true, false, 2, true, true, false},
                                           GrantCase{"move", true, false, false, 1, true, false, false},
                                           GrantCase{"nothing", false, false, false, -1, false, false,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewbieFlowTest, UnlockWithAStateGrantsUpToIt)
{
    MakeFlow(1, true, false);
    Frames(2);
    for (const int32_t state : {0, 1, 2, 3})
    {
        hud.move = hud.jump = hud.attack = false;
        flow->UnlockPlayer(state);
        EXPECT_EQ(flow->UIState, state);
        EXPECT_EQ(hud.move, state >= 1) << state;
        EXPECT_EQ(hud.jump, state >= 2) << state;
        EXPECT_EQ(hud.attack, state >= 3) << state;
    }
}

// ---------------- the end ----------------

TEST_F(NewbieFlowTest, WithoutALocalPlayerAtTheEndNoFinishReportIsSent)
{
    MakeFlow(1, false);
    int finishReports = 0;
    // The hook holds a reference to the local counter, so it must not be called once this test has
    // returned.
    CorvidGameFlowManager_Newbie::OnFinishReported = [&](const Halberd::Battle::BattleFinishReq&)
    { ++finishReports; };
    flow->DoGameOver();
    EXPECT_EQ(finishReports, 0);
    EXPECT_EQ(steps, (std::vector<int32_t>{15020}));
}

// ---------------- mends ----------------

TEST_F(NewbieFlowTest, MendedTheFirstLockWithoutAPresenterSkipsTheHintsAndTheFlowWaitsForIt)
{
    hud.move = true;
    MakeFlow(2, true, false);
    Frames(30);
    EXPECT_FALSE(hud.move) << "locked";
    EXPECT_NE(GuideInput(), nullptr) << "the guide is made before the wait for the presenter";
    EXPECT_TRUE(steps.empty());
    ITextScriptPresenter::SetInstance(&presenter);
    Frames(60);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10001);
}

TEST_F(NewbieFlowTest, MendedAGuideThatNeverStopsIsPutBackOnItsRoadOnce)
{
    MakeFlow(2);
    Frames(60);
    GuideCharacterInput* guide = GuideInput();
    ASSERT_NE(guide, nullptr);
    rooms[0]->Enter(false); // the guide's road: points 0, 10 and 20 along x
    Engine::LogCapture log;
    steps.clear();
    flow->Process(12005); // guide next, wait stopped; nothing moves the guide
    // 150 frames of 0.1 seconds are 15 seconds, still within the wait's limit; the 60 after them
    // bring it to 21, past the limit. A different limit in the flow needs different counts here.
    Frames(150, 0.1f);
    EXPECT_EQ(flow->stuckGuideResets, 0);
    EXPECT_TRUE(steps.empty());
    Frames(60, 0.1f);
    EXPECT_EQ(flow->stuckGuideResets, 1);
    // Step 12005 sent the guide from road point 0 to point 1, which stands at x 10. The reset puts
    // it there and does not skip ahead to point 2.
    EXPECT_NEAR(guide->GetTransform()->Position().x, 10.0f, 0.01f) << "on its current road point";
    EXPECT_EQ(steps, (std::vector<int32_t>{12005})) << "the wait then ends as the guide stands there";
    EXPECT_TRUE(flow->canResumeSkin);

    // A guide that stops by itself is never reset; the room's own waits stay as they are.
    flow->Process(12007);
    Frames(250, 0.1f);
    EXPECT_EQ(flow->stuckGuideResets, 1);
}

// On a slow machine one frame can outlast the guide's whole jump: the press and its release both fall
// between two polls of the step waiting for it.
TEST_F(NewbieFlowTest, AGuidesJumpThatEndsWithinOneFrameStillLetsTheJumpStepGoOn)
{
    MakeFlow(3);
    Frames(60);
    GuideCharacterInput* guide = GuideInput();
    ASSERT_NE(guide, nullptr);
    steps.clear();
    flow->Process(13014);
    Frames(2);
    // With no frame between these calls the key is up again by the next poll; what remains is the
    // guide's count of jump presses, which JumpStart raises. JumpStart also sets the guide
    // walking, hence the Stop after it.
    guide->JumpStart();
    guide->JumpEnd();
    guide->Stop();
    Frames(100, 0.1f);
    EXPECT_EQ(steps, (std::vector<int32_t>{13014, 13015}));
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

TEST_F(NewbieFlowTest, TheFirstRoomsLinesFollowTheTapsAndReportEachStepOnceInOrder)
{
    MakeFlow(2)->cameraInitRotation = 35.0f;
    Frames(60);
    EXPECT_EQ(camera->orbit, 35.0f) << "half a second into the first step";
    flow->ForceProcess(11001); // as the faded intro text does
    Frames(30);
    ASSERT_TRUE(presenter.Called("Show 11002"));
    presenter.Tap();
    presenter.Tap(); // nothing registered any more: no second 11003
    // The next line registers its tap in a later frame, so frames have to run between two taps
    // that should both count.
    Frames(2);
    EXPECT_TRUE(presenter.Called("Show 11003"));
    presenter.Tap();
    Frames(2);
    presenter.Tap();
    Frames(2);
    EXPECT_TRUE(presenter.Called("SlideStart"));
    EXPECT_EQ(camera->locks.second, ICameraBinding::CameraLock::All) << "the camera turns only horizontally";
    EXPECT_EQ(flow->UIState, 0) << "camera only while the slide hint shows";
    Frames(200); // slide done, the bubble wait, the move hint
    EXPECT_TRUE(presenter.Called("Show 11009"));
    EXPECT_EQ(camera->locks.second, ICameraBinding::CameraLock::None);
    EXPECT_EQ(flow->UIState, 1);
    EXPECT_TRUE(hud.move);
    EXPECT_EQ(steps, (std::vector<int32_t>{10001, 11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008,
                                           11009, 11010}));
    EXPECT_EQ(flow->roadPointsIndex, 1) << "the guide was sent to its next road point once";
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

class NewbieLastRoomTest : public NewbieFlowTest
{
protected:
    // Room 4 with two guard points on a ledge at height 0 and its first air wall up; the guards made
    // there are walkers without gravity, so that they stay where the test puts them.
    void SetUp() override
    {
        NewbieFlowTest::SetUp();
        auto guide = NewbieNetwork::Instantiate;
        NewbieNetwork::Instantiate =
            [this, guide](const std::string& name, Engine::Vector3 at, Engine::Quaternion r)
        {
            // Other names go to the copied hook. Calling NewbieNetwork::Instantiate here instead
            // would enter this lambda again without end.
            if (name != "Guard")
                return guide(name, at, r);
            Engine::SceneObject* object = Engine::SceneObject::Create(name);
            object->GetTransform()->SetPositionAndRotation(at, r);
            object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
            object->AddComponent<Engine::CapsuleCollider>();
            // Kept in the order of creation, so guards[0] is the one at x 405 and guards[1] the
            // one at x 408.
            guards.push_back(object->AddComponent<AdvancedWalkerController>());
            return object;
        };
    }
    void LastRoom()
    {
        Bridge(4);
        MakeFlow(5);
        NewbieRoom* room = rooms[4];
        // Must equal the name the hook in SetUp looks for. The template, points and wall are
        // filled in before the frames below, during which the room makes its guards.
        room->guardTemplate = "Guard";
        for (float x : {5.0f, 8.0f})
        {
            Engine::SceneObject* point = Engine::SceneObject::Create("GuardPoint");
            point->GetTransform()->SetPosition({400.0f + x, 0, 0});
            room->guardPoints.emplace_back(point->GetTransform());
        }
        wall = Engine::SceneObject::Create("AirWall0");
        room->airWalls.emplace_back(wall);
        Frames(60);
    }
    std::vector<AdvancedWalkerController*> guards;
    Engine::SceneObject* wall = nullptr;
};

TEST_F(NewbieLastRoomTest, TheLastRoomsAirWallOpensOnceBothGuardsHaveFallenFromTheirLedge)
{
    LastRoom();
    ASSERT_EQ(guards.size(), 2u);
    EXPECT_EQ(flow->guard2.Get(), guards[0]);
    EXPECT_EQ(flow->guard3.Get(), guards[1]);
    EXPECT_EQ(flow->C2.Get(), rooms[4]->GetGuardStartPoint(0));
    EXPECT_TRUE(wall->ActiveSelf());
    // A guard counts as fallen once it is more than 3 below its point at height 0. With one at
    // -3.5 and the other at -2.5 the wall must stay up, as both have to be down.
    guards[0]->GetTransform()->SetPosition({405, -3.5f, 0});
    guards[1]->GetTransform()->SetPosition({408, -2.5f, 0}); // not yet more than 3 below
    Frames(10);
    EXPECT_TRUE(wall->ActiveSelf());
    guards[1]->GetTransform()->SetPosition({408, -3.5f, 0});
    Frames(2);
    EXPECT_FALSE(wall->ActiveSelf());
    EXPECT_TRUE(presenter.Called("PropEnd") && presenter.Called("ClearBanner"));
}

TEST_F(NewbieLastRoomTest, GuardsFallenBeforeTheGuideHasAnItemSendTheItemLoopsOn)
{
    LastRoom();
    ASSERT_EQ(guards.size(), 2u);
    for (AdvancedWalkerController* guard : guards)
        guard->GetTransform()->SetPosition(guard->GetTransform()->Position() + Engine::Vector3(0, -5, 0));
    // With both guards down, 15008 goes on to 15010 without 15009, the step that uses an item, and
    // 15011 reaches 15013 without 15012. The list of steps is not cleared, so the counts cover the
    // whole test.
    flow->ForceProcess(15008);
    Frames(3);
    EXPECT_EQ(flow->currentIndex, 15010);
    flow->roadPointsIndex = 2;
    flow->ForceProcess(15011);
    Frames(3);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 15013), 1) << "and, without a bulb, on to 15014";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 15009), 0) << "no item used";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 15012), 0);
}

} // namespace
} // namespace Wobbly::Testing
