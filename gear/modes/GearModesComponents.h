#pragma once

namespace Wobbly
{

// Registers the mode gear that level files name: the goals and the start-point registers. Including
// their headers here also enters their remote calls in every program that calls it.
void RegisterGearModesComponents();

} // namespace Wobbly
