// The platform on waypoints, the moving wall, the swapping group and the same-frequency platform on a
// server peer.
#include "gear/core/LevelEventList.h"
#include "gear/hazards/PlatformTestSupport.h"
#include "gear/hazards/SameFrequency.h"
#include "gear/hazards/SimplePlatforms.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// The default speed of 10 over frames of 0.05 s gives the half unit.
TEST_F(PlatformTest, APlatformMovesHalfAUnitPerFrameSnapsOntoItsWaypointsAndWrapsToTheFirst)
{
    auto* platform = MakeRootedGear<MovingPlatform>("Platform");
    platform->wayPointList = {{{0, 0, 0}, 0}, {{0, 0, 1.2f}, 0}};
    // Starts on the last waypoint, so the first advance has to wrap: index 1 becomes 2, which is
    // the count, and so 0.
    platform->currentWaypointIndex = 1;
    platform->GetSceneObject()->SetActive(true);
    // One frame covers both the set-up and the first update. The update finds the platform already
    // at its target and only advances the index.
    Frames(1, 0.05f);
    Engine::Transform* t = platform->GetTransform();
    ASSERT_EQ(t->Position(), Vector3(0, 0, 1.2f)) << "set-up puts it on its current waypoint";
    ASSERT_EQ(platform->currentWaypointIndex, 0) << "and standing on it, it takes the next one";
    // From 1.2 towards 0 the four frames give 0.7, 0.2, 0 and 0.5, the last one already on the way
    // back to 1.2.
    std::vector<float> zs;
    for (int i = 0; i < 4; ++i)
    {
        Frames(1, 0.05f);
        zs.push_back(t->Position().z);
    }
    EXPECT_NEAR(zs[0], 0.7f, 1e-5f);
    EXPECT_NEAR(zs[1], 0.2f, 1e-5f);
    EXPECT_EQ(zs[2], 0.0f) << "0.2 left of a 0.5 step: it snaps";
    EXPECT_EQ(platform->currentWaypointIndex, 1) << "after the last it heads for waypoint 0 again";
    EXPECT_TRUE(platform->isWaiting);
    EXPECT_NEAR(zs[3], 0.5f, 1e-5f) << "it does not stand still through its wait";
    EXPECT_FALSE(platform->IsReadyToTrigger(0.05f));
}

// The second platform has an empty list, where both set-up and update must return before they
// index it. Its odd starting position would show any move.
TEST_F(PlatformTest, APlatformWaitsForItsStartDelayAndOneWithoutWaypointsStaysPut)
{
    auto* platform = MakeRootedGear<MovingPlatform>("Platform");
    platform->startDelay = 0.2f;
    platform->wayPointList = {{{0, 0, 0}, 0}, {{0, 0, 10}, 0}};
    Activate(platform);
    // Four frames of 0.05 s use up the delay of 0.2 s without a move.
    Frames(4, 0.05f);
    EXPECT_EQ(platform->GetTransform()->Position().z, 0.0f);
    // Two frames are needed: the first ends the delay and, as the platform stands on waypoint 0,
    // only takes the next one; the second moves.
    Frames(2, 0.05f);
    EXPECT_GT(platform->GetTransform()->Position().z, 0.0f);

    auto* empty = MakeRootedGear<MovingPlatform>("Empty", {1, 2, 3});
    Activate(empty);
    Frames(5, 0.05f);
    EXPECT_EQ(empty->GetTransform()->Position(), Vector3(1, 2, 3));
}

// Ten frames of 0.05 s at speed 2 make one unit, forward or up.
TEST_F(PlatformTest, AWallAdvancesOnlyOnceToldAndABrokenOneRises)
{
    struct Case
    {
        bool broken;
        Vector3 moved;
    };
    for (const Case& c : {Case{false, {0, 0, 1}}, Case{true, {0, 1, 0}}})
    {
        auto* wall = MakeRootedGear<MoveWall>("Wall");
        wall->MoveSpeed = 2.0f;
        wall->Broken = c.broken;
        Activate(wall);
        const Vector3 start = wall->GetTransform()->Position();
        Frames(10, 0.05f);
        EXPECT_EQ(wall->GetTransform()->Position(), start) << "still until Move";
        // The level tells it: a volume's event list names the wall's "Move".
        LevelEventList entered;
        LevelEventList::Listener listener;
        listener.target = wall->GetSceneObject();
        listener.method = "Move";
        entered.listeners.push_back(listener);
        entered.Invoke();
        // The second call must change nothing: a wall that took it twice would end up two units
        // away instead of one.
        entered.Invoke();
        Frames(10, 0.05f);
        const Vector3 moved = wall->GetTransform()->Position() - start;
        EXPECT_NEAR(moved.x, c.moved.x, 1e-4f);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-4f);
        EXPECT_NEAR(moved.z, c.moved.z, 1e-4f);
    }
}

TEST_F(PlatformTest, ASwapShowsItsChildrenInTurn)
{
    Engine::SceneObject* group = Engine::SceneObject::Create("Group");
    // Kept inactive while it is put together, so that the component begins with its children and
    // swap time in place.
    group->SetActive(false);
    std::vector<Engine::SceneObject*> children;
    for (int i = 0; i < 3; ++i)
    {
        children.push_back(Engine::SceneObject::Create("Child" + std::to_string(i)));
        children.back()->GetTransform()->SetParent(group->GetTransform(), false);
    }
    Swap* swap = group->AddComponent<Swap>();
    swap->swapTime = 0.5f;
    group->SetActive(true);
    // Gives the index of the one active child, -1 when none is active and -2 when several are, so
    // a wrong count cannot pass for a valid index.
    auto shown = [&]
    {
        int index = -1;
        for (int i = 0; i < 3; ++i)
            index = children[static_cast<size_t>(i)]->ActiveSelf() ? (index == -1 ? i : -2) : index;
        return index;
    };
    std::vector<int> seen;
    // These 0.1 s shift the samples away from the swaps. They are taken at about 0.1, 0.6, 1.1 and
    // 1.6 s, while the swaps fall at about 0.5, 1.0 and 1.5 s.
    Frames(5, 0.02f);
    seen.push_back(shown());
    for (int i = 0; i < 3; ++i)
    {
        Frames(25, 0.02f);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));

    Engine::SceneObject* lonely = Engine::SceneObject::Create("Lonely");
    lonely->AddComponent<Swap>()->swapTime = 0.1f;
    Frames(20, 0.02f);
    EXPECT_EQ(lonely->GetComponent<Swap>()->current, 0) << "no children: it never cycles";
}

// ---------------------------------------------------------------------------------------------

class SameFrequencyTest : public PlatformTest
{
protected:
    // Builds a platform with the given table and then raises the game start event. The order
    // matters: the platform must be active to hear it, and landings before it do not count.
    SameFrequency* Platform(std::vector<Engine::Vector2> table)
    {
        auto* platform = MakeRootedGear<SameFrequency>("Platform");
        platform->PlaneMoveSpeed = std::move(table);
        Activate(platform);
        GameEventAdapter::OnServerGameStart();
        return platform;
    }
    // Landings at the given physics steps, then `after` more steps.
    static void LandAt(SameFrequency* platform, std::initializer_list<int> steps, int total)
    {
        // A landing is counted before the physics step of the same number runs. A number listed
        // twice makes two landings in one step.
        for (int step = 0; step < total; ++step)
        {
            for (int at : steps)
            {
                if (at == step)
                    platform->CountLanding();
            }
            Steps(1);
        }
    }
};

// The first three landings span 9 steps, or 0.18 s, and count together, so entry 3 applies.
TEST_F(SameFrequencyTest, LandingsWithinTheWindowPickTheirEntryAndALateOneOpensANewWindow)
{
    // Entry n: (target, acceleration) for n landings.
    SameFrequency* platform = Platform({{0, 0}, {1, 10}, {2, 20}, {3, 30}});
    LandAt(platform, {0, 4, 9}, 12);
    EXPECT_EQ(platform->maxMoveSpeed, 3.0f);
    EXPECT_EQ(platform->curAcceleration, 30.0f);
    EXPECT_TRUE(platform->SpeedingUp());
    // Step 15 overall: 0.3 s after the first landing.
    LandAt(platform, {3}, 28);
    EXPECT_EQ(platform->maxMoveSpeed, 1.0f) << "a landing 0.3 s after the first counts alone";
    EXPECT_EQ(platform->playerSameTimeNr, 0);
}

// The game start event is left out on purpose, so the landing must neither open a window nor pick
// the entry with speed 5.
TEST_F(SameFrequencyTest, LandingsBeforeTheGameAreIgnored)
{
    auto* platform = MakeRootedGear<SameFrequency>("Platform");
    platform->PlaneMoveSpeed = {{0, 0}, {5, 50}};
    Activate(platform);
    platform->CountLanding();
    Steps(20);
    EXPECT_FALSE(platform->startTime);
    EXPECT_EQ(platform->planeMoveSpeed, 0.0f);
}

// Speed grows in whole units here. A target of 4 is met exactly, while 4.5 is passed at 4 and
// stops at 5, as the speed is not cut back to the target.
TEST_F(SameFrequencyTest, SpeedUpHitsItsTargetOrOvershootsByOneIncrementThenSlowsToExactlyZero)
{
    struct Case
    {
        float target;
        float reached;
    };
    for (const Case& c : {Case{4.0f, 4.0f}, Case{4.5f, 5.0f}})
    {
        // 50 x 0.02: one unit per frame.
        SameFrequency* platform = Platform({{0, 0}, {c.target, 50}});
        platform->ChangeSpeedTime = 0.5f;
        LandAt(platform, {0}, 12);
        LandAt(platform, {}, 15);
        EXPECT_EQ(platform->planeMoveSpeed, c.reached);
        const float z = platform->GetTransform()->Position().z;
        Steps(1);
        EXPECT_GT(platform->GetTransform()->Position().z, z) << "it moves along its forward axis";
        int frames = 0;
        // Slowing takes 0.04 a frame, so from 5 it needs about 125 frames; the limit of 1000 only
        // keeps a failing test from hanging.
        while (platform->planeMoveSpeed > 0.0f && frames < 1000)
        {
            const float before = platform->planeMoveSpeed;
            // Read before the step, so that the frame in which slowing begins is not measured. The
            // last frame is left out too, because it may take off less than a full 0.04 to stop at
            // zero.
            const bool slowing = platform->SlowingDown();
            Steps(1);
            ++frames;
            if (slowing && platform->planeMoveSpeed > 0.0f)
            {
                EXPECT_NEAR(before - platform->planeMoveSpeed, 0.04f, 1e-5f);
            }
        }
        EXPECT_EQ(platform->planeMoveSpeed, 0.0f);
        EXPECT_FALSE(platform->SlowingDown());
        // A few more steps show that the speed neither goes below zero nor starts up again.
        Steps(5);
        EXPECT_EQ(platform->planeMoveSpeed, 0.0f);
    }
}

// Five landings against a table whose last index is 2 must not read past its end.
TEST_F(SameFrequencyTest, ACountPastTheTableTakesTheLastEntryAndAnEmptyTableChangesNothing)
{
    SameFrequency* platform = Platform({{0, 0}, {1, 10}, {2, 20}});
    LandAt(platform, {0, 1, 1, 2, 3}, 12);
    EXPECT_EQ(platform->maxMoveSpeed, 2.0f);
    EXPECT_EQ(platform->curAcceleration, 20.0f);

    SameFrequency* bare = Platform({});
    LandAt(bare, {0, 1}, 30);
    EXPECT_FALSE(bare->SpeedingUp());
    EXPECT_EQ(bare->planeMoveSpeed, 0.0f);
    EXPECT_FALSE(bare->startTime) << "the window still closes";
}

// A character that is out of control is not attached, so it keeps having no parent although it
// gets the same stay call.
TEST_F(SameFrequencyTest, ARiderInControlIsParentedToThePlatformAndReleasedOnExit)
{
    SameFrequency* platform = Platform({{0, 0}, {1, 10}});
    GearCharacter bot = MakeCharacter("Bot", Who::Bot);
    GearCharacter fallen = MakeCharacter("Fallen", Who::Bot);
    fallen.walker->isPlayerOutOfControl = true;
    platform->SelfStay(*bot.object);
    platform->SelfStay(*fallen.object);
    EXPECT_EQ(bot.object->GetTransform()->GetParent(), platform->GetTransform());
    EXPECT_EQ(fallen.object->GetTransform()->GetParent(), nullptr);
    platform->SelfExit(*bot.object);
    EXPECT_EQ(bot.object->GetTransform()->GetParent(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
