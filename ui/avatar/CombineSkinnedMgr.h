#pragma once
// Avatar assembly from the role and equipment tables: a skeleton of the role, one skinned part per
// equipment re-bound onto the skeleton's bones by name, body and mask textures, an optional collider
// group (lobby builds) and the role's animator controller. In battle each part with level children
// ("lod2", "lod3" in any letter case) becomes a four-level group on the skeleton; in the lobby only its
// first level stays. Nothing here needs a picture, a font or a window: the battle server builds its
// bots the same way.
//
// Every asset loaded for an avatar is handed over for release: to the builder when there is one (it
// releases them when it goes), else to AvatarCollector (released on the next lobby load). Animator
// controllers stay cached for the process.
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
class AnimatorController;
class SceneObject;
class SkinnedMeshRenderer;
class Renderer;
struct LOD;
} // namespace Engine

namespace Wobbly
{

struct EquipmentInfo
{
    std::string Name;
    // Empty: none.
    std::string ColorTexture;
};

class PlayerSkin
{
public:
    std::string SkeletonName;
    std::vector<EquipmentInfo> Equipments;
    std::string MainTexture;
    std::string MaskTexture;
    Engine::Color MaskColor = Engine::Color::White();
    std::string AnimatorName;
    std::string Collider;
};

// One loaded asset to let go of later: a store load (its store address) and, for an instance made from
// it, the instance.
struct AvatarAsset
{
    std::string address;
    Engine::Ref<Engine::SceneObject> instance;

    // Destroys a live instance and drops the store load.
    void Release() const;
};

// What keeps the assets of one character's avatars (the builder).
class IAvatarAssetOwner
{
public:
    virtual ~IAvatarAssetOwner() = default;
    virtual void AddCacheAsste(const std::string& name, AvatarAsset asset) = 0;
};

class CombineSkinnedMgr
{
public:
    static constexpr int32_t COMBINE_TEXTURE_MAX = 512;
    static constexpr std::string_view COMBINE_DIFFUSE_TEXTURE = "_MainTex";
    static constexpr std::string_view kBaseMap = "_BaseMap";
    static constexpr std::string_view kMaskTex = "_MaskTex";
    static constexpr std::string_view kMaskColor = "_MaskColor";

    // The role built for an unknown role id (a participant's profile names the role).
    static uint32_t DefaultRoleId;

    static PlayerSkin GetPlayerSkin(uint32_t roleId, const std::vector<uint32_t>* equipmentIds,
                                    std::string& roleShortName, bool lobby);
    // Without a builder.
    static Engine::SceneObject* CreateAvatar(uint32_t roleId, const std::vector<uint32_t>* equipmentIds,
                                             Engine::SceneObject*& colliderGroup, bool lobby);
    static Engine::SceneObject* CreateAvatar(IAvatarAssetOwner* builder, const PlayerSkin& skin,
                                             Engine::SceneObject*& colliderGroup, bool lobby);
    static Engine::SceneObject* CreateAvatar(IAvatarAssetOwner* builder, const std::string& skeletonName,
                                             const std::vector<EquipmentInfo>& equipments, bool lobby);

    static Engine::SceneObject* CombineLODToObject(Engine::SceneObject& skeleton, Engine::SceneObject& first,
                                                   Engine::SceneObject* second, Engine::SceneObject* third,
                                                   bool keepNames);
    static void SkinnedMeshRenderersShareSkeleton(Engine::SceneObject& skeleton,
                                                  const std::vector<Engine::SkinnedMeshRenderer*>& renderers);
    // Merges the renderers into one skinned renderer on the skeleton (with `combine`, also their
    // sub-meshes and "_MainTex" textures, into one atlas material).
    static void CombineObject(Engine::SceneObject& skeleton, const std::vector<Engine::SkinnedMeshRenderer*>& renderers,
                              bool combine);
    static std::shared_ptr<const Engine::AnimatorController> GetCachedAnimator(const std::string& address);
    // The level's present renderers, then `extra` when present.
    static std::vector<Engine::Renderer*> BuildLodRenderers(const Engine::LOD& level, Engine::Renderer* extra);
    static void TrySetParentNull(Engine::SceneObject* object);
    static void DestroyAvatar(Engine::SceneObject* avatar);

    // The loaded controllers (tests).
    static size_t CachedAnimatorCount();

private:
    static void HandOver(IAvatarAssetOwner* builder, const std::string& name, AvatarAsset asset);
};

} // namespace Wobbly
