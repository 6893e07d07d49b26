/*
 * Checks how the animation driver turns walker state and walker events into animator parameters,
 * remote calls and sounds. The tests build their characters through one helper, change the input,
 * the position or the driver directly, let the simulation step where time matters, and then read
 * back the animator and the recorded calls. What is written and what is relayed depends on whether
 * the character is local, on its kind and on the global runtime type, so the cases vary these. The
 * controller is fetched once per test and shared by the characters made in it.
 */
#include "player/character/AnimationControl.h"

#include "engine/animation/Animator.h"
#include "framework/loading/ResourceLoader.h"
#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::Animator;
using Engine::Vector3;

namespace
{

// The walker test support supplies the characters, the floor and the stepping; this fixture adds
// the animated side, which is the controller asset, a child model with an animator, and the
// driver.
class AnimationControlTest : public WalkerTest
{
protected:
    // The driver and the animator are borrowed pointers to components that sit on different
    // objects: the driver on the character itself, the animator on its child model.
    struct Driven
    {
        std::unique_ptr<Character> c;
        AnimationControl* driver = nullptr;
        Animator* animator = nullptr;
    };

    // The order matters to whoever changes it: the object is named and its animator has a
    // controller before the driver is added, and the walker's Setup runs last, with the driver
    // already attached. The defaults give a local human standing at the origin; a test with two
    // characters passes another position to keep them apart.
    Driven Make(const char* name = "Player", CharacterKind kind = CharacterKind::Human, bool local = true,
                Vector3 position = {0.0f, kStandHeight, 0.0f})
    {
        Driven d;
        d.c = MakeCharacter(position, kind, local);
        d.c->object->SetName(name);
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        model->GetTransform()->SetParent(d.c->object->GetTransform(), false);
        d.animator = model->AddComponent<Animator>();
        d.animator->SetController(controller);
        d.driver = d.c->object->AddComponent<AnimationControl>();
        d.c->walker->Setup();
        return d;
    }

    void SetUp() override
    {
        WalkerTest::SetUp();
        FrameWork::ResourceLoader::ResetCatalog();
        controller = AnimationControl::CharacterController();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may
        // dereference the controller without a check of their own.
        ASSERT_NE(controller, nullptr);
        Floor();
    }

    std::shared_ptr<const Engine::AnimatorController> controller;
    const AnimationControl::Parameters& p = AnimationControl::Hashes();
};

// Ties the hash table to the asset in both directions: the array lists 24 hashes, each must be
// found, and the asset must hold exactly 24 parameters. A new parameter therefore has to be added
// to the struct, the asset, the count and this array together.
TEST_F(AnimationControlTest, ControllerAssetHasTheDriversParametersAndTheFallingStates)
{
    EXPECT_EQ(controller->parameters.size(), 24u);
    const int32_t all[] = {p.IsInRagdoll,     p.RealHorizontalSpeed, p.RealVerticalSpeed, p.VerticalSpeed,
                           p.HorizontalSpeed, p.AnimWalkParam,       p.ForwardSpeed,      p.StrafeSpeed,
                           p.IsGrounded,      p.IsStrafing,          p.IsFirstJumpOn,     p.TurnDegree,
                           p.IsUserHasInput,  p.IsForceRun,          p.AnimAttackParam,   p.OnLand,
                           p.OnFirstJump,     p.OnDoubleJump,        p.OnAttack,          p.OnAttackEnd,
                           p.OnSpecialAttack, p.OnAttackPush,        p.OnThrow,           p.OnBlowState};
    for (int32_t hash : all)
        EXPECT_GE(controller->FindParameter(hash), 0);
    for (const char* state : {"JumpFallBlend", "JumpStart", "JumpEnd", "DoubleJumpState"})
        EXPECT_GE(controller->layers[0].FindState(Animator::StringToHash(state)), 0) << state;

    // A first jump plays the jump start, which counts as falling.
    auto d = Make();
    // The steps before the jump establish that a standing character does not count as falling.
    // After the event one more step has to pass before the animator's current state can be read.
    Steps(2);
    EXPECT_FALSE(d.driver->IsFalling());
    d.driver->OnFirstJump();
    Steps(1);
    EXPECT_EQ(d.animator->GetCurrentStateName(0), "JumpStart");
    EXPECT_TRUE(d.driver->IsFalling());
}

TEST_F(AnimationControlTest, FloatsAreWrittenRoundedToTwoDecimalsAndOnlyWhenTheyChange)
{
    auto d = Make();
    d.driver->SetAnimationValue(p.TurnDegree, 0.12f);
    EXPECT_FLOAT_EQ(d.animator->GetFloat(p.TurnDegree), 0.12f);
    d.driver->SetAnimationValue(p.TurnDegree, 0.1249f);
    EXPECT_FLOAT_EQ(d.animator->GetFloat(p.TurnDegree), 0.12f);
    d.driver->SetAnimationValue(p.TurnDegree, 0.126f);
    EXPECT_FLOAT_EQ(d.animator->GetFloat(p.TurnDegree), 0.13f);
    d.driver->SetAnimationValue(p.IsForceRun, true);
    EXPECT_TRUE(d.animator->GetBool(p.IsForceRun));
}

// The horizontal speed is seven times the stick here: 0.05 gives 0.35 and 0.5 gives 3.5. The walk
// parameter for the small push equals the asset's default of 0.6, so the second row is the one
// that shows it moving.
TEST_F(AnimationControlTest, MovementInputDrivesTheWalkParameters)
{
    struct Case
    {
        float stick;
        float horizontalSpeed;
        float walkParam;
    };
    auto d = Make();
    d.c->walker->moveDependOnSelfSpace = true;
    for (const Case& k : {Case{0.05f, 0.35f, 0.6f}, Case{0.5f, 3.5f, 2.0f}})
    {
        presentation.joystick.vertical = k.stick;
        Steps(2);
        EXPECT_NEAR(d.animator->GetFloat(p.HorizontalSpeed), k.horizontalSpeed, 1e-4f) << k.stick;
        EXPECT_NEAR(d.animator->GetFloat(p.AnimWalkParam), k.walkParam, 1e-4f) << k.stick;
        EXPECT_TRUE(d.animator->GetBool(p.IsGrounded));
        EXPECT_TRUE(d.animator->GetBool(p.IsUserHasInput));
    }
    EXPECT_EQ(d.c->character->Count(WalkerCall::CmdOnUserInput), 1); // one change: input began

    // In ragdoll mode the speed reads 0 and the walk parameter keeps its last value.
    d.driver->PureSetInRagdollMode(true);
    Steps(1);
    EXPECT_TRUE(d.animator->GetBool(p.IsInRagdoll));
    EXPECT_EQ(d.animator->GetFloat(p.HorizontalSpeed), 0.0f);
    EXPECT_NEAR(d.animator->GetFloat(p.AnimWalkParam), 2.0f, 1e-4f);
}

// Each activation has to be matched by a removal on deactivation. Without it the three rounds
// below would leave four handlers on each event, and one attack would send four commands.
TEST_F(AnimationControlTest, DisablingAndReEnablingLeavesOneHandlerPerEvent)
{
    auto d = Make();
    EXPECT_EQ(d.c->walker->OnLand.Count(), 1);
    for (int i = 0; i < 3; ++i)
    {
        d.driver->SetEnabled(false);
        EXPECT_EQ(d.c->walker->OnAttack.Count(), 0);
        d.driver->SetEnabled(true);
    }
    EXPECT_EQ(d.c->walker->OnLand.Count(), 1);
    EXPECT_EQ(d.c->walker->OnAttack.Count(), 1);
    EXPECT_EQ(d.c->walker->OnAttackEnd.Count(), 1);
    // One event must give one command that carries the vector unchanged. No step runs before the
    // trigger is read, so it is still set.
    d.c->walker->OnAttack.Invoke({1.0f, 2.0f, 3.0f});
    ASSERT_EQ(d.c->character->Count(WalkerCall::CmdOnAttack), 1);
    EXPECT_EQ(d.c->character->Last(WalkerCall::CmdOnAttack)->args.vector, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(d.animator->GetBool(p.OnAttack));
}

// Both characters are local humans and differ only in name and position, so it is the name that
// makes the first one a guard.
TEST_F(AnimationControlTest, AGuardsTurnIsNotWrittenAndItsGroundFlagIsRead)
{
    auto guard = Make("Level_GUARD_01");
    auto plain = Make("Player", CharacterKind::Human, true, {3.0f, kStandHeight, 0.0f});
    ASSERT_TRUE(guard.driver->IsGuard());
    ASSERT_FALSE(plain.driver->IsGuard());
    guard.driver->SetTurnDegree(0.5f);
    plain.driver->SetTurnDegree(0.5f);
    EXPECT_EQ(guard.animator->GetFloat(p.TurnDegree), 0.0f);
    EXPECT_FLOAT_EQ(plain.animator->GetFloat(p.TurnDegree), 0.5f);
    // These values go straight to the animators, past the driver. The plain character's animator
    // holds a true ground flag too, so the false it answers below comes from its not being a
    // guard.
    guard.animator->SetBool(p.IsGrounded, true);
    guard.animator->SetFloat(p.HorizontalSpeed, 2.5f);
    plain.animator->SetBool(p.IsGrounded, true);
    EXPECT_TRUE(guard.driver->GetIsGroundedOnClient());
    EXPECT_FLOAT_EQ(guard.driver->GetPlayerVelocityOnClient(), 2.5f);
    EXPECT_FALSE(plain.driver->GetIsGroundedOnClient());
    EXPECT_EQ(plain.driver->GetPlayerVelocityOnClient(), 0.0f);
}

TEST_F(AnimationControlTest, NothingIsWrittenOnADedicatedServer)
{
    // Set before the character is made, so its creation and set-up already run in the server role.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
    auto bot = Make("Bot", CharacterKind::Bot, false);
    bot.c->walker->setToAI(true);
    bot.c->walker->BlockSpeedUpRun(true); // no attacks of its own
    // Forward input gives the driver something to write on each step, so the untouched parameters
    // below mean that writing was held back and not that nothing happened.
    bot.c->input->verticalMovementInput = 1.0f;
    Steps(10);
    bot.driver->SetTurnDegree(0.7f);
    bot.driver->OnFirstJump();
    bot.driver->PureSetInRagdollMode(true);
    EXPECT_EQ(bot.animator->GetFloat(p.HorizontalSpeed), 0.0f);
    EXPECT_EQ(bot.animator->GetFloat(p.AnimWalkParam), 0.6f); // the asset's default
    EXPECT_EQ(bot.animator->GetFloat(p.TurnDegree), 0.0f);
    EXPECT_FALSE(bot.animator->GetBool(p.OnFirstJump));
    EXPECT_FALSE(bot.animator->GetBool(p.IsInRagdoll));
    // The bot's input change is still relayed, and its ragdoll mode sent to the clients.
    EXPECT_EQ(bot.c->character->Count(WalkerCall::RpcOnUserInput), 1);
    bot.driver->SetInRagdollMode(true);
    EXPECT_EQ(bot.c->character->Count(WalkerCall::RpcSetInRagdollMode), 1);
}

// After n steps the estimate is 5 * (1 - 0.8^n): 1.0 after the first and about 4.46 after the
// tenth. Had one step been missed it would be about 4.33, outside the tolerance, so the very first
// move from x = 0 has to count as well.
TEST_F(AnimationControlTest, OtherCopiesEstimateTheirVelocityFromTheReplicatedPosition)
{
    auto remote = Make("Player", CharacterKind::Human, false);
    // With simulation off and the body kinematic, the positions set in the loop are what moves
    // this copy, as replication would.
    remote.c->walker->EnableSimulate(false);
    remote.c->body->SetIsKinematic(true);
    Engine::Transform* t = remote.c->object->GetTransform();
    for (int i = 1; i <= 10; ++i)
    {
        t->SetPosition({0.1f * static_cast<float>(i), kStandHeight, 0.0f});
        Steps(1);
    }
    // 0.1 per 0.02 s step is 5 units per second; the smoothing keeps 0.8 of the old estimate.
    const float expected = 5.0f * (1.0f - std::pow(0.8f, 10.0f));
    EXPECT_NEAR(remote.driver->EstimatedVelocity().x, expected, 0.05f);
    // The parameter is rounded to two decimals, so 4.463 reads as 4.46; the tolerance has to leave
    // room for that.
    EXPECT_NEAR(remote.animator->GetFloat(p.RealHorizontalSpeed), expected, 0.01f);
    EXPECT_NEAR(remote.animator->GetFloat(p.HorizontalSpeed), 7.0f * expected, 0.05f);
}

// The default character is a local human, so its events go out as commands; the bot in the server
// test sends its ragdoll mode as a server call instead.
TEST_F(AnimationControlTest, EventsRelayForTheLocalHumanAndSetThePushFlag)
{
    auto d = Make();
    d.driver->SetInRagdollMode(true);
    EXPECT_EQ(d.c->character->Count(WalkerCall::CmdSetInRagdollMode), 1);
    EXPECT_FALSE(d.animator->GetBool(p.IsInRagdoll)); // sent, not set here
    // The push counts as running from this call until the status is set back to false; no step is
    // needed in between.
    d.driver->OnAttackPush();
    EXPECT_FALSE(d.driver->AttackPushFinished());
    EXPECT_EQ(d.c->character->Count(WalkerCall::CmdOnAttackPush), 1);
    d.driver->SetGhostAttckingStatus(false);
    EXPECT_TRUE(d.driver->AttackPushFinished());
    d.driver->OnThrow();
    d.driver->OnJumpAttackEnd();
    EXPECT_EQ(d.c->character->Count(WalkerCall::CmdOnThrow), 1);
    EXPECT_EQ(d.c->character->Count(WalkerCall::CmdOnJumpAttackEnd), 1);
    // Speed zero switches the animator component off, and a later positive speed has to switch it
    // on again as well as store the value.
    d.driver->SetAnimatorSpeed(0.0f);
    EXPECT_FALSE(d.animator->Enabled());
    d.driver->SetAnimatorSpeed(1.5f);
    EXPECT_TRUE(d.animator->Enabled());
    EXPECT_FLOAT_EQ(d.animator->speed, 1.5f);
    // Sounds named by the role's equipment prefix.
    presentation.sounds.clear();
    // The list was emptied just above, so sounds of the earlier events cannot mix in, and
    // comparing the whole vector also catches a sound played twice.
    d.driver->OnLand();
    EXPECT_EQ(presentation.sounds, std::vector<std::string>{"Fall_dinosaur"});
}

} // namespace
