#pragma once
// Helpers shared by PlayerItemBehaviour's source files; nothing outside them includes this.
#include "engine/math/Vector3.h"
#include "player/items/GearItemType.h"

#include <cmath>
#include <cstdint>

namespace Wobbly::PlayerItemInternal
{

constexpr int32_t Id(GearItemType type)
{
    return static_cast<int32_t>(type);
}

inline bool Finite(Engine::Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace Wobbly::PlayerItemInternal
