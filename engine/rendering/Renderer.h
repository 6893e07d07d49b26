#pragma once
// Headless renderers: a component that shows its scene object with a list of materials. Its enabled flag
// is the component's. Materials follow the shared/instance rule gear relies on: the shared materials come
// from content (one asset for every renderer naming it); `GetMaterial` gives this renderer its own copy on
// first use, so a write there changes this renderer only, while a write to the shared material changes
// every renderer still using it.
#include "engine/rendering/Material.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Engine
{

class Renderer : public Component
{
public:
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

private:
    struct Slot
    {
        std::shared_ptr<Material> material;
        bool instance = false;
    };
    std::vector<Slot> slots_;
};

class MeshRenderer final : public Renderer
{
};

class SkinnedMeshRenderer final : public Renderer
{
};

// "MeshRenderer", "SkinnedMeshRenderer", "LineRenderer".
void RegisterRenderingComponents();

} // namespace Engine
