#pragma once

namespace Wobbly
{

// Registers the survive gear with the component registry under the names level scenes use, and makes
// the stages reachable by the one-way doors and the log spawners.
void RegisterSurviveComponents();

} // namespace Wobbly
