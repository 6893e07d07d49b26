// The seesaw's tilt from its riders, its return, the attacks the server takes and the fling of the
// own player, on a battle server and a phone.
#include "gear/hazards/Seesaw.h"
#include "gear/hazards/ThrowerTestSupport.h"
#include "player/character/Player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Runs against the loaded level's own seesaw, so the expected numbers rest on that level's data as
// well as on the class defaults.
class SeesawTest : public ThrowerTest
{
protected:
    void SetUp() override
    {
        ThrowerTest::SetUp();
        Load("throwers_seesaw");
        seesaw = Gear<SeesawGear>("Seesaw");
        // Asserts rather than expects, because the tests dereference the pointer at once.
        ASSERT_NE(seesaw, nullptr);
    }
    SeesawGear* seesaw = nullptr;
};

// The cap is 0.2 degrees a frame, so reaching the 30 degree limit takes at least 150 frames; the
// loop runs 200 so that the last ones push against the limit.
TEST_F(SeesawTest, OneRiderTiltsAtMostTheCapPerFrameUpToTheLimitAndAnEmptyPlankReturnsToExactlyZero)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {15.0f, 0.0f, 0.0f});
    seesaw->TriggerEnter(*bot.collider);
    float previous = 0.0f;
    for (int frame = 0; frame < 200; ++frame)
    {
        Steps(1);
        const float change = seesaw->currentRotateAngle - previous;
        ASSERT_LE(std::abs(change), seesaw->rotateMaxSpeed + 1e-5f) << frame;
        ASSERT_LE(change, 0.0f) << "a rider on the right pulls the angle down";
        previous = seesaw->currentRotateAngle;
    }
    EXPECT_FLOAT_EQ(seesaw->currentRotateAngle, -30.0f);
    // Euler angles are read back in 0 to 360, so -30 shows as 330.
    EXPECT_NEAR(seesaw->GetTransform()->EulerAngles().z, 330.0f, 1e-3f);

    // Two riders at equal offsets on opposite sides hold it where it is.
    GearCharacter other = Walker("Other", Who::Bot, {-15.0f, 0.0f, 0.0f});
    seesaw->TriggerEnter(*other.collider);
    Steps(5);
    EXPECT_FLOAT_EQ(seesaw->currentRotateAngle, -30.0f);

    seesaw->TriggerExit(*bot.collider);
    seesaw->TriggerExit(*other.collider);
    // 30 is no whole multiple of 0.7: after 42 frames 0.6 degrees are left, so the last step must
    // be cut short to land on zero. The exact comparison below would catch an overshoot that
    // swings around level.
    seesaw->resetSpeed = 0.7f;
    for (int frame = 0; frame < 100; ++frame)
        Steps(1);
    EXPECT_EQ(seesaw->currentRotateAngle, 0.0f) << "stops exactly at level";
}

TEST_F(SeesawTest, AnAttackAtOffsetTwoAddsTheTiltSpeedForOneSecond)
{
    Steps(1);
    seesaw->AttackByChar(-(2.0f * seesaw->attackRotateSpeed));
    ASSERT_EQ(seesaw->attackRotateSpeedList.size(), 1u);
    EXPECT_FLOAT_EQ(seesaw->attackRotateSpeedList[0], -0.1f);
    // Riderless the plank also returns by resetSpeed each frame; without it the attack alone shows.
    seesaw->resetSpeed = 0.0f;
    Steps(25);
    // The attack speed counts per second here: -0.1 times 25 steps of 0.02 s gives -0.05 degrees.
    EXPECT_NEAR(seesaw->currentRotateAngle, -0.1f * 0.02f * 25.0f, 1e-5f);
    // 55 steps are 1.1 s since the attack, just past the one second it lasts.
    Steps(30);
    EXPECT_TRUE(seesaw->attackRotateSpeedList.empty()) << "gone after attackRotateTime";
    const float after = seesaw->currentRotateAngle;
    // The full second adds up to -0.1; the tolerance leaves room for one step of 0.002 more or
    // less at the end.
    EXPECT_NEAR(after, -0.1f, 0.003f);
    Steps(10);
    // Compared exactly, since with no rider, attack or return speed nothing may move the plank.
    EXPECT_EQ(seesaw->currentRotateAngle, after);
}

// The rows share one seesaw and run in order: the third must be accepted before the fourth can be
// refused as too early. The first row also shows that a refusal does not start the attacker's
// waiting time, because the same attacker is accepted two rows later.
TEST_F(SeesawTest, TheServerTakesARidingAttackersAttackOncePerAttackTimeAndComputesItsSpeed)
{
    GearCharacter rider = Walker("Rider", Who::Bot, {2.0f, 0.5f, 0.0f});
    GearCharacter stranger = Walker("Stranger", Who::Bot, {40.0f, 0.5f, 0.0f});
    seesaw->TriggerEnter(*rider.collider);
    Steps(1);
    PlayerBase& attacker = *rider.object->GetComponent<PlayerBase>();
    struct Case
    {
        const char* what;
        PlayerBase* who;
        bool attacking;
        bool taken;
    };
    for (const Case& c :
         {Case{"not attacking", &attacker, false, false},
          Case{"not on the plank", stranger.object->GetComponent<PlayerBase>(), true, false},
          Case{"riding and attacking", &attacker, true, true}, Case{"again at once", &attacker, true, false}})
    {
        SCOPED_TRACE(c.what);
        c.who->GetComponent<AdvancedWalkerController>()->isAttacking = c.attacking;
        const size_t before = seesaw->attackRotateSpeedList.size();
        // The phone's speed never counts: the server takes its own copy's offset.
        seesawRelay.AttackSeesaw(3210, 1e9f, *c.who);
        EXPECT_EQ(seesaw->attackRotateSpeedList.size(), before + (c.taken ? 1u : 0u));
    }
    // Offset 2 times the attack speed of 0.05 gives 0.1, and a hit on the positive side tilts the
    // plank negatively.
    EXPECT_NEAR(seesaw->attackRotateSpeedList.back(), -0.1f, 1e-4f) << "offset 2 on the server's copy";
    EXPECT_EQ(seesaw->RefusedAttacks(), 3u);
    // 51 steps are 1.02 s, so the waiting time is over and the first attack's entry has also
    // ended. That is why the list holds one entry after the next attack, not two.
    Steps(51);
    seesawRelay.AttackSeesaw(3210, 1e9f, attacker);
    EXPECT_EQ(seesaw->attackRotateSpeedList.size(), 1u) << "taken again after attackRotateTime";
}

// The player is flung when its offset and the call's speed have the same sign. An offset of zero
// has no side, so neither sign moves a player at the pivot.
TEST_F(SeesawTest, TheFlyCallFlingsTheOwnPlayerOnTheAttackedSideOnlyAndNotAtThePivot)
{
    As(RuntimeType::client);
    struct Case
    {
        float x;
        float speed;
        bool flung;
    };
    for (const Case& c : {Case{2.0f, 0.1f, true}, Case{2.0f, -0.1f, false}, Case{-2.0f, -0.1f, true},
                          Case{0.0f, 0.1f, false}, Case{0.0f, -0.1f, false}})
    {
        SCOPED_TRACE(c.x);
        GearCharacter own = Walker("Own", Who::Own, {c.x, 0.5f, 0.0f});
        seesaw->TriggerEnter(*own.collider);
        SeesawGear::FlyFromCall(3210, c.speed);
        EXPECT_NEAR(Queued(own, Engine::ForceMode::VelocityChange).y, c.flung ? 30.0f : 0.0f, 1e-4f);
        seesaw->TriggerExit(*own.collider);
        // The character is destroyed at once, so the next row has a single own player, standing at
        // its own offset.
        Engine::Object::DestroyImmediate(own.object);
    }
}

TEST_F(SeesawTest, AnAttackingOwnPlayerIsPressedDownForTheAttackTime)
{
    As(RuntimeType::client);
    GearCharacter own = Walker("Own", Who::Own, {2.0f, 0.5f, 0.0f});
    match.localPlayer = own.object->GetComponent<PlayerBase>();
    seesaw->TriggerEnter(*own.collider);
    own.walker->isAttacking = true;
    // The queue is emptied around the first step, so the check below sees the push of one step and
    // not a sum.
    ClearQueued(own);
    Steps(1);
    EXPECT_TRUE(seesaw->bMakePlayerStandOnSeesaw);
    ClearQueued(own);
    Steps(1);
    EXPECT_NEAR(Queued(own, Engine::ForceMode::VelocityChange).y, -5.0f, 1e-4f) << "pressed down each step";
    own.walker->isAttacking = false;
    // 60 steps are 1.2 s, longer than the one second the press lasts.
    for (int step = 0; step < 60; ++step)
        Steps(1);
    EXPECT_FALSE(seesaw->bMakePlayerStandOnSeesaw) << "closed once attackRotateTime has passed";
}

} // namespace
} // namespace Wobbly::Testing
