#pragma once

namespace Wobbly
{

// Registers the level flows that level scenes carry: the race to the goal and its variants. Including
// their headers here also enters their remote calls in every program that calls it.
void RegisterModesComponents();

} // namespace Wobbly
