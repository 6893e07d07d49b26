#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{

class SphereCollider : public Collider
{
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void Fields(FieldVisitor& f);

protected:
    void Describe(ShapeDesc& desc) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace Engine
