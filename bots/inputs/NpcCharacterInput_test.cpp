/*
 * Exercises the generic bot input on a real bot in a small scene: state changes, waypoint
 * progress, steering, wandering and the switches other systems set. Most cases take a started bot
 * from StandingBot and then write public fields such as tick, randomMoveTimer or stop to force the
 * branch they are after. They then either call OnFrame directly or let the engine run frames.
 * Where the input chooses at random, the case repeats the choice many times and checks loose
 * bounds.
 */
#include "bots/inputs/NpcCharacterInput.h"

#include "bots/BotTestSupport.h"
#include "bots/inputs/NpcCompanions.h"
#include "engine/navigation/NavMesh.h"
#include "player/items/PlayerItemBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly
{
namespace
{

using Engine::Vector3;
using Waypoint = NpcCharacterInput::Waypoint;

// A sensor whose answer the test sets by hand, so no other characters have to be placed around the
// bot.
class Sensor : public Engine::Component, public IAiTriggerSensor
{
public:
    bool anyone = false;
    bool HasAnyPlayer() const override { return anyone; }
};

// Carries no behaviour, because the input's start only needs to recognise the interface.
class Warning : public Engine::Component, public IWarningArea
{
};

class NpcInputTest : public Testing::BotTest
{
protected:
    // A bot standing on the floor, its input started.
    Bot StandingBot(Vector3 at = {0.0f, kStandHeight, 0.0f})
    {
        // The single step lets the input's Start run before the test touches it. A case that needs
        // extra children below the bot builds it by hand instead, since they must be there before
        // that step.
        Floor();
        Bot bot = MakeBot(at);
        Steps(1);
        return bot;
    }
};

TEST_F(NpcInputTest, StartSwitchesWarningVolumesOffAndWandersWithTheWalkerFound)
{
    Engine::SceneObject* warningObject = Engine::SceneObject::Create("Warning");
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    // The volume must hang below the bot before the first step, because Start switches off what it
    // finds at that time.
    warningObject->GetTransform()->SetParent(bot.object->GetTransform(), true);
    warningObject->AddComponent<Warning>();
    Steps(1);
    EXPECT_FALSE(warningObject->ActiveSelf());
    EXPECT_EQ(bot.input->Walker(), bot.walker);
    EXPECT_EQ(bot.input->Character(), bot.character);
    EXPECT_EQ(bot.input->GetNpcState(), NpcState::ContinuousRandomMove);
}

TEST_F(NpcInputTest, StopBlocksAttacksAndLeavingStopUnblocksThem)
{
    Bot bot = StandingBot();
    bot.input->SetNpcState(NpcState::Stop);
    EXPECT_FALSE(bot.walker->enableAttack);
    bot.input->SetNpcState(NpcState::FindPath);
    EXPECT_TRUE(bot.walker->enableAttack);
    // Stop is entered a second time to show that attacks come back whichever state follows, not
    // just FindPath.
    bot.input->SetNpcState(NpcState::Stop);
    bot.input->SetNpcState(NpcState::Chase);
    EXPECT_TRUE(bot.walker->enableAttack);
}

TEST_F(NpcInputTest, LeavingWanderClearsTheWanderGoal)
{
    Bot bot = StandingBot();
    // The input starts out in ContinuousRandomMove, so the switch to FindPath below counts as
    // leaving the wander, which has to reset all three of these fields.
    bot.input->ContinuousTarget = {1.0f, 0.0f, 1.0f};
    bot.input->ContinuousTransform = bot.object->GetTransform();
    bot.input->stop = true;
    bot.input->SetNpcState(NpcState::FindPath);
    EXPECT_EQ(bot.input->ContinuousTarget, Vector3::Zero());
    EXPECT_EQ(bot.input->ContinuousTransform.Get(), nullptr);
    EXPECT_FALSE(bot.input->stop);
}

TEST_F(NpcInputTest, WaypointsWithinReachPassInOneStepUpToTheFirstFartherOne)
{
    Bot bot = StandingBot();
    const Vector3 p = bot.object->GetTransform()->Position();
    // At a reach of 1.5 the first three points, 0.5, about 1.41 and 1.4 units away, are passed
    // within the one resetPath call. The fourth, 6 units away, becomes the target at index 3.
    const std::vector<Waypoint> path = {
        {p + Vector3(0.5f, 0.0f, 0.0f), 0.0f}, {p + Vector3(1.0f, 0.0f, 1.0f), 0.0f},
        {p + Vector3(0.0f, 0.0f, 1.4f), 0.0f}, {p + Vector3(0.0f, 0.0f, 6.0f), 0.0f},
        {p + Vector3(0.0f, 0.0f, 9.0f), 0.0f},
    };
    bot.input->resetPath(&path);
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 3);
    EXPECT_EQ(bot.input->target, path[3].position);

    // At the last waypoint the bot keeps steering onto it.
    const std::vector<Waypoint> near = {{p + Vector3(0.2f, 0.0f, 0.0f), 0.0f},
                                        {p + Vector3(0.0f, 0.0f, 1.0f), 0.0f}};
    // Both points are within reach (0.2 and 1 unit), yet the index stops at 1: the last waypoint
    // is never passed, so the index stays inside the path.
    bot.input->resetPath(&near);
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 1);
    bot.input->CheckArrival();
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 1);

    // A null path is ignored; an empty one leaves the target on the bot.
    bot.input->resetPath(nullptr);
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 1);
    const std::vector<Waypoint> none;
    bot.input->resetPath(&none);
    EXPECT_EQ(bot.input->GetCurrentTarget(), p);
}

TEST_F(NpcInputTest, CheckingArrivalOnThePlaneAndAtTheLastWaypoint)
{
    Bot bot = StandingBot();
    const Vector3 p = bot.object->GetTransform()->Position();
    // The first point, 5 units off, keeps resetPath from advancing. The second is 1 unit away on
    // the plane but 3 units up, about 3.16 in space, so at a reach of 1.5 only the planar check
    // accepts it and moves the index to 2.
    const std::vector<Waypoint> path = {{p + Vector3(0.0f, 0.0f, 5.0f), 0.0f},
                                        {p + Vector3(0.0f, 3.0f, 1.0f), 0.0f},
                                        {p + Vector3(0.0f, 0.0f, 8.0f), 0.0f}};
    bot.input->resetPath(&path);
    ASSERT_EQ(bot.input->CurrentCheckPoint(), 0);
    bot.input->setCurrentCheckPoint(1);
    EXPECT_FALSE(bot.input->CheckingArrival(false));
    EXPECT_TRUE(bot.input->CheckingArrival(true));
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 2);
    bot.input->setCurrentCheckPoint(2);
    // Standing on the last waypoint reports arrival but leaves the index where it is.
    bot.object->GetTransform()->SetPosition(path[2].position);
    EXPECT_TRUE(bot.input->CheckingArrival(false));
    EXPECT_EQ(bot.input->CurrentCheckPoint(), 2);
}

TEST_F(NpcInputTest, StopGivesZeroAxesInEveryState)
{
    Bot bot = StandingBot();
    // Non-zero axes make sure that the zeros read below come from the stop flag and not from a bot
    // that had nothing to steer by.
    bot.input->horizontal = 4.0f;
    bot.input->vertical = 9.0f;
    for (NpcState state : {NpcState::ContinuousRandomMove, NpcState::FindPath, NpcState::Goaltender})
    {
        bot.input->SetNpcState(state);
        // The flag is set after the state change, because leaving the wander state clears it.
        bot.input->stop = true;
        EXPECT_EQ(bot.input->GetHorizontalMovementInput(), 0.0f);
        EXPECT_EQ(bot.input->GetVerticalMovementInput(), 0.0f);
    }
    bot.input->stop = false;
    EXPECT_NE(bot.input->GetVerticalMovementInput(), 0.0f);
}

TEST_F(NpcInputTest, TwoPressesBeforeThePollAreOneJump)
{
    Bot bot = StandingBot();
    bot.input->startJump();
    bot.input->startJump();
    // The first poll uses the press up, so the second one finds nothing although startJump was
    // called twice.
    EXPECT_TRUE(bot.input->IsJumpKeyPressed());
    EXPECT_FALSE(bot.input->IsJumpKeyPressed());
    EXPECT_TRUE(bot.input->IsAttackKeyPressing());
}

TEST_F(NpcInputTest, SteeringScalesTheUnitDirectionByTenAndTheWalkerGetsItsDirection)
{
    Bot bot = StandingBot();
    const Vector3 p = bot.object->GetTransform()->Position();
    struct Case
    {
        Vector3 offset;
        Vector3 revise;
        float horizontal;
        float vertical;
    };
    // The offset (3, 0, 4) has length 5, giving the unit direction (0.6, 0.8) and the axes 6 and
    // 8. The last case shows that reviseTarget is added after normalising: (0, 1) plus (1, 0)
    // times ten is (10, 10), whereas adding it to the raw offset would give about (2, 9.8).
    const Case cases[] = {
        {{3.0f, 0.0f, 4.0f}, {}, 6.0f, 8.0f},
        {{0.0f, 0.0f, 10.0f}, {}, 0.0f, 10.0f},
        {{-8.0f, 0.0f, 0.0f}, {}, -10.0f, 0.0f},
        {{0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        const std::vector<Waypoint> path = {{p + c.offset, 0.0f}};
        bot.input->reviseTarget = c.revise;
        bot.input->resetPath(&path);
        bot.input->SetNpcState(NpcState::FindPath);
        // A tick already at the interval makes this single OnFrame steer at once.
        bot.input->tick = bot.input->interval;
        bot.input->OnFrame();
        EXPECT_NEAR(bot.input->horizontal, c.horizontal, 1e-4f);
        EXPECT_NEAR(bot.input->vertical, c.vertical, 1e-4f);
        // What the walker reads points the same way and reaches the run threshold.
        const float h = bot.input->GetHorizontalMovementInput();
        const float v = bot.input->GetVerticalMovementInput();
        EXPECT_LE(std::fabs(h), 1.0f);
        EXPECT_LE(std::fabs(v), 1.0f);
        // The larger axis has to reach 1 while the ratio is kept. For 6 and 8 that means 0.75 and
        // 1; clamping each axis on its own would give 1 and 1 and fail the cross-product check
        // below.
        EXPECT_GE(std::max(std::fabs(h), std::fabs(v)), 1.0f - 1e-5f);
        EXPECT_NEAR(h * c.vertical, v * c.horizontal, 1e-4f);
    }
}

TEST_F(NpcInputTest, SteeringHappensOnEverySecondFrameAtSixtyFrames)
{
    Bot bot = StandingBot();
    bot.input->SetNpcState(NpcState::Stop);
    bot.input->tick = 0.0f;
    int steps = 0;
    for (int i = 0; i < 6; ++i)
    {
        // A steering step in Stop writes zero over this 1, so each frame that ends at zero is one
        // that steered.
        bot.input->horizontal = 1.0f;
        Frames(1);
        steps += bot.input->horizontal == 0.0f ? 1 : 0;
    }
    EXPECT_EQ(steps, 3);
}

TEST_F(NpcInputTest, AWanderProbeThatHitsAWallTurnsTheBotBackFortyUnits)
{
    Bot bot = StandingBot();
    Box({0.0f, 1.5f, 2.5f}, {10.0f, 3.0f, 1.0f}, "Wall");
    // The far negative timer keeps a new random wander choice from falling into these frames, so
    // only the probe can set the goal.
    bot.input->randomMoveTimer = -100.0f;
    bot.input->SetNpcState(NpcState::ContinuousRandomMove);
    Frames(15);
    const Vector3 p = bot.object->GetTransform()->Position();
    const Vector3 away = bot.input->ContinuousTarget - p;
    EXPECT_NEAR(Vector3(away.x, 0.0f, away.z).Magnitude(), 40.0f, 0.5f);
    // With a length of 40, a z below -37 means the new goal lies within about 22 degrees of
    // straight back from the wall.
    EXPECT_LT(away.z, -37.0f);
}

TEST_F(NpcInputTest, AWanderProbeNearOthersJumpsOrAttacks)
{
    Floor();
    Bot bot = MakeBot({0.0f, kStandHeight, 0.0f});
    Engine::SceneObject* sensorObject = Engine::SceneObject::Create("Sensor");
    // Attached before the first step, so that the input's start can find the sensor.
    sensorObject->GetTransform()->SetParent(bot.object->GetTransform(), false);
    Sensor* sensor = sensorObject->AddComponent<Sensor>();
    Steps(1);
    bot.input->randomMoveTimer = -100.0f;
    sensor->anyone = true;
    int jumps = 0;
    for (int i = 0; i < 40; ++i)
    {
        Frames(12);
        jumps += bot.input->isJump ? 1 : 0;
        // Cleared by hand so that each round of 12 frames adds at most one jump. The bounds below
        // only rule out that the bot nearly always or hardly ever jumps.
        bot.input->isJump = false;
    }
    EXPECT_GT(jumps, 5);
    EXPECT_LT(jumps, 35);
}

TEST_F(NpcInputTest, WanderChoiceFollowsAPlayingCharacterOrHeadsAheadOrStops)
{
    Bot bot = StandingBot();
    int follows = 0;
    int heads = 0;
    for (int i = 0; i < 200; ++i)
    {
        // With the timer at its limit and the tick at its interval, every pass makes a fresh
        // wander choice, and the timer's return to zero proves that it did.
        bot.input->randomMoveTimer = NpcCharacterInput::RandomMoveTimerLimit;
        bot.input->tick = bot.input->interval;
        bot.input->OnFrame();
        EXPECT_EQ(bot.input->randomMoveTimer, 0.0f);
        // Nobody is playing: following finds no one.
        EXPECT_EQ(bot.input->ContinuousTransform.Get(), nullptr);
        if (!(bot.input->ContinuousTarget == Vector3::Zero()))
        {
            ++heads;
            const Vector3 away = bot.input->ContinuousTarget - bot.object->GetTransform()->Position();
            EXPECT_NEAR(away.Magnitude(), NpcCharacterInput::MaxDistance, 1e-3f);
            // The cosine of 60 degrees is 0.5, so a goal 10 units away must have a z offset of at
            // least 5: it lies at most 60 degrees to either side of straight ahead.
            EXPECT_GE(away.z, 10.0f * std::cos(60.0f * 3.14159265f / 180.0f) - 1e-3f);
        }
        else
        {
            // Counts both a follow that found nobody and a plain stop, since neither leaves a goal
            // and the two look alike here.
            ++follows;
        }
    }
    EXPECT_GT(heads, 60);
    EXPECT_GT(follows, 60);
}

TEST_F(NpcInputTest, StrengthTakesTheLevelsTuningAssetAndTheHoldFlagSwitchesItemUse)
{
    Bot bot = StandingBot();
    bot.input->SetAILevel(AILevel::Weak);
    EXPECT_EQ(bot.input->AIConfig(), level.configs[2]);
    // Without a current level there is no tuning asset to take, and the one from the previous
    // strength must not linger.
    IBotLevel::SetCurrent(nullptr);
    bot.input->SetAILevel(AILevel::Medium);
    EXPECT_EQ(bot.input->AIConfig(), nullptr);

    auto* slot = bot.object->AddComponent<PlayerItemBehaviour>();
    ASSERT_TRUE(slot->AiUseItemWhenGet);
    bot.input->SetIsAIStayGear(true);
    EXPECT_FALSE(slot->AiUseItemWhenGet);
    // Setting the flag twice must not count twice: one release afterwards is enough to bring item
    // use back.
    bot.input->SetIsAIStayGear(true);
    EXPECT_FALSE(slot->AiUseItemWhenGet);
    bot.input->SetIsAIStayGear(false);
    EXPECT_TRUE(slot->AiUseItemWhenGet);
}

TEST_F(NpcInputTest, CheckDistanceIsSharedByEveryInput)
{
    Bot a = StandingBot();
    Bot b = MakeBot({5.0f, kStandHeight, 0.0f});
    a.input->SetCheckDistance(3.0f);
    EXPECT_EQ(b.input->CheckDistance(), 3.0f);
    // The distance is shared by all inputs and would outlast this test, so it is put back to 1.5
    // for the ones that follow.
    a.input->SetCheckDistance(1.5f);
}

TEST_F(NpcInputTest, NavigationPathsFollowTheMeshAndReachabilityIsTheCompleteStatus)
{
    Bot bot = StandingBot();
    Engine::NavMeshSource source;
    // The first quad holds both the bot at z 0 and the goal at z 20. The second, centred at z 60,
    // is an island without a link, so a path towards it can't be complete.
    source.AddQuad({0.0f, 0.0f, 10.0f}, 4.0f, 14.0f);
    source.AddQuad({0.0f, 0.0f, 60.0f}, 4.0f, 4.0f);
    Engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(source));
    Engine::NavMesh::SetActive(&mesh);
    bot.input->ResetTarget({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(bot.input->HasPath());
    EXPECT_NEAR(bot.input->target.z, 20.0f, 0.3f);
    EXPECT_TRUE(bot.input->CanArrive({1.0f, 0.0f, 15.0f}, 10.0f, 10.0f));
    EXPECT_FALSE(bot.input->CanArrive({0.0f, 0.0f, 60.0f}, 10.0f, 10.0f));
    // The active mesh is a local of this test and has to be unset before it goes out of scope.
    Engine::NavMesh::SetActive(nullptr);
}

TEST_F(NpcInputTest, FallingMeansRisingOrFallingSlowerThanFive)
{
    Bot bot = StandingBot();
    auto* body = bot.object->GetComponent<Engine::Rigidbody>();
    // The limit is a vertical velocity of -5: at -4 IsFalling answers true, at -6 it answers
    // false, so a fast drop doesn't count.
    body->SetVelocity({0.0f, -4.0f, 0.0f});
    EXPECT_TRUE(bot.input->IsFalling());
    body->SetVelocity({0.0f, -6.0f, 0.0f});
    EXPECT_FALSE(bot.input->IsFalling());
}

} // namespace
} // namespace Wobbly
