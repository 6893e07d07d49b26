#pragma once
// A capsule along one local axis (direction 0 X, 1 Y, 2 Z); height is the full length, caps included.
#include "engine/physics/Collider.h"

namespace Engine
{

class CapsuleCollider : public Collider
{
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int direction);

    void Fields(FieldVisitor& f);

protected:
    void Describe(ShapeDesc& desc) const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};

} // namespace Engine
