// The catapult's cycle driven by its animation events, its straight and off-centre throws, and the
// ejector's tilt, throw and return, on a battle server.
#include "engine/physics/MeshCollider.h"
#include "gear/hazards/Catapult.h"
#include "gear/hazards/ThrowerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;
using AnimEvent = GearAnimEvent;

// Loads one level with both throwers. A fatal assertion in SetUp keeps the test body from running,
// so the tests use both pointers unchecked.
class CatapultTest : public ThrowerTest
{
protected:
    void SetUp() override
    {
        ThrowerTest::SetUp();
        Load("throwers_catapult");
        catapult = Gear<Catapult>("Catapult");
        ejector = Gear<Ejector>("Ejector");
        ASSERT_NE(catapult, nullptr);
        ASSERT_NE(ejector, nullptr);
    }
    Engine::SceneObject* Spoon() const
    {
        return catapult->PR_root->GetTransform()->Find("Spoon")->GetSceneObject();
    }
    // Reads one mesh collider, while SwitchTrigger sets all of those on the spoon.
    bool SpoonIsTrigger() const { return Spoon()->GetComponent<Engine::MeshCollider>()->IsTrigger(); }
    bool SpoonCollidersActive() const
    {
        return Spoon()->GetTransform()->Find("Colliders")->GetSceneObject()->ActiveSelf();
    }

    Catapult* catapult = nullptr;
    Ejector* ejector = nullptr;
};

// Walks once round the cycle, injecting the events by hand, and checks the throw on the way. The
// bot enters before the start delay ends, so it is aboard for the whole cycle.
TEST_F(CatapultTest, TheCycleFollowsTheAnimationEventsAndABotIsThrownStraightAtTheTriggerEvent)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 1.0f, 1.5f});
    catapult->TriggerEnter(*bot.collider);
    EXPECT_EQ(catapult->m_curState, Catapult::State::State_Start);
    // Enough updates to outlast startDelay, plus the extra one that makes the transition.
    Steps(6);
    ASSERT_EQ(catapult->m_curState, Catapult::State::State_Ready) << "after the start delay";
    FrameWithEvent(*catapult, AnimEvent::BS_RESET);
    EXPECT_EQ(catapult->m_curState, Catapult::State::State_Ready) << "only BS_READY fires";

    FrameWithEvent(*catapult, AnimEvent::BS_READY);
    ASSERT_EQ(catapult->m_curState, Catapult::State::State_Fire);
    EXPECT_TRUE(SpoonIsTrigger());
    EXPECT_FALSE(catapult->Border->ActiveSelf());
    Steps(2);
    EXPECT_FALSE(catapult->canBeTriggered);

    // Leaves only what the throw frame queues for the comparison below.
    ClearQueued(bot);
    FrameWithEvent(*catapult, AnimEvent::BS_TRIGGER);
    EXPECT_TRUE(catapult->canBeTriggered) << "the throw frame";
    // A bot has no saved position: the server's offset is zero, the straight throw.
    const Vector3 straight = catapult->forceDir().Normalized() * 20.0f;
    EXPECT_TRUE(Near(Queued(bot, Engine::ForceMode::VelocityChange), straight));
    EXPECT_NEAR(straight.y, 20.0f * std::sin(0.785398f), 1e-3f) << "45 degrees up, straight ahead";
    EXPECT_FALSE(SpoonCollidersActive()) << "the throw drops the spoon's colliders";
    Steps(1);
    EXPECT_FALSE(catapult->canBeTriggered) << "off again in the next frame without the event";

    FrameWithEvent(*catapult, AnimEvent::BS_RESET);
    EXPECT_EQ(catapult->m_curState, Catapult::State::State_Cooldown);
    EXPECT_TRUE(SpoonCollidersActive());
    // The Cooldown update, not the one that handled BS_RESET, makes the spoon solid, hence the
    // extra step.
    Steps(1);
    EXPECT_FALSE(SpoonIsTrigger()) << "solid again while it cools down";
    EXPECT_TRUE(catapult->Border->ActiveSelf());
    EXPECT_TRUE(catapult->IsWaiting(0.0f, 0.0f));

    FrameWithEvent(*catapult, AnimEvent::BS_READY);
    EXPECT_EQ(catapult->m_curState, Catapult::State::State_Reset);
    EXPECT_FALSE(catapult->IsWaiting(0.3f, 0.7f)) << "whatever the bounds";
    // Zeroed so that the last check can pass only if the end of the interval restored it.
    catapult->FindRecord(*bot.object)->forceTimer = 0.0f;
    Steps(30);
    EXPECT_EQ(catapult->m_curState, Catapult::State::State_Ready) << "after the throw interval";
    EXPECT_FLOAT_EQ(catapult->FindRecord(*bot.object)->forceTimer, GearPlayerInfo::kNewForceTimer);
}

// Sets offsetPos directly in place of the RPC and calls the throw itself, so no animation event is
// needed. Length decides, not direction: 1 along z and 1 along x both go straight, 1.001 does not.
TEST_F(CatapultTest, ARiderAtTheRadiusIsThrownStraightAndJustOutsideOffCentre)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 1.0f, 1.0f});
    catapult->TriggerEnter(*bot.collider);
    GearPlayerInfo& record = *catapult->FindRecord(*bot.object);
    const Vector3 straight = catapult->forceDir().Normalized() * 20.0f;
    struct Case
    {
        Vector3 offset;
        bool straight;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 1.0f}, true}, Case{{1.0f, 0.0f, 0.0f}, true},
                          Case{{0.0f, 0.0f, 1.001f}, false}, Case{{0.0f, 0.0f, -1.5f}, false}})
    {
        // z alone tells the four cases apart: 1, 0, 1.001 and -1.5.
        SCOPED_TRACE(c.offset.z);
        catapult->offsetPos = c.offset;
        ClearQueued(bot);
        catapult->AddForceToChar(record, 0.02f);
        const Vector3 v = Queued(bot, Engine::ForceMode::VelocityChange);
        if (c.straight)
            EXPECT_TRUE(Near(v, straight));
        else
            EXPECT_TRUE(Near(v, catapult->OffCentreDirection(c.offset) * 20.0f));
        EXPECT_TRUE(bot.walker->enableVelocityLimitationAutoResume);
    }
}

// Compares four seats with separately written angles. The signs matter: a seat on the left gets a
// positive yaw, towards the right, and the other way round.
TEST_F(CatapultTest, TheOffCentreThrowFollowsTheSideAndAngleOfTheSeat)
{
    // The catapult faces +z; min 20, max 60 degrees of elevation, 30 degrees of deviation.
    struct Case
    {
        const char* seat;
        Vector3 offset;
        float pitch;
        float yaw;
    };
    // The side seats sit at pi / 2, just above the 1.57 where the code switches formula. It
    // computes a yaw of about 29.98 there against 30.02 here, a gap the 1e-3 tolerance covers.
    // This pitch is about -40.01.
    const float angle157 = -(20.0f + 1.5707964f * 40.0f / 3.14f);
    for (const Case& c : {Case{"ahead", {0, 0, 2}, -20.0f, 0.0f},
                          Case{"left", {-2, 0, 0}, angle157, 30.0f * 1.5707964f / 1.57f},
                          Case{"right", {2, 0, 0}, angle157, -30.0f * 1.5707964f / 1.57f},
                          Case{"behind",
                               {0, 0, -2},
                               -(20.0f + 3.1415927f * 40.0f / 3.14f),
                               (3.14f - 3.1415927f) / 1.57f * 30.0f}})
    {
        SCOPED_TRACE(c.seat);
        Vector3 expected = Engine::Quaternion::Euler(c.pitch, c.yaw, 0.0f) * Vector3::Forward();
        // Applies to the seat ahead: the sine of 20 degrees is 0.34.
        if (expected.y < 0.4f)
            expected.y = 0.56f;
        EXPECT_TRUE(Near(catapult->OffCentreDirection(c.offset), expected.Normalized(), 1e-3f));
    }
    // Straight ahead at a low elevation points less than 0.4 up: raised to 0.56 before normalising.
    catapult->minOffsetAngleZ = 5.0f;
    // y starts at the sine of 5 degrees, about 0.087, so this seat has to be raised.
    const Vector3 low = catapult->OffCentreDirection({0, 0, 2});
    const Vector3 raw = Engine::Quaternion::Euler(-5.0f, 0.0f, 0.0f) * Vector3::Forward();
    EXPECT_TRUE(Near(low, Vector3{raw.x, 0.56f, raw.z}.Normalized(), 1e-4f));
    EXPECT_NEAR(catapult->OffCentreDirection({0, 5, 2}).y, low.y, 1e-5f) << "height is dropped";
}

// Follows one touch from rest to full tilt and back, a step at a time, recording the highest tilt
// and each throw. The plate tilts 60 degrees and throws from 40 at speed 12.
TEST_F(CatapultTest, TheEjectorTiltsThrowsAboveItsEjectAngleAndReturnsReadyForTheNextTouch)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {20.0f, 0.5f, 0.0f});
    Steps(3);
    EXPECT_FALSE(ejector->isActive) << "idle until touched";
    ejector->TriggerEnter(*bot.collider);
    ASSERT_TRUE(ejector->isActive);
    float previous = 0.0f;
    int throws = 0;
    float maxTilt = 0.0f;
    bool threwBelow = false;
    // The cap makes a plate that never returns fail the check after the loop instead of hanging
    // the test.
    for (int frame = 0; frame < 100 && ejector->isActive; ++frame)
    {
        ClearQueued(bot);
        Steps(1);
        const float tilt = ejector->Tilt();
        maxTilt = std::max(maxTilt, tilt);
        const Vector3 v = Queued(bot, Engine::ForceMode::VelocityChange);
        if (v.SqrMagnitude() > 0.0f)
        {
            // Along the plate's up: the walker has sensed no other ground.
            EXPECT_TRUE(Near(v, ejector->GetTransform()->Up() * 12.0f, 1e-3f));
            ++throws;
            // Thrown in this frame's physics step (last frame's answer) or at its trigger edge.
            threwBelow = threwBelow || std::max(previous, tilt) < 40.0f - 1e-3f;
        }
        previous = tilt;
    }
    EXPECT_FALSE(ejector->isActive) << "back at rest";
    EXPECT_NEAR(maxTilt, 60.0f, 1e-3f) << "the last tilt step reaches the full angle";
    EXPECT_GT(throws, 0);
    EXPECT_FALSE(threwBelow);
    EXPECT_NEAR(ejector->Tilt(), 0.0f, 1e-4f);
    EXPECT_TRUE(Near(ejector->GetTransform()->LocalRotation() * Vector3::Up(), Vector3::Up()));

    // Ready again: the next touch starts another tilt.
    ejector->TriggerExit(*bot.collider);
    ejector->TriggerEnter(*bot.collider);
    // One step would not be enough: the first step of a tilt still computes an angle of 0.
    Steps(5);
    EXPECT_GT(ejector->Tilt(), 0.0f);
}

TEST_F(CatapultTest, AnEjectorWhoseEjectAngleExceedsItsTiltNeverThrows)
{
    // One degree above what the plate reaches, so the angle check in IsReadyToTrigger cannot pass.
    ejector->EjectAngle = 61.0f;
    GearCharacter bot = Walker("Bot", Who::Bot, {20.0f, 0.5f, 0.0f});
    ejector->TriggerEnter(*bot.collider);
    // Long enough for the full tilt and return, which the test above requires to finish within 100
    // frames.
    for (int frame = 0; frame < 100; ++frame)
    {
        ClearQueued(bot);
        Steps(1);
        ASSERT_EQ(Queued(bot, Engine::ForceMode::VelocityChange).SqrMagnitude(), 0.0f) << frame;
    }
}

} // namespace
} // namespace Wobbly::Testing
