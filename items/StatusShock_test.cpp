// Shocks and freezes of the electric shield, the ice and the thunder strike on a dedicated server: who
// is spared, what a victim loses, when it is free again, and what the server keeps of a hit on a phone's
// character that the phone ignores.
#include "engine/services/Random.h"
#include "items/ElectricBall.h"
#include "items/IceItem.h"
#include "items/StatusItemTestSupport.h"
#include "items/ThunderCloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Wobbly::Testing
{
namespace
{

// A failing pass is traced by number: 0 is Electric, 1 Ice and 2 Thunder.
enum class Kind
{
    Electric,
    Ice,
    Thunder
};

class StatusShockTest : public StatusItemsTest
{
protected:
    // A source of the kind owned by `owner`, ready to hit; `touch` makes it touch a character.
    struct Source
    {
        // Holds a raw pointer to the item, so call it only while that item lives. It stays empty
        // if Make never sets it, which the first test asserts against.
        std::function<void(const Holder&)> touch;
        float effectTime = 0.0f;
        // False for the ice, which freezes a character without putting it on the list of shocked
        // ones.
        bool shocks = false;
    };
    // Steps the world until the item can hit, so characters made before the call age with it, and
    // for the ice the owner is moved away as well.
    Source Make(Kind kind, Holder& owner)
    {
        Source s;
        const int32_t ownerView = owner.c.view->ViewID();
        switch (kind)
        {
        case Kind::Electric:
        {
            owner.slot->SetItem(kElectricId); // a bot uses a buff at once
            Steps(2);
            ElectricBall* ball = LastUsed<ElectricBall>(owner);
            // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used
            // in a function that returns one; hence the null check on effectTime below.
            EXPECT_NE(ball, nullptr);
            // Calls the handler directly, so the test decides who is touched, in what order and
            // how often, without waiting for physics.
            s.touch = [ball](const Holder& h) { ball->OnTriggerEnter(*h.c.collider); };
            s.effectTime = ball != nullptr ? ball->effectTime : 0.0f;
            s.shocks = true;
            break;
        }
        case Kind::Ice:
        {
            IceCycle* ice = Spawn<IceCycle>("IceCycle", {0, 0, 0}, ownerView);
            EXPECT_NE(ice, nullptr);
            // The chance to freeze: at 1 no draw can spare a victim, while the last test leaves
            // the default and measures about 0.7.
            ice->ratio = 1.0f;
            // Outside the burst when it appears: only the touches below count.
            Move(owner, {0, 0, 40});
            Steps(53);
            EXPECT_NE(ice->BurstTrigger(), nullptr);
            s.touch = [ice](const Holder& h) { ice->TriggerEnter(*h.c.collider); };
            s.effectTime = ice->effectTime;
            break;
        }
        case Kind::Thunder:
        {
            ThunderBall* ball = Spawn<ThunderBall>("ThunderBall", {0, 40, 0}, ownerView);
            EXPECT_NE(ball, nullptr);
            // 11 steps are 0.22 s, just past this delay, so the ball is striking when Make
            // returns.
            ball->delayTime = 0.2f;
            ball->UseByScript();
            Steps(11);
            EXPECT_TRUE(ball->Striking());
            s.touch = [ball](const Holder& h) { ball->TriggerEnter(*h.c.collider); };
            s.effectTime = ball->effectTime;
            s.shocks = true;
            break;
        }
        }
        return s;
    }
};

TEST_F(StatusShockTest, OwnerInvincibleAndShockedAreSparedAndAVictimIsHeldOnceUntilItsRestore)
{
    for (Kind kind : {Kind::Electric, Kind::Ice, Kind::Thunder})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        // Shocks are kept in lists outside the characters, so one kind's entries must not reach
        // the next pass.
        ResetStatusGearLists();
        Holder owner = Character("Owner", Who::Bot, {0, 0, 0}, true);
        Holder victim = Character("Victim", Who::Bot, {1, 0, 0}, true);
        Holder twice = Character("Twice", Who::Bot, {-1, 0, 0}, true);
        Holder invincible = Character("Invincible", Who::Bot, {0, 0, 1}, true);
        Holder shocked = Character("Shocked", Who::Bot, {0, 0, -1}, true);
        Steps(1);
        victim.slot->SetItem(kShoeId);
        Steps(2);
        ASSERT_TRUE(victim.slot->UsingItem()) << "a buff to lose";
        invincible.c.walker->isInvincible = true;
        // Puts the character on the list without freezing it. If it isn't frozen afterwards, the
        // touch was really skipped.
        ElectricStonePlain::AddShocked(*shocked.c.walker);

        Source source = Make(kind, owner);
        ASSERT_TRUE(source.touch);
        for (const Holder* h : {&owner, &victim, &invincible, &shocked, &twice, &twice})
            source.touch(*h);
        // Nothing touches them again while they are held.
        for (Holder* h : {&owner, &victim, &invincible, &shocked, &twice})
            Move(*h, h->c.object->GetTransform()->Position() + Engine::Vector3(0, 0, 60));
        Steps(1);

        EXPECT_FALSE(owner.c.walker->IsFrozen()) << "the owner is immune";
        EXPECT_FALSE(invincible.c.walker->IsFrozen());
        EXPECT_FALSE(shocked.c.walker->IsFrozen()) << "already held by a shock";
        EXPECT_TRUE(victim.c.walker->IsFrozen());
        EXPECT_TRUE(victim.c.walker->IsBlockInput());
        EXPECT_NE(std::count(victim.c.walker->animationSpeedScales.begin(),
                             victim.c.walker->animationSpeedScales.end(), 0.0f),
                  0)
            << "its animation stands still";
        // IsFrozen can't tell one hold from two, so the zero scales are counted: a second touch
        // that held again would leave two.
        EXPECT_EQ(std::count(twice.c.walker->animationSpeedScales.begin(),
                             twice.c.walker->animationSpeedScales.end(), 0.0f),
                  1)
            << "two touches hold it once";
        EXPECT_FALSE(victim.slot->UsingItem()) << "its buffs are stripped";
        EXPECT_EQ(Shocked(victim), source.shocks);

        // The division is cut to a whole number, and the two extra steps cover that and the step
        // that restores. An effectTime of 1 s gives 50 steps, or 49 if the float falls just short,
        // and so at least 51 in all.
        Steps(static_cast<int>(source.effectTime / kStep) + 2);
        EXPECT_FALSE(victim.c.walker->IsFrozen()) << "restored after effectTime";
        EXPECT_FALSE(victim.c.walker->IsBlockInput());
        EXPECT_FALSE(Shocked(victim)) << "the restore takes it off the list";

        for (Holder* h : {&owner, &victim, &twice, &invincible, &shocked})
            Engine::Object::Destroy(h->c.object);
        Steps(60);
    }
}

TEST_F(StatusShockTest, AHitOnAPhonesCharacterHoldsItOnTheServerEvenWhenThePhoneIgnoresIt)
{
    for (Kind kind : {Kind::Electric, Kind::Ice, Kind::Thunder})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ResetStatusGearLists();
        Holder owner = Character("Owner", Who::Bot, {0, 0, 0}, true);
        Holder phone = Character("Phone", Who::Remote, {1, 0, 0});
        Steps(1);
        Source source = Make(kind, owner);
        source.touch(phone);
        EXPECT_TRUE(phone.c.walker->IsFrozen()) << "the server counts it as frozen";
        EXPECT_FALSE(phone.c.walker->IsBlockInput()) << "its movement is the phone's";
        EXPECT_EQ(Shocked(phone), source.shocks);
        // Touched again while held, with no step in between: the single wait below must still free
        // it and take it off the list.
        source.touch(phone);
        Steps(static_cast<int>(source.effectTime / kStep) + 2);
        EXPECT_FALSE(phone.c.walker->IsFrozen());
        EXPECT_FALSE(Shocked(phone));
        for (Holder* h : {&owner, &phone})
            Engine::Object::Destroy(h->c.object);
        Steps(60);
    }
}

TEST_F(StatusShockTest, TheIceSparesCharactersAboveItsHeightAndFreezesAboutSevenInTen)
{
    // 30 units away from the ice, so the owner plays no part in the bursts.
    Holder owner = Character("Owner", Who::Bot, {0, 0, 30}, true);
    Steps(1);
    int frozen = 0;
    // One standard deviation is sqrt(0.7 * 0.3 / 200), about 0.032, so the 0.13 allowed below
    // accepts roughly 114 to 166 frozen victims.
    constexpr int kTries = 200;
    // A fixed seed gives the same draws on each run, so the result doesn't change from run to run.
    Engine::Random::SetSeed(3);
    for (int i = 0; i < kTries; ++i)
    {
        IceCycle* ice = Spawn<IceCycle>("IceCycle", {0, 0, 0}, owner.c.view->ViewID());
        ASSERT_NE(ice, nullptr);
        Holder victim = Character("Victim", Who::Command, {0.5f, 0, 0});
        // Stands 2.0 above the ice, over the limit of 1.5, and within its circle otherwise, so
        // height alone has to spare it.
        Holder high = Character("High", Who::Command, {0, 2.0f, 0.5f});
        Steps(52);
        // Put back at its place right before the step in which the burst appears, so it is inside
        // whatever moved it during the wait.
        Move(victim, {0.5f, 0, 0});
        Steps(1);
        ASSERT_NE(ice->BurstTrigger(), nullptr);
        // Only the high one is touched by hand; the victim has to be caught by the burst itself,
        // for one try per ice.
        ice->TriggerEnter(*high.c.collider);
        frozen += victim.c.walker->IsFrozen() ? 1 : 0;
        EXPECT_FALSE(high.c.walker->IsFrozen()) << "more than 1.5 above the ice";
        for (Holder* h : {&victim, &high})
            Engine::Object::Destroy(h->c.object);
        Steps(10);
    }
    // Four standard deviations of 200 tries, so the draws hardly matter; a half or nine in ten still fail.
    EXPECT_NEAR(static_cast<double>(frozen) / kTries, 0.7, 0.13);
}

} // namespace
} // namespace Wobbly::Testing
