#include "engine/physics/SphereCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsProxies.h"

namespace Engine
{

void SphereCollider::SetCenter(Vector3 center)
{
    center_ = center;
    Refresh();
}

void SphereCollider::SetRadius(float radius)
{
    radius_ = radius;
    Refresh();
}

void SphereCollider::Fields(FieldVisitor& f)
{
    Collider::Fields(f);
    f.Field("center", center_);
    f.Field("radius", radius_);
}

void SphereCollider::Describe(ShapeDesc& desc) const
{
    desc.type = ShapeType::Sphere;
    desc.center = center_;
    desc.radius = radius_;
}

} // namespace Engine
