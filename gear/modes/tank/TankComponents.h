#pragma once

namespace Wobbly
{

// Registers the team wall and the tank seat under the names level scenes use.
void RegisterTankComponents();

} // namespace Wobbly
