#pragma once
// A way-point mover that the debug manager puts on clients and hosts for developers to fill in; it adds
// no step of its own, and nothing starts it (its owner would call Init).
#include "gear/core/MoveBehaviour.h"

namespace Wobbly
{

class PlayerSpy : public MoveBehaviour
{
};

} // namespace Wobbly
