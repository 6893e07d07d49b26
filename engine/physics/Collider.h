#pragma once
// The base of every collider. A collider joins the physics world while it is enabled on an active
// object; it belongs to the nearest active Rigidbody on its object or above it (solid convex
// colliders compound onto that body), else it is static.
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace Engine
{

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;
struct ShapeDesc;

class Collider : public Component
{
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& SharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicMaterial& material);

    // The body this collider moves with, or none.
    Rigidbody* AttachedRigidbody() const { return body_; }
    // World-space bounds; empty at the object's position while not in the world.
    Bounds GetBounds() const;
    // The point of this collider nearest to `position` (the position itself when inside). Mesh
    // colliders return the position unchanged.
    Vector3 ClosestPoint(Vector3 position) const;
    // A ray against this collider alone, whatever its layer or trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    void Fields(FieldVisitor& f);

    ColliderProxy* Proxy() const { return proxy_; }

protected:
    virtual void Describe(ShapeDesc& desc) const = 0;
    // Rebuilds the shape after a size field changed.
    void Refresh();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void Attach();
    void Detach();

    bool isTrigger_ = false;
    PhysicMaterial material_;
    ColliderProxy* proxy_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    // What the world last saw of the object, to notice moves and layer changes.
    Vector3 lastPosition_;
    Quaternion lastRotation_;
    int lastLayer_ = 0;
};

} // namespace Engine
