#pragma once
// Internal: the Bullet objects behind colliders and bodies. Included only by engine/physics
// sources; nothing outside this folder sees Bullet.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/TriangleMesh.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class Collider;
class Rigidbody;
struct BodyProxy;

inline btVector3 ToBt(Vector3 v)
{
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vector3 position, Quaternion rotation)
{
    return btTransform(ToBt(rotation), ToBt(position));
}

enum class ShapeType : uint8_t
{
    Box,
    Sphere,
    Capsule,
    Mesh,
};

struct ShapeDesc
{
    ShapeType type = ShapeType::Box;
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    // Capsule axis: 0 X, 1 Y, 2 Z.
    int direction = 1;
    std::shared_ptr<const TriangleMesh> mesh;
    // The object's world scale; sizes and the centre are scaled by it.
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// What a Bullet collision object stands for; stored in its user index.
enum class ObjectKind : int
{
    Collider = 1,
    Body = 2,
};

struct SurfaceMaterial
{
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// One collision tree over a mesh at one scale, shared by every collider of both.
struct SharedMeshShape
{
    std::shared_ptr<const TriangleMesh> mesh;
    btVector3 scale{1, 1, 1};
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct ColliderProxy
{
    Collider* owner = nullptr;
    // Creation order; the stable key of pair and hit ordering.
    uint32_t id = 0;
    int layer = 0;
    bool trigger = false;
    SurfaceMaterial material;
    ShapeDesc desc;
    // Meshes share theirs with the other colliders of the same mesh and scale.
    std::shared_ptr<btCollisionShape> shape;
    // The body this collider is attached to; the collider's pose relative to it is `offset`.
    // Without a body `offset` is the shape's world pose.
    BodyProxy* body = nullptr;
    btTransform offset = btTransform::getIdentity();
    // Index in the body's compound for solid convex colliders on a body, else -1.
    int childIndex = -1;
    // Own collision object: static colliders, and triggers and meshes that follow a body.
    std::unique_ptr<btCollisionObject> object;
    // A static collider that changed is awake for the next step, so that resting bodies see it.
    bool awake = false;
};

struct BodyProxy
{
    Rigidbody* owner = nullptr;
    uint32_t id = 0;
    int layer = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;
    std::vector<ColliderProxy*> followers;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool kinematic = false;
    bool useGravity = true;
    int constraints = 0;
    int detectionMode = 0;
    bool inWorld = false;

    // Linear velocity going into the last step: the approach speed contacts report.
    btVector3 velocityBefore{0, 0, 0};

    // Impulses and velocity changes added since the last step, applied at the next one.
    btVector3 pendingLinear{0, 0, 0};
    btVector3 pendingAngular{0, 0, 0};
    // Linear speed limit at the start of each step (0: none).
    float maxLinearSpeed = 0.0f;

    // Pending kinematic target, applied at the next step.
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();
};

} // namespace Engine
