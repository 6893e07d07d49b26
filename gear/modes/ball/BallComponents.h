#pragma once

namespace Wobbly
{

// Registers the ball game's gear with the component registry under the names level scenes use.
void RegisterBallComponents();

} // namespace Wobbly
