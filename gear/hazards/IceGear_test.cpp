// Ice makers, blocks and the trajectory volume on the ice-maker scene, on the server.
#include "gear/core/GearFactory.h"
#include "gear/hazards/IceGear.h"
#include "gear/hazards/StatusTestSupport.h"
#include "gear/hazards/ThrowerTestSupport.h"
#include "net/objects/views/CorvidNetworkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace Wobbly::Testing
{
namespace
{

// Loads a scene with one maker, one block and one trajectory volume. Tests set their fields and
// mostly call their methods directly, so each controls the exact time that passes.
class IceGearTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        StatusGearTest::SetUp();
        Load("status_ice_maker");
        maker = Gear<IceMaker>("IceMaker");
        block = Gear<IceObject>("IceBlock");
        trajectory = Gear<SimulatedTrajectory>("Trajectory");
        body = Engine::SceneObject::Find("Body")->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(maker, nullptr);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(trajectory, nullptr);
    }

    // Runs the maker's clock for one frame; the spawn point a block took, or null without a spawn
    // (outside a room the factory spawns nothing, but the points are used the same way).
    const Engine::Transform* Frame(float frame = 0.05f)
    {
        // An empty list is refilled inside the update, so the points on offer are then the level's
        // full list.
        const std::vector<Engine::Ref<Engine::Transform>> pool =
            maker->posList.empty() ? maker->generateIcePos : maker->posList;
        const int32_t countBefore = maker->countPerWaveNow;
        const float timerBefore = maker->timerOne;
        maker->UpdateGearOrientation(frame);
        // Spawning is read from the timers, not from a new object. In linear mode timerOne falls
        // only when a spawn subtracts the interval. In interval mode the count goes up by one, and
        // a wave end cannot hide that, since spawn and wave end never share a call.
        const bool spawned = maker->iceState == IceMaker::IceState::IceState_linear
                                 ? maker->timerOne < timerBefore
                                 : maker->countPerWaveNow == countBefore + 1;
        if (!spawned)
            return nullptr;
        // The point that was on offer and is now missing from the list is the one the block took.
        for (const auto& p : pool)
            if (std::none_of(maker->posList.begin(), maker->posList.end(),
                             [&p](const auto& q) { return q.Get() == p.Get(); }))
                return p.Get();
        return nullptr;
    }
    // Per wave, the spawn points its blocks took.
    std::vector<std::vector<const Engine::Transform*>> RunWaves(int waves)
    {
        // The last list is always the wave just begun: RunWaves(4) returns five lists, the fifth
        // still empty. The guard ends the loop if waves never finish.
        std::vector<std::vector<const Engine::Transform*>> used(1);
        for (int guard = 0; static_cast<int>(used.size()) <= waves && guard < 100000; ++guard)
        {
            const float waveBefore = maker->timerWave;
            if (const Engine::Transform* point = Frame())
                used.back().push_back(point);
            // timerWave falls only when a wave ends, so a drop opens the next list.
            if (maker->timerWave < waveBefore)
                used.emplace_back();
        }
        return used;
    }

    IceMaker* maker = nullptr;
    IceObject* block = nullptr;
    SimulatedTrajectory* trajectory = nullptr;
    Engine::Rigidbody* body = nullptr;
};

// Every run of `points.size()` consecutive spawns uses distinct points.
void ExpectNoReuseWithinARound(const std::vector<const Engine::Transform*>& points, size_t pointCount)
{
    // Cuts the spawns into rounds. Five spawns over three points give spawns 0 to 2 and 3 to 4,
    // and a point may return only in a later round.
    for (size_t start = 0; start < points.size(); start += pointCount)
    {
        std::set<const Engine::Transform*> round;
        for (size_t i = start; i < std::min(points.size(), start + pointCount); ++i)
            EXPECT_TRUE(round.insert(points[i]).second) << "point reused at spawn " << i;
    }
}

TEST_F(IceGearTest, AWaveReusesAPointOnlyWithMoreBlocksThanPointsAndANewWaveMayUseAll)
{
    // Fewer blocks than the three points, exactly as many, and more. With five, the wave spends
    // all three points, refills, and takes two more.
    for (int32_t perWave : {2, 3, 5})
    {
        SCOPED_TRACE(perWave);
        maker->countPerWave = perWave;
        // One maker serves all three passes, so its timers, count and list are set back by hand.
        maker->timerWave = maker->timerOne = 0.0f;
        maker->countPerWaveNow = 0;
        maker->posList = maker->generateIcePos;
        const auto waves = RunWaves(4);
        std::set<const Engine::Transform*> seen;
        // Leaves out the last list, whose wave has not run.
        for (size_t w = 0; w + 1 < waves.size(); ++w)
        {
            EXPECT_EQ(static_cast<int32_t>(waves[w].size()), perWave) << "wave " << w;
            ExpectNoReuseWithinARound(waves[w], 3);
            seen.insert(waves[w].begin(), waves[w].end());
        }
        EXPECT_EQ(seen.size(), 3u) << "later waves start again from every point";
    }
}

TEST_F(IceGearTest, LinearModeKeepsSpawningAfterTheLastPointWithoutReadingPastTheList)
{
    maker->iceState = IceMaker::IceState::IceState_linear;
    maker->posList = maker->generateIcePos;
    std::vector<const Engine::Transform*> points;
    // 400 frames of 0.05 s make 20 s, which at one block per 0.2 s is about 100 spawns. The bound
    // of 50 leaves room for the start delay and rounding.
    for (int frame = 0; frame < 400; ++frame)
        if (const Engine::Transform* point = Frame())
            points.push_back(point);
    EXPECT_GE(points.size(), 50u) << "one block every 0.2 s for 20 s";
    ExpectNoReuseWithinARound(points, 3);
}

TEST_F(IceGearTest, ABlockTurnsTowardBackWithinOneFrameAndNeverKeepsRising)
{
    struct Case
    {
        Engine::Vector3 velocity;
    };
    // Forward only, rising and forward, rising while already heading back, and plain falling, so
    // each sign change is met alone and together.
    const Case cases[] = {
        {{0.0f, 0.0f, 4.0f}}, {{1.0f, 3.0f, 2.0f}}, {{-2.0f, 5.0f, -3.0f}}, {{0.0f, -1.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z);
        body->SetVelocity(c.velocity);
        Steps(1);
        const Engine::Vector3 v = body->Velocity();
        EXPECT_LE(v.z, 0.0f);
        EXPECT_LE(v.y, 0.0f);
        // The turn negates z and keeps its size, so 4 becomes about -4; the tolerance covers what
        // the physics step itself changes.
        EXPECT_NEAR(std::abs(v.z), std::abs(c.velocity.z), 0.2f);
    }
}

TEST_F(IceGearTest, APushRestsFiveSecondsOfProcessingAndTheAccelerationTypeStaysWithin500)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.5f, 3.0f});
    GearPlayerInfo record;
    record.character = bot.object;
    record.awc = bot.walker;
    // Set by hand so that the first call can push without waiting for the timer.
    block->allowAddForce = true;
    block->timer = 0.0f;

    struct Case
    {
        float speed;
        float expected;
        bool knocked;
    };
    // The strength is z speed times the scene's Impactforce of 3: speed 10 gives 30, below the
    // cap, and speed 1000 gives 3000, which is cut to 500 and knocks the bot.
    for (const Case& c : {Case{10.0f, 30.0f, false}, Case{1000.0f, 500.0f, true}})
    {
        SCOPED_TRACE(c.speed);
        bot.walker->isPlayerOutOfControl = false;
        block->allowAddForce = true;
        block->rig->SetVelocity({0.0f, 0.0f, -c.speed});
        ClearQueued(bot);
        block->AddForceToChar(record, 0.1f);
        EXPECT_NEAR(Queued(bot, Engine::ForceMode::Acceleration).Magnitude(), c.expected, 0.01f);
        // Knocked out of control: the direction goes into the velocity-change accumulator.
        EXPECT_EQ(Queued(bot, Engine::ForceMode::VelocityChange).SqrMagnitude() > 0.0f, c.knocked);
    }

    // Rest: 5 s of processing in total, however long the calls are apart.
    int pushes = 0;
    int firstAgain = -1;
    // The last push above left the timer at 4.9, so 49 calls of 0.1 s bring it to zero and call 50
    // pushes. The next rest would end near call 100, so 60 calls see one push. Float rounding may
    // move it by a call.
    for (int call = 1; call <= 60; ++call)
    {
        ClearQueued(bot);
        block->AddForceToChar(record, 0.1f);
        if (Queued(bot, Engine::ForceMode::Acceleration).SqrMagnitude() > 0.0f)
        {
            ++pushes;
            if (firstAgain < 0)
                firstAgain = call;
        }
    }
    EXPECT_EQ(pushes, 1);
    EXPECT_GE(firstAgain, 49);
    EXPECT_LE(firstAgain, 51);
}

TEST_F(IceGearTest, EachForceTypeFillsItsOwnAccumulator)
{
    GearCharacter bot = Walker("Bot", Who::Bot, {0.0f, 0.5f, 3.0f});
    GearPlayerInfo record;
    record.character = bot.object;
    record.awc = bot.walker;
    struct Case
    {
        IceObject::ForceType type;
        Engine::ForceMode mode;
    };
    // The acceleration type is missing here because the push and rest test covers it along with
    // its cap.
    for (const Case& c :
         {Case{IceObject::ForceType::addForceUseMass, Engine::ForceMode::Force},
          Case{IceObject::ForceType::addForceUseMassQuickly, Engine::ForceMode::Impulse},
          Case{IceObject::ForceType::addVelocityChangeIgnoreMass, Engine::ForceMode::VelocityChange}})
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        block->forceType = c.type;
        // The previous push started a rest, so each case has to allow the next one again.
        block->allowAddForce = true;
        block->rig->SetVelocity({0.0f, 0.0f, -2.0f});
        bot.walker->isPlayerOutOfControl = false;
        ClearQueued(bot);
        block->AddForceToChar(record, 0.1f);
        // d x |v.z| x Impactforce, away from the block (the block lies at z = 5, the bot at z = 3).
        const Engine::Vector3 f = Queued(bot, c.mode);
        EXPECT_GT(f.SqrMagnitude(), 0.0f);
        EXPECT_LT(f.z, 0.0f);
    }
}

TEST_F(IceGearTest, TheTrajectoryPushesOnlyInsideItsVolumeAndBelowTheSlideLimit)
{
    Engine::SceneObject* part = body->GetSceneObject();
    // Keep the block's own steering out of the way.
    block->Z_axisSpeed = 1.0f;
    body->SetVelocity({0.0f, 0.0f, -1.0f});
    // Entering is called by hand, and from then on the volume's routine pushes once per physics
    // step.
    trajectory->OtherEnter(*part);
    Steps(3);
    const float pushed = body->Velocity().z;
    EXPECT_LT(pushed, -3.0f) << "along the curve's first segment, toward -z";

    // A force added in a step acts in the next one.
    body->SetVelocity({0.0f, 0.0f, -6.0f});
    // One step passes before the reference speed is read, so a force still pending from the slow
    // phase is already in it.
    Steps(1);
    const float fast = body->Velocity().z;
    Steps(3);
    EXPECT_NEAR(body->Velocity().z, fast, 0.05f) << "at or above the limit nothing is added";

    // Leaving stops the routine, so the speed must hold even though it is below the limit again.
    trajectory->OtherExit(*part);
    body->SetVelocity({0.0f, 0.0f, -1.0f});
    Steps(1);
    const float outside = body->Velocity().z;
    Steps(3);
    EXPECT_NEAR(body->Velocity().z, outside, 0.05f) << "after leaving";

    // An object whose parent carries no block is ignored.
    GearCharacter stranger = Walker("Stranger", Who::Bot);
    trajectory->OtherEnter(*stranger.object);
    EXPECT_NO_FATAL_FAILURE(Steps(1));
}

TEST_F(IceGearTest, TheCurveDirectionIsTheFirstSegmentThePointDoesNotLieAheadOf)
{
    trajectory->bezier.controlPoints = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}};
    trajectory->bezier._segmentNum = 2;
    // Sampling has to be redone by hand after the control points change, because PushOnce samples
    // only when there are no samples.
    trajectory->bezier.UpdateBezier();
    EXPECT_NEAR(trajectory->CurveDirection({0.0f, 0.0f, 3.0f}).z, 1.0f, 1e-4f);
    // With the samples gone the loop over segments does not run and the zero start value comes
    // back.
    trajectory->bezier.points3.clear();
    EXPECT_EQ(trajectory->CurveDirection({0.0f, 0.0f, 3.0f}).SqrMagnitude(), 0.0f) << "no samples, no push";
}

// Ice that the level places (no sub-gear of the factory) on a battle server in an offline room.
class LevelIceTest : public ThrowerSpawnTest
{
protected:
    void TearDown() override
    {
        // The factory instance is shared between tests, so the broken model made here is cleared
        // before the base fixture is taken down.
        GearFactory::Instance()->Dispose();
        ThrowerSpawnTest::TearDown();
    }
};

TEST_F(LevelIceTest, PlacedIceBreaksOnceUnderAnObstacleAndGoes)
{
    Templates({"status_ice_pieces"});
    Engine::SceneObject* wall = Engine::SceneObject::Create("IceWall");
    wall->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(3260);
    auto* ice = wall->AddComponent<Ice>();
    ice->brokenIce = "IcePieces";
    Engine::SceneObject* block = Engine::SceneObject::Create("IceObstacleBlock");
    Engine::SceneObject* part = Engine::SceneObject::Create("Body");
    // Ice checks the name of the touching object's parent. Both parts are called Body, so only the
    // parents differ: IceObstacleBlock contains Obstacle and Crate does not.
    part->GetTransform()->SetParent(block->GetTransform());
    Engine::SceneObject* other = Engine::SceneObject::Create("Crate");
    Engine::SceneObject* otherPart = Engine::SceneObject::Create("Body");
    otherPart->GetTransform()->SetParent(other->GetTransform());
    Steps(1);
    // This reference reads as null once the wall is destroyed, which the raw pointer could not
    // show.
    const Engine::Ref<Engine::SceneObject> placed(wall);
    ice->OtherEnter(*otherPart);
    EXPECT_FALSE(ice->broken) << "only an obstacle breaks it";
    ice->OtherEnter(*part);
    // The second touch comes before any step has run and must stop at the broken flag.
    ice->OtherEnter(*part);
    Steps(2);
    EXPECT_EQ(placed.Get(), nullptr) << "the level's ice is gone";
    // The wall was never a sub-gear, so the count holds just the pieces; a second break would make
    // it 2.
    EXPECT_EQ(GearFactory::Instance()->SubGearCount(), 1u) << "one broken model, not one per touch";
}

} // namespace
} // namespace Wobbly::Testing
