#include "engine/rendering/Renderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/rendering/LineRenderer.h"

#include <string>

namespace Engine
{

std::shared_ptr<Material> Renderer::GetSharedMaterial() const
{
    return GetSharedMaterial(0);
}

std::shared_ptr<Material> Renderer::GetSharedMaterial(std::size_t index) const
{
    return index < slots_.size() ? slots_[index].material : nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (slots_.empty())
        slots_.emplace_back();
    slots_[0] = {std::move(material), false};
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    return GetMaterial(0);
}

std::shared_ptr<Material> Renderer::GetMaterial(std::size_t index)
{
    if (index >= slots_.size() || !slots_[index].material)
        return nullptr;
    Slot& slot = slots_[index];
    if (!slot.instance)
    {
        slot.material = std::make_shared<Material>(*slot.material);
        slot.instance = true;
    }
    return slot.material;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material)
{
    if (slots_.empty())
        slots_.emplace_back();
    slots_[0] = {std::move(material), true};
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    slots_.clear();
    for (auto& m : materials)
        slots_.push_back({std::move(m), false});
}

void Renderer::Fields(FieldVisitor& f)
{
    std::vector<std::string> names;
    for (const Slot& s : slots_)
        names.push_back(s.material ? s.material->name : std::string());
    f.Field("materials", names);
    bool same = names.size() == slots_.size();
    for (std::size_t i = 0; same && i < names.size(); ++i)
        same = slots_[i].material && slots_[i].material->name == names[i];
    if (same)
        return;
    slots_.clear();
    for (const std::string& n : names)
        slots_.push_back({MaterialLibrary::Get(n), false});
}

void RegisterRenderingComponents()
{
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
}

} // namespace Engine
