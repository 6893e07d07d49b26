#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace Engine
{

namespace
{

// Reused by the all-hit and buffer forms so that warm queries do not allocate.
std::vector<ProxyHit>& ScratchHits()
{
    static std::vector<ProxyHit> hits = []
    {
        std::vector<ProxyHit> v;
        v.reserve(64);
        return v;
    }();
    return hits;
}

std::vector<ColliderProxy*>& ScratchColliders()
{
    static std::vector<ColliderProxy*> colliders = []
    {
        std::vector<ColliderProxy*> v;
        v.reserve(64);
        return v;
    }();
    return colliders;
}

PhysicsWorldImpl* World()
{
    PhysicsWorld* w = PhysicsWorld::Current();
    return w != nullptr ? &w->Impl() : nullptr;
}

QueryFilter Filter(int32_t layerMask, QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    QueryFilter f;
    f.layerMask = static_cast<uint32_t>(layerMask);
    if (triggers == QueryTriggerInteraction::UseGlobal)
        f.hitTriggers = Physics::QueriesHitTriggers();
    else
        f.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    f.ignore = ignore;
    return f;
}

RaycastHit ToHit(const ProxyHit& h)
{
    RaycastHit r;
    r.point = FromBt(h.point);
    r.normal = FromBt(h.normal);
    r.distance = h.distance;
    r.collider = h.collider->owner;
    r.rigidbody = r.collider != nullptr ? r.collider->AttachedRigidbody() : nullptr;
    r.triangleIndex = h.triangleIndex;
    r.textureCoord = h.textureCoord;
    return r;
}

std::vector<RaycastHit> ToHits(const std::vector<ProxyHit>& hits)
{
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (const ProxyHit& h : hits)
    {
        if (h.collider->owner != nullptr)
            out.push_back(ToHit(h));
    }
    return out;
}

int ToBuffer(const std::vector<ProxyHit>& hits, std::span<RaycastHit> results)
{
    size_t n = 0;
    for (const ProxyHit& h : hits)
    {
        if (n == results.size())
            break;
        if (h.collider->owner != nullptr)
            results[n++] = ToHit(h);
    }
    return static_cast<int>(n);
}

std::vector<Collider*> ToColliders(const std::vector<ColliderProxy*>& found)
{
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderProxy* c : found)
    {
        if (c->owner != nullptr)
            out.push_back(c->owner);
    }
    return out;
}

int ToBuffer(const std::vector<ColliderProxy*>& found, std::span<Collider*> results)
{
    size_t n = 0;
    for (ColliderProxy* c : found)
    {
        if (n == results.size())
            break;
        if (c->owner != nullptr)
            results[n++] = c->owner;
    }
    return static_cast<int>(n);
}

} // namespace

Vector3 Physics::Gravity()
{
    PhysicsWorld* w = PhysicsWorld::Current();
    return w != nullptr ? w->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(Vector3 gravity)
{
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->SetGravity(gravity);
}

bool Physics::AutoSimulation()
{
    PhysicsWorld* w = PhysicsWorld::Current();
    return w == nullptr || w->AutoSimulation();
}

void Physics::SetAutoSimulation(bool on)
{
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->SetAutoSimulation(on);
}

bool Physics::QueriesHitTriggers()
{
    PhysicsWorld* w = PhysicsWorld::Current();
    return w == nullptr || w->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool on)
{
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->SetQueriesHitTriggers(on);
}

int32_t Physics::DefaultSolverIterations()
{
    PhysicsWorld* w = PhysicsWorld::Current();
    return w != nullptr ? w->DefaultSolverIterations() : 10;
}

void Physics::SetDefaultSolverIterations(int32_t iterations)
{
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->SetDefaultSolverIterations(iterations);
}

void Physics::Simulate(float step)
{
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Simulate(step);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (PhysicsWorldImpl* w = World())
        w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    PhysicsWorldImpl* w = World();
    return w != nullptr && w->GetIgnoreLayerCollision(layer1, layer2);
}

int32_t Physics::GetLayerCollisionMask(int layer)
{
    PhysicsWorldImpl* w = World();
    return w != nullptr ? static_cast<int32_t>(w->LayerCollisionMask(layer)) : kAllLayers;
}

void Physics::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore)
{
    PhysicsWorldImpl* w = World();
    if (w != nullptr && collider1.Proxy() != nullptr && collider2.Proxy() != nullptr)
        w->IgnoreCollision(*collider1.Proxy(), *collider2.Proxy(), ignore);
}

bool Physics::GetIgnoreCollision(Collider& collider1, Collider& collider2)
{
    PhysicsWorldImpl* w = World();
    return w != nullptr && collider1.Proxy() != nullptr && collider2.Proxy() != nullptr &&
           w->GetIgnoreCollision(*collider1.Proxy(), *collider2.Proxy());
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers, ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    ProxyHit hit;
    if (w == nullptr ||
        !w->Raycast(origin, direction, maxDistance, Filter(layerMask, triggers, ignore), hit) ||
        hit.collider->owner == nullptr)
        return false;
    hitInfo = ToHit(hit);
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    return Raycast(ray.Origin(), ray.Direction(), hitInfo, maxDistance, layerMask, triggers, ignore);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction triggers,
                                            IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return {};
    w->RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers, ignore), ScratchHits());
    return ToHits(ScratchHits());
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                             IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return 0;
    w->RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers, ignore), ScratchHits());
    return ToBuffer(ScratchHits(), results);
}

bool Physics::Linecast(Vector3 start, Vector3 end, int32_t layerMask, QueryTriggerInteraction triggers,
                       IgnoredColliders ignore)
{
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers, ignore);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hitInfo, int32_t layerMask,
                       QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    Vector3 d = end - start;
    return Raycast(start, d, hitInfo, d.Magnitude(), layerMask, triggers, ignore);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                         IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    ProxyHit hit;
    if (w == nullptr ||
        !w->SphereCast(origin, radius, direction, maxDistance, Filter(layerMask, triggers, ignore), hit) ||
        hit.collider->owner == nullptr)
        return false;
    hitInfo = ToHit(hit);
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int32_t layerMask,
                                               QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return {};
    w->SphereCastAll(origin, radius, direction, maxDistance, Filter(layerMask, triggers, ignore),
                     ScratchHits());
    return ToHits(ScratchHits());
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                std::span<RaycastHit> results, float maxDistance, int32_t layerMask,
                                QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return 0;
    w->SphereCastAll(origin, radius, direction, maxDistance, Filter(layerMask, triggers, ignore),
                     ScratchHits());
    return ToBuffer(ScratchHits(), results);
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                          RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                          QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    ProxyHit hit;
    if (w == nullptr ||
        !w->CapsuleCast(point1, point2, radius, direction, maxDistance, Filter(layerMask, triggers, ignore),
                        hit) ||
        hit.collider->owner == nullptr)
        return false;
    hitInfo = ToHit(hit);
    return true;
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hitInfo,
                      Quaternion orientation, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    ProxyHit hit;
    if (w == nullptr ||
        !w->BoxCast(center, halfExtents, direction, orientation, maxDistance,
                    Filter(layerMask, triggers, ignore), hit) ||
        hit.collider->owner == nullptr)
        return false;
    hitInfo = ToHit(hit);
    return true;
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            Quaternion orientation, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return {};
    w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance,
                  Filter(layerMask, triggers, ignore), ScratchHits());
    return ToHits(ScratchHits());
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers, IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return {};
    w->OverlapSphere(position, radius, Filter(layerMask, triggers, ignore), ScratchColliders());
    return ToColliders(ScratchColliders());
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int32_t layerMask, QueryTriggerInteraction triggers,
                                   IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return 0;
    w->OverlapSphere(position, radius, Filter(layerMask, triggers, ignore), ScratchColliders());
    return ToBuffer(ScratchColliders(), results);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int32_t layerMask, QueryTriggerInteraction triggers,
                                           IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return {};
    w->OverlapBox(center, halfExtents, orientation, Filter(layerMask, triggers, ignore), ScratchColliders());
    return ToColliders(ScratchColliders());
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, int32_t layerMask, QueryTriggerInteraction triggers,
                                IgnoredColliders ignore)
{
    PhysicsWorldImpl* w = World();
    if (w == nullptr)
        return 0;
    w->OverlapBox(center, halfExtents, orientation, Filter(layerMask, triggers, ignore), ScratchColliders());
    return ToBuffer(ScratchColliders(), results);
}

} // namespace Engine
