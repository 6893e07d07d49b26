#pragma once
// The character's effect spawner, on the avatar builder's object: jump, landing, attack and hit puffs,
// the item effects, the ghost mark, the top player's horn and the race's sweat drops. Every instance
// comes from the gear factory's effect pool and goes back to it; the pool hands out nothing on a battle
// server (or before the battle controller exists), so there the kept instances stay empty and no
// template is even loaded.
//
// Each anchored kind resolves its anchor once (GetAttachTransform of its bone type) and keeps it; the
// avatar builder makes the spawner forget those anchors, the ragdoll master and the bottom and horn
// bones at each build, since they belong to the avatar that the build replaces.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "player/walker/WalkerHooks.h"
#include "ui/avatar/PlayerSkinCreator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine
{
class FieldVisitor;
class ObjectTemplate;
class RagdollMaster;
class SceneObject;
class Transform;
} // namespace Engine

namespace Wobbly
{

// Effect templates by address, loaded once where the pool hands out instances (never on a battle
// server); null for an empty address, elsewhere, or when the address holds none.
using EffectTemplateCache = std::map<std::string, std::shared_ptr<const Engine::ObjectTemplate>, std::less<>>;
const Engine::ObjectTemplate* PooledEffectTemplate(EffectTemplateCache& cache, const std::string& address);

class PlayerEffectSpawn : public Engine::Component, public IAvatarEffectAnchors
{
public:
    // 0..2 are muscle indices of the character's ragdoll master.
    enum class BoneType : int32_t
    {
        Hip = 0,
        RightUpperArm = 1,
        LeftUpperArm = 2,
        Root = -1,
        Bottom = 7,
    };

    // One kind with its own anchor: the template's address, the bone it sits on, the anchor found on
    // first use, whether the instance is parented to the anchor, and the current instance of the kinds
    // that can be removed.
    struct AnchoredEffect
    {
        std::string effect;
        BoneType boneType = BoneType::Root;
        Engine::Ref<Engine::Transform> transform;
        bool attach = false;
        Engine::Ref<Engine::SceneObject> instance;
    };

    static constexpr const char* kNoShockEffect = "角色电击特效未添加！！ ";
    static constexpr float kShockHeight = 1.8f;

    AnchoredEffect firstJump;
    AnchoredEffect secondJump;
    AnchoredEffect secondJumpF;
    AnchoredEffect land;
    AnchoredEffect jumpAttack;
    AnchoredEffect highJumpUp1;
    AnchoredEffect highJumpUp2;
    AnchoredEffect highJumpDown;
    AnchoredEffect speedUp;
    AnchoredEffect dash;
    AnchoredEffect hide;
    AnchoredEffect beAttackByGhost;
    AnchoredEffect invincible;
    AnchoredEffect iceCube;
    AnchoredEffect magnetLine;

    std::string beAttackEffect;
    std::string dinosaurThunderEffectGO;
    std::string cloudThunderEffectGO;
    std::string ducklingThunderEffectGO;
    std::string fishThunderEffectGO;
    std::string starThunderEffectGO;
    Engine::Ref<Engine::SceneObject> electricShockEffectInstance;

    std::string ghostAttackEffect_Left;
    std::string ghostAttackEffect_Right;
    std::string ghostAttackEffect_Both;
    Engine::Ref<Engine::SceneObject> ghostAttackEffectInstance;

    std::string monsterHornEffect;
    Engine::Ref<Engine::Transform> monsterHornEffectTransform;
    Engine::Ref<Engine::SceneObject> monsterHornEffectInstance;

    Engine::Ref<Engine::Transform> bottomBoneTransform;
    Engine::Ref<Engine::SceneObject> sweatingObject;
    std::string inkSkinMat;

    // Carried with the template and not read: the ghost attack shows nothing, hits spawn at the contact.
    int32_t ghostAttackEffectBoneType_1 = 0;
    int32_t ghostAttackEffectBoneType_2 = 0;
    int32_t ghostAttackEffectBoneType_3 = 0;
    Engine::Ref<Engine::Transform> ghostAttackEffectTransform;
    bool attachToTransformGAE = false;
    int32_t beAttackEffectBoneType = 0;
    Engine::Ref<Engine::Transform> beAttackEffectSpawnTransform;
    bool attachToTransformBA = false;

    // The spawner among a character's children, or null.
    static PlayerEffectSpawn* Of(Engine::SceneObject& character);

    const std::string& InkSkinMat() const { return inkSkinMat; }
    bool HasMagnetLine() const { return magnetLine.instance.Get() != nullptr; }

    // An instance of the template at the anchor's pose, parented to it when `attach` is set.
    Engine::SceneObject* SpawnEffect(const std::string& effect, Engine::Transform* anchor, bool attach);
    // An instance at a world position, identity rotation, no parent.
    Engine::SceneObject* SpawnEffect(const std::string& effect, Engine::Vector3 position);
    Engine::Transform* GetAttachTransform(BoneType boneType);

    void SpawnFirstJumpEffect();
    void SpawnSecondJumpEffect();
    void SpawnSecondJumpEffectF();
    void SpawnLandEffect();
    void SpawnJumpAttackEffect();
    void SpawnHighJumpUp1Effect();
    void SpawnHighJumpUp2Effect();
    void SpawnHighJumpUpDown();
    void DestroyHighJumpDownEffect();
    void SpawnSpeedUpEffect();
    void DestroySpeedUpEffect();
    void SpawnDashEffect();
    void DestroyDashEffect();
    void SpawnHideEffect();
    void DestroyHideEffect();
    void SpawnBeAttackByGhostEffect();
    void DestroyBeAttackByGhostEffect();
    void SpawnInvincibleEffect();
    void DestroyInvincibleEffect();
    void SpawnIceCubeEffect(float effectTime);
    void DestroyIceCubeEffect();
    void SpawnMagnetLineEffect(Engine::Vector3 position);
    void DestroyMagnetLineEffect();
    void SpawnMonsterHornEffect();
    void DestroyMonsterHornEffect();
    void SpawnBeAttackEffect(Engine::Vector3 contactPoint);
    void SpawnBumpIntoEffect(Engine::Vector3 contactPoint);
    // `roleType` is the character kind ("dinosaur", "cloud", "duckling", "fish", "star").
    void SpawnElectricShockEffect(const std::string& roleType);
    void DestroyElectricShockEffect();
    // An absent template only removes the current one.
    void SpawnSweatingObject(const std::string& effect, Engine::Vector3 position, Engine::Quaternion rotation,
                             Engine::Transform* parent);
    void DestroySweatingObject();
    void SpawnGhostAttackEffect(int32_t id);
    void DestroyGhostAttackEffect();

    // The walker's effect calls (the Spawn... and Destroy... entries of WalkerCall); others do nothing.
    void PlayWalkerEffect(WalkerCall effect, const WalkerCallArgs& args);

    // ---------------- IAvatarEffectAnchors ----------------
    void ForgetAvatarAnchors() override;
    void SetGhostAttackEffects(const std::string& left, const std::string& right,
                               const std::string& both) override;
    void SetBottomBone(Engine::Transform* bone) override;
    void SetMonsterHorn(const std::string& effect, Engine::Transform* anchor) override;

    void Fields(Engine::FieldVisitor& f);

private:
    const Engine::ObjectTemplate* TemplateOf(const std::string& effect);
    Engine::Transform* AnchorOf(AnchoredEffect& kind);
    Engine::SceneObject* SpawnAnchored(AnchoredEffect& kind);
    // Gives the kind's current instance back to the pool.
    static void Remove(Engine::Ref<Engine::SceneObject>& instance);
    void Replace(AnchoredEffect& kind);

    Engine::Ref<Engine::RagdollMaster> _ragdollMaster;
    EffectTemplateCache _templates;
};

} // namespace Wobbly
