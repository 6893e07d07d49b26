// The flights on a dedicated server: the whole length, the glide, the jump attack that ends a HeliCap
// flight, the end asked once, the server's bound for a flight whose phone never ends it, and HeliCapAdd
// outside a Fly level.
#include "items/Flight.h"
#include "items/StatusItemTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using StatusFlightTest = StatusItemsTest;

TEST_F(StatusFlightTest, AFlightLastsTheFallDelayAndItsTimeAndGlidesWhileSinking)
{
    Holder h = Character("Flyer", Who::Bot, {0, 5, 0}, true);
    Steps(1);
    h.slot->SetItem(kHeliCapId);
    Steps(1);
    HeliCap* cap = LastUsed<HeliCap>(h);
    ASSERT_NE(cap, nullptr);
    Engine::Ref<Engine::Component> alive(cap);
    EXPECT_FLOAT_EQ(cap->WholeFlight(), 3.5f);
    EXPECT_TRUE(h.c.walker->useHeliCap) << "launched by the server, which simulates the bot";
    Queued queued;
    StepsRecording(20, {&h}, queued); // within the fall delay nothing brakes
    for (const Engine::Vector3& v : queued.Of(h))
        EXPECT_GE(v.y, 0.0f);
    queued.by.clear();
    StepsRecording(10, {&h}, queued);
    ASSERT_FALSE(queued.Of(h).empty()) << "the glide";
    EXPECT_NEAR(queued.Of(h).back().y, -(h.c.body->Velocity().y + cap->buoyancyForce), 1e-3f)
        << "sinking held at buoyancyForce";
    EXPECT_FALSE(h.c.walker->useHeliCap);
    Steps(140); // 3.4 s since the use
    EXPECT_TRUE(alive);
    EXPECT_FALSE(cap->EndRequested());
    Steps(8);
    EXPECT_FALSE(alive) << "ended after 3.5 s";
}

TEST_F(StatusFlightTest, AJumpAttackEndsAHeliCapFlightOnce)
{
    Holder h = Character("Flyer", Who::Bot, {0, 5, 0}, true);
    Steps(1);
    h.slot->SetItem(kHeliCapId);
    Steps(1);
    HeliCap* cap = LastUsed<HeliCap>(h);
    ASSERT_NE(cap, nullptr);
    Engine::Ref<Engine::Component> alive(cap);
    Steps(30);
    h.c.walker->playerAttackState = AdvancedWalkerController::AttackState::JumpAttackStart;
    Steps(1);
    EXPECT_TRUE(!alive || cap->EndRequested());
    Steps(1);
    EXPECT_FALSE(alive);
}

TEST_F(StatusFlightTest, TheServerEndsAFlightItsPhoneNeverEnds)
{
    Holder h = Character("Silent", Who::Remote, {0, 5, 0});
    Steps(1);
    h.slot->SetItem(kHeliCapId);
    PressAndRelease(h, {});
    Steps(1);
    HeliCap* cap = LastUsed<HeliCap>(h);
    ASSERT_NE(cap, nullptr);
    Engine::Ref<Engine::Component> alive(cap);
    Steps(220); // 4.4 s
    EXPECT_TRUE(alive) << "the phone's flight is its own";
    Steps(10);
    EXPECT_FALSE(alive) << "at the latest 1 s after the whole flight";
}

TEST_F(StatusFlightTest, HeliCapAddOutsideAFlyLevelGoesBackAndLaunchesNothing)
{
    Holder h = Character("Flyer", Who::Command, {0, 5, 0});
    Steps(1);
    h.slot->SetItem(kHeliCapAddId);
    PressAndRelease(h, {});
    Steps(2);
    EXPECT_EQ(h.slot->ItemID(), kHeliCapAddId) << "handed back";
    EXPECT_EQ(LastUsed<HeliCap>(h), nullptr) << "no flight";
    EXPECT_EQ(h.c.walker->GetForce(Engine::ForceMode::VelocityChange).y, 0.0f);
}

} // namespace
} // namespace Wobbly::Testing
