// Borders and the train on one server peer: rider parenting, the nudge of an out-of-control rider,
// the speed a rider takes off the border, the exit watchdog, the wait test and riding peels.
#include "gear/hazards/MoveableBorder.h"
#include "gear/hazards/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Stays and exits are called by hand, so each test decides on which physics step a rider counts as
// standing on the border. Positions are read from the physics root, which is what the mover moves.
class BorderTest : public PlatformTest
{
protected:
    // A border moving from the origin to z = 5 and back, 1 s each way (0.1 per physics step).
    MoveableBorder* Border(float startDelay = 0.0f)
    {
        // Delay and path are filled in before Activate, because set-up hands the mover a copy of
        // the path and a later change here would not reach it.
        auto* border = MakeRootedGear<MoveableBorder>("Border");
        border->startDelay = startDelay;
        border->wayPointList = {Point({0, 0, 5}), Point({0, 0, 0})};
        Activate(border);
        return border;
    }
    static BorderWayPoint Point(Vector3 position)
    {
        // The linear ease makes each step within a segment equally long: 5 units in 1 s is 0.1 per
        // step. The stay time keeps its default of 0, so one segment follows the other without a
        // pause.
        BorderWayPoint point;
        point.position = position;
        point.ease = Engine::Ease::Linear;
        point.moveDuration = 1.0f;
        return point;
    }
    static Engine::Transform* Parent(const GearCharacter& c) { return c.object->GetTransform()->GetParent(); }
};

TEST_F(BorderTest, TheServerSetsItselfUpWithAMoverFromItsPathAndItsOrigin)
{
    MoveableBorder* border = Border();
    MoveBehaviour* mover = border->Mover();
    ASSERT_NE(mover, nullptr) << "a mover is added when the root has none";
    EXPECT_EQ(mover->GetSceneObject(), PhysicsRoot(border));
    EXPECT_TRUE(mover->isOnServer);
    EXPECT_TRUE(mover->isLoop);
    ASSERT_EQ(mover->wayPointList.size(), 2u);
    EXPECT_EQ(mover->wayPointList[0].targetV3, Vector3(0, 0, 5));
    EXPECT_EQ(border->originPos, Vector3(0, 0, 0));
    // Ten steps at 0.1 come to about 1.0; the bound of 0.5 leaves room for steps spent on
    // starting.
    Steps(10);
    EXPECT_GT(PhysicsRoot(border)->GetTransform()->Position().z, 0.5f);
}

TEST_F(BorderTest, ARiderIsParentedOnlyWithinATenthBelowTheRootsHeight)
{
    struct Case
    {
        float below;
        bool parented;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.1f, true}, Case{0.11f, false}, Case{-2.0f, true}})
    {
        // The long delay keeps the root at height 0, so `below` alone decides the case.
        MoveableBorder* border = Border(100.0f);
        GearCharacter bot = MakeCharacter("Bot", Who::Bot, {0, -c.below, 0});
        border->SelfStay(*bot.object);
        EXPECT_EQ(Parent(bot) == PhysicsRoot(border)->GetTransform(), c.parented) << c.below;
        bot.walker->isPlayerOutOfControl = true;
        // This one stands at the root's own height, where a rider in control would be parented, so
        // the flag alone keeps it off.
        GearCharacter fallen = MakeCharacter("Fallen", Who::Bot, {0, 0, 0});
        fallen.walker->isPlayerOutOfControl = true;
        border->SelfStay(*fallen.object);
        EXPECT_EQ(Parent(fallen), nullptr) << "an out-of-control rider is never parented";
    }
}

TEST_F(BorderTest, TheServerLogsEachRiderItCarriesOnceHoweverOftenItBoards)
{
    MoveableBorder* border = Border(100.0f);
    GearCharacter first = MakeCharacter("First", Who::Bot);
    GearCharacter second = MakeCharacter("Second", Who::Bot);
    // Boarding three times shows that the log remembers a rider beyond its exit, while the
    // parenting is done and undone afresh each time.
    for (int boarding = 0; boarding < 3; ++boarding)
    {
        border->SelfStay(*first.object);
        ASSERT_EQ(Parent(first), PhysicsRoot(border)->GetTransform());
        border->SelfExit(*first.object);
        ASSERT_EQ(Parent(first), nullptr);
    }
    border->SelfStay(*second.object);
    const auto carried = [&](const char* who)
    {
        const std::string line = std::string("MoveableBorder: Border carried ") + who;
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [&](const auto& l) { return l.text.find(line) != std::string::npos; });
    };
    EXPECT_EQ(carried("First"), 1);
    EXPECT_EQ(carried("Second"), 1);
    // A phone carries its own player as well, and tells nothing.
    As(RuntimeType::client);
    // The role is switched before this border is made, so that its set-up runs as a client's.
    MoveableBorder* copy = Border(100.0f);
    GearCharacter own = MakeCharacter("Own", Who::Own);
    copy->SelfStay(*own.object);
    EXPECT_EQ(carried("Own"), 0);
}

TEST_F(BorderTest, AnOutOfControlRiderIsReleasedAndNudgedByHalfTheDisplacement)
{
    MoveableBorder* border = Border();
    GearCharacter rider = MakeCharacter("Rider", Who::Bot);
    // The border must already be under way when the rider boards, since the release is checked on
    // a moving border.
    Steps(3);
    border->SelfStay(*rider.object);
    ASSERT_EQ(Parent(rider), PhysicsRoot(border)->GetTransform());
    rider.walker->isPlayerOutOfControl = true;
    border->SelfStay(*rider.object);
    EXPECT_EQ(Parent(rider), nullptr) << "released while the border moves";

    GearCharacter fallen = MakeCharacter("Fallen", Who::Bot);
    fallen.walker->isPlayerOutOfControl = true;
    // This first stay gives the nudge its starting position; the second one, a step later, can
    // then measure how far the root has gone.
    border->SelfStay(*fallen.object);
    const float z0 = PhysicsRoot(border)->GetTransform()->Position().z;
    Steps(1);
    const float displacement = PhysicsRoot(border)->GetTransform()->Position().z - z0;
    // Without a real displacement the last check would pass with no nudge at all.
    ASSERT_GT(displacement, 0.05f);
    // Read before the second stay so that the whole nudge is counted. With a root step of 0.1 the
    // rider has to move 0.05; the root's own movement in the closing step is not part of
    // `displacement`.
    const float before = At(fallen).z;
    border->SelfStay(*fallen.object);
    Steps(1);
    EXPECT_NEAR(At(fallen).z - before, displacement * 0.5f, 1e-4f);
}

TEST_F(BorderTest, SteppingOffAMovingBorderAddsItsSpeedAndAtRestNothing)
{
    MoveableBorder* border = Border();
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    bot.body->SetIsKinematic(false);
    Steps(3);
    border->SelfStay(*bot.object);
    const float z0 = PhysicsRoot(border)->GetTransform()->Position().z;
    Steps(1);
    const float displacement = PhysicsRoot(border)->GetTransform()->Position().z - z0;
    // The sideways speed shows that the border's speed is added and does not replace the rider's
    // own: x stays 1, while z gains 0.1 / 0.02 = 5.
    bot.walker->SetVelocity({1, 0, 0});
    border->SelfExit(*bot.object);
    EXPECT_EQ(Parent(bot), nullptr);
    EXPECT_NEAR(bot.walker->GetVelocity().z, displacement / kStep, 1e-3f);
    EXPECT_NEAR(bot.walker->GetVelocity().x, 1.0f, 1e-5f);
    // Leaving drops the rider's stored root position, so a later boarding cannot measure its
    // displacement from an old one.
    EXPECT_TRUE(border->movePYPos.empty());

    MoveableBorder* still = Border(100.0f);
    GearCharacter other = MakeCharacter("Other", Who::Bot);
    other.body->SetIsKinematic(false);
    still->SelfStay(*other.object);
    other.walker->SetVelocity({1, 0, 0});
    still->SelfExit(*other.object);
    EXPECT_EQ(other.walker->GetVelocity(), Vector3(1, 0, 0));
}

TEST_F(BorderTest, TheWatchdogReleasesASilentRiderAfterTwoStepsWithItsScaleBack)
{
    MoveableBorder* border = Border(100.0f);
    PhysicsRoot(border)->GetTransform()->SetLocalScale({2, 2, 2});
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    // Each stay renews the watch. The gap between the last stay and the current step is never more
    // than one here, so the rider is kept.
    for (int i = 0; i < 5; ++i)
    {
        border->SelfStay(*bot.object);
        Steps(1);
    }
    ASSERT_EQ(Parent(bot), PhysicsRoot(border)->GetTransform());
    // The scale is changed during the ride to show that the release restores the remembered value
    // of 1 and not the one the rider has at that moment.
    bot.object->GetTransform()->SetLocalScale({3, 3, 3});
    border->SelfStay(*bot.object);
    Steps(1);
    EXPECT_NE(Parent(bot), nullptr) << "one silent step";
    Steps(1);
    EXPECT_EQ(Parent(bot), nullptr) << "two silent steps";
    EXPECT_EQ(bot.object->GetTransform()->LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(border->avoidTriggerExitBug.empty());
    EXPECT_TRUE(border->characterScale.empty());
}

TEST_F(BorderTest, IsWaitingExcludesBothBounds)
{
    MoveableBorder* border = Border();
    EXPECT_FALSE(MakeRootedGear<_MoveableBorder>("NoMover")->IsWaiting(-1.0f, 2.0f));
    bool sawHalf = false;
    // 120 steps are 2.4 s, more than the 2 s loop, so the range is tested on the way out and on
    // the way back.
    for (int i = 0; i < 120; ++i)
    {
        Steps(1);
        const float p = border->Mover()->MovePercentage();
        EXPECT_EQ(border->IsWaiting(0.2f, 0.5f), 0.2f < p && p < 0.5f) << p;
        EXPECT_FALSE(border->IsWaiting(p, 2.0f)) << "the lower bound is exclusive";
        EXPECT_FALSE(border->IsWaiting(-1.0f, p)) << "the upper bound is exclusive";
        // Only a progress of exactly 0.5 tells an exclusive upper bound from an inclusive one in
        // the fixed range above, so the test insists on having met it.
        sawHalf = sawHalf || p == 0.5f;
    }
    EXPECT_TRUE(sawHalf) << "the progress reached 0.5 exactly at least once";
}

TEST_F(BorderTest, APeelRidesTheBorderAndIsReleasedWhenItLeaves)
{
    NamedItems items;
    MoveableBorder* border = Border();
    Engine::SceneObject* peel = Engine::SceneObject::Create("Peel");
    // The skin is a child of the peel. Both enter the border, yet the peel may be listed only
    // once, or it would be handled twice.
    Engine::SceneObject* part = Engine::SceneObject::Create("Skin");
    part->GetTransform()->SetParent(peel->GetTransform(), false);
    border->OtherEnter(*part);
    border->OtherEnter(*peel);
    EXPECT_EQ(border->bananaPeels.size(), 1u);
    Steps(5);
    EXPECT_GT(peel->GetTransform()->Position().z, 0.3f) << "it rides along";
    border->OtherExit(*peel);
    EXPECT_TRUE(border->bananaPeels.empty());
    EXPECT_EQ(peel->GetTransform()->GetParent(), nullptr);
    const float z = peel->GetTransform()->Position().z;
    Steps(5);
    EXPECT_EQ(peel->GetTransform()->Position().z, z);
}

TEST_F(BorderTest, AResetBeforeTheOriginArrivedKeepsThePlacedPose)
{
    As(RuntimeType::client);
    // Nothing delivers the server's origin in this test, so `originPos` keeps its non-finite start
    // value. The first reset must then leave the root at height 3 and not write that value into
    // the transform.
    auto* border = MakeRootedGear<MoveableBorderPlain>("Plain", {0, 3, 0});
    PhysicsRoot(border)->AddComponent<MoveBehaviour>();
    Activate(border);
    border->ResetGear();
    EXPECT_EQ(PhysicsRoot(border)->GetTransform()->Position(), Vector3(0, 3, 0));
    // Stands in for the arrival of the packed state; from here on a reset has a place to go to.
    border->originPos = {1, 2, 3};
    border->ResetGear();
    EXPECT_EQ(PhysicsRoot(border)->GetTransform()->Position(), Vector3(1, 2, 3));
}

TEST_F(BorderTest, ATrainStartsWithTheGameAndAStatueGoesTwelveSecondsAfterItsDestroy)
{
    auto* train = MakeRootedGear<TrainMove>("Train");
    PhysicsRoot(train)->AddComponent<MoveBehaviour>();
    train->wayPointList = {Point({0, 0, 5}), Point({0, 0, 0})};
    Activate(train);
    // Had the path begun with activation, ten steps would have carried the train about 1 unit.
    Steps(10);
    EXPECT_EQ(PhysicsRoot(train)->GetTransform()->Position().z, 0.0f) << "still before the game";
    GameEventAdapter::OnServerGameStart();
    Steps(10);
    EXPECT_GT(PhysicsRoot(train)->GetTransform()->Position().z, 0.5f);

    auto* statue = MakeRootedGear<MoveableBorderForStatue>("Statue");
    PhysicsRoot(statue)->AddComponent<MoveBehaviour>();
    Activate(statue);
    // The reference lets the test ask after the object once it may be gone: it turns false when
    // the object is destroyed.
    const Engine::Ref<Engine::SceneObject> object(statue->GetSceneObject());
    statue->Destroy();
    // 550 frames of 0.02 s are 11 s and the next 100 make it 13 s, which brackets the 12 s delay
    // from both sides.
    Frames(11 * 50, 0.02f);
    EXPECT_TRUE(object);
    Frames(2 * 50, 0.02f);
    EXPECT_FALSE(object);
}

} // namespace
} // namespace Wobbly::Testing

namespace Wobbly::Testing
{
namespace
{

TEST_F(BorderTest, AClientOneSegmentBehindWaitsAtItsEndUntilItsOwnIndexComesRound)
{
    As(RuntimeType::client);
    auto* border = MakeRootedGear<MoveableBorder>("Border");
    border->wayPointList = {Point({0, 0, 1}), Point({0, 0, 0})};
    Activate(border);
    MoveBehaviour* mover = border->Mover();
    ASSERT_FALSE(mover->isOnServer);
    // A client's mover stops at the end of segment 0 and keeps that index until a call with the
    // same index lets it go on.
    ASSERT_TRUE(StepsUntil([&] { return mover->Index() == 0 && !mover->isMoving; }, 100));
    // The server is already a segment further: its call names segment 1.
    border->RpcSyncStatusClient(1);
    // 60 steps are 1.2 s, longer than a segment, so a mover that had taken the call for segment 1
    // would show another index by now.
    Steps(60);
    EXPECT_EQ(mover->Index(), 0);
    EXPECT_FALSE(mover->isMoving);
    EXPECT_NEAR(PhysicsRoot(border)->GetTransform()->Position().z, 1.0f, 1e-4f);
    // A loop later the server finishes segment 0 again.
    border->RpcSyncStatusClient(0);
    Steps(2);
    EXPECT_EQ(mover->Index(), 1);
    EXPECT_TRUE(mover->isMoving);
}

} // namespace
} // namespace Wobbly::Testing
