/*
 * Drives spectating in a scene of four characters and checks whom it watches through a camera
 * double that stores the targets it is given. The fixture publishes a rule object as the current
 * one, builds the control under test and counts the enter and stop events. Most cases call the
 * control directly; the last one goes through the rule object, which has to be activated first. A
 * player counts as gone once its object is inactive, and the periodic check sees that only after
 * enough frames have run.
 */
#include "ui/camera/ObserveControl.h"

#include "match/FlowDoubleTestSupport.h"
#include "match/common/ICameraBinding.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "player/roster/PlayerWrapper.h"
#include "ui/hud/BattleHudComponents.h"
#include "ui/hud/HudTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

// Stands in for the real camera. The last value given to each recorded setter stays until the next
// call, so a target that was never replaced shows that the camera was left alone.
class WatchingCamera : public ICameraBinding
{
public:
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int mode) override { updateMode = mode; }
    void setWorldUp(Engine::Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override {}
    void SetCameraFollowTarget(Engine::Transform* t) override { follow = t; }
    void SetCameraLookAt(Engine::Transform* t) override { lookAt = t; }
    void SetObserveAimMiddleRigParam() override { observeAim = true; }
    void SetNormalAimMiddleRigParam() override { observeAim = false; }

    Engine::Transform* follow = nullptr;
    Engine::Transform* lookAt = nullptr;
    int updateMode = 0;
    bool observeAim = false;
};

struct NoLinks
{
};
using PlainFlow = FlowDouble<NoLinks>;

// Adds nothing to the hunt rules, so the group filter that the spectator list goes through is the
// real one.
class HuntFlow : public CorvidGameFlowManager_Hunt
{
};

class ObserveControlTest : public HudSceneTest
{
protected:
    // The base fixture comes first because the characters and the control need its scene. The
    // camera is published before anything can start observing.
    void SetUp() override
    {
        HudSceneTest::SetUp();
        RegisterBattleHudComponents();
        ICameraBinding::SetInstance(&camera);
        // The flag marks this character as the local one. It never enters the observe list, which
        // is why four characters give a list of three.
        local = &Human(1, 0, 0, true);
        a = &Human(2, 0, 0);
        b = &Human(3, 0, 0);
        c = &Human(4, 0, 0);
        flow = Level<PlainFlow>(GameFlowType::Goal);
        control = Engine::SceneObject::Create("Spectator")->AddComponent<ObserveControl>();
        enters = 0;
        stops = 0;
        subscriptions.Add(GameEventAdapter::OnClientEnterObserve, [this]() { ++enters; });
        subscriptions.Add(GameEventAdapter::OnClientStopObserve, [this]() { ++stops; });
    }
    // The subscriptions capture this fixture and the camera is one of its members, so both are
    // unhooked before the base fixture takes the scene down.
    void TearDown() override
    {
        subscriptions.Clear();
        ICameraBinding::SetInstance(nullptr);
        HudSceneTest::TearDown();
    }
    Engine::Transform* Watched() const { return camera.follow; }
    // A rule object whose own hooks wait until the test activates its object.
    template <class F> F* Level(GameFlowType type)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Rules");
        object->SetActive(false);
        F* level = object->AddComponent<F>();
        level->FlowType = type;
        // The latest call wins: a test that builds its own level replaces the one from SetUp as
        // the current rule object.
        CorvidGameFlowManager::instance = level;
        return level;
    }

    WatchingCamera camera;
    PlayerBase* local = nullptr;
    PlayerBase* a = nullptr;
    PlayerBase* b = nullptr;
    PlayerBase* c = nullptr;
    CorvidGameFlowManager* flow = nullptr;
    ObserveControl* control = nullptr;
    EventSubscriptions subscriptions;
    int enters = 0;
    int stops = 0;
};

TEST_F(ObserveControlTest, StartingWatchesTheFirstOtherPlayerAndTellsThePanel)
{
    const PlayerBasicInfo* told = nullptr;
    control->updateObserveUI = [&told](const PlayerBasicInfo* info) { told = info; };
    control->StartObserving(*flow);
    ASSERT_EQ(control->observeList.size(), 3u);
    EXPECT_EQ(Watched(), a->GetTransform());
    EXPECT_EQ(camera.lookAt, a->GetTransform());
    EXPECT_EQ(camera.updateMode, 1);
    EXPECT_TRUE(camera.observeAim);
    // The panel gets the watched player's own info object, not a copy, so the pointers can be
    // compared.
    EXPECT_EQ(told, a->PlayerWrap()->BasicInfo().get());
    EXPECT_EQ(enters, 1);

    control->StopObserving();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(camera.observeAim);
    // The camera stays where spectating left it.
    EXPECT_EQ(Watched(), a->GetTransform());
}

TEST_F(ObserveControlTest, ADroppedPlayerHandsOverToTheOneThatTookItsPlace)
{
    control->StartObserving(*flow);
    ASSERT_EQ(Watched(), a->GetTransform());
    // The cursor stays at 0 while the list shrinks from a, b, c to b, c, so the same index now
    // names b.
    a->GetSceneObject()->SetActive(false);
    Frames(40); // past the next 0.5 s check
    EXPECT_EQ(Watched(), b->GetTransform());
    EXPECT_EQ(control->observeList.size(), 2u);
    EXPECT_EQ(control->currentObservePlayer(), b);
}

TEST_F(ObserveControlTest, SteppingWrapsBothWays)
{
    control->StartObserving(*flow);
    // From index 0 of three, stepping back lands on 2, which is c; stepping forward from there
    // returns to 0. Two more steps forward go through 1 to 2.
    control->ObservePrevious();
    EXPECT_EQ(Watched(), c->GetTransform());
    control->ObserveNext();
    EXPECT_EQ(Watched(), a->GetTransform());
    control->ObserveNext();
    control->ObserveNext();
    EXPECT_EQ(Watched(), c->GetTransform());
    // Stepping back over a player that is gone drops it and goes on backwards.
    b->GetSceneObject()->SetActive(false);
    // No frame has run since b went, so the periodic check has not removed it. The step from 2
    // meets b at index 1, drops it and goes on to a at 0. Going on forwards would have ended at c.
    control->ObservePrevious();
    EXPECT_EQ(Watched(), a->GetTransform());
    EXPECT_EQ(control->observeList.size(), 2u);
}

TEST_F(ObserveControlTest, EveryoneGoneLeavesAnEmptyListAndTheCameraUnchanged)
{
    control->StartObserving(*flow);
    for (PlayerBase* p : {a, b, c})
        p->GetSceneObject()->SetActive(false);
    Frames(40);
    EXPECT_TRUE(control->observeList.empty());
    EXPECT_EQ(control->currentObservePlayer(), nullptr);
    EXPECT_EQ(Watched(), a->GetTransform());
    // Stepping through an empty list has to be harmless: there is no index to wrap to. Observing
    // also stays on until it is stopped explicitly.
    control->ObserveNext();
    control->ObservePrevious();
    EXPECT_EQ(control->currentObservePlayer(), nullptr);
    EXPECT_TRUE(control->isObserving);
}

TEST_F(ObserveControlTest, ASecondStartDoesNotRebuildTheList)
{
    control->StartObserving(*flow);
    a->GetSceneObject()->SetActive(false);
    Frames(40);
    // With a back in the scene, a rebuilt list would hold three players again and the enter event
    // would have fired twice.
    a->GetSceneObject()->SetActive(true);
    control->StartObserving(*flow);
    EXPECT_EQ(control->observeList.size(), 2u);
    EXPECT_EQ(enters, 1);
}

TEST_F(ObserveControlTest, AHuntSpectatorSeesOnlyItsGroup)
{
    HuntFlow* hunt = Level<HuntFlow>(GameFlowType::Hunt);
    auto* watching = Engine::SceneObject::Create("HuntSpectator")->AddComponent<ObserveControl>();
    // The local player is in group 2. That rules out a, which is in group 1; c has the right group
    // but is inactive, so b alone is left.
    local->PlayerWrap()->SetBattleGroupId(2);
    a->PlayerWrap()->SetBattleGroupId(1);
    b->PlayerWrap()->SetBattleGroupId(2);
    c->PlayerWrap()->SetBattleGroupId(2);
    c->GetSceneObject()->SetActive(false);
    watching->StartObserving(*hunt);
    ASSERT_EQ(watching->observeList.size(), 1u);
    EXPECT_EQ(watching->currentObservePlayer(), b);
}

TEST_F(ObserveControlTest, TheRuleObjectAddsItOnClientsAndDrivesIt)
{
    PlainFlow* level = Level<PlainFlow>(GameFlowType::Goal);
    EXPECT_EQ(level->ObserveControl(), nullptr);
    level->GetSceneObject()->SetActive(true);
    Frames(1);
    ASSERT_NE(level->ObserveControl(), nullptr);
    // The qualified name calls the base manager's function even if the flow double declares one of
    // the same name.
    level->CorvidGameFlowManager::StartObserving();
    EXPECT_TRUE(level->ObserveControl()->IsObserving());
    level->StopObserving();
    EXPECT_FALSE(level->ObserveControl()->IsObserving());
}

} // namespace
} // namespace Wobbly::Testing
