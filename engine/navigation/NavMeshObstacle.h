#pragma once
// A carving box obstacle on a scene object: while enabled it cuts its box (centre and size in the
// object's space, turned with the object about Y) out of the active navigation mesh, and re-cuts it
// when the object has moved more than carvingMoveThreshold (or, with carveOnlyStationary, once the
// object has stood still for carvingTimeToStationary seconds).
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{

class FieldVisitor;
class NavMesh;

class NavMeshObstacle : public Component
{
public:
    Vector3 center;
    Vector3 size = Vector3::One();
    bool carving = false;
    float carvingMoveThreshold = 0.1f;
    bool carveOnlyStationary = true;
    float carvingTimeToStationary = 0.5f;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

    bool IsCarving() const { return obstacleId != 0; }

    void Fields(FieldVisitor& f);

private:
    void Carve();
    void Uncarve();

    NavMesh* carvedInto = nullptr;
    int32_t obstacleId = 0;
    Vector3 carvedPosition;
    float carvedYaw = 0.0f;
    Vector3 lastPosition;
    float stillTime = 0.0f;
};

} // namespace Engine
