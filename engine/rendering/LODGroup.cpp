#include "engine/rendering/LODGroup.h"

#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

LOD::LOD(float height, std::vector<Renderer*> levelRenderers) : screenRelativeTransitionHeight(height)
{
    for (Renderer* r : levelRenderers)
        renderers.emplace_back(r);
}

void LODGroup::SetLODs(std::vector<LOD> lods)
{
    for (LOD& lod : lods_)
        for (Ref<Renderer>& r : lod.renderers)
            if (Renderer* renderer = r.Get(); renderer && renderer->lodGroup_ == this)
                renderer->lodGroup_ = nullptr;
    float previous = Mathf::Infinity;
    for (LOD& lod : lods)
    {
        if (!std::isfinite(lod.screenRelativeTransitionHeight))
            lod.screenRelativeTransitionHeight = 0.0f;
        lod.screenRelativeTransitionHeight = Mathf::Clamp(lod.screenRelativeTransitionHeight, 0.0f, previous);
        lod.fadeTransitionWidth = Mathf::Clamp01(lod.fadeTransitionWidth);
        previous = lod.screenRelativeTransitionHeight;
        for (Ref<Renderer>& r : lod.renderers)
            if (Renderer* renderer = r.Get())
                renderer->lodGroup_ = this;
    }
    lods_ = std::move(lods);
}

void LODGroup::RecalculateBounds()
{
    bool any = false;
    Bounds all;
    for (const LOD& lod : lods_)
        for (const Ref<Renderer>& r : lod.renderers)
            if (const Renderer* renderer = r.Get())
            {
                const Bounds b = renderer->WorldBounds();
                if (!any)
                    all = b;
                else
                    all.Encapsulate(b);
                any = true;
            }
    if (!any)
        return;
    const Transform* t = GetTransform();
    localReferencePoint = t->InverseTransformPoint(all.center);
    const Vector3 scale = t->LossyScale();
    const float largestScale =
        Mathf::Max(std::fabs(scale.x), Mathf::Max(std::fabs(scale.y), std::fabs(scale.z)));
    const Vector3 s = all.Size();
    const float side = Mathf::Max(s.x, Mathf::Max(s.y, s.z));
    size = largestScale > 0.0f ? side / largestScale : side;
}

float LODGroup::RelativeHeight(const Camera& camera) const
{
    const Transform* t = GetTransform();
    const Vector3 scale = t->LossyScale();
    const float worldSize =
        size * Mathf::Max(std::fabs(scale.x), Mathf::Max(std::fabs(scale.y), std::fabs(scale.z)));
    if (camera.orthographic)
        return worldSize / (2.0f * Mathf::Max(camera.orthographicSize, 1e-6f));
    const float distance =
        Vector3::Distance(t->TransformPoint(localReferencePoint), camera.GetTransform()->Position());
    const float tanHalf = std::tan(Mathf::Clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    return worldSize / (2.0f * Mathf::Max(distance, 1e-6f) * tanHalf);
}

int32_t LODGroup::CurrentLevel(const Camera& camera) const
{
    if (forced_ >= 0 && forced_ < LodCount())
        return forced_;
    const float height = RelativeHeight(camera);
    for (int32_t i = 0; i < LodCount(); ++i)
        if (height >= lods_[static_cast<size_t>(i)].screenRelativeTransitionHeight)
            return i;
    return -1;
}

int32_t LODGroup::CurrentLevel() const
{
    const Camera* camera = Camera::Main();
    return camera ? CurrentLevel(*camera) : -1;
}

bool LODGroup::Shows(const Renderer& renderer, const Camera& camera) const
{
    const int32_t level = CurrentLevel(camera);
    if (level < 0)
        return false;
    auto lists = [&renderer](const LOD& lod)
    {
        return std::any_of(lod.renderers.begin(), lod.renderers.end(),
                           [&renderer](const Ref<Renderer>& r) { return r == &renderer; });
    };
    const LOD& current = lods_[static_cast<size_t>(level)];
    if (lists(current))
        return true;
    // The band at the bottom of the level fades the next one in.
    if (fadeMode != LODFadeMode::CrossFade || forced_ >= 0 || level + 1 >= LodCount() ||
        current.fadeTransitionWidth <= 0.0f)
        return false;
    const float top =
        level == 0 ? 1.0f : lods_[static_cast<size_t>(level - 1)].screenRelativeTransitionHeight;
    const float band = current.screenRelativeTransitionHeight +
                       current.fadeTransitionWidth * (top - current.screenRelativeTransitionHeight);
    return RelativeHeight(camera) < band && lists(lods_[static_cast<size_t>(level + 1)]);
}

void LODGroup::OnDestroyed()
{
    SetLODs({});
}

} // namespace Engine
