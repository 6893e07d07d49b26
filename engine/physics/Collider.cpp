#include "engine/physics/Collider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"

namespace Engine
{

Collider::~Collider()
{
    // Engine teardown drops objects without hooks: leave quietly, the other sides may be gone.
    if (proxy_ != nullptr && world_ != nullptr)
    {
        world_->Unregister(this);
        world_->Impl().DestroyCollider(proxy_, false);
    }
    proxy_ = nullptr;
}

void Collider::SetIsTrigger(bool trigger)
{
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    Refresh();
}

void Collider::SetSharedMaterial(const PhysicMaterial& material)
{
    material_ = material;
    if (proxy_ != nullptr)
    {
        proxy_->material = {material.dynamicFriction, material.staticFriction, material.bounciness,
                            material.frictionCombine, material.bounceCombine};
    }
}

Bounds Collider::GetBounds() const
{
    if (proxy_ == nullptr || world_ == nullptr)
        return Bounds(GetTransform()->Position(), Vector3::Zero());
    Vector3 mn, mx;
    world_->Impl().ColliderAabb(*proxy_, mn, mx);
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const
{
    if (proxy_ == nullptr || world_ == nullptr)
        return position;
    return world_->Impl().ClosestPoint(*proxy_, position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const
{
    if (proxy_ == nullptr || world_ == nullptr)
        return false;
    ProxyHit hit;
    if (!world_->Impl().RaycastCollider(*proxy_, ray.Origin(), ray.Direction(), maxDistance, hit))
        return false;
    hitInfo.point = FromBt(hit.point);
    hitInfo.normal = FromBt(hit.normal);
    hitInfo.distance = hit.distance;
    hitInfo.collider = const_cast<Collider*>(this);
    hitInfo.rigidbody = body_;
    hitInfo.triangleIndex = hit.triangleIndex;
    hitInfo.textureCoord = hit.textureCoord;
    return true;
}

void Collider::OnActivated()
{
    Attach();
}

void Collider::OnDeactivated()
{
    Detach();
}

void Collider::OnDestroyed()
{
    Detach();
}

void Collider::Fields(FieldVisitor& f)
{
    f.Field("isTrigger", isTrigger_);
    f.Field("material", material_);
}

void Collider::Refresh()
{
    if (proxy_ == nullptr)
        return;
    Detach();
    Attach();
}

void Collider::Attach()
{
    PhysicsWorld* world = PhysicsWorld::Current();
    if (proxy_ != nullptr || world == nullptr || !IsActiveAndEnabled())
        return;
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    if (body != nullptr && body->Proxy() == nullptr)
        body = nullptr;
    ShapeDesc desc;
    Describe(desc);
    if (desc.type == ShapeType::Mesh && !desc.mesh)
        return;
    Transform* t = GetTransform();
    desc.scale = t->LossyScale();
    SurfaceMaterial material{material_.dynamicFriction, material_.staticFriction, material_.bounciness,
                             material_.frictionCombine, material_.bounceCombine};
    lastPosition_ = t->Position();
    lastRotation_ = t->Rotation();
    lastLayer_ = GetSceneObject()->GetLayer();
    proxy_ =
        world->Impl().CreateCollider(this, desc, lastLayer_, isTrigger_, material,
                                     body != nullptr ? body->Proxy() : nullptr, lastPosition_, lastRotation_);
    if (proxy_ == nullptr)
    {
        Log::Warning("Collider on " + GetName() + " has no usable shape");
        return;
    }
    world_ = world;
    body_ = body;
    world->Register(this);
}

void Collider::Detach()
{
    if (proxy_ == nullptr || world_ == nullptr)
        return;
    PhysicsWorld* world = world_;
    ColliderProxy* proxy = proxy_;
    world->Unregister(this);
    proxy_ = nullptr;
    body_ = nullptr;
    world_ = nullptr;
    // Exits go out from here, while this collider still exists.
    proxy->owner = this;
    world->Impl().DestroyCollider(proxy);
}

} // namespace Engine
