#pragma once
// Levels of detail: a group lists levels from the most detailed, each shown from a height on the
// screen (the group's size over the view's height at its distance) down to the next level's; below
// the last level the group shows nothing. With cross-fading, the band at the bottom of a level that
// its fade width marks (a fraction of the level's range) shows the next level too.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{

class Camera;
class Renderer;

struct LOD
{
    LOD() = default;
    LOD(float height, std::vector<Renderer*> levelRenderers);

    // Shown from this fraction of the screen height up.
    float screenRelativeTransitionHeight = 0.0f;
    float fadeTransitionWidth = 0.0f;
    std::vector<Ref<Renderer>> renderers;
};

enum class LODFadeMode : int32_t
{
    None = 0,
    CrossFade = 1,
    SpeedTree = 2,
};

class LODGroup final : public Component
{
public:
    LODFadeMode fadeMode = LODFadeMode::None;
    bool animateCrossFading = false;
    // The group's centre in its object's space, and its size (the largest side) in world units before
    // the object's scale.
    Vector3 localReferencePoint;
    float size = 1.0f;

    // Heights are kept falling from level to level (a height above the one before is lowered to it).
    void SetLODs(std::vector<LOD> lods);
    const std::vector<LOD>& GetLODs() const { return lods_; }
    int32_t LodCount() const { return static_cast<int32_t>(lods_.size()); }
    // Centre and size from the bounds of the listed renderers.
    void RecalculateBounds();
    // -1 shows the level by height; 0.. always shows that level.
    void ForceLOD(int32_t index) { forced_ = index; }

    float RelativeHeight(const Camera& camera) const;
    // The level shown to the camera, or -1 when the group is culled.
    int32_t CurrentLevel(const Camera& camera) const;
    // The level shown to the main camera (-1 without one).
    int32_t CurrentLevel() const;
    bool Shows(const Renderer& renderer, const Camera& camera) const;

    void OnDestroyed() override;

private:
    std::vector<LOD> lods_;
    int32_t forced_ = -1;
};

} // namespace Engine
