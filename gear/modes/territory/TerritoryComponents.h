#pragma once

namespace Wobbly
{
// The territory level's components, by their content names.
void RegisterTerritoryComponents();
} // namespace Wobbly
