// The predicted ball: its result on the wire, the prediction check at its tolerances, the emission
// clock in both directions, the start velocity once per passage and the pending kick and goal pull.
#include "gear/modes/ball/BallTestSupport.h"
#include "gear/modes/ball/SpeedBallGate.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Wobbly::Testing
{
namespace
{
using Engine::Vector3;

// A tolerance of 0 asks for exact equality, because the limit itself is accepted.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f)
{
    return (a - b).Magnitude() <= tolerance;
}

SpeedBallResult Result(Vector3 position, Vector3 velocity, Vector3 force, Vector3 change, float time)
{
    SpeedBallResult r;
    r.RigidBodyResult.Position.Vector3 = position;
    r.RigidBodyResult.Velocity.Vector3 = velocity;
    r.RigidBodyResult.Force.Vector3 = force;
    r.RigidBodyResult.VelocityChange.Vector3 = change;
    r.TimeSinceStart = time;
    return r;
}

TEST(SpeedBallResultTest, TheWireCarriesNoRotationAndTheClockLast)
{
    // Of the four force vectors just the force is non-zero, so one is written in full and the
    // other three cost a bit each. The total is 324 bits, which fits in 41 of the 128 bytes.
    const SpeedBallResult sent =
        Result({1.0f, 0.1f, 2.0f}, {3.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 10.0f}, {}, 2.5f);
    std::array<uint8_t, 128> buffer{};
    int32_t bits = 0;
    sent.Serialize(buffer, bits);
    // Position and velocity 96 each, four force bits and one vector, the 32-bit clock.
    EXPECT_EQ(bits, 96 + 96 + 4 + 96 + 32);
    SpeedBallResult read;
    int32_t at = 0;
    read.Deserialize(buffer, at);
    // Reading must stop at the bit where writing stopped; otherwise the two directions disagree on
    // the layout.
    EXPECT_EQ(at, bits);
    EXPECT_TRUE(Near(read.RigidBodyResult.Position.Vector3, {1.0f, 0.1f, 2.0f}, 0.0f));
    EXPECT_TRUE(Near(read.RigidBodyResult.Force.Vector3, {0.0f, 0.0f, 10.0f}, 0.0f));
    EXPECT_FLOAT_EQ(read.TimeSinceStart, 2.5f);

    // A blend takes the clock of the target without blending it.
    SpeedBallResult blended;
    // Halfway between x = 0 and x = 2 is 1, while the clock reads 3 and not the average of 2.
    blended.Smooth(Result({}, {}, {}, {}, 1.0f), Result({2.0f, 0.0f, 0.0f}, {}, {}, {}, 3.0f), 0.5f);
    EXPECT_TRUE(Near(blended.RigidBodyResult.Position.Vector3, {1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(blended.TimeSinceStart, 3.0f);
}

struct ToleranceCase
{
    SpeedBallResult server;
    bool equal;
};

TEST(SpeedBallControllerTest, APredictionStandsOnlyWithinEveryToleranceStrictly)
{
    // No scene object is needed, because ResultsEqual uses nothing of the controller but its
    // tolerances.
    SpeedBallController controller;
    const SpeedBallResult local = Result({1.0f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {}, 3.0f);
    // Each unequal case changes a single field, so no other check can cause the refusal. The
    // values sit close to the limits: 0.009 passes and 0.0105 fails for a position tolerance of
    // 0.01, and 0.0005 passes and 0.0015 fails for the clock's 0.001.
    const std::vector<ToleranceCase> cases = {
        {Result({1.0f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {}, 3.0f), true},
        {Result({1.009f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {}, 3.0f), true},
        {Result({1.0105f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {}, 3.0f), false},
        {Result({1.0f, 0.1f, 1.0f}, {2.0021f, 0.0f, 0.0f}, {}, {}, 3.0f), false},
        {Result({1.0f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {0.0011f, 0.0f, 0.0f}, {}, 3.0f), false},
        {Result({1.0f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, 0.0011f}, 3.0f), false},
        {Result({1.0f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {}, 3.0015f), false},
        {Result({1.0f, 0.1f, 1.0f}, {2.0f, 0.0f, 0.0f}, {}, {}, 3.0005f), true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(controller.ResultsEqual(local, cases[i].server), cases[i].equal) << "case " << i;
}

class SpeedBallCmdTest : public BallTest
{
protected:
    // A predicted ball whose 1 s clip (2 s at half speed) carries it from (0, 2, 0) to (0, 2, 4).
    SpeedBallCmd* EmittingBall()
    {
        SpeedBallCmd* ball = MakeBall<SpeedBallCmd>({0.0f, 2.0f, 0.0f}, 1.0f, {0.0f, 2.0f, 4.0f});
        ball->startVelocity = {0.0f, 0.0f, 10.0f};
        Steps(1);
        return ball;
    }
};

TEST_F(SpeedBallCmdTest, TheClockPosesTheBallInItsEmissionAndReleasesItPastTheEnd)
{
    SpeedBallCmd* ball = EmittingBall();
    Engine::Rigidbody* body = ball->ballRigidbody.Get();
    EXPECT_FLOAT_EQ(ball->AnimationDuration(), 2.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(ball->isCollisionAble);

    // Half of the 2 s have passed, so the clip is sampled at 0.5 s and the ball stands halfway, at
    // z = 2.
    ball->SetAnimationTime(1.0f);
    EXPECT_TRUE(Near(body->Position(), {0.0f, 2.0f, 2.0f})) << body->Position();

    // The clock jumps over the rest of the clip. The release keeps x and z of the last pose, so
    // the ball starts from z = 2 and not from the clip's end at 4.
    ball->SetAnimationTime(2.5f);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(ball->isCollisionAble);
    EXPECT_TRUE(Near(body->Position(), {0.0f, 0.1f, 2.0f})) << "released at height 0.1";
    EXPECT_EQ(body->GetCollisionDetectionMode(), Engine::CollisionDetectionMode::ContinuousDynamic);

    // A correction back into the emission.
    ball->SetAnimationTime(0.5f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(ball->isCollisionAble);
    // The clip is sampled at 0.5 * 0.5 = 0.25 s, a quarter of the way to z = 4.
    EXPECT_TRUE(Near(body->Position(), {0.0f, 2.0f, 1.0f}));
    ball->SetAnimationTime(3.0f);
    // This second release starts from the pose at 0.5 s, hence z = 1.
    EXPECT_TRUE(Near(body->Position(), {0.0f, 0.1f, 1.0f}));
}

TEST_F(SpeedBallCmdTest, TheStartVelocityComesOncePerPassageOfTheEnd)
{
    SpeedBallCmd* ball = EmittingBall();
    Engine::Rigidbody* body = ball->ballRigidbody.Get();
    body->SetUseGravity(false);
    // Leaves 0.01 s of the emission, less than one fixed step, so the next step crosses the end.
    ball->SetAnimationTime(1.99f);
    // The empty result is not read, because resetState is false.
    ball->ExecuteStep({}, false);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(Near(body->Velocity(), {0.0f, 0.0f, 10.0f}));
    // A velocity unlike the start velocity, so that a second grant would show.
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    ball->ExecuteStep({}, false);
    EXPECT_TRUE(Near(body->Velocity(), {1.0f, 0.0f, 0.0f})) << "not again";

    // A reset inside the emission, then the prediction passes the end again.
    ball->ExecuteStep(Result({0.0f, 2.0f, 3.9f}, {}, {}, {}, 1.985f), true);
    EXPECT_TRUE(body->IsKinematic());
    ball->ExecuteStep({}, false);
    EXPECT_TRUE(Near(body->Velocity(), {0.0f, 0.0f, 10.0f}));
}

TEST_F(SpeedBallCmdTest, AKickAndAGoalPullInOneStepAreBothInTheResultAndAppliedInTheNext)
{
    Flow();
    // The ball has to be in play already, because SelfEnter ignores a kick during the emission.
    SpeedBallCmd* ball = MakeBall<SpeedBallCmd>({});
    Steps(1);
    Engine::Rigidbody* body = ball->ballRigidbody.Get();
    body->SetUseGravity(false);
    GearCharacter bot = Member("Bot", 0, 7, Who::Bot, {-1.5f, 0.1f, 0.0f});
    bot.body->SetIsKinematic(false);
    bot.body->SetUseGravity(false);
    // The bot runs along x towards the ball at 6, which gives the pending change of 12 expected
    // below.
    bot.walker->SetVelocity({6.0f, 0.0f, 0.0f});
    ball->SelfEnter(*bot.object, Character(bot));
    SpeedBallGateCmd* gate = MakeGear<SpeedBallGateCmd>("Goal", {0.0f, 0.0f, 20.0f});
    // This step does not use up the kick; it stays pending until ExecuteStep is called by hand.
    Steps(1);
    gate->OtherStay(*ball->GetSceneObject());

    SpeedBallResult result;
    ball->CollectResult(result);
    EXPECT_TRUE(Near(result.RigidBodyResult.VelocityChange.Vector3, {12.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(result.RigidBodyResult.Force.Vector3, {0.0f, 0.0f, 10.0f}));
    // Collecting the result reports the pending values but leaves the body alone.
    EXPECT_TRUE(Near(body->Velocity(), {})) << "nothing applied yet";

    ball->ExecuteStep({}, false);
    // ExecuteStep hands both pushes to the body; the physics step after it turns them into
    // velocity.
    Steps(1);
    // The kick as a velocity change, the pull as a force over one step (mass 1).
    EXPECT_TRUE(Near(body->Velocity(), {12.0f, 0.0f, 10.0f * kStep}, 1e-3f)) << body->Velocity();
    EXPECT_TRUE(Near(ball->AppliedVelocityChange, {}));
    EXPECT_TRUE(Near(ball->AppliedForce, {}));
    // On the server SelfEnter also records who kicked; 7 is the id the bot was made with.
    EXPECT_EQ(ball->GetScoreOwnerId(0), 7u);
}

TEST_F(SpeedBallCmdTest, TheInstantiationDataGivesTypeVelocityAndClip)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Ball");
    // Kept inactive while it is built, so that the body, the data and both clips are in place when
    // the ball starts.
    object->SetActive(false);
    auto* body = object->AddComponent<Engine::Rigidbody>();
    object->AddComponent<Engine::SphereCollider>();
    auto* view = object->AddComponent<Corvid::Network::CorvidNetworkView>();
    view->SetViewID(nextViewId++);
    using Corvid::Network::Value;
    // The order is type, velocity, clip name, the same as EmitBalls writes; type 2 is read as
    // Gold.
    view->SetInstantiationData(Value(Corvid::Network::ObjectArray{
        {Value(static_cast<uint8_t>(2)), Value(Corvid::Network::CorvidVector3{1.0f, 0.0f, 2.0f}),
         Value("Long")}}));
    auto* clips = object->AddComponent<Engine::ClipAnimation>();
    clips->AddClip(Clip("Short", 1.0f, {}, {}), "Short");
    clips->AddClip(Clip("Long", 3.0f, {}, {}), "Long");
    auto* ball = object->AddComponent<SpeedBallCmd>();
    ball->ballRigidbody = body;
    object->SetActive(true);
    Steps(1);
    EXPECT_EQ(ball->ballType, BallType::Gold);
    EXPECT_TRUE(Near(ball->startVelocity, {1.0f, 0.0f, 2.0f}));
    // The 3 s clip at half speed lasts 6 s; had "Short" been chosen, this would be 2.
    EXPECT_FLOAT_EQ(ball->AnimationDuration(), 6.0f);
}

} // namespace
} // namespace Wobbly::Testing
