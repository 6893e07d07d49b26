// The smoke ball's knocks every effect interval with one announcement per character, and the wind
// gust's push: fixed when the gust reaches a character, full at the start, half at mid-travel, none
// after its travel, once per character; its clock only moves forward on a phone.
#include "engine/physics/Rigidbody.h"
#include "framework/audio/SoundTestSupport.h"
#include "items/Smoke.h"
#include "items/ThrownItemTestSupport.h"
#include "items/Wind.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Adds a bot thrower standing 20 m behind the origin, where the tests spawn their gear, and a
// recorder for the sounds played.
class SmokeAndWindTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -20.0f});
    }
    Holder owner;
    RecordingSoundOutput sounds;
};

TEST_F(SmokeAndWindTest, SmokeKnocksEveryIntervalAndAnnouncesACharacterOnce)
{
    Holder victim = Character("Victim", Who::Bot, {0.0f, 0.0f, 0.0f});
    Holder immune = Character("Immune", Who::Bot, {0.5f, 0.0f, 0.0f});
    // Set before the ball exists, so there is no step in which this character could be touched.
    immune.c.walker->isInvincible = true;
    Smoke* smoke = Spawn<Smoke>("Smoke", Vector3::Zero(), owner.c.view->ViewID());
    // A ball that stays where it was thrown.
    smoke->controlPoint = std::vector<Vector3>(3, Vector3::Zero());
    // Brings the thrower within half a metre of the ball, so that the missing record at the end is
    // due to ownership and not to distance.
    Move(owner, {-0.5f, 0.0f, 0.0f});
    int knocks = 0;
    for (int i = 0; i < 60; ++i)
    {
        Steps(1);
        const CorvidGearBase::PlayerInfo* record = smoke->FindRecord(*victim.c.object);
        // A timer of exactly zero right after a step marks an interval that has just begun again;
        // a step without a record counts nothing.
        knocks += record != nullptr && record->forceTimer == 0.0f ? 1 : 0;
    }
    // One knock each time the record's timer passes the 0.1 s interval (every sixth or seventh step).
    EXPECT_GE(knocks, 60 / 8);
    // Integer division gives bounds of 7 and 10. A knock every seventh step makes 8 in 60 steps,
    // one every sixth makes 10.
    EXPECT_LE(knocks, 60 / 6);
    EXPECT_EQ(smoke->Announced(), std::vector<int32_t>{victim.c.view->ViewID()});
    EXPECT_EQ(sounds.Count(SoundType::Collide), 1u);
    EXPECT_EQ(smoke->FindRecord(*immune.c.object), nullptr);
    EXPECT_EQ(smoke->FindRecord(*owner.c.object), nullptr) << "its thrower is never touched";
}

TEST_F(SmokeAndWindTest, AFallingSmokeBallLeavesItsCurveAndStillEnds)
{
    Smoke* smoke = Spawn<Smoke>("Smoke", {0.0f, 10.0f, 0.0f}, owner.c.view->ViewID());
    // Follows the ball past its destruction, when the plain pointer may no longer be used.
    const Engine::Ref<Smoke> alive(smoke);
    Steps(2);
    // Losing the kinematic state is what makes IsReadyToTrigger false, while gravity gives the
    // ball its fall.
    smoke->rigid->SetIsKinematic(false);
    smoke->rigid->SetUseGravity(true);
    const Vector3 at = smoke->PY_root->GetTransform()->LocalPosition();
    Steps(40);
    EXPECT_LT(smoke->PY_root->GetTransform()->LocalPosition().y, at.y) << "falls, off the curve";
    EXPECT_FALSE(smoke->IsReadyToTrigger(0.0f));
    // By now 107 steps have run in all: the ball must end by its lifetime although it never became
    // ready again.
    Steps(65);
    EXPECT_FALSE(alive && !alive->IsDestroyed());
}

TEST_F(SmokeAndWindTest, TheGustsPushIsFullAtTheStartHalfAtMidTravelAndNoneAfter)
{
    Wind* wind = Spawn<Wind>("Wind", Vector3::Zero(), owner.c.view->ViewID());
    struct Case
    {
        float tickTime;
        float factor;
    };
    // effectTime 1, windPower 30.
    for (const Case& c : {Case{0.0f, 1.0f}, Case{0.5f, 0.5f}, Case{1.0f, 0.0f}, Case{1.6f, 0.0f}})
    {
        SCOPED_TRACE(c.tickTime);
        // The clock is set by hand and no step runs in between, so each case reads exactly its own
        // time. At 0.5 of 1 s the factor is 0.5 and the push 15; at 1.6 s it must stop at 0
        // instead of turning into a pull.
        wind->tickTime = c.tickTime;
        EXPECT_NEAR(wind->PushFactor(), c.factor, 1e-5f);
        EXPECT_NEAR(wind->PushOf(wind->PushFactor()).z, 30.0f * c.factor, 1e-4f);
    }
}

TEST_F(SmokeAndWindTest, EachCharacterIsPushedOncePerGustUntilTheGustGoes)
{
    Holder runner = Character("Runner", Who::Bot, {0.0f, 0.0f, 0.0f});
    Wind* wind = Spawn<Wind>("Wind", Vector3::Zero(), owner.c.view->ViewID());
    const Engine::Ref<Wind> alive(wind);
    Queued pushes;
    StepsRecording(3, {&runner}, pushes, Engine::ForceMode::Acceleration);
    ASSERT_FALSE(pushes.Of(runner).empty());
    // 28 of 30 means a factor above 0.93, so the gust must have reached the runner within about
    // its first 0.07 s.
    EXPECT_GT(pushes.Of(runner)[0].z, 28.0f) << "reached at the start: nearly the full push";
    // Takes the runner well out of the gust and back, to produce a second entry into the same
    // gust.
    Move(runner, {0.0f, 0.0f, 20.0f});
    Steps(3);
    Move(runner, {0.0f, 0.0f, 0.0f});
    StepsRecording(3, {&runner}, pushes, Engine::ForceMode::Acceleration);
    EXPECT_EQ(wind->Pushing(), 1u) << "a re-entry stacks nothing";
    // The last push comes several steps after the first. One worked out afresh from the clock
    // would be weaker by now, so equal values show that the strength was stored.
    EXPECT_NEAR(pushes.Of(runner).back().z, pushes.Of(runner)[0].z, 1e-4f)
        << "the push is fixed at the reach";
    const size_t before = pushes.Of(runner).size();
    StepsRecording(120, {&runner}, pushes, Engine::ForceMode::Acceleration);
    EXPECT_FALSE(alive && !alive->IsDestroyed());
    // A push on each of the 120 steps would add 120; staying under 110 shows that they stop before
    // the steps run out.
    EXPECT_LT(pushes.Of(runner).size(), before + 110) << "the push ends with the gust";
    EXPECT_EQ(Engine::SceneObject::Find("PR_root"), nullptr) << "a battle server keeps no look of it";
}

TEST_F(SmokeAndWindTest, APhonesGustClockOnlyMovesForward)
{
    Wind* wind = Spawn<Wind>("Wind", Vector3::Zero(), owner.c.view->ViewID());
    // The role changes only after the spawn, which is done as the server, and is put back at the
    // end for the teardown.
    As(RuntimeType::client);
    wind->tickTime = 0.5f;
    wind->SyncTime(0.2f);
    EXPECT_FLOAT_EQ(wind->tickTime, 0.5f);
    wind->SyncTime(0.8f);
    EXPECT_FLOAT_EQ(wind->tickTime, 0.8f);
    // NaN compares false with every number, so a guard that only rejects smaller times would let
    // it through and spoil the clock.
    wind->SyncTime(std::nanf(""));
    EXPECT_FLOAT_EQ(wind->tickTime, 0.8f);
    // Clock updates alone do not count as initialisation; the data call below does.
    EXPECT_FALSE(wind->clientInited);
    wind->SyncData({0.0f, 2.5f, 2.5f}, 1.0f, 4.0f);
    EXPECT_TRUE(wind->clientInited);
    EXPECT_EQ(wind->end, Vector3(0.0f, 2.5f, 2.5f));
    As(RuntimeType::server);
}

} // namespace
} // namespace Wobbly::Testing
