#pragma once
// An animator's event target without behaviour (level objects carry it).
#include "engine/scene/Component.h"

namespace Wobbly
{

class AnimatorEvent : public Engine::Component
{
};

} // namespace Wobbly
