#pragma once
// The input-source contract of every character: two movement axes and jump and attack presses that
// the walkers query and consume, the phase fields of the driver that feeds it, and two item-button
// events.
#include "engine/scene/Event.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Wobbly
{

enum class CharacterInputState : int32_t
{
    CharacterInputState_Idle = 0,
    CharacterInputState_JumpStart = 1,
    CharacterInputState_Jumping = 2,
    CharacterInputState_JumpFinished = 3,
    CharacterInputState_JumpInSky = 4,
    CharacterInputState_JumpRecover = 5,
};

enum class CharacterAttackState : int32_t
{
    CharacterAttackState_AttackIdle = 0,
    CharacterAttackState_AttackAnimationStart = 1,
    CharacterAttackState_AttackAnimation = 2,
    CharacterAttackState_AttackStart = 3,
    CharacterAttackState_Attacking = 4,
    CharacterAttackState_AttackEnd = 5,
    CharacterAttackState_AttackFinish = 6,
};

enum class ControllerState : int32_t
{
    Grounded = 0,
    Sliding = 1,
    Falling = 2,
    Rising = 3,
    Jumping = 4,
};

// A parameterless multicast event (the item button's press and release).
using OnItemStartPress = Engine::Event;
using OnItemEndPress = Engine::Event;

class CharacterInput : public Engine::Component
{
public:
    // Before the walkers, so that a press of this frame is latched when they read it.
    static constexpr int kExecutionOrder = -10;

    CharacterInputState characterInputState = CharacterInputState::CharacterInputState_Idle;
    CharacterAttackState characterAttackState = CharacterAttackState::CharacterAttackState_AttackIdle;
    CharacterInputState doubleJumpState = CharacterInputState::CharacterInputState_Idle;
    // Written back by the second walker every physics step.
    ControllerState controllerState = ControllerState::Grounded;
    OnItemStartPress onItemStartPress;
    OnItemEndPress onItemEndPress;

    virtual float GetHorizontalMovementInput() = 0;
    virtual float GetVerticalMovementInput() = 0;
    // A press not yet consumed; the query consumes it.
    virtual bool IsJumpKeyPressed() = 0;
    virtual bool IsAttackKeyPressed() = 0;
    virtual bool IsAttackKeyPressing() { return false; }
    virtual bool IsJumpKeyPressing() { return false; }
    virtual void AttackStart() = 0;
    virtual void AttackEnd() = 0;
    virtual void JumpStart() = 0;
    virtual void JumpEnd() = 0;
};

} // namespace Wobbly
