#pragma once

namespace Wobbly
{

// The moving platforms, rotators, belts, the same-frequency platform and the slide, by content name.
void RegisterPlatformComponents();

} // namespace Wobbly
