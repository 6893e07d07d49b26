#include "engine/ragdoll/RagdollMaster.h"

#include "engine/loop/EngineTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ragdoll/RagdollBuilder.h"
#include "engine/scene/ObjectLifetime.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

class RagdollTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        world = std::make_unique<PhysicsWorld>();
        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        character = SceneObject::Create("Player");
        master = RagdollBuilder::CreateHumanoid(character);
        ASSERT_NE(master, nullptr);
        behaviour = master->Behaviour();
        ASSERT_NE(behaviour, nullptr);
        behaviour->getUpDelay = 1.0f;
        behaviour->regainPinSpeed = 2.0f;
        behaviour->onLoseBalance.Add([this] { events.push_back("lose"); });
        behaviour->onRegainBalance.Add([this] { events.push_back("regain"); });
        behaviour->onGetUpProne.Add([this] { events.push_back("prone"); });
        behaviour->onGetUpSupine.Add([this] { events.push_back("supine"); });
    }
    void TearDown() override
    {
        Runtime::Reset();
        world.reset();
        EngineTest::TearDown();
    }

    // Largest distance of a muscle from its target.
    float PoseError() const
    {
        float worst = 0.0f;
        for (const RagdollMuscle& m : master->muscles)
        {
            float d = Vector3::Distance(m.GetTransform()->Position(), m.target->Position());
            worst = d > worst ? d : worst;
        }
        return worst;
    }

    // No muscle body is simulated: each is kinematic or out of the world.
    bool AllKinematic() const
    {
        for (const RagdollMuscle& m : master->muscles)
        {
            if (m.rigidbody->Enabled() && !m.rigidbody->IsKinematic())
                return false;
        }
        return true;
    }

    std::unique_ptr<PhysicsWorld> world;
    SceneObject* character = nullptr;
    RagdollMaster* master = nullptr;
    RagdollBehaviour* behaviour = nullptr;
    std::vector<std::string> events;
};

TEST_F(RagdollTest, PinnedMusclesFollowTheCharacterWithoutSimulatedBodies)
{
    EXPECT_EQ(master->muscles.size(), 11u);
    EXPECT_EQ(master->muscles[2].group, MuscleGroup::Head);
    for (PinnedBodies pinned : {PinnedBodies::Removed, PinnedBodies::Kinematic})
    {
        master->pinnedBodies = pinned;
        Frames(5, 0.02f);
        character->GetTransform()->SetPosition({3, 0, 2 + static_cast<float>(pinned)});
        Frames(5, 0.02f);
        EXPECT_TRUE(AllKinematic());
        EXPECT_EQ(master->muscles[0].rigidbody->Enabled(), pinned == PinnedBodies::Kinematic);
        EXPECT_LT(PoseError(), 0.01f);
        EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
        EXPECT_NEAR(Vector3::Dot(master->GetPelvisUpVector(), Vector3::Up()), 1.0f, 1e-3f);
    }
}

TEST_F(RagdollTest, LosesBalanceUnderAnImpulseFallsAndGetsUpAfterItsDelay)
{
    Frames(3, 0.02f);
    // A push too small to knock it over: it stays pinned.
    master->AddForceToRagdoll({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);

    master->AddForceToRagdoll({0, 0, 6}, ForceMode::VelocityChange);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    EXPECT_EQ(events, (std::vector<std::string>{"lose"}));
    EXPECT_FALSE(master->muscles[0].rigidbody->IsKinematic());
    Frames(1, 0.02f);
    EXPECT_GT(master->muscles[0].rigidbody->Velocity().z, 3.0f);

    Frames(40, 0.02f); // 0.8 s: down, still before the get-up delay
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    EXPECT_LT(master->muscles[2].GetTransform()->Position().y, 0.6f); // the head came down
    EXPECT_GT(master->muscles[0].GetTransform()->Position().z, 0.4f); // pushed forward

    Frames(100, 0.02f); // delay over, body at rest: gets up and is pinned again
    ASSERT_GE(events.size(), 3u);
    EXPECT_TRUE(events[1] == "prone" || events[1] == "supine") << events[1];
    EXPECT_EQ(events.back(), "regain");
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
    EXPECT_TRUE(AllKinematic());
    // The character was moved to where the body lay, and the body is back on its targets.
    EXPECT_GT(character->GetTransform()->Position().z, 0.3f);
    Frames(3, 0.02f);
    EXPECT_LT(PoseError(), 0.05f);
}

TEST_F(RagdollTest, StackedPushesOnAKnockedDownBodyStayWithinTheMuscleSpeedLimit)
{
    Frames(3, 0.02f);
    // A lunge on the hips and the same lunge again on every muscle in one step: 100 units per
    // second on the hips without the limit.
    master->AddForceToRagdoll({0, 0, 6}, ForceMode::VelocityChange);
    ASSERT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    master->muscles[0].rigidbody->AddForce({0, 0, 50}, ForceMode::VelocityChange);
    master->AddForceToRagdoll({0, 0, 50}, ForceMode::VelocityChange);
    float fastest = 0.0f;
    for (int i = 0; i < 25; ++i)
    {
        Frames(1, 0.02f);
        for (const RagdollMuscle& m : master->muscles)
            fastest = std::max(fastest, m.rigidbody->Velocity().Magnitude());
    }
    EXPECT_GT(fastest, 0.5f * master->maxRigidbodyVelocity);
    // The solver may add a little within the step it is clamped at.
    EXPECT_LT(fastest, 1.25f * master->maxRigidbodyVelocity);
    EXPECT_LT(master->muscles[0].GetTransform()->Position().z, 25.0f) << "thrown, not shot off the level";
}

TEST_F(RagdollTest, SnappingRestoresThePose)
{
    behaviour->canGetUp = false;
    behaviour->SetState(RagdollPinState::Unpinned);
    Frames(50, 0.02f);
    EXPECT_GT(PoseError(), 0.3f);
    master->SnapMusclesToTargets();
    EXPECT_LT(PoseError(), 1e-4f);
    // Teleport takes the character and the whole body along.
    master->Teleport({10, 0, -4}, Quaternion::Identity());
    EXPECT_LT(PoseError(), 1e-4f);
    EXPECT_NEAR(master->muscles[0].GetTransform()->Position().x, 10.0f, 1e-4f);
}

TEST_F(RagdollTest, HeldOffRagdollIgnoresPushesAndHitsAndKinematicModeFollows)
{
    behaviour->enableVelocityCheck = false;
    master->AddForceToRagdoll({0, 0, 20}, ForceMode::VelocityChange);
    master->OnMuscleHit(0, 50.0f);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
    behaviour->enableVelocityCheck = true;
    master->SetMode(RagdollMode::Disabled);
    master->OnMuscleHit(0, 50.0f);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Pinned);
    master->SetMode(RagdollMode::Active);
    master->OnMuscleHit(0, 50.0f);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    master->SetMode(RagdollMode::Kinematic);
    Frames(5, 0.02f);
    EXPECT_TRUE(AllKinematic());
    EXPECT_LT(PoseError(), 0.01f);
}

TEST_F(RagdollTest, FreezeAndUnfreezeRestoreBodiesAndEnableEveryCollider)
{
    behaviour->SetState(RagdollPinState::Unpinned);
    behaviour->canGetUp = false;
    Frames(10, 0.02f);
    master->muscles[3].colliders[0]->SetEnabled(false);
    Vector3 before = master->muscles[0].rigidbody->Position();
    Vector3 velocity = master->muscles[0].rigidbody->Velocity();
    master->FreezeMuscles();
    EXPECT_TRUE(AllKinematic());
    EXPECT_FALSE(master->muscles[0].colliders[0]->Enabled());
    Frames(10, 0.02f);
    master->UnfreezeMuscles();
    EXPECT_FALSE(master->muscles[0].rigidbody->IsKinematic());
    EXPECT_NEAR(Vector3::Distance(master->muscles[0].rigidbody->Position(), before), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(master->muscles[0].rigidbody->Velocity(), velocity), 0.0f, 1e-4f);
    for (const RagdollMuscle& m : master->muscles)
        EXPECT_TRUE(m.colliders[0]->Enabled());
}

TEST_F(RagdollTest, LooseBalanceRecoversAtOnePerSecond)
{
    master->EnterUpperBodyLooseBalanceState();
    EXPECT_FLOAT_EQ(master->muscles[1].pinWeight, 0.6f);
    EXPECT_FLOAT_EQ(master->muscles[0].pinWeight, 1.0f);
    for (int i = 0; i < 18; ++i)
        master->ExitUpperBodyLooseBalanceState(); // 0.36 s
    EXPECT_TRUE(master->isInLooseBalanceRecovery);
    master->ExitUpperBodyLooseBalanceState(); // 0.38 s: 0.98
    EXPECT_FALSE(master->isInLooseBalanceRecovery);
    master->ResetUpperBodyLooseBalanceState();
    EXPECT_FLOAT_EQ(master->muscles[5].pinWeight, 1.0f);
}

TEST_F(RagdollTest, LooseBalanceLeftToTheMasterAloneLastsItsLooseBalanceSeconds)
{
    // A copy whose walker does not step the state: the hold, then the master's own climb back.
    master->EnterUpperBodyLooseBalanceState();
    const int steps = static_cast<int>(master->LooseBalanceSeconds() / 0.02f + 0.5f);
    EXPECT_EQ(steps, 44);
    Frames(steps - 2, 0.02f);
    EXPECT_TRUE(master->isInLooseBalanceRecovery);
    EXPECT_LT(master->muscles[1].pinWeight, 0.98f);
    Frames(3, 0.02f);
    EXPECT_FALSE(master->isInLooseBalanceRecovery);
}

TEST_F(RagdollTest, GroundEdgesAndWakeUpWaitRestarts)
{
    master->SetIsGrounded(true);
    EXPECT_TRUE(master->isTouchGround);
    master->SetIsGrounded(true);
    EXPECT_FALSE(master->isTouchGround);
    character->GetTransform()->SetPosition({1, 2, 3});
    master->SetIsGrounded(false);
    EXPECT_TRUE(master->leftGround);
    EXPECT_EQ(master->leftGroundPosition, Vector3(1, 2, 3));

    master->SetCanRegainPinSpeed(false);
    Frames(40, 0.02f);                   // 0.8 s
    master->SetCanRegainPinSpeed(false); // restarts the one-second wait
    Frames(40, 0.02f);
    EXPECT_FALSE(behaviour->canGetUp);
    Frames(15, 0.02f);
    EXPECT_TRUE(behaviour->canGetUp);
    EXPECT_TRUE(behaviour->canRegainPinSpeed);
}

TEST_F(RagdollTest, OutOfOrderNeedsTwoMuscles)
{
    EXPECT_FALSE(master->CheckIfOutOfOrder());
    master->muscles[5].GetTransform()->SetPosition({5, 5, 5});
    EXPECT_TRUE(master->CheckIfOutOfOrder());
    master->muscles.resize(1);
    EXPECT_FALSE(master->CheckIfOutOfOrder());
}

} // namespace

// A knocked-down body leaves with its target's motion: a character turning on the spot falls turning.
TEST_F(RagdollTest, AKnockedDownBodyKeepsTheSpinOfItsTurningTarget)
{
    constexpr float kDegreesPerSecond = 90.0f;
    float yaw = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        yaw += kDegreesPerSecond * 0.02f;
        character->GetTransform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        Frames(1, 0.02f);
    }
    behaviour->SetState(RagdollPinState::Unpinned);
    Rigidbody* pelvis = master->muscles[0].rigidbody.Get();
    ASSERT_FALSE(pelvis->IsKinematic());
    EXPECT_NEAR(pelvis->AngularVelocity().y, kDegreesPerSecond * Mathf::Deg2Rad, 0.05f);
    EXPECT_NEAR(pelvis->AngularVelocity().x, 0.0f, 0.05f);
}

// Balanced muscles follow their targets through pointers looked up again whenever an object goes: a
// destroyed bone or muscle is left alone, the others keep following, and a knock-down still takes the
// remaining muscles into the world.
TEST_F(RagdollTest, BalancedMusclesOutliveTheirDestroyedBonesAndBodies)
{
    Frames(3, 0.02f);
    ASSERT_EQ(master->muscles.size(), 11u);
    const uint64_t gone = ObjectsGoneCount();
    Transform* headBone = master->muscles[2].target.Get();
    Object::DestroyImmediate(headBone->GetSceneObject());
    EXPECT_GT(ObjectsGoneCount(), gone);
    Object::DestroyImmediate(master->muscles[5].rigidbody->GetSceneObject());
    for (int i = 1; i <= 5; ++i)
    {
        character->GetTransform()->SetPosition({0.5f * static_cast<float>(i), 0, 0});
        Frames(1, 0.02f);
    }
    for (size_t i = 0; i < master->muscles.size(); ++i)
    {
        const RagdollMuscle& m = master->muscles[i];
        if (!m.rigidbody || !m.target)
            continue;
        EXPECT_LT(Vector3::Distance(m.GetTransform()->Position(), m.target->Position()), 0.01f) << i;
    }
    master->AddForceToRagdoll({0, 0, 6}, ForceMode::VelocityChange);
    Frames(2, 0.02f);
    EXPECT_EQ(behaviour->State(), RagdollPinState::Unpinned);
    EXPECT_TRUE(master->muscles[0].rigidbody->Enabled());
    EXPECT_FALSE(master->muscles[0].rigidbody->IsKinematic());
}
