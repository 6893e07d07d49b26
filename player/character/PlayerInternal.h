#pragma once
// Helpers shared by Player's source files; nothing outside them includes this.
#include "engine/math/Vector3.h"

#include <cmath>

namespace Wobbly::PlayerInternal
{

inline bool Finite(Engine::Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace Wobbly::PlayerInternal
