#pragma once
// The input of human characters: axes from the on-screen joystick, buttons from the battle
// interface's buttons or the named virtual buttons "Item", "Attack" and "Jump". A press sets its
// latch and held flag, a release clears both, a query of the latch clears the latch, so a press is
// reported to exactly one query and a press released before any query is never reported. Bot and
// tutorial inputs derive from it.
#include "player/walker/CharacterInput.h"

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class IWalkerCharacter;

class CharacterKeyboardInput : public CharacterInput
{
public:
    IWalkerCharacter* player = nullptr;
    // The joystick's raw values (dead zone applied) instead of its plain values.
    bool useRawInput = true;
    bool isJump = false;
    bool isJumping = false;
    bool isAttack = false;
    bool isAttacking = false;
    float horizontalMovementInput = 0.0f;
    float verticalMovementInput = 0.0f;

    bool DisableHorizontal() const { return disableHorizontal; }
    void SetDisableHorizontal(bool disable) { disableHorizontal = disable; }
    bool DisableVertical() const { return disableVertical; }
    void SetDisableVertical(bool disable) { disableVertical = disable; }
    // Decided once at creation: the character is this client's local player.
    bool CanUpdate() const { return _canUpdate; }

    float GetHorizontalMovementInput() override;
    float GetVerticalMovementInput() override;
    float GetHorizontalMovementInputWithoutDisable() const { return horizontalMovementInput; }
    bool IsJumpKeyPressed() override;
    bool IsAttackKeyPressed() override;
    bool IsJumpKeyPressing() override { return isJumping; }
    bool IsAttackKeyPressing() override { return isAttacking; }
    void JumpStart() override;
    void JumpEnd() override;
    void AttackStart() override;
    void AttackEnd() override;

    // Both axes from the joystick; nothing unless CanUpdate.
    void UpdateInput();
    // Snapshot of the button flags and the axes, and its restore (around a replayed command).
    void CaptureCurrentState();
    void RecoverState();

    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void Fields(Engine::FieldVisitor& f);

protected:
    bool _canUpdate = false;

private:
    bool disableHorizontal = false;
    bool disableVertical = false;
    bool _isJump = false;
    bool _isJumping = false;
    bool _isAttack = false;
    bool _isAttacking = false;
    float _horizontalMovementInput = 0.0f;
    float _verticalMovementInput = 0.0f;
};

// A still input: never moves, and by default forbids jumping on its walker.
class DummyCharacterInput : public CharacterKeyboardInput
{
public:
    bool disableJump = true;

    float GetHorizontalMovementInput() override { return 0.0f; }
    float GetVerticalMovementInput() override { return 0.0f; }

    void OnBegin() override;

    void Fields(Engine::FieldVisitor& f);
};

} // namespace Wobbly
