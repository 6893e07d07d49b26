#pragma once
// The throwers, spawners and projectiles: catapult and ejector, seesaw, wood logs, the wall creator,
// cannons and shells, bubbles and the small spawners.

namespace Wobbly
{

// Registers the family's component types under their names; called by RegisterHazardComponents.
void RegisterThrowerComponents();

} // namespace Wobbly
