#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsProxies.h"

namespace Engine
{

void CapsuleCollider::SetCenter(Vector3 center)
{
    center_ = center;
    Refresh();
}

void CapsuleCollider::SetRadius(float radius)
{
    radius_ = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height)
{
    height_ = height;
    Refresh();
}

void CapsuleCollider::SetDirection(int direction)
{
    direction_ = direction;
    Refresh();
}

void CapsuleCollider::Fields(FieldVisitor& f)
{
    Collider::Fields(f);
    f.Field("center", center_);
    f.Field("radius", radius_);
    f.Field("height", height_);
    f.Field("direction", direction_);
}

void CapsuleCollider::Describe(ShapeDesc& desc) const
{
    desc.type = ShapeType::Capsule;
    desc.center = center_;
    desc.radius = radius_;
    desc.height = height_;
    desc.direction = direction_;
}

} // namespace Engine
