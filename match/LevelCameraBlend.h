#pragma once
// The level camera's blend as the battle presentation sets it: every level starts with a cut, so the
// first shot of a level is not blended from the last shot of the one before. Installed by the
// presentation's camera stack; absent (and nothing happens) where no presentation registered it.
#include <functional>

namespace Wobbly::LevelCameraBlend
{
inline std::function<void()> cutAtLevelStart;
}
