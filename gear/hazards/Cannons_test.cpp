// The mortar with its target area, the path cannon with its button, and the duck cannon with three
// paths, on a battle server, a phone and a host in an offline room.
#include "gear/core/BezierMover.h"
#include "gear/core/GearFactory.h"
#include "gear/core/LevelUtilities.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/ThrowerTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace Wobbly::Testing
{
namespace
{

using Engine::Vector3;
using AnimEvent = GearAnimEvent;

// Loads one scene holding a mortar, a path cannon, its button and a duck cannon, then drives them
// frame by frame and checks what they spawn and when. The tests call the cannons directly or feed
// them animation events, step the clock, and count the shells, explosion areas and ducks that
// exist afterwards. Frames last 0.02 s, so step counts stand for times: 55 steps are 1.1 s. `As`
// switches the runtime role in the middle of a test, so the server, phone and host rules are
// checked on the same objects.
class CannonsTest : public ThrowerSpawnTest
{
protected:
    void SetUp() override
    {
        ThrowerSpawnTest::SetUp();
        // The component type is registered ahead of `Load`, so that it is known by name when the
        // scene is read.
        Engine::ComponentRegistry::Register<Engine::Animator>("Animator");
        Templates({"throwers_mortar_shell", "throwers_path_shell", "throwers_boom_area", "throwers_duck"});
        Load("throwers_cannons");
        mortar = Gear<Cannon>("Mortar");
        pathCannon = Gear<_Cannon>("PathCannon");
        button = Gear<CannonSwitch>("CannonButton");
        duckCannon = Gear<_DuckCannon>("DuckCannon");
        // A fatal failure here makes gtest skip the test body, so the tests use these pointers
        // without checking them.
        ASSERT_TRUE(mortar && pathCannon && button && duckCannon);
        if (!pathCannon->animator)
            pathCannon->animator = pathCannon->GetComponent<Engine::Animator>();
        ASSERT_TRUE(pathCannon->animator);
        // The volley test reads this controller's parameters: Up, Shoot, Down and ShootSpeed.
        pathCannon->animator->SetController(CannonController());
    }
    void TearDown() override
    {
        // The factory is reached through a shared instance that is not part of the fixture, so it
        // is emptied here, before the base class tears down the rest.
        GearFactory::Instance()->Dispose();
        ThrowerSpawnTest::TearDown();
    }
    static float Now() { return Engine::Time::TimeSinceStart(); }

    Cannon* mortar = nullptr;
    _Cannon* pathCannon = nullptr;
    CannonSwitch* button = nullptr;
    _DuckCannon* duckCannon = nullptr;
    // Its `extra` raises the live duck count without spawning anything, which lets a test come
    // close to the cap cheaply.
    TestDucks ducks;
};

TEST_F(CannonsTest, TheMortarAimsFiresAtTheTriggerEventAndItsBlastStartsAtTheShellsFlightTime)
{
    Steps(7);
    ASSERT_EQ(mortar->m_curState, Cannon::State::State_Targeting);
    const Vector3 target = mortar->rnd_point;
    // The box is centred on x 6, z 20 with half sizes 2 and 3, so a target lies in x 4 to 8 and z
    // 17 to 23.
    EXPECT_NEAR(target.x, 6.0f, 2.0f + 1e-4f) << "inside the target box";
    EXPECT_NEAR(target.z, 20.0f, 3.0f + 1e-4f);
    Steps(12);
    ASSERT_EQ(mortar->m_curState, Cannon::State::State_Fire);
    Vector3 forward = mortar->PY_root->GetTransform()->Forward();
    // Only the heading is compared: y is dropped on both sides, because the barrel may also be
    // pitched.
    const Vector3 aim = Vector3{target.x, 0.0f, target.z}.Normalized();
    EXPECT_NEAR(Vector3::Dot(Vector3{forward.x, 0, forward.z}.Normalized(), aim), 1.0f, 1e-3f)
        << "turned to it";

    FrameWithEvent(*mortar, AnimEvent::BS_TRIGGER);
    std::vector<CannonBullet*> shells = All<CannonBullet>();
    ASSERT_EQ(shells.size(), 1u);
    CannonBullet* shell = shells.front();
    BezierMover* mover = shell->Mover();
    EXPECT_EQ(mover->controlPoint[0], Vector3(0, 1, 1)) << "from the muzzle";
    EXPECT_TRUE(Near(mover->controlPoint[1], Vector3(0, 8, 10)));
    EXPECT_NEAR(mover->controlPoint[2].y, 0.0f, 1e-3f) << "on the floor of layer 10";
    EXPECT_NEAR(mover->controlPoint[2].x, target.x, 1e-3f);
    Steps(1);
    std::vector<TestBoomArea*> areas = All<TestBoomArea>();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_FLOAT_EQ(areas[0]->startDelay, 1.0f) << "the shell's flight time";
    EXPECT_FLOAT_EQ(areas[0]->liveTime, 1.5f) << "and one effect time more";
    EXPECT_TRUE(Near(areas[0]->GetTransform()->Position(), mover->controlPoint[2]));
    FrameWithEvent(*mortar, AnimEvent::BS_READY);
    EXPECT_EQ(mortar->m_curState, Cannon::State::State_Ready);
    // The shell is destroyed during the steps below; the reference then reads null, where a raw
    // pointer would dangle.
    Engine::Ref<Engine::SceneObject> shellObject(shell->GetSceneObject());
    // 1.1 s, just past the one second flight.
    Steps(55);
    EXPECT_EQ(shellObject.Get(), nullptr) << "gone after its flight";
}

TEST_F(CannonsTest, TargetPointsStayInTheBoxAndDrawFromTheAreasOwnGenerator)
{
    DropBoomArea* area = mortar->Area.Get();
    Engine::Random::SetSeed(5);
    // The first value after seed 5 is noted and the seed set again. If the 200 points took even
    // one value from the shared stream, or reseeded it, the next value would differ.
    const float expected = Engine::Random::Value();
    Engine::Random::SetSeed(5);
    for (int i = 0; i < 200; ++i)
    {
        const Vector3 p = area->GetRandomPoint();
        ASSERT_LE(std::abs(p.x - 6.0f), 2.0f + 1e-4f);
        ASSERT_LE(std::abs(p.z - 20.0f), 3.0f + 1e-4f);
    }
    EXPECT_EQ(Engine::Random::Value(), expected) << "the shared generator is neither reseeded nor drawn";
}

TEST_F(CannonsTest, AVolleyKeepsItsTimingsForShortAndLongIntervals)
{
    struct Case
    {
        float interval;
        float shootSpeed;
        bool freezes;
    };
    // The short interval speeds the shot animation up to 0.5 / 0.4 * 0.99 = 1.2375. The long one
    // leaves the speed parameter at 0 and freezes the animator for the remaining 2.0 - 0.5 = 1.5 s
    // instead.
    for (const Case& c : {Case{0.4f, 0.5f / 0.4f * 0.99f, false}, Case{2.0f, 0.0f, true}})
    {
        SCOPED_TRACE(c.interval);
        pathCannon->interval = c.interval;
        Engine::Animator* anim = pathCannon->animator.Get();
        // Triggers left set by the first case would be taken for this volley's Shoot and Down on
        // its first frame, and its ShootSpeed of 1.2375 would carry over into the case that
        // expects 0.
        anim->ResetTrigger("Shoot");
        anim->ResetTrigger("Down");
        anim->SetFloat("ShootSpeed", 0.0f);
        const float start = Now();
        pathCannon->PlayShoot(3);
        EXPECT_TRUE(anim->GetBool("Up"));
        EXPECT_NEAR(anim->GetFloat("ShootSpeed"), c.shootSpeed, 1e-5f);
        std::vector<float> shots;
        std::vector<float> frozen;
        float shootAt = -1.0f;
        float downAt = -1.0f;
        // Relies on the shot count restarting with each volley; a 3 left from the previous case
        // would be logged as a shot on the first frame.
        int last = 0;
        // 600 frames are 12 s, while the long case needs about 0.167 + 2 * 2.0 + 0.5 = 4.7 s. If
        // Down never comes, `downAt` stays -1 and the check on it fails.
        for (int frame = 0; frame < 600 && downAt < 0.0f; ++frame)
        {
            Steps(1);
            if (shootAt < 0.0f && anim->GetBool("Shoot"))
                shootAt = Now() - start;
            if (pathCannon->ShotsThisVolley() != last)
            {
                last = pathCannon->ShotsThisVolley();
                shots.push_back(Now() - start);
            }
            if (anim->speed == 0.0f)
                frozen.push_back(Now() - start);
            if (anim->GetBool("Down"))
                downAt = Now() - start;
        }
        EXPECT_NEAR(shootAt, 0.167f, 0.021f);
        ASSERT_EQ(shots.size(), 3u) << "three path draws";
        // Each wait ends at the first frame after it: two chained waits may lose a frame each.
        EXPECT_NEAR(shots[1] - shots[0], c.interval, 0.041f);
        EXPECT_NEAR(shots[2] - shots[1], c.interval, 0.041f);
        if (c.freezes)
        {
            ASSERT_FALSE(frozen.empty());
            EXPECT_NEAR(frozen.front() - shots[0], 0.5f, 0.021f) << "0.5 s of shot animation first";
            EXPECT_NEAR(frozen.size() * 0.02f, 2 * 1.5f, 0.05f)
                << "frozen 1.5 s after each shot but the last";
        }
        else
        {
            EXPECT_TRUE(frozen.empty());
        }
        // The last shot is followed by the shorter of the interval and the animation: 0.4 s in the
        // first case, 0.5 s in the second.
        EXPECT_NEAR(downAt - shots[2], std::min(c.interval, 0.5f), 0.021f) << "no freeze after the last";
        EXPECT_EQ(anim->speed, 1.0f);
    }
}

TEST_F(CannonsTest, TwoTimedShotsNeverShareAPathAndASinglePathStillFires)
{
    // No path has index -1, so the first draw always passes.
    int previous = -1;
    for (int shot = 0; shot < 200; ++shot)
    {
        pathCannon->PlayFire();
        ASSERT_NE(pathCannon->randomIndex, previous) << shot;
        previous = pathCannon->randomIndex;
    }
    // With a single path the no-repeat rule has to give way, and 0 must follow 0.
    pathCannon->cannonPathArr.resize(1);
    for (int shot = 0; shot < 3; ++shot)
    {
        pathCannon->PlayFire();
        EXPECT_EQ(pathCannon->randomIndex, 0);
    }
}

TEST_F(CannonsTest, PhonesFlyTheServersPathAndOnlyTheServerMakesTheBlast)
{
    // Setting the index by hand replaces the draw, so the path flown is known.
    pathCannon->randomIndex = 1;
    pathCannon->Shoot();
    std::vector<CannonBulletDolly*> shells = All<CannonBulletDolly>();
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0]->m_Path.Get(), pathCannon->cannonPathArr[1].Get());
    EXPECT_TRUE(All<TestBoomArea>().empty()) << "path 1 ends above the floor";
    pathCannon->randomIndex = 0;
    pathCannon->Shoot();
    Steps(1);
    ASSERT_EQ(All<TestBoomArea>().size(), 1u);
    EXPECT_FLOAT_EQ(All<TestBoomArea>()[0]->startDelay, 1.0f);

    As(RuntimeType::client);
    pathCannon->randomIndex = 0; // a stale packed index
    pathCannon->Shoot();
    EXPECT_EQ(All<CannonBulletDolly>().size(), 2u) << "a phone's own shot event launches nothing";
    pathCannon->ClientPlayFire(1);
    shells = All<CannonBulletDolly>();
    ASSERT_EQ(shells.size(), 3u);
    EXPECT_EQ(shells.back()->m_Path.Get(), pathCannon->cannonPathArr[1].Get()) << "the server's path";
    pathCannon->ClientPlayFire(7);
    pathCannon->ClientPlayFire(-1);
    EXPECT_EQ(All<CannonBulletDolly>().size(), 3u) << "an index off the paths launches nothing";
    // A host is server and client at once. Its server side already launches in `Shoot`, so acting
    // on the call as well would fly a second shell.
    As(RuntimeType::host);
    pathCannon->ClientPlayFire(0);
    EXPECT_EQ(All<CannonBulletDolly>().size(), 3u) << "a host launched its shell as the server";

    As(RuntimeType::client);
    Steps(55);
    EXPECT_TRUE(All<CannonBulletDolly>().empty()) << "each shell goes at the end of its path";
}

TEST_F(CannonsTest, AnOccupiedButtonFiresAgainAfterEachCooldownAndAnEmptyOneDoesNot)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.0f, -30.0f});
    button->TriggerEnter(*bot.collider);
    Steps(2);
    EXPECT_FALSE(button->canTrigger);
    EXPECT_EQ(pathCannon->Volleys(), 1);
    // After 47 frames (0.94 s) the button is still cooling down and by frame 57 (1.14 s) it has
    // fired again, so the scene's cooldown is about 1 s, not the member's default of 5.
    Steps(45);
    EXPECT_EQ(pathCannon->Volleys(), 1) << "cooling down";
    Steps(10);
    EXPECT_EQ(pathCannon->Volleys(), 2) << "still occupied after the cooldown: fires again";
    button->TriggerExit(*bot.collider);
    // 2.4 s is longer than two cooldowns, so an unwanted volley would have shown up.
    Steps(120);
    EXPECT_EQ(pathCannon->Volleys(), 2);
    EXPECT_TRUE(button->canTrigger) << "an empty button waits";
}

TEST_F(CannonsTest, DucksOfAWaveNeverShareAPathUntilAllAreUsedAndNeverExceedTheCap)
{
    level.state = GameState::Gaming;
    // Indices left from an earlier wave would make the list start over within the three draws, and
    // a path could then repeat.
    duckCannon->_randomIndexList.clear();
    std::set<int32_t> firstThree;
    for (int i = 0; i < 3; ++i)
        firstThree.insert(duckCannon->GetRandomIndex());
    EXPECT_EQ(firstThree, (std::set<int32_t>{0, 1, 2}));
    const int32_t fourth = duckCannon->GetRandomIndex();
    EXPECT_TRUE(fourth >= 0 && fourth < 3) << "a wave larger than the paths repeats them";

    duckCannon->SpawnNormalDuck();
    duckCannon->SpawnGoldDuck();
    // 33 counted ducks leave room for 7 under the cap of 40: the normal wave takes 5 and the gold
    // wave only 2 of its 5. The rest of that wave is dropped, not kept in the queue.
    ducks.extra = 33;
    duckCannon->Shoot();
    EXPECT_EQ(ducks.InstanceCount(), 40) << "5 + 2 of the second wave, then the cap";
    EXPECT_TRUE(duckCannon->duckEvent.empty());
    const auto spawned = All<TestDuck>();
    ASSERT_EQ(spawned.size(), 7u);
    EXPECT_EQ(spawned.front()->score, 2);
    EXPECT_EQ(spawned.back()->score, 5);
    // The paths share one transform and start at different waypoints.
    for (TestDuck* duck : spawned)
    {
        ASSERT_NE(duck->path.Get(), nullptr);
        EXPECT_EQ(duck->path->WaypointPosition(0), duck->GetTransform()->Position())
            << "born at its path's first waypoint";
    }
    level.state = GameState::Ending;
    // With the extra ducks gone only 7 count, far below the cap, so the game state alone can be
    // what stops this wave.
    ducks.extra = 0;
    duckCannon->SpawnNormalDuck();
    duckCannon->Shoot();
    EXPECT_EQ(All<TestDuck>().size(), 7u) << "none outside Gaming";
}

TEST_F(CannonsTest, TheShotAnimationsEventShootsThroughTheLevelFlowOnlyWhileOneRuns)
{
    Engine::SceneObject* holder = Engine::SceneObject::Create("CannonAgent");
    auto* agent = holder->AddComponent<CannonAnimationAgent>();
    agent->cannon = pathCannon;
    agent->duckCannon = duckCannon;
    IWalkerLevel::SetCurrent(nullptr);
    agent->OnShootAnimationEvent();
    EXPECT_TRUE(All<CannonBulletDolly>().empty()) << "no level flow, no shot";
    IWalkerLevel::SetCurrent(&level);
    // The event only releases waves that are already queued, so one is queued first; the path
    // cannon needs no such step.
    duckCannon->SpawnNormalDuck();
    agent->OnShootAnimationEvent();
    EXPECT_EQ(All<CannonBulletDolly>().size(), 1u);
    EXPECT_EQ(All<TestDuck>().size(), 5u) << "the duck cannon's queued wave";
}

} // namespace
} // namespace Wobbly::Testing
