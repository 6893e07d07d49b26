/*
 * Collects floor tiles with physics rays: Cast appends the tiles its ray hits to the list, and
 * SnapDown replaces the tile of one entry by what a ray down meets there. Both add to the same ray
 * counter and neither empties the list, so a new search starts with Clear.
 */
#include "bots/inputs/FloorProbe.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/core/_GearTriggerArea.h"

namespace Wobbly
{

void FloorProbe::Cast(Engine::Vector3 origin, Engine::Vector3 direction, float maxDistance, int32_t layerMask,
                      Engine::Vector3 from, float jumpDistance, Engine::IgnoredColliders ignore)
{
    ++rays;
    const int count =
        Engine::Physics::RaycastNonAlloc(origin, direction.Normalized(), _hits, maxDistance, layerMask,
                                         Engine::QueryTriggerInteraction::UseGlobal, ignore);
    for (int i = 0; i < count; ++i)
    {
        Engine::Collider* collider = _hits[static_cast<size_t>(i)].collider;
        Engine::SceneObject* object = collider != nullptr ? collider->GetSceneObject() : nullptr;
        if (object == nullptr || object->GetComponent<_GearTriggerArea>() == nullptr)
            continue;
        Engine::Transform* tile = object->GetTransform();
        FloorPoint point;
        point.Point = tile;
        // Measured to the tile's own position, not to the hit point; exactly jumpDistance away is
        // still a walk.
        point.NeedJump = Engine::Vector3::Distance(from, tile->Position()) > jumpDistance;
        point.IsValid = true;
        points.push_back(point);
    }
}

void FloorProbe::SnapDown(FloorPoint& point, int32_t layerMask, Engine::IgnoredColliders ignore)
{
    const Engine::Transform* tile = point.Point.Get();
    // The Ref is null when the tile was destroyed after it was listed.
    if (tile == nullptr)
        return;
    ++rays;
    Engine::RaycastHit hit;
    // The ray ends 1 unit below the tile's position. On a miss the entry keeps its tile, and
    // NeedJump stays as Cast set it.
    if (Engine::Physics::Raycast(tile->Position() + Engine::Vector3::Up(), Engine::Vector3::Down(), hit, 2.0f,
                                 layerMask, Engine::QueryTriggerInteraction::UseGlobal, ignore) &&
        hit.collider != nullptr && hit.collider->GetSceneObject() != nullptr)
        point.Point = hit.collider->GetSceneObject()->GetTransform();
}

} // namespace Wobbly
