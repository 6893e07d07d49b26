/*
 * Drives the stay timer by calling its trigger callbacks directly with chosen colliders and
 * running frames in between. The cases cover the exclusive limits, which colliders count as a bot,
 * the lock after a score, and starting and stopping by hand. Each area expects more than 2 and
 * less than 5 seconds.
 */
#include "match/tools/StayArea.h"

#include <gtest/gtest.h>

#include "bots/BotTestSupport.h"

namespace Wobbly
{
namespace
{

// A quarter second is exact in binary, so summed frames can land precisely on a limit: eight of
// them give 2.0.
constexpr float kFrame = 0.25f;

class StayAreaTest : public Testing::BotTest
{
protected:
    StayArea* Area()
    {
        Engine::SceneObject* object = Box({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f}, "StayArea");
        auto* area = object->AddComponent<StayArea>();
        area->expectMin = 2.0f;
        area->expectMax = 5.0f;
        return area;
    }
    // The bot's collider enters, stays that long and leaves.
    static void Visit(StayArea& area, Engine::Collider& collider, float seconds)
    {
        area.OnTriggerEnter(collider);
        // The cast truncates, so `seconds` should be a multiple of the frame; 2.25 gives 9 frames.
        Frames(static_cast<int>(seconds / kFrame), kFrame);
        area.OnTriggerExit(collider);
    }
};

TEST_F(StayAreaTest, AStayStrictlyBetweenTheLimitsScoresAHundred)
{
    struct Case
    {
        float seconds;
        int32_t point;
    };
    // 2.0 and 5.0 lie on the limits and score 0, while 2.25 and 4.75 are one frame inside and
    // score 100.
    for (const Case c : {Case{3.0f, 100}, Case{5.0f, 0}, Case{2.0f, 0}, Case{2.25f, 100}, Case{4.75f, 100},
                         Case{1.0f, 0}, Case{8.0f, 0}})
    {
        // Each case needs a new area, because the lock would hold the previous score.
        StayArea* area = Area();
        // Placed well outside the box, so that only the direct calls count as visits.
        const Bot bot = MakeBot({10.0f, kStandHeight, 0.0f});
        Visit(*area, *bot.capsule, c.seconds);
        EXPECT_FLOAT_EQ(area->duringTime, c.seconds);
        EXPECT_EQ(area->getPoint(), c.point) << c.seconds << " s";
        EXPECT_TRUE(area->triggerLock);
    }
}

TEST_F(StayAreaTest, OnlyABotStartsTheClockAndLaterVisitsKeepTheScore)
{
    StayArea* area = Area();
    Engine::SceneObject* human = Engine::SceneObject::Create("Human");
    human->SetTag("Player");
    auto* humanCollider = human->AddComponent<Engine::CapsuleCollider>();
    Bot untagged = MakeBot({10.0f, kStandHeight, 5.0f});
    untagged.object->SetTag("Untagged");
    // The human has the tag but no bot input, and the other has lost the tag; each fails one half
    // of the bot check.
    for (Engine::Collider* other :
         {static_cast<Engine::Collider*>(humanCollider), static_cast<Engine::Collider*>(untagged.capsule)})
    {
        area->OnTriggerEnter(*other);
        Frames(2, kFrame);
        EXPECT_FALSE(area->startTimeTrigger);
        area->OnTriggerExit(*other);
        EXPECT_FALSE(area->triggerLock) << "only a bot's leave scores";
    }
    EXPECT_EQ(area->duringTime, 0.0f);

    const Bot bot = MakeBot({10.0f, kStandHeight, 0.0f});
    Visit(*area, *bot.capsule, 3.0f);
    ASSERT_EQ(area->getPoint(), 100);
    // Locked: a later, longer visit neither restarts the clock nor changes the score.
    Visit(*area, *bot.capsule, 4.0f);
    EXPECT_FLOAT_EQ(area->duringTime, 3.0f);
    EXPECT_EQ(area->getPoint(), 100);

    // The test's reset clears the score and the stay but not the lock.
    area->initTest();
    EXPECT_EQ(area->getPoint(), 0);
    EXPECT_EQ(area->duringTime, 0.0f);
    EXPECT_TRUE(area->triggerLock);
    // The lock outlives the reset, so this entry leaves the clock at zero through a full second of
    // frames.
    area->OnTriggerEnter(*bot.capsule);
    Frames(4, kFrame);
    EXPECT_EQ(area->duringTime, 0.0f);
}

TEST_F(StayAreaTest, TheClockRunsByHandToo)
{
    StayArea* area = Area();
    area->startTime();
    // Sixteen frames of 0.25 s make 4 s, inside the limits.
    Frames(16, kFrame);
    area->stopTime();
    EXPECT_FLOAT_EQ(area->duringTime, 4.0f);
    EXPECT_EQ(area->getPoint(), 100);
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(area->duringTime, 4.0f) << "stopped";
}

} // namespace
} // namespace Wobbly
