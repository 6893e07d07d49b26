/*
 * Drives a walker through whole simulated frames and checks how its attack button turns into a
 * dash, a special attack, a push or a dive from the air. Input comes in through the scripted stick
 * and button or straight through the character's input object. Results are read from the walker's
 * public state and from the calls that the test character counts. Times are measured by stepping
 * until a state changes, so the expectations are ranges or carry a tolerance rather than exact
 * frame numbers.
 */
#include "player/character/AnimationControl.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Vector3;
using AttackState = AdvancedWalkerController::AttackState;
using AttackType = AdvancedWalkerController::AttackType;

namespace
{

// Fixture for a character that is already running, with a stopwatch counted in simulation steps.
class WalkerAttackTest : public WalkerTest
{
protected:
    // Leaves the stick pushed forward after returning, so the character keeps running until a test
    // resets the axis. Movement uses the character's own axes, so no camera is needed to define
    // forward.
    std::unique_ptr<Character> Runner()
    {
        Floor();
        auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
        c->walker->moveDependOnSelfSpace = true;
        presentation.joystick.vertical = 1.0f;
        Steps(20);
        return c;
    }

    // Seconds until `done` holds, stepping frame by frame (at most `limit`).
    template <class F> static float Until(F done, float limit = 3.0f)
    {
        // A condition that already holds gives 0 without stepping. One that is not met in time
        // gives about `limit`, so an upper bound on the result also proves that the condition was
        // reached.
        float t = 0.0f;
        while (!done() && t < limit)
        {
            Steps(1);
            t += kStep;
        }
        return t;
    }
};

TEST_F(WalkerAttackTest, QuickTapWhileRunningAttacksAfterATenthInsteadOfDashing)
{
    auto c = Runner();
    Engine::Input::SetButton("Attack", true);
    Steps(1);
    Engine::Input::SetButton("Attack", false);
    // Timing starts after the button is up, one step after the press, which is why the range
    // begins a little below a tenth of a second.
    const float t = Until([&] { return c->walker->inSpecialAttack; });
    EXPECT_FALSE(c->walker->dashing);
    EXPECT_GT(t, 0.09f);
    EXPECT_LT(t, 0.16f);
    EXPECT_EQ(c->character->Count(WalkerCall::CmdOnSpecialAttack), 1);
    EXPECT_TRUE(c->walker->IsBlockInput());
}

TEST_F(WalkerAttackTest, DashEndsAtOnceWithoutTheStickAndLaterWithoutTheButton)
{
    // Both ways of ending a dash share the same start. Letting go of the stick ends it within a
    // few steps, while letting go of the button keeps it going for about half a second.
    for (const bool releaseStick : {true, false})
    {
        auto c = Runner();
        Engine::Input::SetButton("Attack", true);
        Steps(10);
        ASSERT_TRUE(c->walker->dashing);
        EXPECT_FLOAT_EQ(c->walker->moveSpeed, 10.0f);
        EXPECT_FLOAT_EQ(c->walker->speedUpAcc, 27.0f);
        EXPECT_EQ(c->walker->animationSpeedScales, std::vector<float>{1.6f});
        Steps(20);
        if (releaseStick)
            presentation.joystick.vertical = 0.0f;
        else
            Engine::Input::SetButton("Attack", false);
        const float t = Until([&] { return !c->walker->dashing; });
        if (releaseStick)
            EXPECT_LT(t, 0.05f);
        else
            EXPECT_NEAR(t, 0.5f, 0.05f); // dashExitDelay
        // Speed, acceleration and the animation factor must all be back at their running values:
        // 10 to 5, 27 to 30, and the 1.6 factor gone from the list.
        EXPECT_FLOAT_EQ(c->walker->moveSpeed, 5.0f);
        EXPECT_FLOAT_EQ(c->walker->speedUpAcc, 30.0f);
        EXPECT_TRUE(c->walker->animationSpeedScales.empty());
        EXPECT_FALSE(c->walker->inSpecialAttack); // holding the button dashes, never attacks
        Engine::Input::SetButton("Attack", false);
        presentation.joystick.vertical = 1.0f;
        // The second pass needs a fresh scene, so runtime objects and physics world are replaced
        // before the next floor and character are made.
        Engine::Runtime::Reset();
        world.reset();
        world = std::make_unique<Engine::PhysicsWorld>();
    }
}

TEST_F(WalkerAttackTest, DisablingTheWalkerMidDashPutsTheSpeedBack)
{
    auto c = Runner();
    Engine::Input::SetButton("Attack", true);
    Steps(10);
    ASSERT_TRUE(c->walker->dashing);
    // No frame is stepped between disabling and the checks, so the speed has to be restored inside
    // the disable call itself.
    c->walker->SetEnabled(false);
    EXPECT_FALSE(c->walker->dashing);
    EXPECT_FLOAT_EQ(c->walker->moveSpeed, 5.0f);
    EXPECT_FLOAT_EQ(c->walker->speedUpAcc, 30.0f);
    EXPECT_TRUE(c->walker->animationSpeedScales.empty());
}

TEST_F(WalkerAttackTest, SecondPressDivesOnlyHighAboveTheGround)
{
    struct Case
    {
        float height;
        bool dives;
    };
    // The same second press is tried from two heights: at 2.5 it must become an ordinary double
    // jump, at 4.0 a dive.
    for (const Case& k : {Case{2.5f, false}, Case{4.0f, true}})
    {
        Floor();
        auto c = MakeCharacter({0.0f, k.height, 0.0f});
        c->walker->gravity = 0.0f; // hangs at its height, drifting so as not to count as stuck
        Steps(1);
        // A drift of 0.5 is well above the 0.01 speed below which the controller counts time as
        // stuck and starts shifting the body.
        c->body->SetVelocity({0.5f, 0.0f, 0.0f});
        Steps(30); // past the time a first jump is allowed in the air
        ASSERT_FALSE(c->walker->IsGrounded());
        c->input->JumpStart();
        Steps(1);
        c->input->JumpEnd();
        Steps(1);
        if (!k.dives)
        {
            // The double jump has taken the press but not yet pushed: the idle state moves on to
            // doubleJumpStart, and the impulse follows in the next physics step.
            EXPECT_EQ(c->walker->playerAttackState, AttackState::DetectAttackIdle);
            EXPECT_EQ(c->walker->doubleJumpState, AdvancedWalkerController::DoubleJumpState::doubleJumpStart);
        }
        else
        {
            EXPECT_EQ(c->walker->playerAttackState, AttackState::JumpAttacking);
            EXPECT_TRUE(c->walker->IsBlockInput());
            EXPECT_FLOAT_EQ(c->walker->jumpAttackCDCount, 1.5f);
            EXPECT_EQ(presentation.sounds.back(), "3"); // the dive sound
            // Diving, it falls faster every step, lands and tells the server.
            Until([&] { return c->walker->playerAttackState != AttackState::JumpAttacking; });
            EXPECT_EQ(c->walker->playerAttackState, AttackState::JumpAttackWaiting);
            EXPECT_TRUE(c->walker->IsAttacking());
            EXPECT_EQ(c->character->Count(WalkerCall::CmdJumpAttack), 1);
            EXPECT_EQ(c->character->Count(WalkerCall::SpawnJumpAttackEffect), 1);
            // The landing attack counts as attacking for a single step, although the state itself
            // goes on waiting for the server.
            Steps(1);
            EXPECT_FALSE(c->walker->IsAttacking());
            c->walker->DoStopJumpAttack(); // as the character does when the server answers
            const float t =
                Until([&] { return c->walker->playerAttackState == AttackState::DetectAttackIdle; });
            EXPECT_NEAR(t, 0.8f, 0.05f);
            EXPECT_FALSE(c->walker->IsBlockInput());
        }
        Engine::Runtime::Reset();
        world.reset();
        world = std::make_unique<Engine::PhysicsWorld>();
    }
}

TEST_F(WalkerAttackTest, SpecialAttackLungesAfterATenthAndEndsSixTenthsLater)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Steps(5);
    c->input->AttackStart();
    Steps(1);
    c->input->AttackEnd();
    const float started = Until([&] { return c->walker->inSpecialAttack; });
    // Standing still, the tap turns into an attack almost at once, unlike the tap while running,
    // which first waits to see whether a dash is meant.
    EXPECT_LT(started, 0.05f);
    const float lunge = Until([&] { return c->character->Count(WalkerCall::CmdSpecialAttack) > 0; });
    EXPECT_NEAR(lunge, 0.1f, 0.03f);
    Steps(1);
    EXPECT_GT(c->body->Velocity().z, 5.0f); // the lunge along the facing
    const float end = Until([&] { return !c->walker->inSpecialAttack; });
    EXPECT_NEAR(end, 0.6f, 0.05f);
    EXPECT_EQ(c->walker->playerAttackState, AttackState::DetectAttackIdle);
    EXPECT_FALSE(c->walker->IsBlockInput());
}

TEST_F(WalkerAttackTest, CatchAttackPushesInsteadOfTheSpecialAttack)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    auto* animation = c->object->AddComponent<AnimationControl>();
    // The walker looks up its animation control in Setup, and this one was added after the
    // character was made, so Setup has to run again to find it.
    c->walker->Setup();
    c->walker->setAttackType(AttackType::CatchAttack);
    Steps(5);
    c->input->AttackStart();
    Steps(1);
    c->input->AttackEnd();
    Until([&] { return c->walker->playerAttackState == AttackState::CommonAttacking; });
    EXPECT_FALSE(c->walker->enableAttack);
    // While the push is unfinished, IsAttackKeyPressed returns false, so further presses are not
    // read.
    EXPECT_FALSE(animation->AttackPushFinished());
    EXPECT_EQ(c->character->Count(WalkerCall::CmdOnAttackPush), 1); // the driver's relay
    const float lunge = Until([&] { return c->character->Count(WalkerCall::CmdPushAttack) > 0; });
    EXPECT_NEAR(lunge, 0.1f, 0.03f);
    EXPECT_EQ(c->character->Last(WalkerCall::CmdPushAttack)->args.number,
              static_cast<int32_t>(AttackType::CatchAttack));
    EXPECT_EQ(c->character->Count(WalkerCall::CmdSpecialAttack), 0);
    // The lunge (0.2 s), standing still (0.7 s), then control returns.
    const float back = Until([&] { return c->walker->enableAttack; });
    EXPECT_NEAR(back, 0.9f, 0.05f);
    EXPECT_TRUE(animation->AttackPushFinished());
    EXPECT_FALSE(c->walker->IsBlockInput());
    Steps(2);
    EXPECT_EQ(c->walker->playerAttackState, AttackState::DetectAttackIdle);
}

TEST_F(WalkerAttackTest, PressesAreRefusedWhileOutOfControlOrBlocked)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    Steps(5);
    // The two blocks treat the press differently. With BlockAttack no press stays latched in the
    // walker; with SetAttackOnly(false) it is not read and stays pending in the input.
    c->walker->BlockAttack(true);
    c->input->AttackStart();
    Steps(2);
    c->input->AttackEnd();
    EXPECT_FALSE(c->walker->attackKeyDown); // consumed and ignored
    EXPECT_EQ(c->walker->playerAttackState, AttackState::DetectAttackIdle);
    c->walker->BlockAttack(false);
    c->walker->SetAttackOnly(false);
    c->input->AttackStart();
    Steps(2);
    EXPECT_EQ(c->walker->playerAttackState, AttackState::DetectAttackIdle);
    EXPECT_TRUE(c->input->isAttack); // left in the input
}

TEST_F(WalkerAttackTest, BotAttackKeyArrivesAfterItsDelay)
{
    // OnFrame reads a bot's input when the runtime is not a client, so the test has to run as the
    // server.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f}, CharacterKind::Bot, false);
    c->walker->BlockSpeedUpRun(true);
    Steps(5);
    c->walker->AI_attack(true, 0.2f);
    // Still within the 0.2 s delay, so nothing may have started. The time measured next is what
    // remains of the delay and must therefore be below 0.2.
    Steps(5);
    EXPECT_FALSE(c->walker->inSpecialAttack);
    const float t = Until([&] { return c->walker->inSpecialAttack; });
    EXPECT_LT(t, 0.2f);
    EXPECT_EQ(c->character->Count(WalkerCall::RpcOnSpecialAttackAI), 1);
    Until([&] { return c->character->Count(WalkerCall::SpecialAttackAI) > 0; });
    // A bot's attack goes out through the AI calls, so the command a human's attack would raise
    // must not appear.
    EXPECT_EQ(c->character->Count(WalkerCall::CmdSpecialAttack), 0);
}

} // namespace
