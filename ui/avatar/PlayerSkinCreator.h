#pragma once
// The avatar builder of a character (on a child of it), on the battle server and on every client: it
// has the combiner build the avatar from the role and the clothes, then fits it to the character:
// parented and zeroed, effect anchors to the effect spawner, the footprint painter's settings, the
// attack and catch areas moved under the character (inactive) as its lists, the ragdoll master bound
// to the walker and snapped, the movement tuning "PlayerConfigData_" + the character kind, and for the
// local player only the character sounds. Every asset loaded for the avatars stays in the builder's
// cache until the builder goes, then is released in order.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/character/CharacterServices.h"
#include "ui/avatar/CombineSkinnedMgr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class FieldVisitor;
class RagdollMaster;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

class PlayerConfigData;

// The character's effect spawner takes the avatar's effect anchors through this; without one on the
// builder's object the anchors are skipped.
class IAvatarEffectAnchors
{
public:
    virtual ~IAvatarEffectAnchors() = default;
    // Each build first: anchors found on the avatar it replaces (bones, ragdoll master) are forgotten.
    virtual void ForgetAvatarAnchors() = 0;
    // Empty addresses leave the spawner's own.
    virtual void SetGhostAttackEffects(const std::string& left, const std::string& right,
                                       const std::string& both) = 0;
    virtual void SetBottomBone(Engine::Transform* bone) = 0;
    virtual void SetMonsterHorn(const std::string& effect, Engine::Transform* anchor) = 0;
};

class PlayerSkinCreator : public Engine::Component, public IAvatarBuilder, public IAvatarAssetOwner
{
public:
    Engine::Ref<Engine::SceneObject> avatar;
    bool useClothSystem = true;
    Engine::Ref<Engine::RagdollMaster> relateRagdoll;
    bool useRagdoll = true;
    bool overridePlayerSkinData = false;
    std::string overrideTypeName;

    // ---------------- IAvatarBuilder ----------------
    void GenerateCustomAvatar(uint32_t roleId, const std::vector<uint32_t>* clothes, std::string& skinType,
                              bool isLocalPlayer) override;
    void AddCacheAsset(const std::string& name, bool found) override;

    // ---------------- IAvatarAssetOwner ----------------
    void AddCacheAsste(const std::string& name, AvatarAsset asset) override;

    void GenerateCustomAvatar(const PlayerSkin& skinData, bool isLocalPlayer);
    // A preview: the avatar only, not kept in `avatar`, not fitted to a character.
    Engine::SceneObject* GenerateCustomAvatarInEditor(uint32_t roleId, const std::vector<uint32_t>* clothes);
    // The twelve clips of the tuning asset that are set replace the registered sounds of their types.
    static void UpdateSoundManager(const PlayerConfigData* config);

    // The tuning asset's address for a skeleton address.
    std::string TuningAddress(const std::string& skeletonName) const;

    const std::vector<AvatarAsset>& CachedAssets() const { return _cacheAssets; }
    int32_t Builds() const { return _builds; }

    void OnCreated() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

private:
    void BuildWithoutClothSystem();
    void BindRagdoll(class AdvancedWalkerController* walker, Engine::SceneObject& body);
    void ApplyTuning(AdvancedWalkerController* walker, const std::string& address, bool isLocalPlayer);

    std::vector<AvatarAsset> _cacheAssets;
    int32_t _builds = 0;
};

// "PlayerSkinCreator", "PlayerEffectSpawn", "PlayerSkinChanger", "AvatarLODInfo", "CharacterRelateEffect",
// "TemplateReference", "RagdollMaster" and "RagdollBehaviour" (the avatar templates carry the ragdoll).
void RegisterAvatarComponents();

} // namespace Wobbly
