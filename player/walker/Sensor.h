#pragma once
// The ground probe of a mover: one ray, a ring array of rays, or a sphere cast from the character
// toward the ground. The character's own colliders are left out of every cast (the physics queries
// take them as colliders to ignore), and the results of the last cast are kept until the next.
// Casting allocates nothing: the hit lists keep their capacity.
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class Transform;
} // namespace Engine

namespace Wobbly
{

enum class CastType : int32_t
{
    Raycast = 0,
    RaycastArray = 1,
    Spherecast = 2,
};

// In the character's local axes; the negative ones negate forward, right and up.
enum class CastDirection : int32_t
{
    Forward = 0,
    Right = 1,
    Up = 2,
    Backward = 3,
    Left = 4,
    Down = 5,
};

class Sensor
{
public:
    // The single-ray probe also measures the ground this far below while airborne.
    static constexpr float kGroundDistanceRange = 1000.0f;

    Sensor(Engine::Transform* transform, Engine::Collider* collider);

    float castLength = 1.0f;
    // Also the radius of the ray array.
    float sphereCastRadius = 0.2f;
    CastType castType = CastType::Raycast;
    int32_t layermask = 255;
    bool calculateRealSurfaceNormal = false;
    bool calculateRealDistance = false;
    int32_t arrayRayCount = 9;
    int32_t ArrayRows = 3;
    bool offsetArrayRows = false;
    bool isInDebugMode = false;

    void Cast();
    // A world point, kept in the character's local space.
    void SetCastOrigin(Engine::Vector3 origin);
    void SetCastDirection(CastDirection direction);
    void RecalibrateRaycastArrayPositions();
    // The array origins: the centre, then `rows` rings of (i + 1) x `rays` points.
    static void GetRaycastStartPositions(int32_t rows, int32_t rays, bool offset, float radius,
                                         std::vector<Engine::Vector3>& out);
    const std::vector<Engine::Vector3>& RaycastStartPositions() const { return raycastArrayStartPositions; }

    // Colliders every cast leaves out (the character's own; its collider is there from the start).
    void SetIgnoredColliders(const std::vector<const Engine::Collider*>& colliders);
    const std::vector<const Engine::Collider*>& IgnoredColliders() const { return ignoreList; }

    bool HasDetectedHit() const { return hasDetectedHit; }
    float GetDistance() const { return hitDistance; }
    float GetGroundDistance() const { return groundDistance; }
    Engine::Vector3 GetNormal() const { return hitNormal; }
    Engine::Vector3 GetPosition() const { return hitPosition; }
    // The first hit's collider and transform; valid until the next physics step.
    Engine::Collider* GetCollider() const { return hitColliders.empty() ? nullptr : hitColliders.front(); }
    Engine::Transform* GetTransform() const
    {
        return hitTransforms.empty() ? nullptr : hitTransforms.front();
    }
    CastDirection Direction() const { return castDirection; }
    Engine::Vector3 Origin() const { return origin; }
    // Per-ray results of the last array cast.
    const std::vector<Engine::Vector3>& ArrayNormals() const { return arrayNormals; }
    const std::vector<Engine::Vector3>& ArrayPoints() const { return arrayPoints; }

    void ResetFlags();

private:
    Engine::Vector3 WorldDirection() const;
    void CastRay(Engine::Vector3 p, Engine::Vector3 d);
    void CastSphere(Engine::Vector3 p, Engine::Vector3 d);
    void CastRayArray(Engine::Vector3 p, Engine::Vector3 d);
    void AddHit(Engine::Collider* collider);

    Engine::Vector3 origin;
    CastDirection castDirection = CastDirection::Forward;
    bool hasDetectedHit = false;
    Engine::Vector3 hitPosition;
    Engine::Vector3 hitNormal;
    float hitDistance = 0.0f;
    float groundDistance = 0.0f;
    std::vector<Engine::Collider*> hitColliders;
    std::vector<Engine::Transform*> hitTransforms;
    Engine::Vector3 backupNormal;
    Engine::Transform* tr = nullptr;
    std::vector<Engine::Vector3> raycastArrayStartPositions;
    std::vector<const Engine::Collider*> ignoreList;
    std::vector<Engine::Vector3> arrayNormals;
    std::vector<Engine::Vector3> arrayPoints;
};

} // namespace Wobbly
