/*
 * Pins down the numbers and the timing of the follow camera and its companion components on a
 * small hand-built scene. The fixture wires the binding to a rig, a main camera with a brain and a
 * bare character object; a test that needs a bound target calls Bind itself. Tests then set a
 * target value, let frames of a chosen length pass or call a step directly, and read the result
 * from the rig, the lens or the main camera. The current match is reached through a static
 * pointer, so the fixture sets it before the scene is built and clears it again afterwards.
 */
#include "ui/camera/CameraBinding.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/Shader.h"
#include "engine/scene/Transform.h"
#include "engine/services/Input.h"
#include "player/character/CharacterTestSupport.h"
#include "ui/camera/CameraPieces.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>
#include <limits>

#include <cstdlib>
#include <memory>

namespace Wobbly
{
namespace
{

// The binding sits on the parent object and the rig on its child, as separate objects, so tests
// can add companions to either one. The raw pointers are borrowed from the scene; the fixture owns
// just the physics world and the fake match.
class CameraBindingTest : public FrameWork::Testing::ToolkitTest
{
protected:
    // The physics components are registered and the world exists before any scene object is
    // created. Nothing is bound here, so a test can still change the rig's lens or the radius list
    // before Init reads them.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Engine::RegisterPhysicsComponents();
        world = std::make_unique<Engine::PhysicsWorld>();
        ICharacterMatch::SetCurrent(&match);
        cameraObject = Engine::SceneObject::Create("LevelCamera");
        Engine::SceneObject* rigObject = Engine::SceneObject::Create("FreeLook");
        rigObject->GetTransform()->SetParent(cameraObject->GetTransform(), false);
        rig = rigObject->AddComponent<Engine::FreeLookCamera>();
        // The pairs are height then radius, from top to bottom: the top orbit is 14 high with
        // radius 10, the bottom one 0.7 high with radius 4. Later expectations on orbits and reset
        // positions depend on these numbers.
        rig->orbits = {{{14.0f, 10.0f}, {7.0f, 7.0f}, {0.7f, 4.0f}}};
        binding = cameraObject->AddComponent<CameraBinding>();
        binding->FollowVcam = rig;
        Engine::SceneObject* mainObject = Engine::SceneObject::Create("Main Camera");
        mainObject->SetTag("MainCamera");
        mainCamera = mainObject->AddComponent<Engine::Camera>();
        brain = mainObject->AddComponent<Engine::CameraBrain>();
        character = Engine::SceneObject::Create("Character");
    }
    // The match pointer is cleared first because it refers to a member of this fixture. The
    // runtime is reset while the physics world still exists, and the toolkit base, set up first,
    // goes last.
    void TearDown() override
    {
        ICharacterMatch::SetCurrent(nullptr);
        Engine::Runtime::Reset();
        world.reset();
        ToolkitTest::TearDown();
    }
    void Bind() { binding->Init(character->GetTransform(), mainCamera); }

    std::unique_ptr<Engine::PhysicsWorld> world;
    // Its localPlayer stays unset until a test assigns one, which the idle-call test uses as its
    // case without a local character.
    Testing::FakeMatch match;
    Engine::SceneObject* cameraObject = nullptr;
    Engine::FreeLookCamera* rig = nullptr;
    CameraBinding* binding = nullptr;
    Engine::Camera* mainCamera = nullptr;
    Engine::CameraBrain* brain = nullptr;
    Engine::SceneObject* character = nullptr;
};

// Runs without Bind, so the header's defaults apply: 60 degrees at rest, 50 at speed 7 and 40 at
// speed 15. Up to 7 the lens falls with the square of speed / 7, stays at 50 through 9, then falls
// with the square of (speed - 7) / 8. Speed 12 gives 50 - (5/8)² x 10 = 46.09375.
TEST_F(CameraBindingTest, SpeedGivesTheLensOfItsBandWithExclusiveBoundaries)
{
    struct Case
    {
        float speed;
        float fov;
    };
    const Case cases[] = {
        {0.0f, 60.0f},       // at rest
        {7.0f, 50.0f},       // 60 - 49/49 x 10: the fourth rule
        {8.0f, 50.0f},       // medium band
        {9.0f, 50.0f},       // the third rule, not 50 - 4/64 x 10
        {12.0f, 46.09375f},  // 50 - 25/64 x 10
        {15.0f, 40.0f},      // the second rule: 50 - 64/64 x 10
        {20.0f, 40.0f},      // top speed
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(binding->FovOfSpeed(c.speed), c.fov) << "speed " << c.speed;
    // ApplySpeed rounds before it decides: 46.09375 becomes 46, which is 14 degrees from the
    // initial last value of 60 and so is taken at once.
    binding->ApplySpeed(12.0f);
    EXPECT_EQ(binding->targetFov, 46.0f);
}

// The rule keeps the lens from flickering when the speed wavers. After 60, the candidates 50 and
// 45 both narrow and are taken at once. The first 55 reverses that direction and is held back at
// 45; the second 55 confirms it and is taken.
TEST_F(CameraBindingTest, ADirectionChangeAfterTwoAlikeTakesEffectOnItsSecondDecision)
{
    binding->lastFov = 60.0f;
    struct Step
    {
        float candidate;
        float target;
    };
    const Step steps[] = {{50.0f, 50.0f}, {45.0f, 45.0f}, {55.0f, 45.0f}, {55.0f, 55.0f},
                          {56.5f, 55.0f}}; // under 2 degrees keeps the last value
    for (const Step& s : steps)
    {
        binding->DecideFov(s.candidate);
        EXPECT_EQ(binding->targetFov, s.target) << "candidate " << s.candidate;
    }
    // The stored direction has returned to 0 by the end of the sequence, so the two earlier
    // narrowing steps no longer hold back a later change.
    EXPECT_EQ(binding->lastDirectionFov, 0);
}

TEST_F(CameraBindingTest, ThePhysicsStepMeasuresTheTargetsGroundSpeed)
{
    Bind();
    Frames(1);
    for (int i = 0; i < 10; ++i)
    {
        // 7 units per second across, any speed upward.
        const Engine::Vector3 p = character->GetTransform()->Position();
        // The sideways step is (0.084, 0.112), of length 0.14, which is 7 units per second over a
        // physics step of 0.02 s. The climb of 0.5 per step would be 25 units per second and push
        // the lens to its minimum if height were counted.
        character->GetTransform()->SetPosition(p + Engine::Vector3(0.14f * 0.6f, 0.5f, 0.14f * 0.8f));
        binding->OnPhysicsStep();
    }
    EXPECT_EQ(binding->targetFov, 50.0f);
}

// Sensitivities of 2 and 0.1 make the arithmetic visible: a drag of (3, 2) adds 3 x 2 = 6 to the
// horizontal axis and takes 2 x 0.1 = 0.2 off the vertical one, from 0.5 to 0.3.
TEST_F(CameraBindingTest, DragsTurnTheRigUnlessLockedAndAlwaysShrinkTheDeadZone)
{
    Bind();
    binding->sensitivityX = 2.0f;
    binding->sensitivityY = 0.1f;
    rig->xAxis.value = 0.0f;
    rig->yAxis.value = 0.5f;
    binding->SetAxisLocks(CameraBinding::CameraLock::All, CameraBinding::CameraLock::All);
    binding->Rotate(3.0f, 2.0f);
    // Both axes are locked, yet the drag still narrows the dead zone: the locks filter the axis
    // movement and not the reaction to the drag.
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.0f);
    EXPECT_EQ(rig->xAxis.value, 0.0f);
    EXPECT_EQ(rig->yAxis.value, 0.5f);

    binding->SetAxisLocks(CameraBinding::CameraLock::None, CameraBinding::CameraLock::Minus);
    // A Minus lock drops negative input and lets positive input through. Without it this drag
    // would raise the vertical axis to 0.7; the next one, with +2, does move it.
    binding->Rotate(0.0f, -2.0f);
    EXPECT_EQ(rig->yAxis.value, 0.5f);
    binding->Rotate(3.0f, 2.0f);
    EXPECT_FLOAT_EQ(rig->xAxis.value, 6.0f);
    EXPECT_FLOAT_EQ(rig->yAxis.value, 0.3f);
    binding->Rotate(0.0f, 100.0f);
    EXPECT_EQ(rig->yAxis.value, 0.0f); // clamped

    // Puts the target width back to 0.3, since the earlier drags left it at 0 and the drop
    // expected below could not be seen otherwise.
    binding->DeadZoneOut();
    binding->EnableCameraControl(false);
    binding->Rotate(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(rig->xAxis.value, 6.0f);
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.0f); // refused, yet the dead zone drops
}

// The dead zone is checked on the 11th idle call, kIdleCallsPerDeadZoneCheck, and the counter then
// starts again from 0. The three parts cover no local character, a standing one and a moving one.
TEST_F(CameraBindingTest, EveryEleventhIdleCallSetsTheDeadZoneFromTheLocalCharacter)
{
    Bind();
    binding->DeadZoneOut();
    for (int i = 0; i < 10; ++i)
        binding->Rotate(0.0f, 0.0f); // no local character: only the count
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.3f);
    binding->Rotate(0.0f, 0.0f);
    // The 11th call restarts the count even though there is no character to judge, and the width
    // keeps its last target.
    EXPECT_EQ(binding->frame, 0);
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.3f);

    // A standing local character (no walker moves it): the 11th idle call narrows the dead zone, the
    // first ten change nothing, and a drag between them does not restart the count.
    Engine::SceneObject* localObject = Engine::SceneObject::Create("Local");
    Player* local = localObject->AddComponent<Player>();
    match.localPlayer = local;
    for (int i = 0; i < 5; ++i)
        binding->Rotate(0.0f, 0.0f);
    // This drag lies between two runs of five idle calls. It narrows the dead zone itself, hence
    // the DeadZoneOut after it, but adds nothing to the count: 5 + 5 leaves the next idle call as
    // the 11th.
    binding->Rotate(1.0f, 0.0f);
    binding->DeadZoneOut();
    for (int i = 0; i < 5; ++i)
        binding->Rotate(0.0f, 0.0f);
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.3f);
    binding->Rotate(0.0f, 0.0f);
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.0f);
    EXPECT_EQ(binding->frame, 0);

    // A moving one widens it on the next 11th.
    Engine::SceneObject* runnerObject = Engine::SceneObject::Create("Runner");
    runnerObject->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    runnerObject->AddComponent<Engine::CapsuleCollider>();
    Mover* mover = runnerObject->AddComponent<Mover>();
    runnerObject->AddComponent<AdvancedWalkerController>();
    Player* runner = runnerObject->AddComponent<Player>();
    // The walker is added before the Player, and the moving case needs GetController to find it; a
    // null controller would make the runner look like the standing character above.
    ASSERT_NE(runner->GetController(), nullptr);
    match.localPlayer = runner;
    mover->SetVelocity({3.0f, 0.0f, 0.0f});
    for (int i = 0; i < 10; ++i)
        binding->Rotate(0.0f, 0.0f);
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.0f);
    binding->Rotate(0.0f, 0.0f);
    EXPECT_EQ(binding->targetDeadZoneWidth, 0.3f);
}

// Time is driven in steps of 0.1 s. Lens and radii move at 10 per second and stop while locked;
// the dead zone moves at 0.1 per second and ignores the lock.
TEST_F(CameraBindingTest, LensAndRadiiEaseOntoTheirTargetsUnlessLockedWhileTheDeadZoneStillEases)
{
    Bind();
    binding->target = nullptr; // no speed rule: the lens target stays as set
    binding->setTargetFov(50.0f);
    binding->setTargetRadius(6.0f);
    // Gives the composers a known start width, so that the distance eased below can be computed.
    for (int k = 0; k < 3; ++k)
        if (Engine::CameraComposer* composer = rig->GetComposer(k))
            composer->deadZoneWidth = 0.3f;
    binding->DeadZoneIn();
    binding->SetLocked(true);
    Frames(10, 0.1f);
    EXPECT_EQ(rig->lens.fieldOfView, 60.0f);
    EXPECT_EQ(rig->orbits[0].radius, 10.0f);
    // Ten locked frames are 1 s, so the width falls by 0.1, from 0.3 to 0.2, while the lens and
    // the top radius stay where they were.
    EXPECT_NEAR(rig->GetComposer(1)->deadZoneWidth, 0.2f, 1e-4f);

    binding->SetLocked(false);
    Frames(5, 0.1f);
    // Half a second at 10 degrees per second takes the lens from 60 to 55. The next 2 s are more
    // than the remaining distance needs, so the exact comparisons below also show that easing
    // lands on the target without passing it.
    EXPECT_NEAR(rig->lens.fieldOfView, 55.0f, 1e-4f);
    Frames(20, 0.1f);
    EXPECT_EQ(rig->lens.fieldOfView, 50.0f);
    EXPECT_EQ(rig->orbits[0].radius, 6.0f);
    EXPECT_EQ(rig->orbits[1].radius, 6.0f);
    EXPECT_EQ(rig->orbits[2].radius, 6.0f);
    EXPECT_EQ(rig->rigs[1].body.zDamping, 0.1f);
    // One frame moves the width by 0.1 x 0.1 = 0.01, so the check accepts a rest anywhere within
    // about one step of zero but no negative width.
    EXPECT_GE(rig->GetComposer(1)->deadZoneWidth, 0.0f);
    EXPECT_LT(rig->GetComposer(1)->deadZoneWidth, 0.011f);
}

// A radius list with fewer than three entries counts as unset and is replaced; one with three or
// more is kept. The second Bind shows the latter with four entries, and also that Init may run
// again on a bound camera.
TEST_F(CameraBindingTest, InitTakesTheRigsValuesAndBindsBrainAndTargets)
{
    binding->targetRadiusList = {5.0f, 3.0f};
    // Set before Bind, because Init takes the rig's current lens as the default that resetFov
    // later returns to.
    rig->lens.fieldOfView = 55.0f;
    Bind();
    EXPECT_EQ(binding->targetRadiusList, (std::vector<float>{9.0f, 7.0f, 4.0f}));
    EXPECT_EQ(binding->defaultFov, 55.0f);
    EXPECT_EQ(binding->targetRadius, 10.0f);
    EXPECT_EQ(rig->Follow(), character->GetTransform());
    EXPECT_EQ(rig->LookAt(), character->GetTransform());
    EXPECT_EQ(brain->worldUpOverride.Get(), character->GetTransform());
    EXPECT_EQ(brain->updateMethod, Engine::CameraBrain::UpdateMethod::FixedUpdate);

    binding->targetRadiusList = {5.0f, 3.0f, 2.0f, 1.0f};
    Bind();
    EXPECT_EQ(binding->targetRadiusList.size(), 4u);
}

// Init itself leaves the follow target in place; the reset runs with the next frame, detaches the
// target while it positions the rig, and attaches it again after 0.1 s.
TEST_F(CameraBindingTest, TheFirstResetFollowsTheFrameOfTheBinding)
{
    character->GetTransform()->SetPosition({0, 0, 10});
    Bind();
    EXPECT_EQ(rig->Follow(), character->GetTransform());
    Frames(1);
    // Behind and above the character at the top orbit's radius, the follow target back 0.1 s later.
    EXPECT_EQ(rig->Follow(), nullptr);
    const Engine::Vector3 p = rig->GetTransform()->Position();
    // Radius 10 at 45 degrees is 7.07 back and 7.07 up, so the rig stands at z = 10 - 7.07 = 2.93
    // and y = 7.07.
    EXPECT_NEAR(p.z, 10.0f - 10.0f * 0.70710678f, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f * 0.70710678f, 1e-3f);
    // Seven frames of 0.02 s are 0.14 s, just past the delay of 0.1 s.
    Frames(7, 0.02f);
    EXPECT_EQ(rig->Follow(), character->GetTransform());
}

TEST_F(CameraBindingTest, PresetsOfTheRadiusAndHeightAndTheSavePointReset)
{
    Bind();
    binding->SetTargetRadiusAndHeight4Level9(12.0f, 3.0f);
    EXPECT_EQ(rig->orbits[2].height, 3.0f);
    EXPECT_TRUE(binding->targetRadiusModified());
    binding->ReSetTargetRadiusAndHeight4Level9();
    EXPECT_EQ(binding->targetRadiusList, (std::vector<float>{9.0f, 7.0f, 4.0f}));
    EXPECT_EQ(rig->orbits[0].height, 14.0f);
    EXPECT_EQ(rig->orbits[2].height, 0.7f);
    // Restoring the radii and heights does not clear the modified flag; that takes resetRadius.
    EXPECT_TRUE(binding->targetRadiusModified());
    binding->resetRadius();
    EXPECT_FALSE(binding->targetRadiusModified());

    Engine::SceneObject* point = Engine::SceneObject::Create("SavePoint");
    // A yaw of 90 degrees turns the forward direction to +x. The default resetDir (4, 6, 0) means
    // 4 behind and 6 up, which puts the rig at (10 - 4, 0 + 6, 20) = (6, 6, 20).
    point->GetTransform()->SetPositionAndRotation({10, 0, 20}, Engine::Quaternion::Euler(0, 90, 0));
    binding->ResetCamera(*point->GetTransform());
    const Engine::Vector3 p = rig->GetTransform()->Position();
    EXPECT_NEAR(p.x, 6.0f, 1e-4f); // 4 behind along its forward (+x)
    EXPECT_NEAR(p.y, 6.0f, 1e-4f);
    EXPECT_NEAR(p.z, 20.0f, 1e-4f);
    EXPECT_FALSE(rig->Enabled());
    EXPECT_EQ(rig->bindingMode, Engine::CameraBindingMode::LockToTarget);
    const Engine::Vector3 euler = mainCamera->GetTransform()->EulerAngles();
    // The pitch is a fixed 45 degrees and is not aimed at the save point, which would need about
    // 56 degrees from 4 behind and 6 up. The yaw follows the save point.
    EXPECT_NEAR(euler.x, 45.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_EQ(mainCamera->GetTransform()->Position(), p);

    binding->EnableFollowRig();
    EXPECT_TRUE(rig->Enabled());
    EXPECT_EQ(rig->bindingMode, Engine::CameraBindingMode::SimpleFollowWithWorldUp);
}

TEST_F(CameraBindingTest, TheTutorialsOrbitAndBindingModeLeaveTheRestOfTheRig)
{
    Bind();
    // The rig's own transform serves as the save point here simply to bring the rig into
    // LockToTarget and disable it, so that the later mode change can be seen.
    binding->ResetCamera(*rig->GetTransform());
    ASSERT_EQ(rig->bindingMode, Engine::CameraBindingMode::LockToTarget);
    binding->SetHorizontalOrbit(35.0f);
    EXPECT_EQ(rig->xAxis.value, 35.0f);
    // A NaN angle is refused and the last value stays; once stored, a NaN would spread through
    // later arithmetic on the axis.
    binding->SetHorizontalOrbit(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rig->xAxis.value, 35.0f);
    binding->UseSimpleFollowWithWorldUp();
    EXPECT_EQ(rig->bindingMode, Engine::CameraBindingMode::SimpleFollowWithWorldUp);
    EXPECT_FALSE(rig->Enabled()) << "only the mode changes";
}

// The observing preset also stops the dead zone easing, so that its own zone sizes are not eased
// away; the normal preset turns the easing on again.
TEST_F(CameraBindingTest, AimPresetsOfTheMiddleRigAndTheVerticalAxisEasing)
{
    Bind();
    binding->SetObserveAimMiddleRigParam();
    EXPECT_TRUE(binding->disableDaedZoneUpdate);
    EXPECT_EQ(rig->GetComposer(1)->softZoneWidth, 0.6f);
    binding->SetNormalAimMiddleRigParam();
    EXPECT_FALSE(binding->disableDaedZoneUpdate);
    EXPECT_EQ(rig->GetComposer(1)->deadZoneHeight, 0.03f);

    rig->yAxis.value = 1.0f;
    binding->SetTargetYValue(0.2f);
    // The frame supplies the 0.1 s that the direct call below uses. The axis moves by 0.15 in that
    // time, from 1 to 0.85, which is 1.5 per second.
    Frames(1, 0.1f);
    binding->UpdateYAxisValue();
    EXPECT_NEAR(rig->yAxis.value, 0.85f, 1e-5f);
    // Only 0.05 is left to the target, less than a step of 0.15, so the axis must land exactly on
    // 0.2.
    rig->yAxis.value = 0.25f;
    binding->UpdateYAxisValue();
    EXPECT_EQ(rig->yAxis.value, 0.2f);
}

TEST_F(CameraBindingTest, TheInstanceReadsAsAbsentOnceItsCameraIsDestroyed)
{
    EXPECT_EQ(CameraBinding::Instance(), binding);
    EXPECT_EQ(ICameraBinding::instance(), binding);
    Engine::Object::DestroyImmediate(cameraObject);
    EXPECT_EQ(CameraBinding::Instance(), nullptr);
    EXPECT_EQ(ICameraBinding::instance(), nullptr);
}

TEST_F(CameraBindingTest, AfterTheForwardWallOnlyFloorGeometryPullsTheCameraIn)
{
    std::string error;
    // The layer names come from the content folder under this environment variable, or under the
    // working directory if it is unset. They must be loaded before the wall component looks up
    // "Floor", which it does once.
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    ASSERT_TRUE(Engine::PhysicsLayers::LoadFile(std::string(root != nullptr ? root : ".") + "/content/layers/layers.json",
                                                &error))
        << error;
    auto* collider = rig->GetSceneObject()->AddComponent<Engine::CameraCollider>();
    Engine::SceneObject::Create("Level")->AddComponent<CameraMoveForwardWall>();
    Engine::SceneObject* wall = Engine::SceneObject::Create("Wall");
    // The wall spans z 4.5 to 5.5, between the target at 0 and the camera at 10. On "Floor" it
    // must therefore bring the camera to a z below 5.
    wall->GetTransform()->SetPosition({0, 0, 5});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({10, 10, 1});
    Frames(2);
    const Engine::Vector3 targetPoint(0, 0, 0);
    const Engine::Vector3 cameraPoint(0, 0, 10);
    EXPECT_EQ(collider->Resolve(targetPoint, cameraPoint), cameraPoint); // a wall on "Default" lets it be
    wall->SetLayer(Engine::PhysicsLayers::NameToLayer("Floor"));
    Frames(1);
    EXPECT_LT(collider->Resolve(targetPoint, cameraPoint).z, 5.0f);
}

// Bind comes first because the occlusion component takes the camera from the binding when it
// begins.
TEST_F(CameraBindingTest, SomethingBetweenCameraAndCharacterSwitchesBothOcclusionPasses)
{
    Bind();
    Engine::SceneObject* localObject = Engine::SceneObject::Create("Local");
    localObject->GetTransform()->SetPosition({0, 0, 10});
    match.localPlayer = localObject->AddComponent<Player>();
    auto* occlude = cameraObject->AddComponent<CameraOcclude>();
    occlude->m_PassOcclude = Engine::RenderPass::Find("Occlude");
    occlude->m_PassTransparent = Engine::RenderPass::Find("Transparent");
    // An enabled brain would move the main camera to the rig's pose and away from the origin,
    // where the test needs it.
    brain->SetEnabled(false);
    Frames(1);
    mainCamera->GetTransform()->SetPosition({0, 0, 0});
    Frames(1, 0.05f);
    EXPECT_FALSE(occlude->m_PassOcclude->IsActive());
    Engine::SceneObject* box = Engine::SceneObject::Create("Box");
    // Halfway along the ray from the camera at z 0 to the character at z 10.
    box->GetTransform()->SetPosition({0, 0, 5});
    box->AddComponent<Engine::BoxCollider>();
    Frames(1, 0.05f);
    EXPECT_TRUE(occlude->m_PassOcclude->IsActive());
    EXPECT_TRUE(occlude->m_PassTransparent->IsActive());
    Engine::Object::DestroyImmediate(box);
    Frames(1, 0.05f);
    EXPECT_FALSE(occlude->m_PassOcclude->IsActive());
    EXPECT_FALSE(occlude->m_PassTransparent->IsActive());
}

} // namespace
} // namespace Wobbly

namespace Wobbly
{
namespace
{

// The joystick half is a table over dead zone and inversion; the mouse half walks through one
// press. NewFrame follows the axis writes so that the sources read the new values.
TEST_F(CameraBindingTest, InputSourcesReadTheirAxesWithDeadZoneInversionAndTheFirstPressFrameDropped)
{
    auto* joystick = cameraObject->AddComponent<CameraJoystickInput>();
    struct Case
    {
        float x, y;
        bool invertX, invertY;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {0.1f, -0.19f, false, false, 0.0f, 0.0f}, // inside the dead zone
        {0.5f, 0.5f, false, false, 0.5f, -0.5f},  // vertical negated
        {0.5f, 0.5f, true, true, -0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        Engine::Input::SetAxis("Joystick X", c.x);
        Engine::Input::SetAxis("Joystick Y", c.y);
        Engine::Input::NewFrame();
        joystick->invertX = c.invertX;
        joystick->invertY = c.invertY;
        // For the first case the vertical result is a negated zero, -0.0, which compares equal to
        // 0.
        EXPECT_FLOAT_EQ(joystick->GetHorizontalCameraInput(), c.horizontal);
        EXPECT_FLOAT_EQ(joystick->GetVerticalCameraInput(), c.vertical);
    }
    Engine::Object::DestroyImmediate(joystick);

    auto* mouse = cameraObject->AddComponent<CameraMouseInput>();
    mouse->sensitivity = 2.0f;
    Engine::Input::SetAxis("Mouse X", 1.0f);
    Engine::Input::SetAxis("Mouse Y", 1.0f);
    Engine::Input::NewFrame();
    EXPECT_EQ(mouse->GetHorizontalCameraInput(), 0.0f); // not pressed
    mouse->onPress();
    EXPECT_EQ(mouse->GetHorizontalCameraInput(), 0.0f); // the first frame of the press
    // This frame stamps the press, and reads within the stamped frame still give 0. After the next
    // frame the count has moved on and 1 x 2 comes through, negated for the vertical axis.
    Frames(1);
    EXPECT_EQ(mouse->GetHorizontalCameraInput(), 0.0f);
    Frames(1);
    Engine::Input::SetAxis("Mouse X", 1.0f);
    Engine::Input::SetAxis("Mouse Y", 1.0f);
    Engine::Input::NewFrame();
    EXPECT_FLOAT_EQ(mouse->GetHorizontalCameraInput(), 2.0f);
    EXPECT_FLOAT_EQ(mouse->GetVerticalCameraInput(), -2.0f);
    mouse->onRelease();
    EXPECT_EQ(mouse->GetHorizontalCameraInput(), 0.0f);
}

} // namespace
} // namespace Wobbly
