// The ink splash on a dedicated server: whom it inks (with its own times), whom it spares, the hide
// flag and the see-through and hide buffs it ends, and what a phone's own report of an ink hit changes.
#include "items/Hide.h"
#include "items/InkBottle.h"
#include "items/SeeThrough.h"
#include "items/StatusItemTestSupport.h"

#include <gtest/gtest.h>

namespace Wobbly::Testing
{
namespace
{

using StatusInkTest = StatusItemsTest;

// Each victim stands for one case: a hidden phone character, a see-through user, an invincible one
// and a frozen one, with the splash's owner as the fifth.
TEST_F(StatusInkTest, TheSplashInksOthersWithItsOwnTimesAndEndsTheirHideAndSeeThrough)
{
    Holder owner = Character("Owner", Who::Bot, {0, 0, 0}, true);
    Holder hider = Character("Hider", Who::Remote, {0.5f, 0, 0});
    Holder seer = Character("Seer", Who::Command, {-0.5f, 0, 0});
    Holder tough = Character("Tough", Who::Command, {0, 0, 0.5f});
    Holder frozen = Character("Frozen", Who::Command, {0, 0, -0.5f});
    Steps(1);
    hider.slot->SetItem(kHideId);
    PressAndRelease(hider, {});
    seer.slot->SetItem(kSeeThroughId);
    PressAndRelease(seer, {});
    Steps(2);
    // Both buffs must be running first, or the checks that the splash ended them would pass
    // without proving anything.
    ASSERT_TRUE(Hide::IsHidden(*hider.c.walker));
    ASSERT_NE(LastUsed<SeeThrough>(seer), nullptr);
    tough.c.walker->isInvincible = true;
    frozen.c.walker->SetFrozenFlag(true);

    InkBottleArea* splash = Spawn<InkBottleArea>("InkBottleArea", {0, 0, 0}, owner.c.view->ViewID());
    ASSERT_NE(splash, nullptr);
    Steps(1);
    // The colliders are handed to the splash directly, so the result does not hang on the physics
    // reporting contacts.
    for (Holder* h : {&owner, &hider, &seer, &tough, &frozen})
        splash->TriggerEnter(*h->c.collider);
    Steps(2);
    EXPECT_FALSE(owner.c.walker->IsInked()) << "not by its own splash";
    EXPECT_TRUE(hider.c.walker->IsInked());
    EXPECT_TRUE(seer.c.walker->IsInked());
    EXPECT_FALSE(tough.c.walker->IsInked());
    EXPECT_FALSE(frozen.c.walker->IsInked());
    EXPECT_FALSE(Hide::IsHidden(*hider.c.walker));
    EXPECT_EQ(LastUsed<Hide>(hider), nullptr) << "the hide buff ended on the server";
    EXPECT_EQ(LastUsed<SeeThrough>(seer), nullptr) << "the see-through ended on the server";
    // The cast drops any fraction of a step, and two extra steps cover that and the timer's own
    // delay. A darkTime of 3 s at 0.02 s a step would give 152 steps.
    Steps(static_cast<int>(splash->darkTime / kStep) + 2);
    EXPECT_FALSE(hider.c.walker->IsInked()) << "clean after the splash's darkTime";
}

TEST_F(StatusInkTest, AnInkHitWithUnsoundTimesChangesNothing)
{
    Holder victim = Character("Victim", Who::Remote);
    Steps(1);
    PlayerBase* character = victim.c.object->GetComponent<PlayerBase>();
    ASSERT_NE(character, nullptr);
    // The command is called directly on the server's character with both times at a million.
    character->CmdHitByInkBottleCmd(1.0e6f, 1.0e6f);
    Steps(1);
    EXPECT_FALSE(victim.c.walker->IsInked());
}

TEST_F(StatusInkTest, ABottleThatTouchesNothingBurstsAtItsLifeIntoAnUnturnedSplash)
{
    Holder owner = Character("Owner", Who::Bot, {0, 0, 0}, true);
    Steps(1);
    // Spawned 20 units up, away from its owner, so that its life runs out before it meets
    // anything.
    InkBottle* bottle = Spawn<InkBottle>("InkBottle", {0, 20, 0}, owner.c.view->ViewID());
    ASSERT_NE(bottle, nullptr);
    Steps(static_cast<int>(bottle->liveTime / kStep) + 3);
    InkBottleArea* splash = Find<InkBottleArea>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->OwnerId(), owner.c.view->ViewID());
    const Engine::Quaternion r = splash->GetTransform()->Rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1; squaring accepts
    // both.
    EXPECT_NEAR(r.w * r.w, 1.0f, 1e-4f) << "the identity orientation";
    EXPECT_EQ(Find<InkBottle>(), nullptr);
}

} // namespace
} // namespace Wobbly::Testing
