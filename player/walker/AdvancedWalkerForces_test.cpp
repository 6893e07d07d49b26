/*
 * Steps a simulated world and checks where a walker's pushes, knock-downs, teleports, freezes and
 * input blocks end up: on the capsule body, on the ragdoll muscles or among the recorded calls.
 * Every case but the first gets its character from WithRagdoll, which also fills the shared master
 * pointer. Pushes are only queued when called and take effect in a later Steps call, so the order
 * of readings and steps matters. While the walker is in control they move the body; once it is out
 * of control they move the muscles and the body stays put.
 */
#include "engine/ragdoll/RagdollBuilder.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::ForceMode;
using Engine::Vector3;

namespace
{

class WalkerForcesTest : public WalkerTest
{
protected:
    // A character standing on the floor with the standard ragdoll bound to its walker.
    std::unique_ptr<Character> WithRagdoll()
    {
        Floor();
        auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
        master = Engine::RagdollBuilder::CreateHumanoid(c->object);
        // The master has to be set first, because InitiateRagdollMaster returns at once when there
        // is none and would leave the balance events unwired.
        c->walker->SetRagdollMaster(master);
        c->walker->InitiateRagdollMaster();
        Steps(3);
        return c;
    }

    // Relies on the hips being the first muscle, an order the fall-down case shares through its
    // index 0.
    Vector3 PelvisVelocity() const { return master->muscles.front().rigidbody->Velocity(); }

    // Filled by WithRagdoll and null until then, so a case must call that before it reads any
    // muscle.
    Engine::RagdollMaster* master = nullptr;
};

TEST_F(WalkerForcesTest, PushesOfOneFrameAddUpAndApplyOnceAtTheNextStep)
{
    // The floor lies far below the character, so no ground contact disturbs the sideways speed
    // during these few steps.
    Floor(-50.0f);
    auto c = MakeCharacter({0.0f, 10.0f, 0.0f});
    Steps(1);
    c->walker->addVelocityChangeIgnoreMass({2.0f, 0.0f, 0.0f});
    c->walker->addVelocityChangeIgnoreMass({2.0f, 0.0f, 0.0f});
    // An acceleration is scaled by the step length while a velocity change is not: 50 adds 50 *
    // kStep to z, but 2 + 2 adds the full 4 to x.
    c->walker->addAccelerationIgnoreMass({0.0f, 0.0f, 50.0f});
    EXPECT_EQ(c->walker->GetForce(ForceMode::VelocityChange), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(c->body->Velocity().x, 0.0f); // nothing moves before the step
    Steps(1);
    EXPECT_NEAR(c->body->Velocity().x, 4.0f, 1e-4f);
    EXPECT_NEAR(c->body->Velocity().z, 50.0f * kStep, 1e-4f);
    EXPECT_EQ(c->walker->GetForce(ForceMode::VelocityChange), Vector3::Zero());
    EXPECT_EQ(c->walker->GetForce(ForceMode::Acceleration), Vector3::Zero());
    // A further step shows that the queue was emptied: a push applied again would bring x to 8.
    Steps(1);
    EXPECT_NEAR(c->body->Velocity().x, 4.0f, 1e-4f);
}

TEST_F(WalkerForcesTest, KnockDownGivesTheBodyToTheRagdollAndPushesMoveTheMuscles)
{
    FakeLevel level;
    IWalkerLevel::SetCurrent(&level);
    auto c = WithRagdoll();
    ASSERT_FALSE(c->walker->isPlayerOutOfControl);
    // Knocked down without force, so the forward speed measured further down comes from the later
    // pushes alone.
    c->walker->OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
    EXPECT_TRUE(c->walker->isPlayerOutOfControl);
    EXPECT_TRUE(c->walker->IsBlockInput());
    EXPECT_EQ(level.vibrations, std::vector<int32_t>{kLightImpactHaptic});
    EXPECT_EQ(c->walker->GetRagdollBehaviour()->State(), Engine::RagdollPinState::Unpinned);

    // A second knock-down is ignored, force included.
    c->walker->OutOfControl({0.0f, 0.0f, 9.0f}, ForceMode::VelocityChange);
    EXPECT_EQ(c->walker->GetForce(ForceMode::VelocityChange), Vector3::Zero());

    c->walker->addVelocityChangeIgnoreMass({0.0f, 0.0f, 3.0f});
    c->walker->addVelocityChangeIgnoreMass({0.0f, 0.0f, 3.0f});
    const float before = PelvisVelocity().z;
    Steps(1);
    // Two pushes of 3 queue 6 in total. The bound of 4 leaves room for the joints to spread the
    // speed, yet a single push of 3 could not reach it.
    EXPECT_GT(PelvisVelocity().z - before, 4.0f);
    EXPECT_NEAR(c->body->Velocity().z, 0.0f, 0.05f);
}

TEST_F(WalkerForcesTest, FallDownThrowsMusclesFurtherFromTheHipsHarder)
{
    auto c = WithRagdoll();
    c->walker->OutOfControlAndFallDown({0.0f, 0.0f, 2.0f}, ForceMode::Force);
    ASSERT_TRUE(c->walker->isPlayerOutOfControl);
    Steps(1);
    // Index i >= 1 gets 2 x i x 0.5 on top of the common push; arms get nothing extra. The joints
    // share it out within the step, so compare the legs (the last four) with the hips and arms.
    const float hips = master->muscles[0].rigidbody->Velocity().z;
    // Both hold the largest lead over the hips and start at 0, so a group that is slower than the
    // hips reads as 0 and not as a negative lead.
    float arms = 0.0f;
    float legs = 0.0f;
    for (size_t i = 1; i < master->muscles.size(); ++i)
    {
        const Engine::RagdollMuscle& m = master->muscles[i];
        if (m.group == Engine::MuscleGroup::Arm)
            arms = std::max(arms, m.rigidbody->Velocity().z - hips);
        if (m.group == Engine::MuscleGroup::Leg)
            legs = std::max(legs, m.rigidbody->Velocity().z - hips);
    }
    EXPECT_GT(legs, 2.0f);
    EXPECT_LT(arms, legs);
    EXPECT_NEAR(c->body->Velocity().z, 0.0f, 0.05f);
}

TEST_F(WalkerForcesTest, TeleportClearsOutOfControlZeroesVelocityAndFlagsTheSynchroniser)
{
    auto c = WithRagdoll();
    c->walker->OutOfControl({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    // Lets the thrown ragdoll travel away from the capsule, so that the teleport has muscles to
    // bring along.
    Steps(5);
    // Gives the capsule a speed of its own; without it the zero velocity expected after the
    // teleport would prove little.
    c->body->SetVelocity({3.0f, 0.0f, 0.0f});
    ASSERT_TRUE(c->walker->isPlayerOutOfControl);
    const Engine::Quaternion facing = Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    c->walker->ResetPosition({5.0f, kStandHeight, 5.0f}, facing);
    EXPECT_FALSE(c->walker->isPlayerOutOfControl);
    EXPECT_EQ(c->teleports, 1);
    EXPECT_EQ(c->body->Velocity(), Vector3::Zero());
    EXPECT_EQ(c->object->GetTransform()->Position(), Vector3(5.0f, kStandHeight, 5.0f));
    EXPECT_LT(Engine::Quaternion::Angle(c->object->GetTransform()->Rotation(), facing), 0.01f);
    // A teleport leaves the ragdoll held off and pinned, not merely back in control.
    EXPECT_EQ(master->Mode(), Engine::RagdollMode::Disabled);
    EXPECT_EQ(c->walker->GetRagdollBehaviour()->State(), Engine::RagdollPinState::Pinned);
    // The muscles came along to the new place.
    EXPECT_LT(Vector3::Distance(master->muscles.front().GetTransform()->Position(),
                                master->muscles.front().target->Position()),
              0.01f);

    // The transform form flags it too; the plain move does not.
    Engine::SceneObject* spot = Engine::SceneObject::Create("Spot");
    spot->GetTransform()->SetPosition({-3.0f, kStandHeight, 0.0f});
    c->walker->ResetPosition(*spot->GetTransform());
    EXPECT_EQ(c->teleports, 2);
    c->walker->ResetPositionOnly(*spot->GetTransform());
    EXPECT_EQ(c->teleports, 2);
}

TEST_F(WalkerForcesTest, MovementShiftsMusclesAndOnlyThemWhileKnockedDown)
{
    auto c = WithRagdoll();
    const Vector3 start = c->object->GetTransform()->Position();
    c->walker->addMovement({1.0f, 0.0f, 0.0f});
    Steps(1);
    // A movement is a displacement, not a speed: 1 unit is covered within one step, whatever the
    // step length.
    EXPECT_NEAR(c->object->GetTransform()->Position().x, start.x + 1.0f, 0.05f);

    c->walker->OutOfControl(Vector3::Zero(), ForceMode::VelocityChange);
    Steps(1);
    const Vector3 body = c->object->GetTransform()->Position();
    const Vector3 pelvis = master->muscles.front().rigidbody->Position();
    c->walker->addMovement({0.0f, 0.0f, 2.0f});
    Steps(1);
    EXPECT_NEAR(c->object->GetTransform()->Position().z, body.z, 0.1f);
    // The pelvis must cover most of the 2 units, with 0.5 left for the joints and the fall, while
    // the body above stays within 0.1.
    EXPECT_GT(master->muscles.front().rigidbody->Position().z, pelvis.z + 1.5f);
}

TEST_F(WalkerForcesTest, RestoreInputTwiceNeverPilesUpFactors)
{
    auto c = WithRagdoll();
    // An item slows the animation, then freezes; a second hit repeats both before the first ends.
    c->walker->ApplyAnimationSpeedScale(0.5f);
    // With steps of 0.02 s, this restore is due at 1.0 s and the second one, started after 10
    // steps, at 1.2 s. The check after 45 more steps falls at 1.1 s, when only the first could
    // have fired, and the last check at 1.3 s.
    c->walker->RestoreInput(1.0f, 0.5f);
    Steps(10);
    c->walker->ApplyAnimationSpeedScale(0.5f);
    c->walker->RestoreInput(1.0f, 0.5f);
    EXPECT_EQ(c->walker->animationSpeedScales, std::vector<float>{0.5f});
    EXPECT_TRUE(c->walker->IsFrozen());
    Steps(45); // 0.9 s after the second: the first routine was stopped and did nothing
    EXPECT_TRUE(c->walker->IsFrozen());
    EXPECT_EQ(c->walker->animationSpeedScales, std::vector<float>{0.5f});
    Steps(10);
    EXPECT_FALSE(c->walker->IsFrozen());
    EXPECT_TRUE(c->walker->animationSpeedScales.empty());
    // Two restores were requested but the ice is removed once, which also shows that the first
    // routine never finished.
    EXPECT_EQ(c->character->Count(WalkerCall::DestroyIceCubeAll), 1);
    EXPECT_EQ(master->Mode(), Engine::RagdollMode::Active);
}

TEST_F(WalkerForcesTest, ResetAllDebuffKeepsSpeedUpsAndRemovesSlowDowns)
{
    auto c = WithRagdoll();
    // Factors below 1 are slow-downs. Of these four, 0.5 and 0.8 must go, while 1.6 and the
    // neutral 1.0 stay in their order.
    for (float f : {0.5f, 1.6f, 0.8f, 1.0f})
        c->walker->ApplyAnimationSpeedScale(f);
    c->walker->SetFrozenFlag(true);
    c->walker->DisableInput();
    c->walker->ResetAllDebuff();
    EXPECT_EQ(c->walker->animationSpeedScales, (std::vector<float>{1.6f, 1.0f}));
    EXPECT_FALSE(c->walker->IsFrozen());
    EXPECT_FALSE(c->walker->IsBlockInput());
    EXPECT_EQ(c->character->Count(WalkerCall::ResetSkin), 1);
}

TEST_F(WalkerForcesTest, InputGatesRespectTheServerBlockAndTheFreeze)
{
    auto c = WithRagdoll();
    c->walker->DisableInput();
    c->walker->SetIsBlockInputByServer(true);
    // EnableInput is a request that a server block or a freeze overrules, so each obstacle is
    // lifted in turn and the request repeated.
    c->walker->EnableInput();
    EXPECT_TRUE(c->walker->IsBlockInput());
    c->walker->SetIsBlockInputByServer(false);
    c->walker->SetFrozenFlag(true);
    c->walker->EnableInput();
    EXPECT_TRUE(c->walker->IsBlockInput());
    c->walker->SetFrozenFlag(false);
    c->walker->EnableInput();
    EXPECT_FALSE(c->walker->IsBlockInput());
    // The argument reads as permission: false means jumping is not allowed and sets the block
    // flag.
    c->walker->SetJumpOnly(false);
    EXPECT_TRUE(c->walker->isBlockJumpOnly);
    c->walker->BlockAttack(true);
    EXPECT_FALSE(c->walker->enableAttack);
}

TEST_F(WalkerForcesTest, FrozenMusclesDoNotPushTheirOwnCapsule)
{
    auto c = WithRagdoll();
    const Vector3 before = c->object->GetTransform()->Position();
    c->walker->Frozen(true);
    // Muscles outside the simulation could not push anything, so without this check the case could
    // pass without testing the contact.
    ASSERT_TRUE(master->muscles.front().rigidbody->Enabled());
    EXPECT_EQ(c->character->Count(WalkerCall::CmdFrozen), 1); // a client's own character asks the server
    Steps(10);
    EXPECT_LT(Vector3::Distance(c->object->GetTransform()->Position(), before), 0.05f);
    c->walker->Frozen(false);
    EXPECT_EQ(c->character->Last(WalkerCall::CmdFrozen)->args.flag, false);
}

TEST_F(WalkerForcesTest, FreezingHoldsTheBodyAndTheRagdollOff)
{
    auto c = WithRagdoll();
    c->walker->setFreeze(true);
    EXPECT_EQ(c->body->Constraints(), Engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(master->Mode(), Engine::RagdollMode::Disabled);
    c->walker->setFreeze(false);
    // Unfreezing returns to locked rotation, not to no constraints, so the capsule stays upright.
    EXPECT_EQ(c->body->Constraints(), Engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(master->Mode(), Engine::RagdollMode::Active);
    c->walker->setInertia(1.5f);
    // An inertia above 1 ends up as 1, and the body then has no drag.
    EXPECT_FLOAT_EQ(c->walker->inertia, 1.0f);
    EXPECT_FLOAT_EQ(c->body->Drag(), 0.0f);
}

} // namespace
