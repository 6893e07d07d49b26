#include "engine/physics/Joint.h"

#include "engine/loop/EngineTest.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Engine
{
namespace
{

class JointTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        world = std::make_unique<PhysicsWorld>();
        Physics::SetAutoSimulation(false);
    }
    void TearDown() override
    {
        world.reset();
        EngineTest::TearDown();
    }

    static Rigidbody* Block(Vector3 position, Vector3 size, float mass)
    {
        SceneObject* o = SceneObject::Create("Block");
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetAngularDrag(0.0f);
        return rb;
    }

    // The body's turn about `axis` from its start, in degrees.
    static float TwistAbout(const Rigidbody* rb, Vector3 axis)
    {
        Quaternion q = rb->GetTransform()->Rotation();
        float along = q.x * axis.x + q.y * axis.y + q.z * axis.z;
        return 2.0f * std::atan2(along, q.w) * Mathf::Rad2Deg;
    }

    std::unique_ptr<PhysicsWorld> world;
};

// The motor's torque limit holds whatever the step: the same time at two step lengths gives the same spin.
TEST_F(JointTest, HingeMotorTorqueDoesNotDependOnTheStepLength)
{
    auto spinAfter = [&](float step)
    {
        Rigidbody* wheel = Block({0, 0, 0}, {1, 1, 1}, 6.0f); // inertia about Y: 6 * (1 + 1) / 12 = 1
        wheel->SetUseGravity(false);
        auto* hinge = wheel->GetSceneObject()->AddComponent<HingeJoint>();
        hinge->SetAxis({0, 1, 0});
        hinge->SetMotor({3600.0f, 0.5f}); // far above what 0.5 N m reaches in the time
        hinge->SetUseMotor(true);
        const int steps = static_cast<int>(std::lround(0.4f / step));
        for (int i = 0; i < steps; ++i)
            Physics::Simulate(step);
        float spin = std::fabs(wheel->AngularVelocity().y);
        Object::DestroyImmediate(wheel->GetSceneObject());
        return spin;
    };
    // Torque 0.5 on inertia 1 for 0.4 s: 0.2 rad/s.
    const float at50 = spinAfter(0.02f);
    const float at100 = spinAfter(0.01f);
    const float at25 = spinAfter(0.04f);
    EXPECT_NEAR(at50, 0.2f, 0.01f);
    EXPECT_NEAR(at100, 0.2f, 0.01f);
    EXPECT_NEAR(at25, 0.2f, 0.01f);
}

TEST_F(JointTest, CharacterJointHoldsItsTwistRangeEitherWay)
{
    Physics::SetGravity(Vector3::Zero());
    Rigidbody* limb = Block({0, 0, 0}, {1, 0.2f, 0.2f}, 1.0f);
    auto* joint = limb->GetSceneObject()->AddComponent<CharacterJoint>();
    joint->SetAxis({1, 0, 0});
    joint->SetSwingAxis({0, 1, 0});
    joint->SetTwistLimits(-10.0f, 50.0f);
    joint->SetSwingLimits(30.0f, 30.0f);
    float most = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        limb->SetAngularVelocity({3, 0, 0});
        Physics::Simulate(0.02f);
        most = std::max(most, TwistAbout(limb, {1, 0, 0}));
    }
    EXPECT_NEAR(TwistAbout(limb, {1, 0, 0}), 50.0f, 4.0f);
    EXPECT_LT(most, 56.0f);
    float least = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        limb->SetAngularVelocity({-3, 0, 0});
        Physics::Simulate(0.02f);
        least = std::min(least, TwistAbout(limb, {1, 0, 0}));
    }
    EXPECT_NEAR(TwistAbout(limb, {1, 0, 0}), -10.0f, 4.0f);
    EXPECT_GT(least, -16.0f);
}

TEST_F(JointTest, CharacterJointSwingLimitsPerAxis)
{
    Physics::SetGravity(Vector3::Zero());
    // Swing about the swing axis (Y) stops at swing1, about the third axis (Z) at swing2.
    struct Case
    {
        Vector3 spin;
        float limit;
    };
    for (const Case& c : {Case{{0, 3, 0}, 20.0f}, Case{{0, 0, 3}, 60.0f}})
    {
        Rigidbody* limb = Block({0, 0, 0}, {1, 0.2f, 0.2f}, 1.0f);
        auto* joint = limb->GetSceneObject()->AddComponent<CharacterJoint>();
        joint->SetAxis({1, 0, 0});
        joint->SetSwingAxis({0, 1, 0});
        joint->SetTwistLimits(-5.0f, 5.0f);
        joint->SetSwingLimits(20.0f, 60.0f);
        for (int i = 0; i < 60; ++i)
        {
            limb->SetAngularVelocity(c.spin);
            Physics::Simulate(0.02f);
        }
        Vector3 along = limb->GetTransform()->Rotation() * Vector3::Right();
        float swing = std::acos(std::clamp(along.x, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        EXPECT_NEAR(swing, c.limit, 4.0f) << c.spin.y << " " << c.spin.z;
        Object::DestroyImmediate(limb->GetSceneObject());
    }
}

// A hanging chain stretches more with fewer solver iterations; a joint's own count overrides the world's.
TEST_F(JointTest, SolverIterationsGloballyAndPerJoint)
{
    EXPECT_EQ(Physics::DefaultSolverIterations(), 10);
    auto stretchOf = [&](int worldIterations, int jointIterations)
    {
        Physics::SetDefaultSolverIterations(worldIterations);
        std::vector<Rigidbody*> links;
        for (int i = 0; i < 6; ++i)
        {
            Rigidbody* link = Block({0, -static_cast<float>(i), 0}, {0.2f, 1, 0.2f}, i == 5 ? 50.0f : 1.0f);
            auto* joint = link->GetSceneObject()->AddComponent<CharacterJoint>();
            joint->SetAxis({0, 1, 0});
            joint->SetSwingAxis({1, 0, 0});
            joint->SetAnchor({0, 0.5f, 0});
            joint->SetSolverIterations(jointIterations);
            if (!links.empty())
                joint->SetConnectedBody(links.back());
            links.push_back(link);
        }
        for (int i = 0; i < 50; ++i)
            Physics::Simulate(0.02f);
        float stretch = -5.0f - links.back()->Position().y;
        for (Rigidbody* link : links)
            Object::DestroyImmediate(link->GetSceneObject());
        return stretch;
    };
    const float lean = stretchOf(2, 0);
    const float full = stretchOf(30, 0);
    const float leanJoints = stretchOf(30, 2);
    EXPECT_EQ(Physics::DefaultSolverIterations(), 30);
    EXPECT_GT(lean, full * 2.0f);
    EXPECT_GT(full, 0.0f);
    EXPECT_NEAR(leanJoints, lean, lean * 0.05f);
}

// Joints are visited only when something could change them: each change that lets one go, a body
// leaving and coming back, and a joint added while the others are settled are all built again.
TEST_F(JointTest, EveryJointThatWasLetGoIsBuiltAgain)
{
    Rigidbody* a = Block({0, 0, 0}, {1, 1, 1}, 1.0f);
    Rigidbody* b = Block({0, -1, 0}, {1, 1, 1}, 1.0f);
    auto* hinge = b->GetSceneObject()->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(a);
    hinge->SetAnchor({0, 0.5f, 0});
    for (int i = 0; i < 5; ++i)
        Physics::Simulate(0.02f);
    ASSERT_TRUE(hinge->IsBuilt());

    hinge->SetAxis({0, 0, 1});
    EXPECT_FALSE(hinge->IsBuilt());
    Physics::Simulate(0.02f);
    EXPECT_TRUE(hinge->IsBuilt());

    a->SetEnabled(false);
    EXPECT_FALSE(hinge->IsBuilt());
    for (int i = 0; i < 3; ++i)
        Physics::Simulate(0.02f);
    EXPECT_FALSE(hinge->IsBuilt());
    a->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_TRUE(hinge->IsBuilt());

    Rigidbody* c = Block({0, -2, 0}, {1, 1, 1}, 1.0f);
    auto* second = c->GetSceneObject()->AddComponent<HingeJoint>();
    second->SetConnectedBody(b);
    Physics::Simulate(0.02f);
    EXPECT_TRUE(second->IsBuilt());
    EXPECT_TRUE(hinge->IsBuilt());
}

// A joint that waits for a body builds when that body comes, and only a body that concerns it wakes it:
// its own object's body added late, its connected body taken out and back, its connected body destroyed
// (the world then holds the joint).
TEST_F(JointTest, AWaitingJointBuildsWhenItsOwnBodyComesOrItsConnectedBodyComesOrGoes)
{
    Rigidbody* anchorBody = Block({0, 0, 0}, {1, 1, 1}, 1.0f);
    Rigidbody* unrelated = Block({5, 0, 0}, {1, 1, 1}, 1.0f);

    SceneObject* late = SceneObject::Create("Late");
    late->GetTransform()->SetPosition({0, -1, 0});
    late->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* lateJoint = late->AddComponent<HingeJoint>();
    lateJoint->SetConnectedBody(anchorBody);
    Physics::Simulate(0.02f);
    EXPECT_FALSE(lateJoint->IsBuilt());
    unrelated->SetEnabled(false);
    unrelated->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_FALSE(lateJoint->IsBuilt());
    late->AddComponent<Rigidbody>();
    Physics::Simulate(0.02f);
    EXPECT_TRUE(lateJoint->IsBuilt());

    Rigidbody* hanging = Block({0, -3, 0}, {1, 1, 1}, 1.0f);
    Rigidbody* holder = Block({0, -2, 0}, {1, 1, 1}, 1.0f);
    auto* held = hanging->GetSceneObject()->AddComponent<HingeJoint>();
    held->SetConnectedBody(holder);
    Physics::Simulate(0.02f);
    ASSERT_TRUE(held->IsBuilt());
    holder->SetEnabled(false);
    for (int i = 0; i < 3; ++i)
        Physics::Simulate(0.02f);
    EXPECT_FALSE(held->IsBuilt());
    holder->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_TRUE(held->IsBuilt());

    holder->SetEnabled(false);
    Physics::Simulate(0.02f);
    EXPECT_FALSE(held->IsBuilt());
    Object::DestroyImmediate(holder->GetSceneObject());
    Physics::Simulate(0.02f);
    EXPECT_TRUE(held->IsBuilt());
    EXPECT_EQ(held->ConnectedBody(), nullptr);
    EXPECT_TRUE(lateJoint->IsBuilt());
}

// A world that goes before its joints leaves none of them pointing at it (each would unregister itself
// from the freed world when destroyed).
TEST_F(JointTest, AWorldDestroyedBeforeItsJointsLeavesEveryOneOfThem)
{
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 4; ++i)
    {
        Rigidbody* rb = Block({3.0f * static_cast<float>(i), 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f);
        rb->GetSceneObject()->AddComponent<HingeJoint>();
        objects.push_back(rb->GetSceneObject());
    }
    Physics::Simulate(0.02f);
    world.reset();
    for (SceneObject* object : objects)
        Object::DestroyImmediate(object);
}

} // namespace
} // namespace Engine
