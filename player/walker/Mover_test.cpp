#include "player/walker/Mover.h"

#include "engine/physics/CapsuleCollider.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Vector3;

namespace
{

class MoverTest : public WalkerTest
{
};

TEST_F(MoverTest, ProbeLengthFollowsExtensionAndScale)
{
    struct Case
    {
        float scale;
        bool extended;
        float base;
        float length;
    };
    // (h - r) / 2 x k + h x (k - 1) x 0.1, plus h x stepHeightRatio with the extension.
    const Case cases[] = {
        {1.0f, true, 0.8f, 1.3f},
        {1.0f, false, 0.8f, 0.8f},
        {2.0f, false, 1.8f, 1.8f},
        {2.0f, true, 1.8f, 2.3f},
    };
    for (const Case& c : cases)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("Probe");
        o->GetTransform()->SetLocalScale({c.scale, c.scale, c.scale});
        o->AddComponent<Engine::Rigidbody>();
        Mover* mover = o->AddComponent<Mover>();
        mover->SetExtendSensorRange(c.extended);
        mover->Check();
        EXPECT_NEAR(mover->baseSensorRange, c.base, 1e-5f) << c.scale;
        EXPECT_NEAR(mover->GetSensor()->castLength, c.length, 1e-5f) << c.scale << " " << c.extended;
        EXPECT_NEAR(mover->GetSensor()->sphereCastRadius, 0.4f, 1e-6f);
        Engine::Object::DestroyImmediate(o);
    }
}

TEST_F(MoverTest, MoverSizesItsCapsuleAndAddsWhatIsMissing)
{
    Engine::SceneObject* o = Engine::SceneObject::Create("Bare");
    Mover* mover = o->AddComponent<Mover>();
    auto* capsule = o->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(o->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_EQ(o->GetComponent<Engine::Rigidbody>()->Constraints(),
              Engine::RigidbodyConstraints::FreezeRotation);
    // Full height, raised by half the step height, radius half the thickness.
    EXPECT_FLOAT_EQ(capsule->Height(), 2.0f);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.5f);
    EXPECT_NEAR(capsule->Center().y, 0.25f, 1e-6f);
    mover->SetStepHeightRatio(3.0f); // clamped to 1
    EXPECT_FLOAT_EQ(mover->stepHeightRatio, 1.0f);
    EXPECT_NEAR(capsule->Center().y, 1.0f, 1e-6f);
}

TEST_F(MoverTest, ProbeFindsTheFloorAndIgnoresTheOwnCapsule)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Steps(2);
    EXPECT_TRUE(c->mover->IsGrounded());
    EXPECT_NEAR(c->mover->GetSensor()->GetDistance(), 1.0f, 0.02f);
    EXPECT_NEAR(c->mover->GetGroundNormal().y, 1.0f, 1e-4f);
    EXPECT_NE(c->mover->GetGroundCollider(), c->mover->GetCollider());
    // 1.3 from the collider centre reaches 0.3 below the capsule: a small hop is still grounded.
    c->object->GetTransform()->SetPosition({0.0f, kStandHeight + 0.25f, 0.0f});
    c->mover->Check();
    EXPECT_TRUE(c->mover->IsGrounded());
    c->object->GetTransform()->SetPosition({0.0f, kStandHeight + 0.35f, 0.0f});
    c->mover->Check();
    EXPECT_FALSE(c->mover->IsGrounded());
    EXPECT_NEAR(c->mover->getGroundDistance(), 1.35f, 0.02f);
}

// The probe of a walker on the ground is one ray of the probe's length; only in the air does it cast the
// long ray that measures the drop, and both give the hit a single long ray would.
TEST_F(MoverTest, AGroundedProbeCastsOnlyItsOwnLengthAndAnAirborneOneMeasuresTheDrop)
{
    Floor();
    Box({0.0f, 0.4f, 3.0f}, {1.0f, 0.2f, 1.0f}, "Ledge"); // top at 0.5, out of the way at first
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Steps(2);
    struct Case
    {
        Vector3 position;
        bool grounded;
        uint64_t casts;
        float distance;
    };
    const Case cases[] = {
        {{0.0f, kStandHeight, 0.0f}, true, 1, 1.0f},
        {{0.0f, kStandHeight + 0.25f, 0.0f}, true, 1, 1.25f},
        {{0.0f, kStandHeight + 4.0f, 0.0f}, false, 2, 5.0f},
        {{0.0f, kStandHeight + 4.0f, 3.0f}, false, 2, 4.5f}, // the ledge is nearer than the floor
        {{0.0f, kStandHeight + 0.25f, 3.0f}, true, 1, 0.75f},
    };
    for (const Case& k : cases)
    {
        c->object->GetTransform()->SetPosition(k.position);
        const uint64_t before = world->CastCount();
        c->mover->Check();
        EXPECT_EQ(world->CastCount() - before, k.casts) << k.position.y << " " << k.position.z;
        EXPECT_EQ(c->mover->IsGrounded(), k.grounded) << k.position.y << " " << k.position.z;
        EXPECT_NEAR(c->mover->getGroundDistance(), k.distance, 0.02f) << k.position.y << " " << k.position.z;
        if (k.grounded)
        {
            EXPECT_NEAR(c->mover->GetSensor()->GetDistance(), k.distance, 0.02f);
        }
    }
}

TEST_F(MoverTest, RayArrayOverAnEdgeAveragesTheRaysThatHit)
{
    // The floor ends at x = 0.1: the centre ray and the three rays on the -x side hit it.
    Floor(0.0f, -20.0f, 0.1f);
    Engine::SceneObject* o = Engine::SceneObject::Create("Probe");
    o->GetTransform()->SetPosition({0.0f, kStandHeight, 0.0f});
    o->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Mover* mover = o->AddComponent<Mover>();
    mover->sensorType = CastType::RaycastArray;
    mover->RecalibrateSensor();
    ASSERT_EQ(mover->GetSensor()->RaycastStartPositions().size(), 7u);
    Steps(1);
    mover->Check();
    const Sensor& sensor = *mover->GetSensor();
    ASSERT_TRUE(sensor.HasDetectedHit());
    EXPECT_EQ(sensor.ArrayPoints().size(), 4u);
    // x of the hitting rays: 0, -0.2, -0.4, -0.2.
    EXPECT_NEAR(sensor.GetPosition().x, -0.2f, 1e-3f);
    EXPECT_NEAR(sensor.GetPosition().z, 0.0f, 1e-3f);
    EXPECT_NEAR(sensor.GetPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(sensor.GetNormal().y, 1.0f, 1e-4f);
    EXPECT_NEAR(sensor.GetDistance(), 1.0f, 1e-3f);
}

TEST_F(MoverTest, RingPositionsFollowRowsRaysAndOffset)
{
    std::vector<Vector3> out;
    Sensor::GetRaycastStartPositions(2, 3, true, 1.0f, out);
    ASSERT_EQ(out.size(), 1u + 3u + 6u);
    EXPECT_EQ(out[0], Vector3::Zero());
    // First ring: half a step (60 degrees) further round, at half the radius.
    EXPECT_NEAR(out[1].x, 0.5f * std::cos(60.0f * Engine::Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(out[1].z, 0.5f * std::sin(60.0f * Engine::Mathf::Deg2Rad), 1e-5f);
    // Second ring: not offset, at the full radius.
    EXPECT_NEAR(out[4].x, 1.0f, 1e-5f);
    EXPECT_NEAR(out[4].z, 0.0f, 1e-5f);
}

TEST_F(MoverTest, WalkingOffALedgeStartsTheTimeInTheSkyAtZero)
{
    Floor(0.0f, -20.0f, 1.0f);
    Floor(-6.0f, -50.0f, 50.0f)->GetTransform()->SetPosition({0.0f, -6.5f, 30.0f});
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    c->walker->moveDependOnSelfSpace = true;
    c->object->GetTransform()->SetRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f)); // facing +x
    presentation.joystick.vertical = 1.0f;
    bool left = false;
    for (int i = 0; i < 200 && !left; ++i)
    {
        const float before = c->mover->getInSkyTime();
        EXPECT_EQ(before, 0.0f);
        Steps(1);
        if (!c->mover->IsGrounded())
        {
            left = true;
            EXPECT_NEAR(c->mover->getInSkyTime(), kStep, 1e-6f);
            EXPECT_GT(c->object->GetTransform()->Position().x, 1.0f);
        }
    }
    ASSERT_TRUE(left);
    Steps(1);
    EXPECT_NEAR(c->mover->getInSkyTime(), 2.0f * kStep, 1e-6f);
    // The single-ray probe still measures the drop to the lower floor.
    EXPECT_NEAR(c->mover->getGroundDistance(), 1.0f + 6.0f, 0.3f);
}

} // namespace
