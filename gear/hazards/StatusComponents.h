#pragma once

namespace Wobbly
{

// Registers the movement-status gear (ice, balance and gravity gear, cream and stones, elastic and
// force volumes, ice surfaces) by their content names.
void RegisterStatusComponents();

} // namespace Wobbly
