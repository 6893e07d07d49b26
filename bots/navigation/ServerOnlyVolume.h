#pragma once
// Hint volumes and path switches act on the battle server only: created on a pure client (while a
// battle controller exists) they switch their own object off.
namespace Engine
{
class Component;
}

namespace Wobbly
{

// True when it switched the component's object off.
bool SwitchOffOnPureClient(Engine::Component& volume);

} // namespace Wobbly
