#include "engine/physics/MeshCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/TriangleMeshAsset.h"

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

void MeshCollider::SetMeshAddress(std::string_view address)
{
    meshAddress_ = std::string(address);
    SetSharedMesh(meshAddress_.empty() ? nullptr : TriangleMeshAsset::Load(meshAddress_));
}

void MeshCollider::OnActivated()
{
    // A mesh named by the file's field is loaded when first needed.
    if (!mesh_ && !meshAddress_.empty())
        mesh_ = TriangleMeshAsset::Load(meshAddress_);
    Collider::OnActivated();
}

void MeshCollider::OnDestroyed()
{
    Collider::OnDestroyed();
    // The object's memory may outlive this hook; the mesh need not.
    mesh_.reset();
}

void MeshCollider::Fields(FieldVisitor& f)
{
    Collider::Fields(f);
    f.Field("mesh", meshAddress_);
}

void MeshCollider::Describe(ShapeDesc& desc) const
{
    desc.type = ShapeType::Mesh;
    desc.mesh = mesh_;
}

} // namespace Engine
