#pragma once
// The input source of a command-driven human: the joystick's axes and the battle interface's buttons,
// like the keyboard-and-joystick source, whose state it saves and restores around a replayed tick
// (CaptureCurrentState, RecoverState).
#include "player/walker/CharacterKeyboardInput.h"

namespace Wobbly
{

class CharacterInputCommand : public CharacterKeyboardInput
{
};

} // namespace Wobbly
