#pragma once

namespace Wobbly
{

// Registers the breaking floors, fans and air streams, gates and breakable obstacles, buttons, room
// doors, the stage selector and clock and the timed level effects by their level-data names.
void RegisterFloorComponents();

} // namespace Wobbly
