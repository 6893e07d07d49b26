/*
 * Keeps a renderer's material slots and decides whether a camera sees it. A slot holds either a
 * shared material or this renderer's own instance, and its flag tells GetMaterial whether a copy
 * is still due. For visibility, IsVisibleTo checks the enabled state, the layer and the
 * level-of-detail group, then asks WorldBounds, which carries the box from LocalBounds through the
 * matrix of BoundsSpace. Subclasses override those two methods, so both must speak of the same
 * space. RegisterRenderingComponents ties the type names used in content to the classes.
 */
#include "engine/rendering/Renderer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/RefSlot.h"
#include "engine/camera/Camera.h"
#include "engine/rendering/LODGroup.h"
#include "engine/rendering/Light.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/ParentConstraint.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <string>

namespace Engine
{

std::shared_ptr<Material> Renderer::GetSharedMaterial() const
{
    return GetSharedMaterial(0);
}

std::shared_ptr<Material> Renderer::GetSharedMaterial(std::size_t index) const
{
    // After GetMaterial has copied a slot, this returns the copy, since the slot no longer holds
    // the shared material.
    return index < slots_.size() ? slots_[index].material : nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (slots_.empty())
        slots_.emplace_back();
    // Slot 0 loses any instance it held, and later slots stay. The false flag makes the next
    // GetMaterial copy again.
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
    // The true flag makes GetMaterial hand out this very object instead of a copy.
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
    // When the visitor leaves the names of filled slots as they were, the slots stay untouched, so
    // the renderer's own instances survive the pass.
    bool same = names.size() == slots_.size();
    for (std::size_t i = 0; same && i < names.size(); ++i)
        same = slots_[i].material && slots_[i].material->name == names[i];
    if (same)
        return;
    slots_.clear();
    for (const std::string& n : names)
        slots_.push_back({MaterialLibrary::Get(n), false});
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local)
{
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Extents of a box turned by the matrix: the absolute matrix applied to the extents.
    const Vector3 x = m.MultiplyVector({e.x, 0.0f, 0.0f});
    const Vector3 y = m.MultiplyVector({0.0f, e.y, 0.0f});
    const Vector3 z = m.MultiplyVector({0.0f, 0.0f, e.z});
    Bounds b;
    b.center = c;
    // Each axis adds the size of its share, so the box covers every corner whatever its signs.
    // Extents (1, 1, 0) turned 45 degrees about z become about (1.41, 1.41, 0).
    b.extents = {std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x),
                 std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
                 std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
    return b;
}

LODGroup* Renderer::GetLODGroup() const
{
    return lodGroup_.Get();
}

const Transform* Renderer::BoundsSpace() const
{
    return GetTransform();
}

Bounds Renderer::WorldBounds() const
{
    return TransformBounds(BoundsSpace()->LocalToWorldMatrix(), LocalBounds());
}

bool Renderer::IsVisible() const
{
    const Camera* camera = Camera::Main();
    return camera && IsVisibleTo(*camera);
}

bool Renderer::IsVisibleTo(const Camera& camera) const
{
    if (!IsActiveAndEnabled())
        return false;
    const int layer = GetSceneObject()->GetLayer();
    // The range is checked first because shifting by a negative count, or by 32 or more, is
    // undefined.
    if (layer < 0 || layer > 31 || (camera.cullingMask & (int32_t{1} << layer)) == 0)
        return false;
    // A disabled group hides nothing; the renderer then depends on the other tests.
    if (const LODGroup* group = lodGroup_.Get();
        group && group->IsActiveAndEnabled() && !group->Shows(*this, camera))
        return false;
    const Bounds b = WorldBounds();
    return camera.SeesBounds(b.center, b.extents);
}

Bounds MeshRenderer::LocalBounds() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh ? filter->sharedMesh->bounds : Bounds{};
}

Bounds SkinnedMeshRenderer::LocalBounds() const
{
    if (localBounds.extents != Vector3::Zero())
        return localBounds;
    return sharedMesh ? sharedMesh->bounds : Bounds{};
}

const Transform* SkinnedMeshRenderer::BoundsSpace() const
{
    // Bones can carry the mesh away from the renderer's own transform, so the box follows the root
    // bone.
    const Transform* root = rootBone.Get();
    return root ? root : GetTransform();
}

void SkinnedMeshRenderer::Fields(FieldVisitor& f)
{
    // Without this call the materials of a skinned renderer would not be visited.
    Renderer::Fields(f);
    f.Field("bones", bones);
    f.Field("rootBone", rootBone);
    f.Field("quality", quality);
}

void RegisterRenderingComponents()
{
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<LODGroup>("LODGroup");
    ComponentRegistry::Register<ParentConstraint>("ParentConstraint");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
}

} // namespace Engine
