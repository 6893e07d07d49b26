// Balance cubes on the server, the planet on the local player's phone and the sphere-gravity volume,
// on the status gravity scenes.
#include "engine/physics/SphereCollider.h"
#include "gear/core/GearPresentation.h"
#include "gear/hazards/GravityGear.h"
#include "gear/hazards/StatusTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly::Testing
{
namespace
{

// Degrees in one radian, since `atan2` answers in radians while the gear's limits are in degrees.
constexpr float kRadToDeg = 57.29578f;

// The tilt of a rotation about x: the angle its up axis leans toward +z, in degrees.
float Tilt(Engine::Quaternion q)
{
    // A turn of 40 degrees about x takes up to about (0, 0.77, 0.64), and `atan2` of z over y
    // gives 40 back.
    const Engine::Vector3 up = q * Engine::Vector3::Up();
    return std::atan2(up.z, up.y) * kRadToDeg;
}

class BalanceCubeTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        StatusGearTest::SetUp();
        Load("status_balance");
        cube = Gear<BalanceCube>("BalanceCube");
        second = Gear<_BalanceCube>("SecondBalanceCube");
        // A fatal failure here keeps the test body from running with a null cube.
        ASSERT_NE(cube, nullptr);
        ASSERT_NE(second, nullptr);
    }
    BalanceCube* cube = nullptr;
    _BalanceCube* second = nullptr;
};

// The riders stand 1.5 to either side, so their lever arms cancel and the target stays put. Once B
// is gone, A alone tilts it.
TEST_F(BalanceCubeTest, MirroredRidersLeaveTheTargetUnchangedAndOneRiderTiltsTowardItsSide)
{
    GearCharacter a = Walker("A", Who::Command, {0.0f, 2.0f, 1.5f});
    GearCharacter b = Walker("B", Who::Command, {0.0f, 2.0f, -1.5f});
    cube->TriggerEnter(*a.collider);
    cube->TriggerEnter(*b.collider);
    Steps(25);
    EXPECT_NEAR(Tilt(cube->_targetQuaternion), 0.0f, 1e-3f);

    cube->TriggerExit(*b.collider);
    // At a `rotateSpeed` of 1, half a second with a lever arm of 1.5 gives about 0.75 degrees,
    // above the 0.5 asked for below.
    Steps(25);
    const float tilt = Tilt(cube->_targetQuaternion);
    EXPECT_GT(std::abs(tilt), 0.5f);
    // The rider's side goes down: the top leans toward it.
    EXPECT_GT(tilt * (cube->Cube()->Up().z), 0.0f);
    // A stands on the +z side, so the cube itself, not just its target, must lean that way.
    EXPECT_GT(cube->Cube()->Up().z, 0.0f);
}

TEST_F(BalanceCubeTest, ABotTiltsTheFirstCubeByOneOverOneAndAHalfAndTheSecondCubeEqually)
{
    struct Result
    {
        float first;
        float second;
    };
    auto run = [&](Who who)
    {
        GearCharacter c = Walker(who == Who::Bot ? "Bot" : "Human", who, {0.0f, 2.0f, 1.5f});
        GearCharacter d = Walker(who == Who::Bot ? "Bot2" : "Human2", who, {20.0f, 2.0f, 1.5f});
        // Both cubes go back to level before each run, so the human and the bot start from the
        // same state and their tilts can be divided.
        cube->_targetQuaternion = Engine::Quaternion::Identity();
        cube->Cube()->SetRotation(Engine::Quaternion::Identity());
        second->_targetQuaternion = Engine::Quaternion::Identity();
        second->Cube()->SetRotation(Engine::Quaternion::Identity());
        cube->TriggerEnter(*c.collider);
        second->TriggerEnter(*d.collider);
        // A single step keeps the comparison exact: the cube's orientation has not yet had time to
        // change the lever arms.
        Steps(1);
        const Result r{Tilt(cube->_targetQuaternion), Tilt(second->_targetQuaternion)};
        cube->TriggerExit(*c.collider);
        second->TriggerExit(*d.collider);
        // The characters go before the next run so that they cannot weigh on its cubes.
        Engine::Object::DestroyImmediate(c.object);
        Engine::Object::DestroyImmediate(d.object);
        return r;
    };
    const Result human = run(Who::Command);
    const Result bot = run(Who::Bot);
    ASSERT_GT(std::abs(human.first), 0.0f);
    // Only the ratio is checked, so `rotateSpeed` and the step length drop out: 1.0 against 1.5 is
    // two thirds. This holds while both tilts stay under the first cube's rate limit.
    EXPECT_NEAR(bot.first / human.first, 1.0f / 1.5f, 1e-3f);
    EXPECT_NEAR(bot.second / human.second, 1.0f, 1e-3f);
}

TEST_F(BalanceCubeTest, TheTiltRateStaysWithinItsLimitAndOneRecoveryWithinItsAngle)
{
    // Far up a diagonal the summed tilt is many times the limit.
    GearCharacter a = Walker("A", Who::Command, {0.0f, 30.0f, 30.0f});
    cube->TriggerEnter(*a.collider);
    float previous = Tilt(cube->_targetQuaternion);
    for (int frame = 0; frame < 100; ++frame)
    {
        Steps(1);
        const float now = Tilt(cube->_targetQuaternion);
        // At a limit of 10 degrees per second and a 0.02 s step, the target may move 0.2 degrees;
        // the small extra covers rounding.
        EXPECT_LE(std::abs(now - previous), cube->maxRotateSpeed * kStep + 1e-3f);
        previous = now;
    }
    cube->TriggerExit(*a.collider);

    // The recovery angle is random, so several fixed seeds are tried, each one repeatable.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE(seed);
        Engine::Random::SetSeed(seed);
        const Engine::Quaternion leaning = Engine::Quaternion::AngleAxis(40.0f, Engine::Vector3::Right());
        cube->Cube()->SetRotation(leaning);
        // Cube and target are set together; with only one changed, the cube would drift toward the
        // other during the wait.
        cube->_targetQuaternion = leaning;
        GearCharacter rider = Walker("Rider", Who::Command, cube->Cube()->Position());
        cube->TriggerEnter(*rider.collider);
        // Entering and leaving at once is enough to set `_isPlayerLeft`, which the recovery needs.
        cube->TriggerExit(*rider.collider);
        const float before = Tilt(cube->_targetQuaternion);
        Steps(35); // past the 0.8 s delay
        EXPECT_LE(std::abs(Tilt(cube->_targetQuaternion) - before), cube->maxRevertAngle + 1e-3f);
        Engine::Object::DestroyImmediate(rider.object);
    }
}

TEST_F(BalanceCubeTest, ReenteringWithinTheDelayCancelsTheRecovery)
{
    const Engine::Quaternion leaning = Engine::Quaternion::AngleAxis(40.0f, Engine::Vector3::Right());
    cube->Cube()->SetRotation(leaning);
    cube->_targetQuaternion = leaning;
    // At the cube's centre a rider adds no tilt of its own.
    GearCharacter rider = Walker("Rider", Who::Command, cube->Cube()->Position());
    cube->TriggerEnter(*rider.collider);
    cube->TriggerExit(*rider.collider);
    Steps(25); // 0.5 s
    cube->TriggerEnter(*rider.collider);
    // Far longer than the delay, so a recovery that had not been cancelled would have run by now.
    Steps(100);
    EXPECT_NEAR(Tilt(cube->_targetQuaternion), 40.0f, 1e-3f);
    EXPECT_FALSE(cube->_isPlayerLeft);

    // Without the return the recovery comes once the delay is over.
    cube->TriggerExit(*rider.collider);
    // Only 0.4 s after the last exit. Had the return not cleared the timer, the earlier 0.5 s
    // would add up to 0.9 s and pass a delay of 0.8 s.
    Steps(20);
    EXPECT_NEAR(Tilt(cube->_targetQuaternion), 40.0f, 1e-3f) << "still waiting";
    Steps(30);
    // The exit set this flag and nobody has entered since, so only the recovery can have cleared
    // it.
    EXPECT_FALSE(cube->_isPlayerLeft) << "the recovery ran";
}

// Keeps the last world-up transform handed to the camera and ignores every other call, so the
// tests can see which object the planet installed.
class CameraRecorder : public ICameraBinding
{
public:
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int) override {}
    void setWorldUp(Engine::Transform* up) override { worldUp = up; }
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override {}
    Engine::Transform* worldUp = nullptr;
};

class PlanetTest : public StatusGearTest
{
protected:
    void SetUp() override
    {
        StatusGearTest::SetUp();
        ICameraBinding::SetInstance(&camera);
        As(RuntimeType::client);
        Load("status_gravity");
        planet = Gear<Planet>("Planet");
        sphere = Gear<SphereGravity>("SphereGravity");
        ASSERT_NE(planet, nullptr);
        ASSERT_NE(sphere, nullptr);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so the global pointer must be cleared before
        // the fixture dies.
        ICameraBinding::SetInstance(nullptr);
        StatusGearTest::TearDown();
    }
    Planet* planet = nullptr;
    SphereGravity* sphere = nullptr;
    CameraRecorder camera;
};

TEST_F(PlanetTest, TheUpAxisClosesATwentiethOfTheAnglePerStepAndLeavingRestoresGravityAndUp)
{
    GearCharacter own = Walker("Own", Who::Own, {6.0f, -2.0f, 0.0f});
    match.localPlayer = own.object->GetComponent<PlayerBase>();
    planet->TriggerEnter(*own.collider);
    planet->RpcEnableTriggerClient();
    ASSERT_NE(planet->cameraTargetObj.Get(), nullptr);
    EXPECT_EQ(camera.worldUp, planet->cameraTargetObj->GetTransform());

    Steps(1); // the enabling edge applied one step at once; this step skips
    const Engine::Vector3 outward =
        (own.object->GetTransform()->Position() - planet->GetTransform()->Position()).Normalized();
    float angle = Engine::Vector3::Angle(own.object->GetTransform()->Up(), outward);
    // Guards the loop below: the turn per step must stay well above the 0.05 tolerance, or a body
    // that never turned could pass.
    ASSERT_GT(angle, 10.0f);
    for (int step = 0; step < 10; ++step)
    {
        Steps(1);
        const float now = Engine::Vector3::Angle(own.object->GetTransform()->Up(), outward);
        // Each step is measured against the angle before it, so 40 degrees should become 38, then
        // 36.1.
        EXPECT_NEAR(now, angle * 19.0f / 20.0f, 0.05f) << "step " << step;
        angle = now;
    }
    EXPECT_NEAR(Engine::Vector3::Angle(own.walker->gravityDirection, -outward), 0.0f, 0.01f);

    planet->TriggerExit(*own.collider);
    EXPECT_NEAR(own.walker->gravityDirection.y, -1.0f, 1e-5f);
    EXPECT_NEAR(Engine::Vector3::Angle(own.object->GetTransform()->Up(), Engine::Vector3::Up()), 0.0f, 0.01f);
    // The camera now follows the character's own up axis, no longer the planet's reference object.
    EXPECT_EQ(camera.worldUp, own.object->GetTransform());
}

TEST_F(PlanetTest, ABotOrAnotherPlayersCharacterInstallsNothing)
{
    GearCharacter remote = Walker("Remote", Who::Remote, {6.0f, -2.0f, 0.0f});
    planet->TriggerEnter(*remote.collider);
    // `SelfEnter` returns before creating the reference object when the walker is not the local
    // player's.
    EXPECT_EQ(planet->cameraTargetObj.Get(), nullptr);
    EXPECT_EQ(camera.worldUp, nullptr);
}

TEST_F(PlanetTest, ABodyInsideTheSphereIsPulledToItsCentreAndFallsAgainAfterLeaving)
{
    Engine::SceneObject* ball = Engine::SceneObject::Create("Ball");
    // Five units from the centre along x only, so the pull has no y part and any y speed would
    // have to come from engine gravity.
    ball->GetTransform()->SetPosition({45.0f, 0.0f, 0.0f});
    auto* body = ball->AddComponent<Engine::Rigidbody>();
    auto* collider = ball->AddComponent<Engine::SphereCollider>();
    sphere->OnTriggerEnter(*collider);
    EXPECT_FALSE(body->UseGravity());
    Steps(10);
    // Ten steps are 0.2 s; at 9.81 that builds up about 1.96 toward -x, well past the 0.5 asked
    // for.
    EXPECT_LT(body->Velocity().x, -0.5f) << "toward the centre at x = 40";
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-3f);

    sphere->OnTriggerExit(*collider);
    EXPECT_TRUE(body->UseGravity());
    Steps(10);
    EXPECT_LT(body->Velocity().y, -0.5f);
}

TEST_F(PlanetTest, ABotOnTheServerIsPulledToTheCentreAndLeavesWithTheGravityItCameWith)
{
    As(RuntimeType::server);
    GearCharacter bot = Walker("Bot", Who::Bot, {6.0f, -2.0f, 0.0f});
    const Engine::Vector3 before = bot.walker->gravityDirection;
    planet->TriggerEnter(*bot.collider);
    // Switched on by hand in place of the client call that the player's test uses.
    planet->canBeTriggered = true;
    Steps(2);
    const Engine::Vector3 inward =
        (planet->GetTransform()->Position() - bot.object->GetTransform()->Position()).Normalized();
    EXPECT_NEAR(Engine::Vector3::Angle(bot.walker->gravityDirection, inward), 0.0f, 0.5f);
    planet->TriggerExit(*bot.collider);
    // Compared exactly, because the saved vector is handed back unchanged.
    EXPECT_EQ(bot.walker->gravityDirection, before) << "not pulled sideways for the rest of the level";
    EXPECT_EQ(camera.worldUp, nullptr) << "the camera is the phones' business";
}

TEST_F(PlanetTest, ABodyLeavingTheSphereGetsBackTheGravityItHadBefore)
{
    // A character's body falls by its walker, not by the engine: it must not come out with both.
    Engine::SceneObject* character = Engine::SceneObject::Create("CharacterBody");
    character->GetTransform()->SetPosition({45.0f, 0.0f, 0.0f});
    auto* body = character->AddComponent<Engine::Rigidbody>();
    // Switched off before entry, since the volume remembers the setting it finds at that moment.
    body->SetUseGravity(false);
    auto* collider = character->AddComponent<Engine::SphereCollider>();
    sphere->OnTriggerEnter(*collider);
    Steps(5);
    EXPECT_LT(body->Velocity().x, -0.1f) << "pulled all the same";
    sphere->OnTriggerExit(*collider);
    EXPECT_FALSE(body->UseGravity());
    // The entry must be gone as well, or later physics steps would go on pulling the body.
    EXPECT_TRUE(sphere->rigidbodyList.empty());
}

} // namespace
} // namespace Wobbly::Testing
