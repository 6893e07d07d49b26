/*
 * Gathers button presses and joystick axes into fields that the walkers query through the
 * CharacterInput contract. OnFrame latches the button edges, and the axes are refreshed both per
 * frame and per physics step for the local player. A press stays latched until a query consumes it
 * or the release clears it. DummyCharacterInput builds on this class and adjusts the walker's jump
 * settings when it begins.
 */
#include "player/walker/CharacterKeyboardInput.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/services/Input.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{

void CharacterKeyboardInput::OnCreated()
{
    player = GetComponent<IWalkerCharacter>();
    // Decided once at creation; a character that becomes the local player later would not start
    // reading the joystick.
    _canUpdate = player != nullptr && player->IsLocalPlayer();
}

void CharacterKeyboardInput::Fields(Engine::FieldVisitor& f)
{
    f.Field("useRawInput", useRawInput);
}

// Disabling an axis hides its value from readers while the stored input keeps updating.
float CharacterKeyboardInput::GetHorizontalMovementInput()
{
    return disableHorizontal ? 0.0f : horizontalMovementInput;
}

float CharacterKeyboardInput::GetVerticalMovementInput()
{
    return disableVertical ? 0.0f : verticalMovementInput;
}

// Reading consumes the press, so one press triggers one jump and a second query returns false
// until the next JumpStart.
bool CharacterKeyboardInput::IsJumpKeyPressed()
{
    const bool pressed = isJump;
    isJump = false;
    return pressed;
}

bool CharacterKeyboardInput::IsAttackKeyPressed()
{
    const bool pressed = isAttack;
    isAttack = false;
    return pressed;
}

void CharacterKeyboardInput::JumpStart()
{
    isJump = true;
    isJumping = true;
}

// The release also drops a press that nobody has read yet.
void CharacterKeyboardInput::JumpEnd()
{
    isJump = false;
    isJumping = false;
}

void CharacterKeyboardInput::AttackStart()
{
    isAttack = true;
    isAttacking = true;
}

void CharacterKeyboardInput::AttackEnd()
{
    isAttack = false;
    isAttacking = false;
}

// Both axes fall back to 0 without a presentation or joystick, so the character does not keep
// moving on the last value.
void CharacterKeyboardInput::UpdateInput()
{
    if (!_canUpdate)
        return;
    IWalkerPresentation* presentation = IWalkerPresentation::Current();
    const IJoystick* joystick = presentation != nullptr ? presentation->Joystick() : nullptr;
    horizontalMovementInput = joystick == nullptr
                                  ? 0.0f
                                  : (useRawInput ? joystick->GetHorizontalAxisRaw() : joystick->Horizontal());
    joystick = presentation != nullptr ? presentation->Joystick() : nullptr;
    verticalMovementInput =
        joystick == nullptr ? 0.0f : (useRawInput ? joystick->GetVerticalAxisRaw() : joystick->Vertical());
}

// Holds a single snapshot: a second capture overwrites the first, and RecoverState can restore the
// same one repeatedly. The disable switches are not part of it.
void CharacterKeyboardInput::CaptureCurrentState()
{
    _isJump = isJump;
    _isJumping = isJumping;
    _isAttack = isAttack;
    _isAttacking = isAttacking;
    _horizontalMovementInput = horizontalMovementInput;
    _verticalMovementInput = verticalMovementInput;
}

void CharacterKeyboardInput::RecoverState()
{
    isJump = _isJump;
    isJumping = _isJumping;
    isAttack = _isAttack;
    isAttacking = _isAttacking;
    horizontalMovementInput = _horizontalMovementInput;
    verticalMovementInput = _verticalMovementInput;
}

void CharacterKeyboardInput::OnFrame()
{
    if (Engine::Input::GetButtonDown("Item") && onItemStartPress.HasListeners())
        onItemStartPress.Invoke();
    if (Engine::Input::GetButtonUp("Item") && onItemEndPress.HasListeners())
        onItemEndPress.Invoke();
    if (Engine::Input::GetButtonDown("Attack"))
        AttackStart();
    // Releases are handled after presses, so a button that goes down and up within one frame ends
    // as released with nothing latched.
    if (Engine::Input::GetButtonUp("Attack"))
        AttackEnd();
    if (Engine::Input::GetButtonDown("Jump"))
        JumpStart();
    if (Engine::Input::GetButtonUp("Jump"))
        JumpEnd();
    if (_canUpdate)
        UpdateInput();
}

// Refreshes the axes alone. Button edges belong to a frame and are latched in OnFrame, since
// several physics steps may fall into one frame or none at all.
void CharacterKeyboardInput::OnPhysicsStep()
{
    if (_canUpdate)
        UpdateInput();
}

void DummyCharacterInput::OnBegin()
{
    // With the switch off, the walker's jump settings are left untouched.
    if (!disableJump)
        return;
    if (AdvancedWalkerController* walker = GetComponent<AdvancedWalkerController>())
    {
        walker->SetJumpOnly(false);
        walker->SetEnableBlockJumpResume(false);
    }
}

void DummyCharacterInput::Fields(Engine::FieldVisitor& f)
{
    // The inherited fields are visited first, so useRawInput remains configurable here too.
    CharacterKeyboardInput::Fields(f);
    f.Field("disableJump", disableJump);
}

} // namespace Wobbly
