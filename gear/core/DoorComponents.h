#pragma once
// Registers the doors, switches and traps and the level utilities under their level-data names.
namespace Wobbly
{

void RegisterDoorComponents();

} // namespace Wobbly
