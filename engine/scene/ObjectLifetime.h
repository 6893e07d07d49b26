#pragma once
// How many objects have gone (destroyed or deleted) since start. A raw pointer looked up through a
// handle stays good while this count has not changed: code that reads many handles every step can keep
// the pointers and look them up again only after something went.
#include <cstdint>

namespace Engine
{

uint64_t ObjectsGoneCount();

} // namespace Engine
