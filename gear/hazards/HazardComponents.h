#pragma once

namespace Wobbly
{

// Registers the hazard gear's component types by their content names (after RegisterGearComponents).
void RegisterHazardComponents();

} // namespace Wobbly
