#pragma once
// Internal: helpers shared by the PhysicsWorldImpl sources (broadphase groups, pair keys, proxy lookup).
#include "engine/physics/PhysicsWorldImpl.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace Engine::PhysicsWorldDetail
{
// Broadphase groups; the fine rules live in PhysicsWorldImpl::NeedsCollision.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupFollower = 8;
constexpr int kGroupStaticTrigger = 16;
constexpr int kGroupAll = 31;

inline uint64_t PairKey(uint32_t a, uint32_t b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

inline ColliderProxy* ResolveObject(const btCollisionObject* object, int childIndex)
{
    if (object == nullptr)
        return nullptr;
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Collider))
        return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Body))
    {
        auto* body = static_cast<BodyProxy*>(object->getUserPointer());
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size())
            return body->children[static_cast<size_t>(childIndex)];
        if (body->children.size() == 1)
            return body->children[0];
    }
    return nullptr;
}

// A body pairs on its own object's layer, a collider object on its collider's.
inline int LayerOfObject(const btCollisionObject* object)
{
    if (object->getUserIndex() == static_cast<int>(ObjectKind::Body))
        return static_cast<const BodyProxy*>(object->getUserPointer())->layer;
    return static_cast<const ColliderProxy*>(object->getUserPointer())->layer;
}

inline Vector3 AbsScale(Vector3 s)
{
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Whether a sphere touches any triangle of a mesh at the mesh's pose.
bool SphereOverlapsMesh(const ColliderProxy& mesh, const btTransform& meshPose, const btVector3& center,
                        float radius);
// A sphere swept against a mesh it does not start in: exact, where Bullet's triangle-by-triangle
// conservative advancement costs tens of microseconds per cast.
bool SweepSphereMesh(ColliderProxy& mesh, const btTransform& meshPose, const btVector3& from,
                     const btVector3& direction, float length, float radius, ProxyHit& hit);

} // namespace Engine::PhysicsWorldDetail
