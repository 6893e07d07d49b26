#include "player/walker/AdvancedWalkerController.h"

#include "player/character/AnimationControl.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Vector3;
using JumpState = AdvancedWalkerController::JumpState;
using DoubleJumpState = AdvancedWalkerController::DoubleJumpState;
using AttackState = AdvancedWalkerController::AttackState;

namespace
{

class WalkerMovementTest : public WalkerTest
{
protected:
    // A press of the named button in the next frame (down edge), released in the frame after.
    static void Tap(const char* button)
    {
        Engine::Input::SetButton(button, true);
        Steps(1);
        Engine::Input::SetButton(button, false);
    }

    // A character falling into a deep shaft: nothing under it for 50 units.
    std::unique_ptr<Character> Airborne()
    {
        Floor(-50.0f);
        auto c = MakeCharacter({0.0f, 10.0f, 0.0f});
        Steps(1);
        return c;
    }
};

TEST_F(WalkerMovementTest, JumpShortlyAfterLeavingTheGroundThenDoubleJump)
{
    auto c = Airborne();
    c->walker->enableAirAttack = false; // high above the floor a second press would dive
    ASSERT_FALSE(c->walker->IsGrounded());
    Steps(14); // 0.3 s in the air: a first jump is still allowed
    ASSERT_LT(c->mover->getInSkyTime(), 0.5f);
    Tap("Jump");
    EXPECT_TRUE(c->walker->jumpKeyDown);
    Steps(1);
    EXPECT_EQ(c->walker->jumpState, JumpState::jumpStart);
    EXPECT_FALSE(c->walker->jumpKeyDown);
    Steps(1);
    EXPECT_EQ(c->walker->jumpState, JumpState::jumping);
    EXPECT_EQ(c->character->Count(WalkerCall::CmdOnFirstJump), 1);
    EXPECT_EQ(c->character->Count(WalkerCall::SpawnFirstJumpEffect), 1);
    // Falling at about 3.4 before the jump: vertical velocity is not reset, the jump adds 10.
    EXPECT_GT(c->body->Velocity().y, 5.0f);
    EXPECT_LT(c->body->Velocity().y, 8.0f);

    Steps(10);
    Tap("Jump");
    Steps(1);
    EXPECT_EQ(c->walker->doubleJumpState, DoubleJumpState::doubleJumpStart);
    Steps(1);
    EXPECT_EQ(c->walker->doubleJumpState, DoubleJumpState::doubleJumping);
    EXPECT_EQ(c->character->Count(WalkerCall::CmdOnDoubleJump), 1);
    // The double jump cancels the vertical velocity first.
    EXPECT_NEAR(c->body->Velocity().y, 10.0f - 10.0f * kStep, 0.05f);
    Steps(1);
    EXPECT_EQ(c->walker->doubleJumpState, DoubleJumpState::doubleJumpEnd);
}

TEST_F(WalkerMovementTest, LatePressInTheAirIsADoubleJump)
{
    auto c = Airborne();
    c->walker->enableAirAttack = false;
    Steps(30); // past the 0.5 s allowance
    Tap("Jump");
    Steps(2);
    EXPECT_EQ(c->walker->jumpState, JumpState::jumpIdle);
    EXPECT_EQ(c->walker->doubleJumpState, DoubleJumpState::doubleJumping);
    EXPECT_NEAR(c->body->Velocity().y, 10.0f - 10.0f * kStep, 0.05f);
}

TEST_F(WalkerMovementTest, LongHeldJumpHoversAtItsApex)
{
    for (const bool held : {true, false})
    {
        Engine::Runtime::Reset();
        world.reset();
        world = std::make_unique<Engine::PhysicsWorld>();
        Floor();
        auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
        c->walker->jumpCalm = 0.09f; // five hover steps of 0.02 s
        Steps(3);
        ASSERT_TRUE(c->walker->IsGrounded());
        Engine::Input::SetButton("Jump", true);
        Steps(2);
        if (!held)
            Engine::Input::SetButton("Jump", false);
        std::vector<float> vy;
        for (int i = 0; i < 120; ++i)
        {
            Steps(1);
            vy.push_back(c->body->Velocity().y);
        }
        Engine::Input::SetButton("Jump", false);
        EXPECT_EQ(c->walker->enableJumpCalm, held);
        size_t apex = 1;
        while (apex < vy.size() && !(vy[apex - 1] > 0.0f && vy[apex] <= 0.0f))
            ++apex;
        ASSERT_LT(apex + 8, vy.size());
        // The step that sees the apex cancels its own gravity; then an upward acceleration of 10
        // while the button is held and the hover time lasts.
        EXPECT_NEAR(vy[apex + 1] - vy[apex], 0.0f, 1e-3f);
        EXPECT_NEAR(vy[apex + 2] - vy[apex + 1], held ? 0.2f : -0.2f, 1e-3f);
        int hovering = 0;
        for (size_t i = apex + 2; i < vy.size() && vy[i] - vy[i - 1] > 0.0f; ++i)
            ++hovering;
        EXPECT_EQ(hovering, held ? 5 : 0);
    }
}

TEST_F(WalkerMovementTest, ReversingTheStickUnderInputDelayGivesZeroInput)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    c->walker->moveDependOnSelfSpace = true;
    c->walker->startInputDelay = 0.1f;
    c->walker->turnInputDelay = 0.1f;
    c->walker->turnMinSpeed = 100.0f;
    presentation.joystick.vertical = 1.0f;
    Steps(11);
    EXPECT_NEAR(c->walker->InputForce().z, 1.0f, 1e-4f);
    presentation.joystick.vertical = -1.0f;
    Steps(1);
    EXPECT_EQ(c->walker->InputForce(), Vector3::Zero());
    presentation.joystick.vertical = 0.3f; // shorter than 0.5: zero at once too
    Steps(1);
    EXPECT_EQ(c->walker->InputForce(), Vector3::Zero());
    presentation.joystick.vertical = -1.0f;
    Steps(8);
    EXPECT_NEAR(c->walker->InputForce().z, -1.0f, 1e-4f);
}

TEST_F(WalkerMovementTest, ClampToRunShapesTheInputAndTheRunAnimation)
{
    struct Case
    {
        float clampToRun;
        float h;
        float v;
        float length;
        float animation;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, // diagonal full stick normalised
        {1.0f, 0.5f, 0.0f, 0.5f, 0.5f}, // half deflection stays half
        {0.0f, 0.5f, 0.0f, 1.0f, 1.0f}, // forced running: any deflection is full
        {0.0f, 0.05f, 0.05f, 1.0f, 1.0f},
    };
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    auto* animation = c->object->AddComponent<AnimationControl>();
    c->walker->Setup();
    c->walker->moveDependOnSelfSpace = true;
    Steps(2);
    for (const Case& k : cases)
    {
        c->walker->clampToRun = k.clampToRun;
        presentation.joystick.horizontal = k.h;
        presentation.joystick.vertical = k.v;
        c->input->UpdateInput();
        c->walker->UpdateInput(true, true);
        EXPECT_NEAR(c->walker->inputForce.Magnitude(), k.length, 1e-4f) << k.clampToRun << " " << k.h;
        EXPECT_NEAR(animation->userMovementInput, k.animation, 1e-4f);
    }
}

TEST_F(WalkerMovementTest, AxesThatAreNoNumbersAreRefusedAndLargeOnesClamped)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f}, CharacterKind::Human, false);
    c->walker->moveDependOnSelfSpace = true;
    c->walker->clampToRun = 2.0f; // would let a long stick through unnormalised
    Steps(2);
    c->input->horizontalMovementInput = std::numeric_limits<float>::quiet_NaN();
    c->input->verticalMovementInput = 50.0f;
    c->walker->UpdateInput(true, true);
    EXPECT_EQ(c->walker->RefusedInputs(), 1u);
    EXPECT_EQ(c->walker->inputForce.x, 0.0f);
    EXPECT_NEAR(c->walker->inputForce.z, 1.0f, 1e-4f);
    Steps(5);
    EXPECT_TRUE(std::isfinite(c->body->Velocity().x));
}

TEST_F(WalkerMovementTest, MovementBlockStillJumpsAndAttacksInputBlockReadsNothing)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Steps(2);
    c->walker->BlockMovement(true);
    presentation.joystick.vertical = 1.0f;
    Tap("Jump");
    EXPECT_EQ(c->walker->inputForce, Vector3::Zero());
    Steps(1);
    EXPECT_EQ(c->walker->jumpState, JumpState::jumpStart);
    Steps(120);
    ASSERT_TRUE(c->walker->IsGrounded());
    Tap("Attack");
    Steps(2);
    EXPECT_TRUE(c->walker->inSpecialAttack); // the default attack is the special attack
    EXPECT_EQ(c->walker->playerAttackState, AttackState::SpecialAttacking);
    c->walker->BlockMovement(false);

    Steps(50);
    c->walker->isBlockInput = true;
    Engine::Input::SetButton("Jump", true);
    Steps(1);
    EXPECT_EQ(c->walker->inputForce, Vector3::Zero());
    EXPECT_FALSE(c->walker->jumpKeyDown);
    EXPECT_TRUE(c->input->isJump); // not consumed: the press is left in the input
}

TEST_F(WalkerMovementTest, MotionlessInTheAirShiftsBackAndDown)
{
    // Two ledges hold the capsule's round bottom; the probe looks down the gap between them.
    Box({-5.3f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    Box({5.3f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    auto c = MakeCharacter({0.0f, 0.7f, 0.0f});
    Steps(1);
    for (int i = 0; i < 50 && c->body->Velocity().Magnitude() > 0.01f; ++i)
        Steps(1);
    ASSERT_FALSE(c->walker->IsGrounded());
    ASSERT_LT(c->body->Velocity().Magnitude(), 0.01f);
    ASSERT_LT(c->walker->stuckInAirTimer, 0.05f);
    const Vector3 resting = c->object->GetTransform()->Position();
    int guard = 0;
    while (c->walker->stuckInAirTimer <= 0.25f && ++guard < 100)
    {
        EXPECT_NEAR(c->object->GetTransform()->Position().z, resting.z, 1e-3f);
        Steps(1);
    }
    EXPECT_GE(guard, 9); // 0.25 s of being stuck first
    Steps(2);
    const Vector3 shifted = c->object->GetTransform()->Position();
    EXPECT_LT(shifted.z, resting.z - 0.9f);
    EXPECT_LE(shifted.y, resting.y + 1e-3f);
}

TEST_F(WalkerMovementTest, WalkingReachesTheTopSpeedAndTheClampHoldsTheLimit)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    c->walker->moveDependOnSelfSpace = true;
    presentation.joystick.vertical = 1.0f;
    Steps(60);
    const Vector3 v = c->body->Velocity();
    EXPECT_GT(v.z, 3.0f);
    EXPECT_LT(std::sqrt(v.x * v.x + v.z * v.z), 10.0f + 1e-3f);

    // The clamp: horizontal speed above moveSpeed x 2 x movementScale is cut, vertical kept.
    presentation.joystick.vertical = 0.0f;
    c->walker->ApplyMovementScale(0.5f);
    c->object->GetTransform()->SetPosition({0.0f, 10.0f, 0.0f});
    Steps(1);
    ASSERT_FALSE(c->walker->IsGrounded());
    c->body->SetVelocity({20.0f, 3.0f, 0.0f});
    Steps(1);
    const Vector3 clamped = c->body->Velocity();
    EXPECT_NEAR(clamped.x, 5.0f, 1e-3f);
    EXPECT_NEAR(clamped.y, 3.0f - 10.0f * kStep, 1e-3f);
    c->walker->SetEnableVelocityLimitation(false);
    c->body->SetVelocity({20.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(c->body->Velocity().x, 20.0f, 1e-3f);
}

} // namespace
