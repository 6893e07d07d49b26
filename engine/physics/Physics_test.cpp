#include "engine/physics/Physics.h"

#include "engine/loop/EngineTest.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
namespace
{

struct Recorder : Component
{
    std::vector<std::string> log;
    std::vector<Contact> contacts;
    void OnTriggerEnter(Collider& other) override { log.push_back("trigger enter " + other.GetName()); }
    void OnTriggerStay(Collider&) override
    {
        if (log.empty() || log.back() != "trigger stay")
            log.push_back("trigger stay");
    }
    void OnTriggerExit(Collider& other) override { log.push_back("trigger exit " + other.GetName()); }
    void OnContactEnter(const Contact& c) override
    {
        log.push_back("contact enter " + c.collider->GetName());
        contacts.push_back(c);
    }
};

class PhysicsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        world = std::make_unique<PhysicsWorld>();
    }
    void TearDown() override
    {
        world.reset();
        EngineTest::TearDown();
    }

    static SceneObject* Make(const char* name, Vector3 position)
    {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        return o;
    }
    static Rigidbody* Body(SceneObject* o, float mass = 1.0f)
    {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    static BoxCollider* Box(SceneObject* o, Vector3 size)
    {
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    std::unique_ptr<PhysicsWorld> world;
};

TEST_F(PhysicsTest, ForceModesChangeVelocityOfTwoKilogramBodyInOneStep)
{
    struct Case
    {
        ForceMode mode;
        float expected;
    };
    // 10 units along X for one 0.02 s step: F/m*dt, a*dt, J/m, dv.
    for (const Case& c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                          Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}})
    {
        SceneObject* o = Make("ball", {0, 0, 0});
        o->AddComponent<SphereCollider>();
        Rigidbody* rb = Body(o, 2.0f);
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        // Nothing acts before the step.
        EXPECT_EQ(rb->Velocity().x, 0.0f);
        Physics::Simulate(0.02f);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // Forces do not carry over into the next step.
        Physics::Simulate(0.02f);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        Object::DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, ConstraintFlagsHold)
{
    SceneObject* o = Make("box", {0, 2, 0});
    Box(o, {1, 1, 1});
    Rigidbody* rb = Body(o, 1.0f);
    EXPECT_EQ(static_cast<int>(RigidbodyConstraints::FreezeAll), 126);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < 20; ++i)
    {
        rb->AddForceAtPosition({3, 50, 1}, rb->Position() + Vector3(0.5f, 0.5f, 0), ForceMode::Force);
        Physics::Simulate(0.02f);
    }
    EXPECT_EQ(o->GetTransform()->Position().y, 2.0f);
    EXPECT_EQ(o->GetTransform()->Rotation(), Quaternion::Identity());
    EXPECT_GT(o->GetTransform()->Position().x, 0.1f);
}

TEST_F(PhysicsTest, ManualSteppingAdvancesExactlyOneStep)
{
    SceneObject* o = Make("ball", {0, 10, 0});
    o->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(o);
    Physics::SetAutoSimulation(false);
    Frames(10, 0.02f);
    EXPECT_EQ(world->StepCount(), 0u);
    EXPECT_EQ(o->GetTransform()->Position().y, 10.0f);
    Physics::Simulate(0.02f);
    EXPECT_EQ(world->StepCount(), 1u);
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_LT(o->GetTransform()->Position().y, 10.0f);
    // Back on, the loop steps at the fixed step.
    Physics::SetAutoSimulation(true);
    Frames(5, 0.02f);
    EXPECT_EQ(world->StepCount(), 6u);
}

TEST_F(PhysicsTest, TriggerSequenceAndExitWhenTheVolumeIsDisabled)
{
    SceneObject* volume = Make("volume", {0, 0, 0});
    BoxCollider* box = Box(volume, {2, 2, 2});
    box->SetIsTrigger(true);
    auto* volumeLog = volume->AddComponent<Recorder>();
    SceneObject* ball = Make("ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(ball)->SetUseGravity(false);
    auto* ballLog = ball->AddComponent<Recorder>();
    for (int i = 0; i < 3; ++i)
        Physics::Simulate(0.02f);
    box->SetEnabled(false);
    Physics::Simulate(0.02f);
    std::vector<std::string> expectedVolume{"trigger enter ball", "trigger stay", "trigger exit ball"};
    std::vector<std::string> expectedBall{"trigger enter volume", "trigger stay", "trigger exit volume"};
    EXPECT_EQ(volumeLog->log, expectedVolume);
    EXPECT_EQ(ballLog->log, expectedBall);
}

// Trigger phases go only to components that listen; one added while the pair is already touching gets
// the stays from then on, and the exit.
TEST_F(PhysicsTest, AListenerAddedDuringATriggerGetsItsStaysAndExit)
{
    SceneObject* volume = Make("volume", {0, 0, 0});
    BoxCollider* box = Box(volume, {2, 2, 2});
    box->SetIsTrigger(true);
    SceneObject* ball = Make("ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Body(ball)->SetUseGravity(false);
    for (int i = 0; i < 2; ++i)
        Physics::Simulate(0.02f);
    auto* late = ball->AddComponent<Recorder>();
    Physics::Simulate(0.02f);
    box->SetEnabled(false);
    Physics::Simulate(0.02f);
    std::vector<std::string> expected{"trigger stay", "trigger exit volume"};
    EXPECT_EQ(late->log, expected);
}

TEST_F(PhysicsTest, ContactHookSeesNormalTowardsItself)
{
    SceneObject* floor = Make("floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    SceneObject* crate = Make("crate", {0, 0.55f, 0});
    Box(crate, {1, 1, 1});
    Body(crate, 2.0f);
    auto* crateLog = crate->AddComponent<Recorder>();
    auto* floorLog = floor->AddComponent<Recorder>();
    for (int i = 0; i < 10; ++i)
        Physics::Simulate(0.02f);
    ASSERT_EQ(crateLog->contacts.size(), 1u);
    ASSERT_EQ(floorLog->contacts.size(), 1u);
    const Contact& c = crateLog->contacts[0];
    EXPECT_EQ(c.collider->GetName(), "floor");
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount, 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(floorLog->contacts[0].GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_GT(c.relativeVelocity.y, 0.0f);
}

TEST_F(PhysicsTest, OverlapSphereIntoTenEntryBuffer)
{
    std::vector<Collider*> made;
    for (int i = 0; i < 12; ++i)
    {
        SceneObject* o = Make("s", {static_cast<float>(i) * 0.1f, 0, 0});
        made.push_back(o->AddComponent<SphereCollider>());
    }
    Make("far", {9, 0, 0})->AddComponent<SphereCollider>();
    Collider* buffer[10] = {};
    int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(buffer[i], made[static_cast<size_t>(i)]);
    // The caller's own colliders can be left out.
    const Collider* own[] = {made[0], made[1]};
    n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer, Physics::kAllLayers,
                                       QueryTriggerInteraction::UseGlobal, own);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(buffer[0], made[2]);
}

TEST_F(PhysicsTest, KinematicMovePositionCarriesRestingBox)
{
    SceneObject* platform = Make("platform", {0, -0.5f, 0});
    Box(platform, {6, 1, 6});
    Rigidbody* mover = Body(platform);
    mover->SetIsKinematic(true);
    SceneObject* crate = Make("crate", {0, 0.5f, 0});
    Box(crate, {1, 1, 1});
    Body(crate);
    for (int i = 0; i < 10; ++i)
        Physics::Simulate(0.02f);
    for (int i = 1; i <= 100; ++i)
    {
        mover->MovePosition({static_cast<float>(i) * 0.02f, -0.5f, 0});
        Physics::Simulate(0.02f);
    }
    EXPECT_NEAR(platform->GetTransform()->Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(crate->GetTransform()->Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ChildCollidersCompoundOntoParentBody)
{
    SceneObject* root = Make("root", {0, 5, 0});
    Rigidbody* rb = Body(root);
    SceneObject* child = Make("child", {0, 5, 1});
    child->GetTransform()->SetParent(root->GetTransform());
    Collider* childBox = Box(child, {1, 1, 1});
    EXPECT_EQ(childBox->AttachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, childBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    Physics::Simulate(0.02f);
    // The child moves with the body.
    EXPECT_LT(child->GetTransform()->Position().y, 5.0f);
}

// A kinematic sensor on a child object of a moving body (a bot's trigger area) follows its transform:
// the write-back after the step must leave it where its parent carried it, whichever of the two bodies
// comes first.
TEST_F(PhysicsTest, AKinematicBodyOnAMovingParentStaysAtItsOffset)
{
    SceneObject* runner = Make("runner", {0, 1, 0});
    Box(runner, {1, 2, 1});
    Rigidbody* body = Body(runner);
    body->SetUseGravity(false);
    SceneObject* sensor = Make("sensor", {0, 1, 1.5f});
    sensor->GetTransform()->SetParent(runner->GetTransform());
    auto* area = sensor->AddComponent<SphereCollider>();
    area->SetIsTrigger(true);
    Body(sensor)->SetIsKinematic(true);
    const Vector3 offset = sensor->GetTransform()->LocalPosition();
    for (int i = 0; i < 50; ++i)
    {
        body->SetVelocity(Quaternion::Euler(0, static_cast<float>(i) * 1.5f, 0) * Vector3{0, 0, 6});
        body->SetAngularVelocity({0, 2, 0});
        Physics::Simulate(0.02f);
    }
    EXPECT_GT(runner->GetTransform()->Position().Magnitude(), 3.0f) << "the runner moved";
    const Vector3 local = sensor->GetTransform()->LocalPosition();
    EXPECT_NEAR(local.x, offset.x, 1e-4f);
    EXPECT_NEAR(local.y, offset.y, 1e-4f);
    EXPECT_NEAR(local.z, offset.z, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(sensor->GetTransform()->Position(), runner->GetTransform()->Position()),
                1.5f, 1e-4f);
}

// A static box answers rays in closed form; the same box on a body goes through Bullet's general convex
// test. Both must agree on what is hit, where and facing which way (within the general test's tolerance).
TEST_F(PhysicsTest, RaysAgainstAStaticBoxAgreeWithTheGeneralConvexTest)
{
    const Quaternion turn = Quaternion::Euler({10.0f, 30.0f, 0.0f});
    SceneObject* fixed = Make("fixed", {1, 2, 3});
    fixed->GetTransform()->SetRotation(turn);
    Box(fixed, {4, 1, 2});
    SceneObject* carried = Make("carried", {1, 2, 3});
    carried->GetTransform()->SetRotation(turn);
    Body(carried)->SetIsKinematic(true);
    Box(carried, {4, 1, 2});
    carried->SetLayer(4);
    Physics::Simulate(0.02f);
    auto onFace = [&](Vector3 local) { return fixed->GetTransform()->TransformPoint(local); };
    struct Ray
    {
        Vector3 origin;
        Vector3 target; // the ray points at it; misses aim beside the box
        bool hits;
    };
    const Ray rays[] = {
        {{1, 12, 3}, onFace({0.5f, 0.5f, 0.2f}), true},       // down onto the top
        {{-9, 2.5f, 2}, onFace({-2, 0.1f, -0.3f}), true},     // into the left end
        {{3, 1, 12}, onFace({1.2f, -0.1f, 1}), true},         // into the front, slanted
        {{2, -6, 1}, onFace({-1.0f, -0.5f, -0.6f}), true},    // up into the bottom
        {{1, 12, 3}, {1, 12, 30}, false},                     // level, far above
        {{-9, 2.5f, 2}, {-9, 2.5f, -30}, false},              // along beside the box
        {{1, 12, 3}, onFace({0.5f, 0.5f, 0.2f}) + Vector3(6, 0, 0), false}, // past the top's edge
        {onFace({0, 0, 0}), onFace({0, 3, 0}), true},         // from the centre: the general test decides
    };
    for (size_t i = 0; i < std::size(rays); ++i)
    {
        const Ray& ray = rays[i];
        SCOPED_TRACE("ray " + std::to_string(i));
        const Vector3 direction = (ray.target - ray.origin).Normalized();
        RaycastHit fast;
        RaycastHit general;
        const bool fastHit = Physics::Raycast(ray.origin, direction, fast, 50.0f, 1 << 0);
        const bool generalHit = Physics::Raycast(ray.origin, direction, general, 50.0f, 1 << 4);
        ASSERT_EQ(fastHit, generalHit);
        if (ray.origin != onFace({0, 0, 0}))
        {
            EXPECT_EQ(fastHit, ray.hits);
        }
        if (!fastHit)
            continue;
        EXPECT_NEAR(fast.distance, general.distance, 0.011f);
        EXPECT_GT(Vector3::Dot(fast.normal, general.normal), 0.999f);
        EXPECT_LT(Vector3::Distance(fast.point, ray.origin + direction * fast.distance), 1e-4f);
    }
}

TEST_F(PhysicsTest, EachQueryCountsOnceAsACastOrAnOverlap)
{
    Collider* box = Make("box", {0, 0, 5})->AddComponent<BoxCollider>();
    RaycastHit hit;
    RaycastHit hits[4];
    Collider* found[4] = {};
    const uint64_t casts = world->CastCount();
    const uint64_t overlaps = world->OverlapCount();
    Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit);
    Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, hits);
    Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit);
    Physics::SphereCastNonAlloc({0, 0, 0}, 0.2f, {0, 0, 1}, hits);
    Physics::CapsuleCast({0, 0, 0}, {0, 1, 0}, 0.2f, {0, 0, 1}, hit);
    Physics::BoxCast({0, 0, 0}, {0.2f, 0.2f, 0.2f}, {0, 0, 1}, hit);
    Physics::BoxCastAll({0, 0, 0}, {0.2f, 0.2f, 0.2f}, {0, 0, 1});
    box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10.0f);
    EXPECT_EQ(world->CastCount() - casts, 9u);
    EXPECT_EQ(world->OverlapCount(), overlaps);
    Physics::OverlapSphereNonAlloc({0, 0, 5}, 1.0f, found);
    Physics::OverlapBox({0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(world->OverlapCount() - overlaps, 2u);
    EXPECT_EQ(world->CastCount() - casts, 9u);
}
} // namespace
} // namespace Engine
