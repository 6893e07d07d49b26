#pragma once
// The ragdoll kit's events are the engine's parameterless events.
#include "engine/scene/Event.h"

namespace Engine
{
using RagdollEvent = Event;
} // namespace Engine
