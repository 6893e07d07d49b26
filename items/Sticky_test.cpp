// Sticky puddles: the transmitter's row of puddles, the slow applied once across overlapping puddles,
// a puddle consumed by any character leaving it, the timer's release, the thrower's protection and the
// process-wide counts.
#include "items/Sticky.h"
#include "items/ThrownItemTestSupport.h"
#include "match/common/GameEventAdapter.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

// Each test starts with an empty count table, because the counts are static and would otherwise
// carry over from the test before.
class StickyTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        Sticky::ClearStuckCounts();
        // The owner waits 20 units behind the origin, outside the puddles laid there, and it must
        // exist before Puddle() is called, which reads its view id.
        owner = Character("Owner", Who::Bot, {0.0f, 0.0f, -20.0f});
    }
    // Naming the owner's view as the thrower is what makes the self-protection test possible; the
    // other tests use separate characters as victims.
    Sticky* Puddle(Vector3 at) { return Spawn<Sticky>("Sticky", at, owner.c.view->ViewID()); }
    static bool Alive(const Engine::Ref<Sticky>& puddle) { return puddle && !puddle->IsDestroyed(); }
    Holder owner;
};

TEST_F(StickyTest, TwoOverlappingPuddlesSlowOnceLeavingOneConsumesItAndLeavingBothFrees)
{
    const Engine::Ref<Sticky> a(Puddle({0.0f, 0.0f, 0.0f}));
    const Engine::Ref<Sticky> b(Puddle({1.0f, 0.0f, 0.0f}));
    // The runner starts 8 units off and is moved in later, so that its contact with the puddles is
    // an entry and not an overlap from the moment of spawning.
    Holder runner = Character("Runner", Who::Bot, {0.5f, 0.0f, 8.0f});
    Steps(30);
    Move(runner, {0.5f, 0.0f, 0.0f});
    Steps(2);
    const int32_t id = runner.c.view->ViewID();
    EXPECT_EQ(Sticky::StuckCount(id), 2);
    EXPECT_EQ(runner.c.walker->speedUpScales.size(), 1u) << "slowed once";
    EXPECT_FLOAT_EQ(runner.c.walker->speedUpScale, 0.5f);
    EXPECT_FLOAT_EQ(runner.c.walker->movementScale, 3.0f);

    // At x = 1.7 the runner is 1.7 from the centre of `a` but 0.7 from that of `b`, so it leaves
    // the first and stays in the second.
    Move(runner, {1.7f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_FALSE(Alive(a)) << "leaving a puddle consumes it";
    EXPECT_TRUE(Alive(b));
    EXPECT_EQ(Sticky::StuckCount(id), 1);
    EXPECT_FLOAT_EQ(runner.c.walker->speedUpScale, 0.5f) << "still in the other";

    Move(runner, {8.0f, 0.0f, 0.0f});
    Steps(2);
    EXPECT_FALSE(Alive(b));
    EXPECT_EQ(Sticky::StuckCount(id), 0);
    EXPECT_FLOAT_EQ(runner.c.walker->speedUpScale, 1.0f);
    EXPECT_FLOAT_EQ(runner.c.walker->movementScale, 1.0f);
    EXPECT_TRUE(runner.c.walker->animationSpeedScales.empty());
}

TEST_F(StickyTest, ThePuddlesTimerReleasesWhoStandsInIt)
{
    Sticky* puddle = Puddle(Vector3::Zero());
    // One second replaces the default of 15. The 35 steps up to the assertion must fall within
    // that lifetime and the 65 steps in total must exceed it.
    puddle->effectTime = 1.0f;
    const Engine::Ref<Sticky> alive(puddle);
    Holder runner = Character("Runner", Who::Bot, {0.0f, 0.0f, 8.0f});
    Steps(30);
    Move(runner, Vector3::Zero());
    Steps(5);
    ASSERT_EQ(Sticky::StuckCount(runner.c.view->ViewID()), 1);
    Steps(30);
    EXPECT_FALSE(Alive(alive));
    EXPECT_EQ(Sticky::StuckCount(runner.c.view->ViewID()), 0);
    EXPECT_FLOAT_EQ(runner.c.walker->speedUpScale, 1.0f);
}

TEST_F(StickyTest, TheThrowerPassesItsFreshPuddleUntilAnotherSolidBodyEndsTheProtection)
{
    // The owner stands on the spot before the puddle appears, so that without the protection it
    // would be stuck.
    Move(owner, Vector3::Zero());
    const Engine::Ref<Sticky> puddle(Puddle(Vector3::Zero()));
    Steps(5);
    EXPECT_EQ(Sticky::StuckCount(owner.c.view->ViewID()), 0) << "self-protected";
    Holder runner = Character("Runner", Who::Bot, {0.5f, 0.0f, 8.0f});
    Steps(1);
    Move(runner, {0.5f, 0.0f, 0.5f});
    Steps(2);
    EXPECT_FALSE(puddle->selfProtecting) << "the first solid contact of another ends it";
    EXPECT_EQ(Sticky::StuckCount(runner.c.view->ViewID()), 1);
    EXPECT_EQ(Sticky::StuckCount(owner.c.view->ViewID()), 0);
}

// Invincibility blocks the count and the slow but not the consumption: the puddle goes through the
// exit of a character it had not counted.
TEST_F(StickyTest, AnInvincibleCharacterIsNotStuckButItsLeavingConsumesThePuddle)
{
    const Engine::Ref<Sticky> puddle(Puddle(Vector3::Zero()));
    Holder immune = Character("Immune", Who::Bot, {0.0f, 0.0f, 8.0f});
    immune.c.walker->isInvincible = true;
    Steps(30);
    Move(immune, Vector3::Zero());
    Steps(2);
    EXPECT_EQ(Sticky::StuckCount(immune.c.view->ViewID()), 0);
    EXPECT_FLOAT_EQ(immune.c.walker->speedUpScale, 1.0f);
    Move(immune, {0.0f, 0.0f, 8.0f});
    Steps(2);
    EXPECT_FALSE(Alive(puddle));
}

TEST_F(StickyTest, TheTransmitterLaysFivePuddlesHalfASecondApartAndTheCountsGoAtALoad)
{
    Holder thrower = Character("Thrower", Who::Bot, {0.0f, 0.0f, 0.0f});
    StickyTransmitter* item = Transmitter<StickyTransmitter>("Item_Sticky", thrower);
    ASSERT_NE(item, nullptr);
    const Engine::Ref<StickyTransmitter> alive(item);
    item->OnUsed();
    auto count = [] { return Engine::Object::FindObjectsOfType<Sticky>().size(); };
    Steps(1);
    EXPECT_EQ(count(), 1u);
    // The second puddle is due by step 26 and the fifth by step 104. The item outlives the fifth
    // by one more wait and is gone by step 130.
    Steps(25);
    EXPECT_EQ(count(), 2u);
    Steps(78);
    EXPECT_EQ(count(), 5u);
    EXPECT_TRUE(alive && !alive->IsDestroyed());
    Steps(26);
    EXPECT_FALSE(alive && !alive->IsDestroyed()) << "removed after the last wait";

    // This puddle lies 30 units from the thrower's row, so that the runner touches one puddle and
    // the count of 1 is exact.
    const Engine::Ref<Sticky> puddle(Puddle({30.0f, 0.0f, 0.0f}));
    Holder runner = Character("Runner", Who::Bot, {30.0f, 0.0f, 8.0f});
    Steps(30);
    Move(runner, {30.0f, 0.0f, 0.0f});
    Steps(2);
    ASSERT_EQ(Sticky::StuckCount(runner.c.view->ViewID()), 1);
    // The event is raised by hand while the runner still stands in its puddle, so the drop to 0
    // comes from the load handler and not from an exit.
    GameEventAdapter::OnBeforeLoadScene.Invoke("next");
    EXPECT_EQ(Sticky::StuckCount(runner.c.view->ViewID()), 0);
}

} // namespace
} // namespace Wobbly::Testing
