#pragma once
// Static triangle geometry. On a body it follows the body without adding mass or dynamics.
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

namespace Engine
{

class MeshCollider : public Collider
{
public:
    const std::shared_ptr<const TriangleMesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);

protected:
    void Describe(ShapeDesc& desc) const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

} // namespace Engine
