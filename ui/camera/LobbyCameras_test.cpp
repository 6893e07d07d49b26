/*
 * Drives the lobby cameras and the level intro through the event hub, advances time by hand with
 * Frames, and checks priorities, live cameras and callback counts. LobbyCameraTest builds a main
 * camera with a brain and a manager with two groups, Hall at index 0 and Store at index 1.
 * CameraIntroFixture adds a level and an intro to that scene. A typical test sends an event, steps
 * to just before or after a delay, and reads the result. TearDown clears the shared runtime,
 * routines and level pointer, so one test doesn't affect the next.
 */
#include "ui/camera/LobbyCameras.h"

#include "engine/animation/Animator.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "framework/routine/RoutineManager.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wobbly
{
namespace
{

using FrameWork::Controller::LobbyCameraManager;

class LobbyCameraTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        FrameWork::RoutineManager::Reset();
        Engine::SceneObject* main = Engine::SceneObject::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<Engine::Camera>();
        brain = main->AddComponent<Engine::CameraBrain>();
        // With cut blends the brain spends no time between cameras, so the tests have only the
        // manager's own delays to count.
        brain->defaultBlend.style = Engine::CameraBlendStyle::Cut;
        Engine::SceneObject* lobby = Engine::SceneObject::Create("Lobby");
        manager = lobby->AddComponent<LobbyCameraManager>();
        // Just these two environments get a group; the tests use Bag as the one without.
        for (EnvironmentEnum environment : {EnvironmentEnum::Hall, EnvironmentEnum::Store})
        {
            LobbyCameraManager::CameraGroup group;
            group.environMent = environment;
            group.Far = Camera("Far");
            group.Near = Camera("Near");
            manager->CameraGroupList.push_back(group);
        }
        Frames(1);
    }
    void TearDown() override
    {
        // The hub's subscribers go with their objects.
        std::vector<Engine::Ref<Engine::SceneObject>> roots;
        // The roots are collected before any is destroyed, so the scene's list doesn't change
        // during the walk. Refs let the second loop skip a root that went with an earlier one.
        for (Engine::SceneObject* root : Engine::Runtime::Get().Scenes().GetActiveScene()->GetRootObjects())
            roots.emplace_back(root);
        for (const auto& root : roots)
            if (root.Get() != nullptr)
                Engine::Object::DestroyImmediate(root.Get());
        Engine::Runtime::Reset();
        FrameWork::RoutineManager::Reset();
        // This static pointer may still name a component destroyed above, so it is cleared for the
        // next test.
        CorvidGameFlowManager::instance = nullptr;
        ToolkitTest::TearDown();
    }
    Engine::VirtualCamera* Camera(const char* name)
    {
        auto* camera = Engine::SceneObject::Create(name)->AddComponent<Engine::VirtualCamera>();
        // Gives each camera a known base, so a priority of 0 in the tests means released or not
        // yet raised.
        camera->SetPriority(0);
        return camera;
    }
    Engine::VirtualCameraBase* Far(int group) { return manager->CameraGroupList[group].Far.Get(); }
    Engine::VirtualCameraBase* Near(int group) { return manager->CameraGroupList[group].Near.Get(); }
    SwitchEnvironmentData Data(EnvironmentEnum environment)
    {
        // The action counts its runs, so a test sees how often it ran as well as whether it did.
        return {environment, [this] { ++actions; }};
    }

    Engine::CameraBrain* brain = nullptr;
    LobbyCameraManager* manager = nullptr;
    int actions = 0;
};

// Far goes live in the first 0.1 s frame. Four more frames add 0.4 s, short of the 0.5 s delay,
// and the next two take it to 0.6 s, past the swap.
TEST_F(LobbyCameraTest, ASwitchShowsTheFarCameraThenPushesInHalfASecondAfterItGoesLive)
{
    GameEventAdapter::OnSwitchEnvironmentTo.Invoke(Data(EnvironmentEnum::Store));
    EXPECT_EQ(Far(1)->Priority(), 100);
    EXPECT_EQ(Near(1)->Priority(), 0);
    Frames(1, 0.1f); // the far camera goes live
    EXPECT_EQ(brain->ActiveVirtualCamera(), Far(1));
    Frames(4, 0.1f);
    EXPECT_EQ(actions, 0);
    Frames(2, 0.1f);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Far(1)->Priority(), 0);
    EXPECT_EQ(Near(1)->Priority(), 100);
    // Switching to an environment without a group changes nothing.
    GameEventAdapter::OnSwitchEnvironmentTo.Invoke(Data(EnvironmentEnum::Bag));
    EXPECT_EQ(manager->CurrentGroup(), &manager->CameraGroupList[1]);
}

// Seven frames of 0.1 s cover the frame in which the camera goes live and the 0.5 s delay after
// it.
TEST_F(LobbyCameraTest, ACutRaisesOneCameraAndReleasesTheGroupBefore)
{
    GameEventAdapter::OnCutEnvironmentToNear.Invoke(Data(EnvironmentEnum::Hall));
    EXPECT_EQ(Near(0)->Priority(), 100);
    EXPECT_EQ(Far(0)->Priority(), 0);
    Frames(7, 0.1f);
    EXPECT_EQ(actions, 1);
    GameEventAdapter::OnCutEnvironmentToFar.Invoke(Data(EnvironmentEnum::Store));
    // The request was for Store, so Hall's camera is lowered through the manager's current index,
    // not through the event data.
    EXPECT_EQ(Near(0)->Priority(), 0);
    EXPECT_EQ(Far(1)->Priority(), 100);
    Frames(7, 0.1f);
    EXPECT_EQ(actions, 2);
    // A cut to an environment without a group releases the current one and stops.
    GameEventAdapter::OnCutEnvironmentToNear.Invoke(Data(EnvironmentEnum::Bag));
    EXPECT_EQ(Far(1)->Priority(), 0);
}

// The first leave finds no current group and counts to 1 at once. After the cut there is one, so
// the second leave raises Far and the count stays at 1 until the frames have passed.
TEST_F(LobbyCameraTest, ALeaveRunsItsCallbackAtOnceWithoutAGroupElseAfterTheFarCameraIsLive)
{
    int left = 0;
    GameEventAdapter::OnSwitchEnvironmentLeave.Invoke([&left] { ++left; });
    EXPECT_EQ(left, 1);
    GameEventAdapter::OnCutEnvironmentToNear.Invoke(Data(EnvironmentEnum::Hall));
    Frames(7, 0.1f);
    GameEventAdapter::OnSwitchEnvironmentLeave.Invoke([&left] { ++left; });
    EXPECT_EQ(Far(0)->Priority(), 100);
    EXPECT_EQ(Near(0)->Priority(), 0);
    EXPECT_EQ(left, 1);
    Frames(7, 0.1f);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(actions, 1); // the cut's own listener went with the leave
}

// The delay is already running when the match is found. Ten frames add a full second, twice the
// delay, yet the dropped call leaves the action count at 0 and the priorities as the switch set
// them.
TEST_F(LobbyCameraTest, AFoundMatchFreezesThePendingCallbacks)
{
    GameEventAdapter::OnSwitchEnvironmentTo.Invoke(Data(EnvironmentEnum::Hall));
    Frames(2, 0.1f);
    GameEventAdapter::OnMatchSuccessc.Invoke(true);
    Frames(10, 0.1f);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Near(0)->Priority(), 0);
    EXPECT_EQ(Far(0)->Priority(), 100);
    // Disabling clears the flag and the subscriptions.
    manager->SetEnabled(false);
    EXPECT_FALSE(manager->_isMatchSuccess);
    GameEventAdapter::OnSwitchEnvironmentTo.Invoke(Data(EnvironmentEnum::Store));
    EXPECT_EQ(Far(1)->Priority(), 0);
}

// Digits are taken from the whole name: the 0 and the 9 on either side of the underscore join to
// 09. A name without digits leaves the bare prefix.
TEST(CameraIntroTest, TheIntroStateNamesTheDigitsOfTheScene)
{
    EXPECT_EQ(CameraAnimationManager::IntroStateName("Scene0_Level9"), "Level_09");
    EXPECT_EQ(CameraAnimationManager::IntroStateName("Level_09"), "Level_09");
    EXPECT_EQ(CameraAnimationManager::IntroStateName("LobbyScene"), "Level_");
}

// Gives the three hooks empty bodies, so the fixture has a rules component it can add to an object
// and set FlowType on.
class IntroRules : public CorvidGameFlowManager
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
};

class CameraIntroFixture : public LobbyCameraTest
{
protected:
    CorvidGameFlowManager* Level(GameFlowType type)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Rules");
        object->SetActive(false); // the rules' own start-up stays out of this test
        CorvidGameFlowManager* level = object->AddComponent<IntroRules>();
        level->FlowType = type;
        // Set by hand, since CameraAnimationManager reads its level from this pointer.
        CorvidGameFlowManager::instance = level;
        return level;
    }
    // Call Level first: the frame run here lets OnBegin execute, and OnBegin reads the level's
    // FlowType to decide whether to subscribe.
    CameraAnimationManager* Intro()
    {
        Engine::SceneObject* introCamera = Engine::SceneObject::Create("IntroCamera");
        auto* animator = introCamera->AddComponent<Engine::Animator>();
        auto* intro = Engine::SceneObject::Create("Intro")->AddComponent<CameraAnimationManager>();
        intro->animateCamera = animator;
        Frames(1);
        return intro;
    }
};

TEST_F(CameraIntroFixture, TheTimelineJumpsToItsEndAndGoesAFifthOfASecondAfterTheCountDown)
{
    CorvidGameFlowManager* level = Level(GameFlowType::Goal);
    Engine::SceneObject* timelineObject = Engine::SceneObject::Create("Timeline");
    // Inactive at first, so the later ActiveSelf check shows that PlayAnimation switched it on,
    // and that the player is found on an inactive object.
    timelineObject->SetActive(false);
    auto* director = timelineObject->AddComponent<Engine::TimelinePlayer>();
    auto asset = std::make_shared<Engine::TimelineAsset>();
    asset->duration = 4.0f;
    director->SetAsset(asset);
    level->hasTimeline = true;
    level->timeLine = timelineObject;
    CameraAnimationManager* intro = Intro();
    EXPECT_FALSE(intro->animateCamera.Get()->GetSceneObject()->ActiveSelf());
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    EXPECT_TRUE(timelineObject->ActiveSelf());
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_EQ(director->Time(), 4.0);
    // Taken before the object is destroyed, so the checks read null through the Ref and not a
    // dangling pointer. After 0.05 s the 0.1 s wait is still open; two more frames make 0.15 s and
    // the object is gone.
    Engine::Ref<Engine::SceneObject> timeline(timelineObject);
    Frames(1, 0.05f);
    EXPECT_NE(timeline.Get(), nullptr);
    Frames(2, 0.05f);
    EXPECT_EQ(timeline.Get(), nullptr);
}

TEST_F(CameraIntroFixture, WithoutATimelineTheIntroCameraShowsUntilTheCountDownButNotInTheTutorial)
{
    Level(GameFlowType::Goal);
    // Makes Hall's Far camera live, so the intro has a camera to switch off and remember.
    GameEventAdapter::OnSwitchEnvironmentTo.Invoke(Data(EnvironmentEnum::Hall));
    Frames(1);
    CameraAnimationManager* intro = Intro();
    Engine::SceneObject* introCamera = intro->animateCamera.Get()->GetSceneObject();
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    EXPECT_TRUE(introCamera->ActiveSelf());
    EXPECT_EQ(intro->lastLiveCamera.Get(), Far(0)->GetSceneObject());
    EXPECT_FALSE(Far(0)->GetSceneObject()->ActiveSelf());
    GameEventAdapter::OnClientCount.Invoke();
    EXPECT_FALSE(introCamera->ActiveSelf());
    EXPECT_TRUE(Far(0)->GetSceneObject()->ActiveSelf());
    // Removes the first intro and its subscriptions, so the second half tests the tutorial's
    // component alone.
    Engine::Object::DestroyImmediate(intro->GetSceneObject());

    Level(GameFlowType::Newbie);
    CameraAnimationManager* tutorial = Intro();
    Engine::SceneObject* tutorialCamera = tutorial->animateCamera.Get()->GetSceneObject();
    GameEventAdapter::OnClientCameraAnimation.Invoke();
    // Two things keep it hidden: OnBegin switches it off in this mode too, and without a
    // subscription the event doesn't reach PlayAnimation.
    EXPECT_FALSE(tutorialCamera->ActiveSelf());
    EXPECT_EQ(tutorial->lastLiveCamera.Get(), nullptr);
}

} // namespace
} // namespace Wobbly
