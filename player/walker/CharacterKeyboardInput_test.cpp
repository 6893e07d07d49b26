/*
 * Drives human and dummy walker inputs through simulated buttons, a joystick value and direct
 * calls, then checks what the input reports. Button and joystick values reach an input only while
 * the world runs, so tests that use them call Steps before they look. Calls such as JumpStart act
 * at once and need no step. A latch query clears what it reads, so the order of the expectations
 * matters.
 */
#include "player/walker/CharacterKeyboardInput.h"

#include "player/walker/WalkerTestSupport.h"

#include <gtest/gtest.h>

using namespace Wobbly;
using namespace Wobbly::Testing;

namespace
{

class InputTest : public WalkerTest
{
};

TEST_F(InputTest, PressReleasedBeforeTheQueryIsNeverReported)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    // Both edges land in one frame: the release clears the latch too.
    Engine::Input::SetButton("Jump", true);
    Engine::Input::SetButton("Jump", false);
    c->walker->EnableSimulate(false); // nothing queries the input in between
    Steps(1);
    EXPECT_FALSE(c->input->IsJumpKeyPressed());
    EXPECT_FALSE(c->input->IsJumpKeyPressing());

    c->input->AttackStart();
    c->input->AttackEnd();
    EXPECT_FALSE(c->input->IsAttackKeyPressed());

    // One press is reported to exactly one query; the held flag lasts until the release.
    c->input->JumpStart();
    EXPECT_TRUE(c->input->IsJumpKeyPressed());
    EXPECT_FALSE(c->input->IsJumpKeyPressed());
    EXPECT_TRUE(c->input->IsJumpKeyPressing());
    c->input->JumpEnd();
    EXPECT_FALSE(c->input->IsJumpKeyPressing());
}

TEST_F(InputTest, SnapshotRestoresFlagsAndAxesExactly)
{
    Floor();
    // A character that is not the local player never reads the joystick, so the axes written by
    // hand below stay as they are.
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f}, CharacterKind::Human, false);
    CharacterKeyboardInput& input = *c->input;
    ASSERT_FALSE(input.CanUpdate());
    input.JumpStart();
    input.horizontalMovementInput = 0.25f;
    input.verticalMovementInput = -0.75f;
    input.characterInputState = CharacterInputState::CharacterInputState_Jumping;
    input.SetDisableVertical(true);
    input.CaptureCurrentState();

    // Each value set before the capture is now changed to a different one, so the expectations
    // below can hold only if RecoverState wrote the old value back or, for the phase and disable
    // flag, left the new one alone.
    input.JumpEnd();
    input.AttackStart();
    input.horizontalMovementInput = 1.0f;
    input.verticalMovementInput = 1.0f;
    input.characterInputState = CharacterInputState::CharacterInputState_JumpRecover;
    input.SetDisableVertical(false);
    input.RecoverState();

    // The fields are read directly because IsJumpKeyPressed would clear the latch being checked.
    EXPECT_TRUE(input.isJump);
    EXPECT_TRUE(input.isJumping);
    EXPECT_FALSE(input.isAttack);
    EXPECT_FALSE(input.isAttacking);
    EXPECT_EQ(input.horizontalMovementInput, 0.25f);
    EXPECT_EQ(input.verticalMovementInput, -0.75f);
    // The phase fields and the disable flags are not part of the snapshot.
    EXPECT_EQ(input.characterInputState, CharacterInputState::CharacterInputState_JumpRecover);
    EXPECT_FALSE(input.DisableVertical());
}

TEST_F(InputTest, OnlyTheLocalPlayersInputReadsTheJoystick)
{
    Floor();
    auto local = MakeCharacter({0.0f, kStandHeight, 0.0f}, CharacterKind::Human, true);
    auto remote = MakeCharacter({3.0f, kStandHeight, 0.0f}, CharacterKind::Human, false);
    // Written by hand to show that the step leaves it alone: a joystick read would have replaced
    // it with -0.5.
    remote->input->horizontalMovementInput = 0.3f;
    presentation.joystick.horizontal = -0.5f;
    Steps(1);
    EXPECT_EQ(local->input->GetHorizontalMovementInput(), -0.5f);
    EXPECT_EQ(remote->input->GetHorizontalMovementInput(), 0.3f);
    // Disabling only masks the getter; the stored axis keeps -0.5 and is still visible through the
    // variant without the mask.
    local->input->SetDisableHorizontal(true);
    EXPECT_EQ(local->input->GetHorizontalMovementInput(), 0.0f);
    EXPECT_EQ(local->input->GetHorizontalMovementInputWithoutDisable(), -0.5f);

    // Without a joystick the axes read 0.
    IWalkerPresentation::SetCurrent(nullptr);
    // The horizontal axis is still disabled, so the plain getter would give 0 either way. Only the
    // unmasked getter shows that the step replaced -0.5 with 0.
    Steps(1);
    EXPECT_EQ(local->input->GetHorizontalMovementInputWithoutDisable(), 0.0f);
}

TEST_F(InputTest, ItemButtonRaisesItsEventsOnlyWithSubscribers)
{
    Floor();
    auto c = MakeCharacter({0.0f, kStandHeight, 0.0f});
    int starts = 0;
    int ends = 0;
    c->input->onItemStartPress.Add([&] { ++starts; });
    c->input->onItemEndPress.Add([&] { ++ends; });
    Engine::Input::SetButton("Item", true);
    // Press and release each get their own step, unlike the first test, so both edges are seen.
    Steps(1);
    Engine::Input::SetButton("Item", false);
    Steps(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(InputTest, DummyInputStandsStillAndBlocksJumpingOnlyWhenAsked)
{
    Floor();
    for (const bool disableJump : {true, false})
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("Dummy");
        // Kept inactive while it is assembled, so that disableJump is set and the walker exists
        // before the dummy goes live.
        o->SetActive(false);
        o->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        o->AddComponent<Mover>();
        auto* dummy = o->AddComponent<DummyCharacterInput>();
        dummy->disableJump = disableJump;
        auto* walker = o->AddComponent<AdvancedWalkerController>();
        // The first dummy is still there on the second pass, so the two are placed three units
        // apart.
        o->GetTransform()->SetPosition({disableJump ? 5.0f : 8.0f, kStandHeight, 0.0f});
        o->SetActive(true);
        // A nonzero stored axis proves that the dummy's getter ignores the field.
        dummy->horizontalMovementInput = 1.0f;
        Steps(1);
        EXPECT_EQ(dummy->GetHorizontalMovementInput(), 0.0f);
        // The two walker flags are opposites: disableJump true gives block on and resume off,
        // false gives the reverse.
        EXPECT_EQ(walker->isBlockJumpOnly, disableJump);
        EXPECT_EQ(walker->enableBlockJumpResume, !disableJump);
    }
}

} // namespace
