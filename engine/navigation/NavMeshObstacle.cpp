#include "engine/navigation/NavMeshObstacle.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <cmath>

namespace Engine
{

void NavMeshObstacle::Fields(FieldVisitor& f)
{
    f.Field("center", center);
    f.Field("size", size);
    f.Field("carving", carving);
    f.Field("carvingMoveThreshold", carvingMoveThreshold);
    f.Field("carveOnlyStationary", carveOnlyStationary);
    f.Field("carvingTimeToStationary", carvingTimeToStationary);
}

void NavMeshObstacle::OnActivated()
{
    lastPosition = GetTransform()->Position();
    stillTime = 0.0f;
    if (carving && !carveOnlyStationary)
        Carve();
}

void NavMeshObstacle::OnDeactivated()
{
    Uncarve();
}

void NavMeshObstacle::Carve()
{
    Uncarve();
    NavMesh* mesh = NavMesh::Active();
    if (!mesh)
        return;
    Transform* t = GetTransform();
    Vector3 scale = t->LossyScale();
    Vector3 half(std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                 std::fabs(size.z * scale.z) * 0.5f);
    carvedPosition = t->Position();
    carvedYaw = t->EulerAngles().y;
    obstacleId = mesh->AddBoxObstacle(t->TransformPoint(center), half, carvedYaw);
    carvedInto = obstacleId != 0 ? mesh : nullptr;
}

void NavMeshObstacle::Uncarve()
{
    // The mesh may have been replaced since (a new level): only the one carved into is touched.
    if (obstacleId != 0 && carvedInto && carvedInto == NavMesh::Active())
        carvedInto->RemoveObstacle(obstacleId);
    obstacleId = 0;
    carvedInto = nullptr;
}

void NavMeshObstacle::OnLateFrame()
{
    if (!carving)
    {
        Uncarve();
        return;
    }
    Transform* t = GetTransform();
    Vector3 p = t->Position();
    stillTime = Vector3::Distance(p, lastPosition) > 1e-4f ? 0.0f : stillTime + Time::DeltaTime();
    lastPosition = p;
    const bool moved = Vector3::Distance(p, carvedPosition) > carvingMoveThreshold ||
                       std::fabs(Mathf::DeltaAngle(t->EulerAngles().y, carvedYaw)) > 1.0f;
    if (obstacleId != 0 && !moved)
        return;
    if (obstacleId == 0 && NavMesh::Active() == nullptr)
        return;
    if (carveOnlyStationary)
    {
        if (moved)
            Uncarve();
        if (stillTime < carvingTimeToStationary)
            return;
    }
    Carve();
}

} // namespace Engine
