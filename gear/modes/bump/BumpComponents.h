#pragma once

namespace Wobbly
{
// The bumper arenas' components, by their names in level files.
void RegisterBumpComponents();
} // namespace Wobbly
