#pragma once
// Headless renderers: a component that shows its scene object with a list of materials. Its enabled flag
// is the component's. Materials follow the shared/instance rule gear relies on: the shared materials come
// from content (one asset for every renderer naming it); `GetMaterial` gives this renderer its own copy on
// first use, so a write there changes this renderer only, while a write to the shared material changes
// every renderer still using it.
//
// Visibility is for the main camera: a renderer is visible while it is enabled on an active object, on
// a layer the camera draws, its world bounds touch the camera's view and, in a level-of-detail group,
// it belongs to a level the group shows.
#include "engine/math/Bounds.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class Camera;
class LODGroup;
class Transform;

class Renderer : public Component
{
public:
    // What it shows, in world space.
    virtual Bounds WorldBounds() const;
    bool IsVisible() const;
    bool IsVisibleTo(const Camera& camera) const;
    // The level-of-detail group that lists this renderer, or null.
    LODGroup* GetLODGroup() const;

    // Slot 0, shared; null when the renderer has no material.
    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance of slot 0, copied from the shared material on first use; null when
    // the renderer has no material.
    std::shared_ptr<Material> GetMaterial();
    // Makes `material` this renderer's instance of slot 0 as it is (renderers given one instance share it).
    void SetMaterial(std::shared_ptr<Material> material);

    std::size_t MaterialCount() const { return slots_.size(); }
    std::shared_ptr<Material> GetSharedMaterial(std::size_t index) const;
    std::shared_ptr<Material> GetMaterial(std::size_t index);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Stored as the materials' names.
    void Fields(FieldVisitor& f);

protected:
    // Bounds in the space of `BoundsSpace()` (the renderer's own transform unless told otherwise).
    virtual Bounds LocalBounds() const { return {}; }
    virtual const Transform* BoundsSpace() const;

private:
    friend class LODGroup;
    Ref<LODGroup> lodGroup_;
    struct Slot
    {
        std::shared_ptr<Material> material;
        bool instance = false;
    };
    std::vector<Slot> slots_;
};

// The mesh a MeshRenderer on the same object shows.
class MeshFilter final : public Component
{
public:
    std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer final : public Renderer
{
protected:
    Bounds LocalBounds() const override;
};

// Vertices per bone count that may move a vertex.
enum class SkinQuality : int32_t
{
    Auto = 0,
    Bone1 = 1,
    Bone2 = 2,
    Bone4 = 4,
};

// A mesh moved by bones. `bones[i]` is the transform of the mesh's bone i (entries may be empty);
// bounds are read in the root bone's space when there is one.
class SkinnedMeshRenderer final : public Renderer
{
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    SkinQuality quality = SkinQuality::Auto;
    // Used when its size is not zero, else the mesh's bounds.
    Bounds localBounds;

    void Fields(FieldVisitor& f);

protected:
    Bounds LocalBounds() const override;
    const Transform* BoundsSpace() const override;
};

// A box in a matrix's space, as the box that holds it in the outer space.
Bounds TransformBounds(const Matrix4x4& matrix, const Bounds& local);

// "MeshRenderer", "SkinnedMeshRenderer", "MeshFilter", "SpriteRenderer", "LineRenderer", "Light",
// "LODGroup", "ParentConstraint", "ParticleSystem", "ParticleSystemRenderer".
void RegisterRenderingComponents();

} // namespace Engine
