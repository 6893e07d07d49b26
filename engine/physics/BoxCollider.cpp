#include "engine/physics/BoxCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsProxies.h"

namespace Engine
{

void BoxCollider::SetCenter(Vector3 center)
{
    center_ = center;
    Refresh();
}

void BoxCollider::SetSize(Vector3 size)
{
    size_ = size;
    Refresh();
}

void BoxCollider::Fields(FieldVisitor& f)
{
    Collider::Fields(f);
    f.Field("center", center_);
    f.Field("size", size_);
}

void BoxCollider::Describe(ShapeDesc& desc) const
{
    desc.type = ShapeType::Box;
    desc.center = center_;
    desc.size = size_;
}

} // namespace Engine
