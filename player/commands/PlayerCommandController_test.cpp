/*
 * Pins down the contract between a character's per-tick input, the result of executing it and the
 * comparison that triggers a correction. The first tests work on bare records: exact bit counts,
 * round trips through a buffer, blending and rotation angles. The later ones build characters
 * through the fixture, force the walker's state by hand and call the command steps directly, so a
 * single step can be watched apart from the network loop. The network role is a static shared by
 * the whole process, so each role-dependent test assigns it before making its character.
 */
#include "player/commands/PlayerCommandController.h"

#include "player/character/CharacterTestSupport.h"
#include "player/commands/PlayerCommandInput.h"
#include "player/commands/PlayerCommandResult.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace Wobbly
{
namespace
{
using Engine::Quaternion;
using Engine::Vector3;
using Walker = AdvancedWalkerController;

// The size follows from the fields: two movement axes, three force components and four quaternion
// components are 9 floats of 32 bits, 288 in all, and the four flags add one bit each. Adding or
// packing a field changes the wire format and must show up here.
TEST(PlayerCommandInput, NineFloatsAndFourFlagsIn292BitsReadBackUnnormalised)
{
    PlayerCommandInput in;
    in.isJump = true;
    in.isAttacking = true;
    in.horizontalMovementInput = -0.25f;
    in.verticalMovementInput = 1.0f;
    in.delayedInputForce = {0.5f, -0.125f, 0.75f};
    in.cameraQuat = {0.0f, 2.0f, 0.0f, 0.0f}; // not unit length
    // 292 bits need 37 bytes, so 64 leaves room. The counters start at zero and are advanced in
    // bits, not bytes.
    std::array<uint8_t, 64> buffer{};
    int32_t written = 0;
    in.Serialize(buffer, written);
    EXPECT_EQ(written, 292);
    EXPECT_EQ(written, PlayerCommandInput::kBits);
    PlayerCommandInput out;
    int32_t read = 0;
    out.Deserialize(buffer, read);
    EXPECT_EQ(read, 292);
    EXPECT_TRUE(out.isJump);
    EXPECT_FALSE(out.isJumping);
    EXPECT_FALSE(out.isAttack);
    EXPECT_TRUE(out.isAttacking);
    EXPECT_EQ(out.horizontalMovementInput, -0.25f);
    EXPECT_EQ(out.verticalMovementInput, 1.0f);
    EXPECT_EQ(out.delayedInputForce, in.delayedInputForce);
    // A reader that normalised the quaternion would give 1 here; the value must arrive exactly as
    // it was sent.
    EXPECT_EQ(out.cameraQuat.y, 2.0f);
    EXPECT_EQ(out.cameraQuat.w, 0.0f);
}

// The gap between the two sizes is 384 bits, which is four vectors of three 32-bit floats. A force
// left at its default therefore costs no vector payload, and a quiet tick stays small.
TEST(PlayerCommandResult, Is534BitsWithoutForcesAnd918WithAllFour)
{
    struct Case
    {
        bool forces;
        int32_t bits;
    };
    for (const Case c : {Case{false, 534}, Case{true, 918}})
    {
        PlayerCommandResult r;
        r.IsPlayerOutOfControl = true;
        r.walkState = 2;
        r.jumpState = 3;
        r.doubleJumpState = 1;
        r.JumpStateTime = 0.5f;
        r.JumpCalmTimer = 0.1f;
        r.EnableJumpCalm = true;
        r.IsAwcAttack = true;
        r.InSkyTime = 0.25f;
        r.RigidBodyResult.Position.Vector3 = {1.0f, 2.0f, 3.0f};
        r.RigidBodyResult.Rotation.Quaternion = Quaternion::Euler({0.0f, 90.0f, 0.0f});
        if (c.forces)
        {
            r.RigidBodyResult.Force.Vector3 = {1.0f, 0.0f, 0.0f};
            r.RigidBodyResult.Impulse.Vector3 = {0.0f, 1.0f, 0.0f};
            r.RigidBodyResult.Acceleration.Vector3 = {0.0f, 0.0f, 1.0f};
            r.RigidBodyResult.VelocityChange.Vector3 = {2.0f, 0.0f, 0.0f};
        }
        // The larger case, 918 bits, takes 115 bytes, so 128 is enough for both.
        std::array<uint8_t, 128> buffer{};
        int32_t written = 0;
        r.Serialize(buffer, written);
        EXPECT_EQ(written, c.bits);
        PlayerCommandResult back;
        int32_t read = 0;
        back.Deserialize(buffer, read);
        EXPECT_EQ(read, c.bits);
        EXPECT_TRUE(back.IsPlayerOutOfControl);
        EXPECT_FALSE(back.IsBlockInput);
        EXPECT_EQ(back.walkState, 2);
        EXPECT_EQ(back.jumpState, 3);
        EXPECT_EQ(back.doubleJumpState, 1);
        EXPECT_EQ(back.JumpStateTime, 0.5f);
        EXPECT_TRUE(back.EnableJumpCalm);
        EXPECT_TRUE(back.IsAwcAttack);
        EXPECT_FALSE(back.IsAwcJump);
        EXPECT_EQ(back.InSkyTime, 0.25f);
        EXPECT_EQ(back.RigidBodyResult.Position.Vector3, r.RigidBodyResult.Position.Vector3);
        // The expected value comes from the record that was written, so in the pass without forces
        // this also checks that an omitted vector reads back as the default.
        EXPECT_EQ(back.RigidBodyResult.VelocityChange.Vector3, r.RigidBodyResult.VelocityChange.Vector3);
    }
}

TEST(PlayerCommandResult, AVerticalErrorAboveTenUnitsSnapsWithoutABlend)
{
    PlayerCommandResult from;
    from.RigidBodyResult.Position.Vector3 = {0.0f, 0.0f, 0.0f};
    from.jumpState = 2;
    // One height on each side of the snap limit. The target's x is 2 in both passes, which shows
    // whether the sideways part is blended or jumps along with the height.
    for (const float height : {12.0f, 5.0f})
    {
        PlayerCommandResult to;
        to.RigidBodyResult.Position.Vector3 = {2.0f, height, 0.0f};
        to.jumpState = 0;
        PlayerCommandResult current;
        current.CopyFrom(from);
        current.Smooth(from, to, 0.5f);
        // Everything but the body takes the target at once.
        EXPECT_EQ(current.jumpState, 0);
        // At 12 the whole position is taken at once, x included, giving (2, 12, 0) although the
        // factor is 0.5. At 5 the body goes halfway, to (1, 2.5, 0). Halves are exact in floating
        // point, so the comparison needs no tolerance.
        const Vector3 expected = height > PlayerCommandResult::kSnapHeight
                                     ? to.RigidBodyResult.Position.Vector3
                                     : Vector3{1.0f, height * 0.5f, 0.0f};
        EXPECT_EQ(current.RigidBodyResult.Position.Vector3, expected) << height;
    }
}

TEST(PlayerCommandController, RotationsWithDotAbove0_999999AreZeroDegreesApart)
{
    // The arc cosine of 0.9999995 is about 0.001 radians, and a quaternion holds half its angle,
    // so the two rotations are really about 0.11 degrees apart. Their dot product still exceeds
    // kSameRotationDot, hence the exact zero.
    const float half = std::acos(0.9999995f);
    const Quaternion a = Quaternion::Identity();
    const Quaternion b{0.0f, std::sin(half), 0.0f, 0.9999995f};
    EXPECT_EQ(PlayerCommandController::RotationAngle(a, b), 0.0f);
    const Quaternion c = Quaternion::Euler({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(PlayerCommandController::RotationAngle(a, c), 1.0f, 1e-3f);
    // The sign of a quaternion does not change the rotation.
    const Quaternion minusC{-c.x, -c.y, -c.z, -c.w};
    EXPECT_NEAR(PlayerCommandController::RotationAngle(a, minusC), 1.0f, 1e-3f);
}

// Adds nothing to the base fixture; it gives these tests their own suite name along with the
// character helpers.
class PlayerCommandControllerTest : public Testing::CharacterTest
{
};

TEST_F(PlayerCommandControllerTest, ComparisonToleranceTable)
{
    // The comparison needs only two results and the tolerance fields, so a bare object with the
    // component is enough and no character is built.
    PlayerCommandController* controller =
        Engine::SceneObject::Create("C")->AddComponent<PlayerCommandController>();
    struct Case
    {
        const char* what;
        Vector3 position;
        Vector3 velocity;
        float yaw;
        int32_t walkState;
        bool blocked;
        bool equal;
    };
    // Each row after the first changes one thing. A difference that reaches the tolerance already
    // counts as a mismatch, as the 0.002 velocity row shows. For rotation the dot threshold
    // decides before allowedRotDiff can: 0.1 degrees has a dot of about 0.9999996 and becomes 0,
    // while 0.2 degrees has about 0.9999985 and is measured as 0.2, far above 0.01. The smallest
    // angle that can fail is thus about 0.16 degrees.
    const Case cases[] = {
        {"same", {}, {}, 0.0f, 0, false, true},
        {"positions 0.0099 apart", {0.0099f, 0.0f, 0.0f}, {}, 0.0f, 0, false, true},
        {"positions 0.01 apart", {0.01f, 0.0f, 0.0f}, {}, 0.0f, 0, false, false},
        {"velocities 0.0019 apart", {}, {0.0f, 0.0019f, 0.0f}, 0.0f, 0, false, true},
        {"velocities 0.002 apart", {}, {0.0f, 0.002f, 0.0f}, 0.0f, 0, false, false},
        {"0.1 degrees count as none (dot above 0.999999)", {}, {}, 0.1f, 0, false, true},
        {"0.2 degrees", {}, {}, 0.2f, 0, false, false},
        {"walk state", {}, {}, 0.0f, 2, false, false},
        {"blocked input", {}, {}, 0.0f, 0, true, false},
    };
    for (const Case& c : cases)
    {
        PlayerCommandResult local;
        local.RigidBodyResult.Position.Vector3 = {10.0f, 1.0f, 10.0f};
        PlayerCommandResult server;
        // Starting from a copy leaves the fields set below as the only differences, so a failing
        // row points at one check.
        server.CopyFrom(local);
        server.RigidBodyResult.Position.Vector3 = local.RigidBodyResult.Position.Vector3 + c.position;
        server.RigidBodyResult.Velocity.Vector3 = c.velocity;
        server.RigidBodyResult.Rotation.Quaternion = Quaternion::Euler({0.0f, c.yaw, 0.0f});
        server.walkState = c.walkState;
        server.IsBlockInput = c.blocked;
        // Timers, angular velocity and forces are not compared.
        server.JumpStateTime = 3.0f;
        server.RigidBodyResult.AngularVelocity.Vector3 = {1.0f, 1.0f, 1.0f};
        server.RigidBodyResult.Force.Vector3 = {5.0f, 0.0f, 0.0f};
        EXPECT_EQ(controller->ResultsEqual(local, server), c.equal) << c.what;
    }
}

TEST_F(PlayerCommandControllerTest, JumpPredictionStopsAfterAJumpAndACorrectionToAnIdleJumpStateResumesIt)
{
    Floor();
    // Assigned before the character is made, so that its components find the client role when they
    // start.
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, true, true);
    Steps(2);
    PlayerCommandController& controller = *c.commands;
    ASSERT_TRUE(controller.Initialised());
    ASSERT_TRUE(c.player->IsCommandEnabled()) << "the controller drives the character once started";
    EXPECT_TRUE(controller.GoodToJump());

    PlayerCommandController::CommandType command;
    PlayerCommandResult result;
    // Without double jump, the plain jump state alone decides whether the next jump may be
    // predicted.
    c.walker->enableDoubleJump = false;
    // The state is forced rather than reached by jumping; CollectResult reads it from the walker
    // and withdraws the permission.
    c.walker->jumpState = Walker::JumpState::jumping;
    controller.CollectResult(result, false);
    EXPECT_FALSE(controller.GoodToJump());

    // While not good to jump, a client's jump input is not applied.
    command.Input.isJump = true;
    bool milestone = false;
    // The walker is put back to idle with its key released, so a jump would start if the input got
    // through. Only the withdrawn permission can keep it idle.
    c.walker->jumpState = Walker::JumpState::jumpIdle;
    c.walker->jumpKeyDown = false;
    controller.ExecuteCommand(command, false, false, milestone);
    EXPECT_EQ(c.walker->jumpState, Walker::JumpState::jumpIdle);
    EXPECT_FALSE(c.input->isJump) << "the source's state is restored after the tick";

    // A correction that restores an idle jump state re-enables the prediction.
    command.Result.jumpState = static_cast<int32_t>(Walker::JumpState::jumpIdle);
    // With the reset argument true, the tick first takes over the state in the command's result.
    // The idle jump state found there is what restores the permission.
    controller.ExecuteCommand(command, true, true, milestone);
    EXPECT_TRUE(controller.GoodToJump());

    // With double jump: a result with only the double-jump state idle does too.
    c.walker->enableDoubleJump = true;
    c.walker->doubleJumpState = Walker::DoubleJumpState::doubleJumping;
    controller.CollectResult(result, false);
    EXPECT_FALSE(controller.GoodToJump());
    command.Result.jumpState = static_cast<int32_t>(Walker::JumpState::jumping);
    // The first jump is still in progress but the second is unused, so a further jump may be
    // predicted.
    command.Result.doubleJumpState = static_cast<int32_t>(Walker::DoubleJumpState::doubleJumpIdle);
    controller.ExecuteCommand(command, true, true, milestone);
    EXPECT_TRUE(controller.GoodToJump());
    // The jumping state came from the command's result, which shows that the reset reached the
    // walker and not just the controller's flag.
    EXPECT_EQ(c.walker->jumpState, Walker::JumpState::jumping);
}

TEST_F(PlayerCommandControllerTest, TheServerAlwaysAppliesJumpsAndNeverMakesTheBodyKinematic)
{
    Floor();
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, false, true);
    Steps(5);
    PlayerCommandController& controller = *c.commands;
    PlayerCommandController::CommandType command;
    PlayerCommandResult result;
    c.walker->enableDoubleJump = false;
    c.walker->jumpState = Walker::JumpState::jumping;
    controller.CollectResult(result, false);
    ASSERT_FALSE(controller.GoodToJump());
    // The same set-up as on the client, where the input was dropped: idle walker, permission
    // withdrawn. What differs is the role.
    c.walker->jumpState = Walker::JumpState::jumpIdle;
    c.walker->isPlayerOutOfControl = true;
    command.Input.isJump = true;
    bool milestone = false;
    controller.ExecuteCommand(command, false, false, milestone);
    EXPECT_FALSE(c.body->IsKinematic());
    // The first call looks only at the body while control is lost; control is given back before
    // the call that must produce a jump.
    c.walker->isPlayerOutOfControl = false;
    controller.ExecuteCommand(command, false, false, milestone);
    EXPECT_NE(c.walker->jumpState, Walker::JumpState::jumpIdle) << "the jump input reached the walker";
}

TEST_F(PlayerCommandControllerTest, ACaptureClearsThePressesSoOnePressLandsInOneTick)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, true, true);
    Steps(1);
    c.input->JumpStart();
    c.input->AttackStart();
    PlayerCommandInput first;
    PlayerCommandInput second;
    bool milestone = false;
    c.commands->SimulateController(first, milestone);
    // Nothing is pressed between the two captures. If the first left the press set, one tap would
    // be sent in two ticks and could start two jumps.
    c.commands->SimulateController(second, milestone);
    EXPECT_TRUE(first.isJump);
    EXPECT_TRUE(first.isAttack);
    EXPECT_FALSE(second.isJump);
    EXPECT_FALSE(second.isAttack);
    EXPECT_TRUE(second.isJumping) << "holding travels as the held flag";
    EXPECT_TRUE(second.isAttacking);
    EXPECT_FALSE(milestone);
}

TEST_F(PlayerCommandControllerTest, HostileInputsAreClampedOrRefused)
{
    // The using declaration makes the protected check public, so it can be called without going
    // through the command layer.
    struct Probe : PlayerCommandController
    {
        using PlayerCommandController::SanitizeInput;
    };
    Probe* controller = Engine::SceneObject::Create("C")->AddComponent<Probe>();
    PlayerCommandInput fair;
    fair.horizontalMovementInput = 0.5f;
    // This force has length 1, since 0.36 + 0.64 = 1, so a vector right at the limit must pass
    // unchanged.
    fair.delayedInputForce = {0.6f, 0.0f, 0.8f};
    EXPECT_EQ(controller->SanitizeInput(fair), Corvid::Network::InputCheck::Accepted);
    PlayerCommandInput fast = fair;
    fast.verticalMovementInput = 40.0f;
    // The length is 50 and has to come down to 1. The check below allows 1.001 because scaling
    // rounds. The input is modified in place, so callers go on with the limited values.
    fast.delayedInputForce = {30.0f, 0.0f, 40.0f};
    EXPECT_EQ(controller->SanitizeInput(fast), Corvid::Network::InputCheck::Clamped);
    EXPECT_EQ(fast.verticalMovementInput, 1.0f);
    EXPECT_LE(fast.delayedInputForce.Magnitude(), 1.001f);
    PlayerCommandInput broken = fair;
    // A zero quaternion describes no rotation and cannot be normalised, so there is no nearest
    // valid value to clamp it to.
    broken.cameraQuat = {0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(controller->SanitizeInput(broken), Corvid::Network::InputCheck::Refused);
    PlayerCommandInput nan = fair;
    // NaN compares false with every number, so a range clamp cannot be relied on to catch it; it
    // has to be refused explicitly.
    nan.horizontalMovementInput = std::nanf("");
    EXPECT_EQ(controller->SanitizeInput(nan), Corvid::Network::InputCheck::Refused);
}

TEST_F(PlayerCommandControllerTest, RagdollRemoteFlagByRole)
{
    struct Row
    {
        const char* where;
        RuntimeType role;
        bool local;
        bool commandDriven;
        // Empty means the walker makes no demand for this role and its flag must stay as it was.
        std::optional<bool> required;
    };
    // Command-driving reverses the answer between the two ends: the server then simulates the
    // ragdoll itself and the owner's phone treats it as remote, while without commands the roles
    // swap. A host has false either way, and other phones are left alone.
    const Row rows[] = {
        {"battle server, command-driven", RuntimeType::server, false, true, false},
        {"battle server, owner simulates", RuntimeType::server, false, false, true},
        {"owner's phone, command-driven", RuntimeType::client, true, true, true},
        {"owner's phone, plain", RuntimeType::client, true, false, false},
        {"other phone, command-driven", RuntimeType::client, false, true, std::nullopt},
        {"other phone, plain", RuntimeType::client, false, false, std::nullopt},
        {"host's own character, plain", RuntimeType::host, true, false, false},
        {"host, command-driven", RuntimeType::host, true, true, false},
    };
    for (const Row& row : rows)
    {
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = row.role;
        Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, row.local, false, row.where);
        c.player->SetIsCommandEnabled(row.commandDriven);
        EXPECT_EQ(c.walker->RequiredRemoteFlag(), row.required) << row.where;
        // Read before the check runs, because the rows without a requirement expect exactly this
        // value afterwards.
        const bool before = c.walker->isOnRemoteClient;
        c.walker->CheckRagdollMasterState();
        EXPECT_EQ(c.walker->isOnRemoteClient, row.required.value_or(before)) << row.where;
        // Removed at once, so the next row's character does not share the scene with one made
        // under another role.
        Engine::Object::DestroyImmediate(c.object);
    }
}

TEST(TurnTowardControllerVelocityCmd, AStepThatWouldOvershootStopsAtTheTarget)
{
    // 500 degrees per second for one 0.02 s tick is 10 degrees at full rate.
    EXPECT_FLOAT_EQ(TurnTowardControllerVelocityCmd::TurnStep(5.0f, 90.0f, 0.02f, 500.0f),
                    10.0f * 5.0f / 90.0f);
    // The rate scales with the angle left and reaches its full value at the second argument, so
    // 120 degrees against 90 gives the whole 10 and not more.
    EXPECT_FLOAT_EQ(TurnTowardControllerVelocityCmd::TurnStep(120.0f, 90.0f, 0.02f, 500.0f), 10.0f);
    EXPECT_FLOAT_EQ(TurnTowardControllerVelocityCmd::TurnStep(-120.0f, 90.0f, 0.02f, 500.0f), -10.0f);
    // At 5000 degrees per second the full step is 100, scaled by 3/90 to about 3.33. That would
    // pass the target, so the step is cut to the 3 degrees left.
    EXPECT_FLOAT_EQ(TurnTowardControllerVelocityCmd::TurnStep(3.0f, 90.0f, 0.02f, 5000.0f), 3.0f);
    EXPECT_FLOAT_EQ(TurnTowardControllerVelocityCmd::TurnStep(-3.0f, 90.0f, 0.02f, 5000.0f), -3.0f);
}

TEST_F(PlayerCommandControllerTest, BelowTheThresholdSpeedTheBodyDoesNotTurn)
{
    Floor();
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Character c = MakeCharacter({0.0f, 0.75f, 0.0f}, false, true);
    Steps(2);
    auto* turn = c.object->GetComponentInChildren<TurnTowardControllerVelocityCmd>(true);
    ASSERT_TRUE(turn->Enabled()) << "the command turner replaces the plain one";
    EXPECT_FALSE(c.object->GetComponentInChildren<TurnTowardControllerVelocity>(true)->Enabled());
    const Quaternion before = c.object->GetTransform()->Rotation();
    // The velocity is set on the mover and the turn is called directly, with no physics step
    // between them that could replace the value. 0.99 lies below the threshold and 5 above it.
    c.walker->mover->SetVelocity({0.99f, 0.0f, 0.0f});
    turn->UpdateTurn();
    EXPECT_EQ(c.object->GetTransform()->Rotation(), before);
    c.walker->mover->SetVelocity({5.0f, 0.0f, 0.0f});
    turn->UpdateTurn();
    EXPECT_NE(c.object->GetTransform()->Rotation(), before);
}

} // namespace
} // namespace Wobbly
