#pragma once
#include "engine/physics/Collider.h"

namespace Engine
{

class BoxCollider : public Collider
{
public:
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

    void Fields(FieldVisitor& f);

protected:
    void Describe(ShapeDesc& desc) const override;

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace Engine
