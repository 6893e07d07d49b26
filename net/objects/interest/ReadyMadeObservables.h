#pragma once

namespace Corvid::Network
{

// Registers the ready-made observables (transform views, animator view) and the interest-area
// components under their type names, so that templates and scenes can carry them.
void RegisterReadyMadeObservables();

} // namespace Corvid::Network
