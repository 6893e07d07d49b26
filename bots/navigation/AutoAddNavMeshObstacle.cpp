/*
 * Copies each solid box's center and size into an obstacle on the same object, reusing one that is
 * already there. The copy is made once at start, so a box resized later keeps its old hole.
 */
#include "bots/navigation/AutoAddNavMeshObstacle.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"

namespace Wobbly
{

void AutoAddNavMeshObstacle::OnBegin()
{
    for (Engine::BoxCollider* box : GetSceneObject()->GetComponentsInChildren<Engine::BoxCollider>(true))
    {
        if (box->IsTrigger())
            continue;
        Engine::SceneObject* object = box->GetSceneObject();
        Engine::NavMeshObstacle* obstacle = object->GetComponent<Engine::NavMeshObstacle>();
        if (obstacle == nullptr)
            obstacle = object->AddComponent<Engine::NavMeshObstacle>();
        obstacle->center = box->Center();
        obstacle->size = box->Size();
        obstacle->carving = true;
        obstacle->carvingMoveThreshold = kMoveThreshold;
        // A moving box is carved along its way, not only after it stops.
        obstacle->carveOnlyStationary = false;
    }
}

} // namespace Wobbly
