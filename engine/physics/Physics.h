#pragma once
// Queries, settings and stepping of the current physics world (see PhysicsWorld). Without a world
// every query finds nothing.
//
// Hit order: single casts give the nearest hit. The *All and *NonAlloc casts give one hit per
// collider (its nearest), ascending by distance, ties by collider creation order; colliders the
// shape already overlaps where it starts come first at distance 0 with point zero and the normal
// against the sweep, and single casts skip them. Overlaps list colliders in creation order.
// NonAlloc forms fill the caller's buffer up to its size, in that order, and return the count.
// Every query can leave out colliders the caller names (a character's own, for instance); that is
// also the cheap way to cast from inside one's own capsule.
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

class Collider;

enum class QueryTriggerInteraction : int32_t
{
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};

using IgnoredColliders = std::span<const Collider* const>;

class Physics
{
public:
    static constexpr int32_t kIgnoreRaycastLayer = 1 << 2;
    // Layer 3 holds sensors that only the layer table's pairs reach (a bot's view of the characters
    // near it); like Ignore Raycast, queries with the default mask pass through it.
    static constexpr int32_t kSensorLayer = 1 << 3;
    // Layer 6 holds the belt sensor under each character, which only belts and gear read; default
    // queries pass through it too.
    static constexpr int32_t kBeltSensorLayer = 1 << 6;
    static constexpr int32_t kDefaultRaycastLayers = ~(kIgnoreRaycastLayer | kSensorLayer | kBeltSensorLayer);
    static constexpr int32_t kAllLayers = -1;

    // --- settings and stepping ---
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    static bool AutoSimulation();
    static void SetAutoSimulation(bool on);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Solver iterations per step (10 unless set; at least 1). Joints may set their own.
    static int32_t DefaultSolverIterations();
    static void SetDefaultSolverIterations(int32_t iterations);
    // One whole step of the world now, contact and trigger hooks included.
    static void Simulate(float step);

    // --- layers ---
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that collide with `layer`.
    static int32_t GetLayerCollisionMask(int layer);
    static void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
    static bool GetIgnoreCollision(Collider& collider1, Collider& collider2);

    // --- rays ---
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        IgnoredColliders ignore = {});
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        IgnoredColliders ignore = {});
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        IgnoredColliders ignore = {});
    static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               int32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
               IgnoredColliders ignore = {});
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                               IgnoredColliders ignore = {});
    static bool Linecast(Vector3 start, Vector3 end, int32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         IgnoredColliders ignore = {});
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo,
                         int32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         IgnoredColliders ignore = {});

    // --- sweeps ---
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity, int32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                           IgnoredColliders ignore = {});
    static std::vector<RaycastHit>
    SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance = Mathf::Infinity,
                  int32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                  IgnoredColliders ignore = {});
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                  std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                                  int32_t layerMask = kDefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                  IgnoredColliders ignore = {});
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                            RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                            int32_t layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                            IgnoredColliders ignore = {});
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hitInfo,
                        Quaternion orientation = Quaternion::Identity(), float maxDistance = Mathf::Infinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                        IgnoredColliders ignore = {});
    static std::vector<RaycastHit>
    BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
               Quaternion orientation = Quaternion::Identity(), float maxDistance = Mathf::Infinity,
               int32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
               IgnoredColliders ignore = {});

    // --- overlaps ---
    static std::vector<Collider*>
    OverlapSphere(Vector3 position, float radius, int32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                  IgnoredColliders ignore = {});
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     int32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                     IgnoredColliders ignore = {});
    static std::vector<Collider*>
    OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
               int32_t layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
               IgnoredColliders ignore = {});
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::Identity(),
                                  int32_t layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                  IgnoredColliders ignore = {});
};

} // namespace Engine
