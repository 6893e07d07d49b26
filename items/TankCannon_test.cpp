// The tank cannon on the battle server: which proposed target its fire check locks (the aim line's
// 2.4 m, team mates, hidden enemies, walls, a moving target), the phone's own choice among the
// candidates, what a release does without a lock, the cool-down and its late value, and the laser
// shot's one hit (only under the tank hunt's flow, never an invincible character, a duckling removed),
// and a bot's own aim and shot.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gear/modes/tank/EnterTank.h"
#include "items/HuntTestSupport.h"
#include "items/ItemBattleTestSupport.h"
#include "items/TankCannon.h"
#include "items/ThrownItemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;

constexpr int32_t kCannon = 1020;
constexpr const char* kCannonTemplate = "Item_UnLimitedCannonballTransmitter";

// Runs the server's side without a room: the tests play the phone by calling the slot's commands
// directly and then step the world. The hunter is a Remote character of group 1 in a tank, and
// runners default to group 0, which makes them its enemies.
class TankCannonTest : public ThrownItemsTest
{
protected:
    void SetUp() override
    {
        ThrownItemsTest::SetUp();
        // The refusal counters are process-wide, so they start from zero for each test.
        UnLimitedCannonballTransmitter::ResetRefusals();
        auto manager = Engine::SceneObject::Create("ItemManager")->AddComponent<ItemManager>();
        for (const char* name : {kCannonTemplate, "LaserCannonBullet"})
        {
            auto loaded = ContentTemplate(name);
            ASSERT_NE(loaded, nullptr) << name;
            Corvid::Network::CorvidNetwork::TemplatePool().RegisterTemplate(name, loaded);
            // Both templates go to the network pool, from which objects are made by name. The item
            // manager gets the cannon alone, as the shot is not an item a slot can hold.
            if (std::string(name) == kCannonTemplate)
                manager->AddTemplate(name, *loaded);
        }
        hunt = Flow<CannonHuntFlowDouble>();
        hunter = Rider("Hunter", Who::Remote);
    }

    // Makes a new flow and installs it as the current one, already in Gaming. An earlier flow is
    // not destroyed, merely no longer the instance, so a pointer kept to it stays usable.
    template <class F> F* Flow()
    {
        F* flow = Engine::SceneObject::Create("LevelFlow")->AddComponent<F>();
        CorvidGameFlowManager::instance = flow;
        flow->Play(GameState::Gaming);
        return flow;
    }

    // A character of group 1 in a tank whose barrel sits a metre ahead of it, facing +z.
    Holder Rider(const std::string& name, Who who)
    {
        Holder h = Character(name, who, {0.0f, 0.0f, 0.0f});
        h.c.object->GetComponent<PlayerBase>()->groupId = 1;
        Engine::SceneObject* tankObject = Engine::SceneObject::Create(name + "Tank");
        GiveView(*tankObject);
        EnterTank* tank = tankObject->AddComponent<EnterTank>();
        Engine::SceneObject* barrel = Engine::SceneObject::Create("Barrel");
        // The parent is set without keeping the world position, and the local offset follows,
        // which puts the barrel at (0, 0, 1) while the tank stands at the origin.
        barrel->GetTransform()->SetParent(tankObject->GetTransform(), false);
        barrel->GetTransform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
        // The barrel is assigned before Bind, so the tank is complete by the time it has a rider.
        tank->GunBarrelTF = barrel->GetTransform();
        EXPECT_TRUE(tank->Bind(*h.c.object->GetComponent<PlayerBase>()));
        return h;
    }
    // A runner (group 0 unless told) standing at the point.
    Holder Runner(const std::string& name, Vector3 at, int32_t group = 0)
    {
        Holder h = Character(name, Who::Remote, at);
        h.c.object->GetComponent<PlayerBase>()->groupId = group;
        return h;
    }
    // A wall on layer 10 across the line to z = `z`.
    Engine::SceneObject* Wall(float x, float z, const std::string& name = "Wall", float width = 2.0f)
    {
        Engine::SceneObject* wall = Engine::SceneObject::Create(name);
        // Layer 10 is part of kAimMask, so the wall can be first on the aim's ray. It is 4 m high
        // around y = 0.5 and spans y from -1.5 to 2.5, and with the default width it covers one
        // metre to either side of x.
        wall->SetLayer(10);
        wall->GetTransform()->SetPosition({x, 0.5f, z});
        wall->AddComponent<Engine::BoxCollider>()->SetSize({width, 4.0f, 0.5f});
        return wall;
    }

    // The phone's press: the server makes and binds the cannon; its volume takes its candidates.
    UnLimitedCannonballTransmitter* Press(Holder& h)
    {
        h.slot->SetItem(kCannon);
        h.slot->CmdGenItemCommand(h.c.view->ViewID());
        // Trigger contacts come from physics steps; a lock tested straight after the creation
        // would find no candidates yet.
        Steps(3);
        IPlayerItem* item = h.slot->Item.Get();
        // Null when the slot holds no item and also when it holds something other than the cannon,
        // so callers test the result before use.
        return item != nullptr ? dynamic_cast<UnLimitedCannonballTransmitter*>(&item->ItemComponent())
                               : nullptr;
    }
    static int32_t ViewOf(UnLimitedCannonballTransmitter& cannon) { return cannon.corvidView()->ViewID(); }
    // The phone's aim reports: straight ahead (+z) and the proposed target (none for null).
    void Aim(Holder& h, UnLimitedCannonballTransmitter& cannon, const Holder* target, float yaw = 0.0f)
    {
        // The yaw goes both into the euler angles and into the separate argument. A null target is
        // sent as view id -1, the value for no lock.
        h.slot->CmdSyncVarTransform(ViewOf(cannon), {0.0f, yaw, 0.0f}, yaw);
        h.slot->CmdSyncVarAimTransform(ViewOf(cannon), target != nullptr ? target->c.view->ViewID() : -1);
    }
    void Release(Holder& h) { h.slot->CmdUseItemCommand(0.0f, h.c.object->GetTransform()->Position()); }
    static int Shots()
    {
        // A destroyed shot may still be found until the world has stepped, so those already marked
        // are not counted.
        int n = 0;
        for (LaserCannonBullet* shot : Engine::Object::FindObjectsOfType<LaserCannonBullet>())
            n += shot->IsDestroyed() ? 0 : 1;
        return n;
    }
    static uint32_t RefusedTotal()
    {
        // Sums the reasons before Count, which is the end marker and at the same time CheckLock's
        // answer for a lock that holds.
        uint32_t n = 0;
        for (int r = 0; r < static_cast<int>(CannonRefusal::Count); ++r)
            n += UnLimitedCannonballTransmitter::Refused(static_cast<CannonRefusal>(r));
        return n;
    }
    // Past any cool-down; the hunter back on its spot (its walker lets it sink and drift meanwhile).
    void WaitOut()
    {
        // These steps must last longer than the 3 s cool-down, or the next release would be
        // refused for a reason the test is not about. The last step lets physics take the restored
        // position.
        Steps(200);
        Move(hunter, Vector3::Zero());
        hunter.c.object->GetTransform()->SetRotation(Engine::Quaternion::Identity());
        Steps(1);
    }

    CannonHuntFlowDouble* hunt = nullptr;
    Holder hunter;
};

TEST_F(TankCannonTest, TheServerFiresOnlyAtAnEnemyItsOwnCheckLocks)
{
    struct Case
    {
        const char* what;
        Vector3 at;
        int32_t group;
        bool hidden;
        bool wall;
        Vector3 velocity;
        CannonRefusal expected;
    };
    // The limit is compared squared: 2.4 m gives 5.76 and locks, 2.5 m gives 6.25 and does not. A
    // runner at 5 m/s covers 2 m in the 0.4 s of kAimLatency, so 3.5 m off shrinks to 1.5 m and
    // locks, while 4.5 m off shrinks to 2.5 m and is refused. The team mate is expected as
    // NotInVolume and not as NotAnEnemy, since it is not taken as a candidate although it stands
    // inside.
    const Case cases[] = {
        {"2.4 m off the line", {2.4f, 0.0f, 20.0f}, 0, false, false, {}, CannonRefusal::Count},
        {"2.5 m off the line", {2.5f, 0.0f, 20.0f}, 0, false, false, {}, CannonRefusal::OffAimLine},
        {"10 m off the line", {10.0f, 0.0f, 20.0f}, 0, false, false, {}, CannonRefusal::OffAimLine},
        {"a team mate on the line", {0.0f, 0.0f, 20.0f}, 1, false, false, {}, CannonRefusal::NotInVolume},
        {"a hidden enemy", {0.0f, 0.0f, 20.0f}, 0, true, false, {}, CannonRefusal::Hidden},
        {"an enemy behind a wall", {0.0f, 0.0f, 20.0f}, 0, false, true, {}, CannonRefusal::Occluded},
        {"outside the aiming volume", {0.0f, 0.0f, -20.0f}, 0, false, false, {}, CannonRefusal::NotInVolume},
        {"3.5 m off, running off the line at 5 m/s",
         {3.5f, 0.0f, 20.0f},
         0,
         false,
         false,
         {5.0f, 0.0f, 0.0f},
         CannonRefusal::Count},
        {"4.5 m off, running off the line at 5 m/s",
         {4.5f, 0.0f, 20.0f},
         0,
         false,
         false,
         {5.0f, 0.0f, 0.0f},
         CannonRefusal::OffAimLine},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Holder runner = Runner("Runner", c.at, c.group);
        runner.c.walker->isHide = c.hidden;
        Engine::SceneObject* wall = c.wall ? Wall(0.0f, 10.0f) : nullptr;
        const bool moving = c.velocity.SqrMagnitude() > 0.0f;
        // A runner with a velocity needs a dynamic body; the others stay kinematic and exactly
        // where they were placed.
        if (moving)
            runner.c.body->SetIsKinematic(false);
        UnLimitedCannonballTransmitter* cannon = Press(hunter);
        ASSERT_NE(cannon, nullptr);
        Aim(hunter, *cannon, &runner);
        if (moving)
        {
            // The steps in Press let a dynamic body fall or drift, so the runner is put back and
            // given its speed just before the check, with no step between.
            Move(runner, c.at);
            runner.c.body->SetVelocity(c.velocity);
        }
        EXPECT_EQ(cannon->CheckLock(), c.expected);
        // Read after the direct CheckLock call, so that the difference below belongs to the
        // release alone.
        const uint32_t refusedBefore = RefusedTotal();
        Release(hunter);
        Steps(1);
        const bool fires = c.expected == CannonRefusal::Count;
        EXPECT_EQ(Shots(), fires ? 1 : 0);
        EXPECT_EQ(RefusedTotal(), refusedBefore + (fires ? 0u : 1u)) << "each refusal is counted";
        // Holds for a shot and for a refusal alike; what differs between them is the cool-down.
        EXPECT_EQ(hunter.slot->ItemID(), kCannon) << "the cannon is back at once";
        // A case that fired leaves a cool-down behind, and the next case's release must not run
        // into it.
        WaitOut();
        Engine::Object::Destroy(runner.c.object);
        if (wall != nullptr)
            Engine::Object::Destroy(wall);
        Steps(1);
    }
}

TEST_F(TankCannonTest, ThePhonesChoicePassesAnOccludedOrHiddenCandidateAndLocksOnlyNearTheLine)
{
    // In the order of their distance from the line: behind the wall, hidden, seen.
    Runner("Behind", {0.3f, 0.0f, 20.0f});
    // The wall covers x from -0.2 to 0.4 at z = 10. Seen from the barrel at z = 1, the line to the
    // first runner crosses there at about 0.14 and is blocked. The line to the hidden one passes
    // at about -0.47 and that to the last at about 0.71, so both miss the wall and only hiding
    // rules the second one out.
    Wall(0.1f, 10.0f, "Wall", 0.6f);
    Holder hidden = Runner("Hidden", {-1.0f, 0.0f, 20.0f});
    hidden.c.walker->isHide = true;
    Holder seen = Runner("Seen", {1.5f, 0.0f, 20.0f});
    UnLimitedCannonballTransmitter* cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    // The hidden runner and the one behind the wall are candidates too: those tests belong to the
    // choice, not to the entry into the volume.
    ASSERT_EQ(cannon->Candidates().size(), 3u);
    // ChooseTarget measures from the aim indicator, which a phone would turn. The test puts it on
    // the barrel facing +z, so a runner's x is its distance from the line.
    Engine::Transform* indicator = cannon->itemController->GetTransform();
    indicator->SetPosition(cannon->Barrel()->Position());
    indicator->SetRotation(Engine::Quaternion::Identity());
    EXPECT_EQ(cannon->ChooseTarget(), seen.c.object->GetComponent<PlayerBase>());

    // 2.5 m squared is 6.25, over the 5.76 allowed. The nearer two remain ruled out, so the answer
    // is null and not a fallback to one of them.
    Move(seen, {2.5f, 0.0f, 20.0f});
    Steps(1);
    EXPECT_EQ(cannon->ChooseTarget(), nullptr) << "the nearest visible candidate is too far: none";
}

TEST_F(TankCannonTest, AReleaseWithoutALockFiresNothingAndStartsNoCoolDown)
{
    Holder runner = Runner("Runner", {0.0f, 0.0f, 20.0f});
    UnLimitedCannonballTransmitter* cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    // The enemy stands on the line and could be locked, but none is proposed; the server does not
    // pick one for a human owner.
    Aim(hunter, *cannon, nullptr);
    Release(hunter);
    Steps(1);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(hunter.slot->ItemID(), kCannon);

    // Five steps are far less than the cool-down, so the second release can fire only if the first
    // one started none.
    Steps(5);
    cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    Aim(hunter, *cannon, &runner);
    Release(hunter);
    Steps(1);
    EXPECT_EQ(Shots(), 1) << "no cool-down ran";
    EXPECT_EQ(hunter.slot->Refused(ItemRequestRefusal::CoolingDown), 0u);

    Steps(5);
    cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    Aim(hunter, *cannon, &runner);
    Release(hunter);
    Steps(1);
    // The third release follows the shot just as closely as the second followed the empty one, and
    // this time the slot refuses it. The cannon stays in the slot.
    EXPECT_EQ(hunter.slot->Refused(ItemRequestRefusal::CoolingDown), 1u) << "faster than CD";
    EXPECT_EQ(hunter.slot->ItemID(), kCannon);
}

TEST_F(TankCannonTest, TheCoolDownIsCDBeforeTheFinalTimeAndFinalCDAfter)
{
    Holder runner = Runner("Runner", {0.0f, 0.0f, 20.0f});
    // Waits, presses and fires, and tells whether the slot let the release through. Success is
    // read from the CoolingDown count standing still, not from a shot being there.
    auto fireAfter = [&](float seconds)
    {
        Steps(static_cast<int>(seconds / kStep));
        UnLimitedCannonballTransmitter* cannon = Press(hunter);
        if (cannon == nullptr)
            return false;
        // A newly made cannon carries the template's 3 s even late in the level; the shorter value
        // is chosen at the shot.
        EXPECT_FLOAT_EQ(cannon->CD, 3.0f);
        Aim(hunter, *cannon, &runner);
        const uint32_t before = hunter.slot->Refused(ItemRequestRefusal::CoolingDown);
        Release(hunter);
        return hunter.slot->Refused(ItemRequestRefusal::CoolingDown) == before;
    };
    // Roughly, in seconds: fired at 0, refused at 2, fired at 4 when the first 3 s are over. That
    // shot comes after finalTime and starts 1.5 s, so the release at 5 is refused and the one at 6
    // passes. The last one tells the two values apart, as 2 s after a shot is enough for 1.5 but
    // not for 3.
    ASSERT_TRUE(fireAfter(0.0f));
    EXPECT_FALSE(fireAfter(2.0f)) << "CD 3 s";
    hunt->SetGameTime(95.0f);
    EXPECT_TRUE(fireAfter(2.0f)) << "finalCD 1.5 s once past finalTime";
    EXPECT_FALSE(fireAfter(1.0f));
    EXPECT_TRUE(fireAfter(1.0f));
}

TEST_F(TankCannonTest, TheLaserHitsOnceUnderTheHuntFlowAndTheShotGoesHalfASecondLater)
{
    Holder runner = Runner("Runner", {0.0f, 0.0f, 20.0f});
    UnLimitedCannonballTransmitter* cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    Aim(hunter, *cannon, &runner);
    Release(hunter);
    Steps(1);
    LaserCannonBullet* shot = Find<LaserCannonBullet>();
    ASSERT_NE(shot, nullptr);
    // The reference is kept because the shot is destroyed during the test; the raw pointer must
    // not be used for the later checks.
    const Engine::Ref<LaserCannonBullet> alive(shot);
    // One step has run already, so this stops about two steps before the aim ends, and the next
    // five steps carry it past the hit.
    Steps(static_cast<int>(shot->aimingTime / kStep) - 3);
    EXPECT_TRUE(hunt->attacks.empty()) << "aiming";
    Steps(5);
    ASSERT_EQ(hunt->attacks.size(), 1u);
    // The pair holds the shooter first and the character hit second.
    EXPECT_EQ(hunt->attacks[0].first, hunter.c.object->GetComponent<PlayerBase>());
    EXPECT_EQ(hunt->attacks[0].second, runner.c.object->GetComponent<PlayerBase>());
    // Fifteen steps stay within kDestroyDelay after the hit and the next fifteen go beyond it,
    // which brackets the half second from both sides.
    Steps(15);
    EXPECT_TRUE(alive && !alive->IsDestroyed());
    Steps(15);
    EXPECT_FALSE(alive && !alive->IsDestroyed()) << "destroyed about half a second after the hit";
    // The shot lived on for half a second with the runner still on its line, yet no second hit was
    // added.
    EXPECT_EQ(hunt->attacks.size(), 1u);
}

TEST_F(TankCannonTest, AHitCountsNeverOnAnInvincibleCharacterNorOutsideTheHunt)
{
    Holder runner = Runner("Runner", {0.0f, 0.0f, 20.0f});
    auto shoot = [&]
    {
        UnLimitedCannonballTransmitter* cannon = Press(hunter);
        ASSERT_NE(cannon, nullptr);
        Aim(hunter, *cannon, &runner);
        Release(hunter);
        // Sixty steps cover the aim and the delay after the hit, so the shot has come and gone
        // before its effect is judged.
        Steps(60);
        ASSERT_EQ(Shots(), 0);
        WaitOut();
    };
    runner.c.walker->isInvincible = true;
    shoot();
    EXPECT_TRUE(hunt->attacks.empty());
    runner.c.walker->isInvincible = false;
    // Replaces the current flow with one that is not the hunt's. The member hunt still points to
    // the first flow, whose list is the one read below.
    Flow<ItemBattleFlowDouble>();
    shoot();
    EXPECT_TRUE(hunt->attacks.empty()) << "another flow counts no hit";
}

TEST_F(TankCannonTest, ADucklingOnTheLineIsRemovedAndNobodyIsHit)
{
    Holder runner = Runner("Runner", {0.0f, 0.0f, 20.0f});
    UnLimitedCannonballTransmitter* cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    Aim(hunter, *cannon, &runner);
    Release(hunter);
    // Placed after the release on purpose: standing there earlier, it would be first on the ray
    // and the fire check would refuse the shot. It is on layer 10 at z = 12, between the barrel
    // and the runner at z = 20.
    Engine::SceneObject* duckling = Wall(0.0f, 12.0f, "duckling_01");
    // DestroyWall names its object by view id, so the duckling needs a network view to be removed
    // on the peers.
    GiveView(*duckling);
    Steps(40);
    EXPECT_FALSE(duckling->ActiveSelf());
    EXPECT_TRUE(hunt->attacks.empty());
}

TEST_F(TankCannonTest, ABotFiresAtTheEnemyItsBarrelSeesNearestItsLineAndHasTheCannonBackLater)
{
    struct Someone
    {
        Vector3 at;
        int32_t group;
    };
    struct Case
    {
        const char* what;
        std::vector<Someone> around;
        bool wall;
        // The one the shot hits, or -1 when nothing is fired.
        int hit;
        // Where the wall's middle stands across the line (10 m ahead).
        float wallX = 0.0f;
    };
    // In the first case the enemies are 5 m and 2 m off the line; the second is chosen although it
    // is farther away, so distance from the line decides. In the fourth, the wall spans x from
    // -2.15 to -0.15: the ray at x = 0 misses it by 0.15 m, but a sweep of radius 0.5 m reaches x
    // = -0.5 and touches it, so the bot holds its fire.
    const Case cases[] = {
        {"the enemy nearest the barrel's line, a team mate nearer still",
         {{{5.0f, 0.0f, 20.0f}, 0}, {{-2.0f, 0.0f, 30.0f}, 0}, {{0.5f, 0.0f, 12.0f}, 1}},
         false,
         1},
        {"only a team mate ahead", {{{0.0f, 0.0f, 20.0f}, 1}}, false, -1},
        {"an enemy behind a wall", {{{0.0f, 0.0f, 20.0f}, 0}}, true, -1},
        {"an enemy the ray sees past a wall's edge that the shot's sweep would clip",
         {{{0.0f, 0.0f, 20.0f}, 0}},
         true,
         -1,
         -1.15f},
        {"an enemy behind the tank", {{{0.0f, 0.0f, -15.0f}, 0}}, false, -1},
        {"an enemy beside the aiming volume", {{{14.0f, 0.0f, 20.0f}, 0}}, false, -1},
    };
    // The hunter stands where the bot is about to be placed, so it is removed at once and not at
    // the end of a step.
    Engine::Object::DestroyImmediate(hunter.c.object);
    Holder bot = Rider("Bot", Who::Bot);
    const float coolDown = 3.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Holder> others;
        for (const Someone& someone : c.around)
            others.push_back(Runner("Someone", someone.at, someone.group));
        Engine::SceneObject* wall = c.wall ? Wall(c.wallX, 10.0f) : nullptr;
        // Back on its spot, facing +z (with no ground here its walker lets it sink and drift).
        Move(bot, Vector3::Zero());
        bot.c.object->GetTransform()->SetRotation(Engine::Quaternion::Identity());
        Steps(1);
        bot.slot->SetItem(kCannon);
        // One call does a bot's whole use: there is no press, aim report or release as with a
        // phone.
        EXPECT_TRUE(bot.slot->NpcUseItem(0.0f));
        Steps(1);
        EXPECT_EQ(Shots(), c.hit >= 0 ? 1 : 0);
        EXPECT_EQ(bot.slot->ItemID(), -1) << "the slot lets go of a bot's item at its use";
        // Longer than the aiming time, so a shot that was fired has made its hit test by now.
        Steps(static_cast<int>(0.5f / kStep) + 5);
        if (c.hit >= 0)
        {
            ASSERT_EQ(hunt->attacks.size(), 1u);
            EXPECT_EQ(hunt->attacks[0].first, bot.c.object->GetComponent<PlayerBase>());
            // The runners were added in the order of the case's list, so hit indexes both.
            EXPECT_EQ(hunt->attacks[0].second,
                      others[static_cast<size_t>(c.hit)].c.object->GetComponent<PlayerBase>());
        }
        else
        {
            EXPECT_TRUE(hunt->attacks.empty());
        }
        // Back after the cool-down from a shot, after the retry delay without one (from the use on).
        const float back = c.hit >= 0 ? coolDown : UnLimitedCannonballTransmitter::kBotRetryDelay;
        // Counted from the use, one step, then half a second and five steps, then this wait add up
        // to about four steps short of the return. The ten steps after it end about six past it.
        Steps(static_cast<int>((back - 0.5f) / kStep) - 10);
        EXPECT_EQ(bot.slot->ItemID(), -1) << "not yet";
        Steps(10);
        EXPECT_EQ(bot.slot->ItemID(), kCannon);
        // The hunt flow is shared by the cases, so a hit left in its list would spoil the next
        // one's count.
        hunt->attacks.clear();
        for (Holder& other : others)
            Engine::Object::Destroy(other.c.object);
        if (wall != nullptr)
            Engine::Object::Destroy(wall);
        Steps(40);
    }
}

TEST_F(TankCannonTest, TheOtherPhonesHearOfTheTargetOnlyWhenItChanges)
{
    Holder a = Runner("A", {0.0f, 0.0f, 20.0f});
    Holder b = Runner("B", {1.0f, 0.0f, 25.0f});
    UnLimitedCannonballTransmitter* cannon = Press(hunter);
    ASSERT_NE(cannon, nullptr);
    Steps(10);
    // The last sent target starts as -1, the value for none, so having no target is not a change
    // and sends nothing.
    EXPECT_EQ(cannon->TargetUpdatesSent(), 0u) << "no target yet, as the phones start";
    // The same target reported ten times over counts as a single change. The switch to the second
    // runner and the loss of the target add one each, which makes the three below.
    for (int frame = 0; frame < 10; ++frame)
    {
        Aim(hunter, *cannon, &a);
        Steps(1);
    }
    EXPECT_EQ(cannon->TargetUpdatesSent(), 1u);
    Aim(hunter, *cannon, &b);
    Steps(5);
    Aim(hunter, *cannon, nullptr);
    Steps(5);
    EXPECT_EQ(cannon->TargetUpdatesSent(), 3u);
}

TEST_F(TankCannonTest, ThePhonesShowTheCoolDownTheBeamTheShotsTargetAndTheRemovedDuckling)
{
    Holder own = Rider("Own", Who::Own);
    Holder rival = Rider("Rival", Who::Remote);
    Holder runner = Runner("Runner", {0.0f, 0.0f, 20.0f});
    auto* mine = Transmitter<UnLimitedCannonballTransmitter>(kCannonTemplate, own);
    auto* theirs = Transmitter<UnLimitedCannonballTransmitter>(kCannonTemplate, rival);
    auto* shot = Spawn<LaserCannonBullet>("LaserCannonBullet", Vector3::Zero(), own.c.view->ViewID());
    Engine::SceneObject* duckling = Wall(0.0f, 12.0f, "duckling_01");
    GiveView(*duckling);
    ASSERT_TRUE(mine != nullptr && theirs != nullptr && shot != nullptr);
    // Keeps the shot in its aiming phase for the whole test, so that no hit test of its own
    // removes the duckling or anything else.
    shot->aimingTime = 600.0f;
    Steps(2);
    // The objects are made while this process still acts as the server; from here on it acts as a
    // phone, and the remote calls are invoked directly.
    As(RuntimeType::client);
    // What the character registration installs: a human character is one with a Player.
    struct HumanTest
    {
        // The hook is static and shared with other tests. The member is initialised before the
        // constructor's body installs the replacement, so it holds the old value, and the
        // destructor puts that back even when a fatal assertion ends the test early.
        Corvid::Network::NetworkBehaviorAdapter::HumanCharacterTest kept =
            Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
        HumanTest()
        {
            Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent =
                [](const Engine::SceneObject& object) { return object.GetComponent<Player>() != nullptr; };
        }
        ~HumanTest() { Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = kept; }
    } humanTest;

    mine->RpcResetCD(1.5f);
    // A value that is not a number is ignored, and the 1.5 s received before it stays in force.
    mine->RpcResetCD(std::nanf(""));
    EXPECT_FLOAT_EQ(mine->CD, 1.5f);
    mine->RpcStartCD(runner.c.view->ViewID());
    EXPECT_EQ(itemPresentation.Count("cd"), 0) << "only the owner's phone shows it";
    // The view id in the call decides who shows the cool-down: the runner's id adds nothing, the
    // own character's adds one, with the value set by RpcResetCD.
    mine->RpcStartCD(own.c.view->ViewID());
    EXPECT_EQ(itemPresentation.Count("cd"), 1);
    EXPECT_FLOAT_EQ(itemPresentation.cd, 1.5f);

    theirs->UpdateInOtherClient(runner.c.view->ViewID());
    ASSERT_TRUE(theirs->line);
    EXPECT_TRUE(theirs->line->Enabled());
    // The beam's far end is one metre above the target's position, the same height as kAimHeight.
    // View id -1 then switches the line off.
    EXPECT_EQ(theirs->line->GetPosition(1), runner.c.object->GetTransform()->Position() + Vector3::Up());
    theirs->UpdateInOtherClient(-1);
    EXPECT_FALSE(theirs->line->Enabled());
    mine->UpdateInOtherClient(runner.c.view->ViewID());
    EXPECT_FALSE(mine->line->Enabled()) << "the owner's phone draws its own beam";

    shot->RPCLaserCannonBulletInit(runner.c.view->ViewID());
    EXPECT_EQ(shot->aimingPlayer.Get(), runner.c.object);
    // The call carries the target alone. The barrel is found from the shot's owner, here the own
    // character, whose tank is also the one its cannon uses.
    EXPECT_EQ(shot->ownerPlayerTank.Get(), mine->Barrel());
    shot->DestroyWall(duckling->GetComponent<Corvid::Network::CorvidNetworkView>()->ViewID());
    EXPECT_FALSE(duckling->ActiveSelf());
}

} // namespace
} // namespace Wobbly::Testing
