#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsProxies.h"

namespace Engine
{

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh)
{
    mesh_ = std::move(mesh);
    if (Proxy() != nullptr)
        Refresh();
    else if (IsActiveAndEnabled())
        OnActivated();
}

void MeshCollider::Describe(ShapeDesc& desc) const
{
    desc.type = ShapeType::Mesh;
    desc.mesh = mesh_;
}

} // namespace Engine
