/*
 * Checks cameras, the brain and the virtual camera rigs by running whole frames and reading where
 * the main camera ends up. The fixture builds a tagged camera with a brain, cutting blends and a
 * target, and the helpers add undamped rigs or still cameras, so one frame is usually enough to
 * reach an exact pose. Tests that need damping or blending switch it on and step with fixed frame
 * times, which makes the expected fractions computable by hand. Projection, composer and blend
 * curve checks call the functions directly.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraCollider.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/loop/EngineTest.h"
#include "engine/math/MathTesting.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using Engine::Testing::Near;

namespace
{
class CameraTest : public EngineTest
{
protected:
    // Also called again by the orbit test for each of its cases, so the pointers it assigns must
    // be refreshed here and not cached elsewhere.
    void SetUp() override
    {
        EngineTest::SetUp();
        // The screen size is static and one test changes it, so each set-up puts it back; the
        // pixel values expected below rest on 1920 x 1080.
        Camera::SetScreenSize(1920, 1080);
        SceneObject* main = SceneObject::Create("Main Camera");
        main->SetTag("MainCamera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        brain->updateMethod = CameraBrain::UpdateMethod::LateUpdate;
        // With a cut, a newly chosen camera has full weight at once; tests of blending replace
        // this after their first frame.
        brain->defaultBlend = {CameraBlendStyle::Cut, 0.0f};
        target = SceneObject::Create("Target")->GetTransform();
    }

    // The rig follows and looks at the same target from the top orbit. With the target unturned at
    // the origin it stands at (0, 14, -9), a position many tests expect.
    FreeLookCamera* Rig(CameraBindingMode mode)
    {
        auto* rig = SceneObject::Create("Rig")->AddComponent<FreeLookCamera>();
        rig->orbits = {{{14.0f, 9.0f}, {7.0f, 7.0f}, {0.7f, 4.0f}}};
        for (auto& r : rig->rigs)
        {
            // Zero damping makes the body and the aim cover the whole distance in a single frame,
            // whatever its length.
            r.body = {0.0f, 0.0f, 0.0f};
            r.composer.horizontalDamping = 0.0f;
            r.composer.verticalDamping = 0.0f;
        }
        rig->bindingMode = mode;
        rig->yAxis.value = 1.0f;
        rig->SetFollow(target);
        rig->SetLookAt(target);
        return rig;
    }
    // Without a follow or look-at target the camera keeps its transform's pose, so the position
    // given here is exactly what the brain receives.
    static VirtualCamera* Still(const char* name, Vector3 position, int priority)
    {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        auto* v = o->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
    Vector3 CameraPosition() const { return camera->GetTransform()->Position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
};
} // namespace

TEST_F(CameraTest, ProjectsWorldPointsToPixelsAndCastsRaysBack)
{
    // Ten units back from the origin, so the origin projects to the centre pixel (960, 540) with a
    // depth of 10.
    camera->GetTransform()->SetPosition({0, 0, -10});
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 0}), Vector3(960, 540, 10), 1e-3f));
    // At the top edge of a 60 degree view.
    const float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, top, 0}), Vector3(960, 1080, 10), 1e-2f));
    // The round trip through a point off both centre lines would expose a swapped or mirrored
    // axis, which the centre pixel can't show.
    const Vector3 world = camera->ScreenToWorldPoint({300, 200, 25});
    EXPECT_TRUE(Near(camera->WorldToScreenPoint(world), Vector3(300, 200, 25), 1e-2f));
    const Ray ray = camera->ScreenPointToRay({300, 200, 0});
    // Both vectors have unit length, so the cross product's magnitude is the sine of the angle
    // between them and is zero when they are parallel.
    EXPECT_TRUE(Near(Vector3::Cross(ray.Direction(), Vector3::Normalize(world - ray.Origin())).Magnitude(),
                     0.0f, 1e-4f))
        << "the ray passes through the point under the pixel";
    EXPECT_TRUE(camera->SeesPoint({0, 0, 0}));
    EXPECT_FALSE(camera->SeesPoint({0, 0, -20})) << "behind";
    // At 1.2 times the height of the top edge the point is in front of the camera but outside the
    // view.
    EXPECT_FALSE(camera->SeesPoint({0, top * 1.2f, 0}));

    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    // The orthographic size is half the view's height: with 5, a point 5 units up lands on the top
    // row at any depth.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 5, 0}), Vector3(960, 1080, 10), 1e-3f));

    Camera::SetScreenSize(2400, 1080);
    EXPECT_NEAR(camera->Aspect(), 2400.0f / 1080.0f, 1e-6f);
}

// The main camera follows enabling, deactivation, tags and destruction without a scene search.
TEST_F(CameraTest, TheMainCameraFollowsCamerasAsTheyComeAndGo)
{
    SceneObject* other = SceneObject::Create("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera) << "untagged cameras are never main";
    other->SetTag("MainCamera");
    // Disabling the cached main camera forces a new choice, and the second one is now the only
    // enabled camera with the tag.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "the cached one holds while it qualifies";
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camera}));
    other->SetActive(true);
    // Removing the tag disqualifies the camera as main but leaves it enabled, so it must stay in
    // the list of all cameras at the end.
    camera->GetSceneObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), second);
    Object::DestroyImmediate(other);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{camera}));
}

// The order is that of the first addition: b, a, b gives b, a. Destroying an overlay's object must
// also drop it from the list, so that no dead pointer is left there.
TEST_F(CameraTest, ABaseCameraListsEachOverlayOnceInOrder)
{
    auto* a = SceneObject::Create("A")->AddComponent<Camera>();
    auto* b = SceneObject::Create("B")->AddComponent<Camera>();
    a->renderType = b->renderType = CameraRenderType::Overlay;
    camera->AddOverlay(b);
    camera->AddOverlay(a);
    camera->AddOverlay(b);
    // The receiver is itself an overlay, so this call must add nothing.
    a->AddOverlay(camera);
    ASSERT_EQ(camera->Overlays(), (std::vector<Camera*>{b, a}));
    EXPECT_TRUE(a->Overlays().empty()) << "an overlay has no stack of its own";
    Object::DestroyImmediate(b->GetSceneObject());
    EXPECT_EQ(camera->Overlays(), (std::vector<Camera*>{a}));
}

// One pose of the rig: the target's yaw in degrees, the two axis values and the camera position
// they must give with the target at the origin.
struct OrbitCase
{
    const char* name;
    CameraBindingMode mode;
    float targetYaw;
    float vertical;
    float horizontal;
    Vector3 expected;
};

TEST_F(CameraTest, TheRigStandsOnItsOrbitsInTheBindingFrame)
{
    // The top orbit's offset is (0, 14, -9); a yaw of 90 degrees turns it to (-9, 14, 0), whether
    // it comes from the target or from the horizontal axis. A vertical value of 0.75 is halfway
    // between middle and top: height (7 + 14) / 2 = 10.5 and radius (7 + 9) / 2 = 8.
    const OrbitCase cases[] = {
        {"top orbit, world space", CameraBindingMode::WorldSpace, 0, 1, 0, {0, 14, -9}},
        {"locked to a turned target", CameraBindingMode::LockToTarget, 90, 1, 0, {-9, 14, 0}},
        {"locked with world up", CameraBindingMode::LockToTargetWithWorldUp, 90, 1, 0, {-9, 14, 0}},
        {"world space ignores the turn", CameraBindingMode::WorldSpace, 90, 1, 0, {0, 14, -9}},
        {"middle orbit", CameraBindingMode::WorldSpace, 0, 0.5f, 0, {0, 7, -7}},
        {"between middle and top", CameraBindingMode::WorldSpace, 0, 0.75f, 0, {0, 10.5f, -8}},
        {"bottom orbit", CameraBindingMode::WorldSpace, 0, 0, 0, {0, 0.7f, -4}},
        {"horizontal axis turns about up", CameraBindingMode::WorldSpace, 0, 1, 90, {-9, 14, 0}},
        {"simple follow keeps the side", CameraBindingMode::SimpleFollowWithWorldUp, 90, 1, 0, {0, 14, -9}},
    };
    for (const OrbitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh scene, as the position left by the previous rig would
        // otherwise carry over; all pointers from before the reset are replaced by the set-up.
        Runtime::Reset();
        SetUp();
        target->SetEulerAngles({0, c.targetYaw, 0});
        FreeLookCamera* rig = Rig(c.mode);
        rig->yAxis.value = c.vertical;
        rig->xAxis.value = c.horizontal;
        // Simple follow depends on where the camera already stands. Starting behind the target on
        // -z, it must stay on that side although the target is turned by 90 degrees.
        if (c.mode == CameraBindingMode::SimpleFollowWithWorldUp)
            rig->GetTransform()->SetPosition({0, 3, -5});
        Frames(1);
        EXPECT_TRUE(Near(CameraPosition(), c.expected, 1e-3f)) << CameraPosition();
        // The target is at the origin, so the direction to it is the negated camera position.
        EXPECT_TRUE(Near(camera->GetTransform()->Forward(), Vector3::Normalize(-c.expected), 1e-3f))
            << "looking at the target";
    }
}

TEST_F(CameraTest, DampingZeroIsExactAndDampingLeavesOnePercentAfterItsTime)
{
    FreeLookCamera* rig = Rig(CameraBindingMode::WorldSpace);
    // Settles the rig at the first target position, so that the next move is a known distance of
    // 10.
    Frames(1);
    target->SetPosition({10, 0, 0});
    Frames(1, 0.25f);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(10, 14, -9), 1e-3f));

    for (auto& r : rig->rigs)
        r.body = {1.0f, 1.0f, 1.0f};
    target->SetPosition({20, 0, 0});
    // Each quarter second leaves 0.01^0.25, about 31.6 %, of the distance, and four of them
    // multiply to 1 %. The camera therefore ends at x = 19.9, just as a single step of one second
    // would.
    Frames(4, 0.25f);
    EXPECT_NEAR(CameraPosition().x, 20.0f - 10.0f * 0.01f, 1e-3f) << "1 % of the distance left after 1 s";
    EXPECT_NEAR(CameraPosition().y, 14.0f, 1e-3f);
}

TEST_F(CameraTest, TheCollisionStepStopsAtBlockingLayersOnly)
{
    auto world = std::make_unique<PhysicsWorld>();
    FreeLookCamera* rig = Rig(CameraBindingMode::WorldSpace);
    auto* collider = rig->GetSceneObject()->AddComponent<CameraCollider>();
    // A radius of 0 lets the expected position be the plain intersection of the line with the
    // wall.
    collider->cameraRadius = 0.0f;
    // A wall across the line from the target (origin) to (0, 14, -9), halfway.
    SceneObject* wall = SceneObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 7, -4.5f});
    wall->AddComponent<BoxCollider>()->SetSize({20, 20, 0.2f});
    wall->SetLayer(9);
    Frames(1);
    const Vector3 direction = Vector3::Normalize(Vector3(0, 14, -9));
    // The wall is 0.2 thick around z = -4.5, so its near face is at -4.4. The line reaches it
    // after 4.4 / 9 of its length of about 16.64, which is roughly 8.14 units from the target.
    const float hit = (4.5f - 0.1f) / 9.0f * Vector3(0, 14, -9).Magnitude();
    EXPECT_TRUE(Near(CameraPosition(), direction * hit, 1e-2f)) << CameraPosition();

    // The mask has one bit per layer, and bit 9 is the wall's layer. The undamped rig then returns
    // to its full distance in one frame.
    collider->transparentLayers = 1 << 9;
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(0, 14, -9), 1e-3f)) << "a transparent layer does not block";
}

TEST_F(CameraTest, TheHighestPriorityIsLiveAndTiesGoToTheOneRaisedLast)
{
    VirtualCamera* a = Still("A", {1, 0, 0}, 10);
    VirtualCamera* b = Still("B", {2, 0, 0}, 10);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "enabled last";
    // Every change of priority raises the camera anew, so going to 11 and back restores the tie
    // but makes this one the latest.
    a->SetPriority(11);
    a->SetPriority(10);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "raised last";
    EXPECT_TRUE(a->IsLive());
    EXPECT_FALSE(b->IsLive());
    b->SetPriority(20);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(2, 0, 0), 1e-5f));
    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "a disabled camera does not compete";
}

// Counts activations, not frames: staying live for several frames must not raise the event again.
TEST_F(CameraTest, BecameLiveIsRaisedOncePerActivation)
{
    VirtualCamera* a = Still("A", {1, 0, 0}, 10);
    VirtualCamera* b = Still("B", {2, 0, 0}, 0);
    int aLive = 0;
    int bLive = 0;
    a->onCameraLive.Add([&aLive] { ++aLive; });
    b->onCameraLive.Add([&bLive] { ++bLive; });
    Frames(3);
    EXPECT_EQ(aLive, 1);
    b->SetPriority(100);
    Frames(3);
    EXPECT_EQ(bLive, 1);
    b->SetPriority(0);
    Frames(2);
    EXPECT_EQ(aLive, 2);
    // With a's object inactive, b wins despite its priority of 0, which is its second activation;
    // a's return is its third.
    a->GetSceneObject()->SetActive(false);
    Frames(1);
    a->GetSceneObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(aLive, 3);
    EXPECT_EQ(bLive, 2) << "b was live while a was away";
}

TEST_F(CameraTest, ALinearBlendIsHalfwayAtHalfItsTimeAndEasingFollowsTheCurve)
{
    Still("A", {0, 0, 0}, 10);
    VirtualCamera* b = Still("B", {10, 0, 0}, 0);
    // Makes the first camera live before the blend is set, so that the change of priority below
    // has something to blend from.
    Frames(1, 0.25f);
    brain->defaultBlend = {CameraBlendStyle::Linear, 2.0f};
    b->SetPriority(20);
    // Four steps of 0.25 s are 1 s of the 2 s blend, so the weight is 0.5 and the camera is at x =
    // 5.
    Frames(4, 0.25f);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(Near(CameraPosition(), Vector3(5, 0, 0), 1e-4f)) << CameraPosition();
    EXPECT_FLOAT_EQ(brain->ActiveBlend()->duration, 2.0f);
    Frames(4, 0.25f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(CameraPosition(), Vector3(10, 0, 0), 1e-5f));

    // 0.25 * 0.25 * (3 - 2 * 0.25) = 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(CameraBlendDefinition::Curve(CameraBlendStyle::EaseInOut, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(CameraBlendDefinition::Curve(CameraBlendStyle::EaseInOut, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CameraBlendDefinition::Curve(CameraBlendStyle::Cut, 0.0f), 1.0f);
}

TEST_F(CameraTest, AnOverrideWeighsTwoCamerasAndReleasingItRestoresTheLiveOne)
{
    VirtualCamera* a = Still("A", {0, 0, 0}, 0);
    VirtualCamera* b = Still("B", {8, 0, 0}, 0);
    Still("Normal", {0, 4, 0}, 10);
    // The id -1 asks for a new override; the returned id is passed again to change it and to
    // release it. A weight of 0.25 towards b gives x = 8 * 0.25 = 2.
    int id = brain->SetCameraOverride(-1, a, b, 0.25f, -1.0f);
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(2, 0, 0), 1e-5f));
    // With no first camera the blend starts from the normal view at (0, 4, 0); halfway to (8, 0,
    // 0) is (4, 2, 0).
    EXPECT_EQ(brain->SetCameraOverride(id, nullptr, b, 0.5f, -1.0f), id);
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(4, 2, 0), 1e-5f)) << "a missing camera is the normal view";
    brain->ReleaseCameraOverride(id);
    Frames(1);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(0, 4, 0), 1e-5f));
}

TEST_F(CameraTest, TheUpdateMethodDecidesWhenTheCameraMovesAndWorldUpCanBeOverridden)
{
    FreeLookCamera* rig = Rig(CameraBindingMode::WorldSpace);
    brain->updateMethod = CameraBrain::UpdateMethod::FixedUpdate;
    // A time scale of 0 stops the physics steps, so a brain that updates with them must not
    // compute any state and the rig's stays at its default.
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(rig->State().position, Vector3::Zero()) << "no physics step, no update";
    Time::SetTimeScale(1.0f);
    Frames(1, 0.02f);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(0, 14, -9), 1e-3f));

    SceneObject* up = SceneObject::Create("Up");
    // A roll of 90 degrees turns up to -x, so the orbit's height of 14 goes along -x while its
    // radius stays along -z.
    up->GetTransform()->SetEulerAngles({0, 0, 90});
    brain->worldUpOverride = up->GetTransform();
    Frames(1, 0.02f);
    EXPECT_TRUE(Near(CameraPosition(), Vector3(-14, 0, -9), 1e-3f)) << CameraPosition();
}

TEST_F(CameraTest, TheComposerLeavesTheDeadZoneAloneAndNeverLetsTheTargetLeaveTheSoftZone)
{
    CameraComposer composer;
    composer.horizontalDamping = 0.0f;
    composer.deadZoneWidth = 0.2f;
    composer.softZoneWidth = 0.4f;
    const float tanH = std::tan(30.0f * Mathf::Deg2Rad) * (1920.0f / 1080.0f);
    // The dead zone's edge as an angle: the tangent of half the horizontal view is tan 30 * 16 /
    // 9, about 1.026, and 0.2 of it gives about 11.6 degrees.
    const float deadHalf = std::atan(0.2f * tanH) * Mathf::Rad2Deg;
    CameraState state; // at the origin looking along +z
    auto yawAfter = [&](float targetYaw, float damping)
    {
        composer.horizontalDamping = damping;
        const Vector3 point = Quaternion::Euler(0, targetYaw, 0) * Vector3(0, 0, 10);
        const Quaternion r = composer.Aim(state, point, Vector3::Up(), 0.1f, 1920.0f / 1080.0f, false);
        // Brings the yaw from 0..360 to -180..180, so that a turn to the left by 20 degrees reads
        // -20 and not 340.
        return r.EulerAngles().y > 180.0f ? r.EulerAngles().y - 360.0f : r.EulerAngles().y;
    };
    EXPECT_NEAR(yawAfter(deadHalf * 0.5f, 0.0f), 0.0f, 1e-3f) << "inside the dead zone";
    EXPECT_NEAR(yawAfter(deadHalf + 5.0f, 0.0f), 5.0f, 1e-3f) << "brought to the dead zone's edge";
    const float damped = yawAfter(deadHalf + 5.0f, 1.0f);
    // Only the 5 degrees beyond the dead zone are damped: 0.1 s at a damping time of 1 s covers
    // about 36.9 %, or 1.85 degrees.
    EXPECT_NEAR(damped, 5.0f * (1.0f - std::pow(0.01f, 0.1f)), 1e-3f);
    const float softHalf = std::atan(0.4f * tanH) * Mathf::Rad2Deg;
    // A damping time of 10 s alone would hardly turn the camera in 0.1 s; the limit of the soft
    // zone must override it and make up the full 20 degrees.
    EXPECT_NEAR(yawAfter(-(softHalf + 20.0f), 10.0f), -20.0f, 1e-3f) << "held at the soft zone's edge";
    // The negative delta marks a cut, which ignores both zones and the damping.
    EXPECT_NEAR(Quaternion::Angle(composer.Aim(state, {3, 4, 10}, Vector3::Up(), -1.0f, 1.0f, false),
                                  Quaternion::LookRotation({3, 4, 10})),
                0.0f, 1e-2f)
        << "a cut frames the target exactly";
}
