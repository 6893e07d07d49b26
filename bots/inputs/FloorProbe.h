#pragma once
// Floor tiles seen by a fan of rays: the breaking-floor and red-light bots look for the tiles around
// them this way. A tile is an object hit by a ray that carries a gear trigger volume; every hit counts,
// so one tile may be listed several times. The hit buffer and the list are kept, so a probe allocates
// nothing once the list has grown.
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{
class Transform;
}

namespace Wobbly
{

struct FloorPoint
{
    Engine::Ref<Engine::Transform> Point;
    // The tile is too far for a walk.
    bool NeedJump = false;
    bool IsValid = true;
};

class FloorProbe
{
public:
    // Hits kept per ray.
    static constexpr size_t kHitsPerRay = 16;

    FloorProbe() { points.reserve(64); }

    void Clear() { points.clear(); }
    // Casts one ray and lists the tiles it hits; a tile farther than `jumpDistance` from `from` needs a
    // jump.
    void Cast(Engine::Vector3 origin, Engine::Vector3 direction, float maxDistance, int32_t layerMask,
              Engine::Vector3 from, float jumpDistance, Engine::IgnoredColliders ignore);
    // A ray straight down from 1 unit above the tile for 2 units on the layers: on a hit the tile's
    // point becomes the object hit.
    void SnapDown(FloorPoint& point, int32_t layerMask, Engine::IgnoredColliders ignore);

    std::vector<FloorPoint> points;
    int64_t rays = 0;

private:
    std::array<Engine::RaycastHit, kHitsPerRay> _hits{};
};

} // namespace Wobbly
