#pragma once
// Static triangle geometry. On a body it follows the body without adding mass or dynamics. The mesh
// comes from a mesh asset named by `mesh` (see TriangleMeshAsset), loaded when the collider joins
// the world, or is handed in with SetSharedMesh. Colliders of one mesh at one scale share one
// collision tree.
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class MeshCollider : public Collider
{
public:
    const std::shared_ptr<const TriangleMesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    // The content address of the mesh asset; setting it loads the asset (null on failure, logged).
    const std::string& MeshAddress() const { return meshAddress_; }
    void SetMeshAddress(std::string_view address);

    void OnActivated() override;
    void OnDestroyed() override;
    void Fields(FieldVisitor& f);

protected:
    void Describe(ShapeDesc& desc) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
    std::string meshAddress_;
};

} // namespace Engine
