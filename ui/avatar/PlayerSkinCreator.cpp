/*
 * Turns a role and its clothes into the avatar a character wears, and keeps a record of the loaded
 * assets until the component is destroyed. A build drops the old avatar first, creates the new
 * one, then hands its parts to the effect spawner, the character and the walker, and ends with the
 * tuning asset and, for the local player, the sounds. With the cloth system off, the object's
 * first child serves as the avatar and only meshes, tuning and ragdoll are wired. Steps that read
 * the avatar's build data must run before that data is destroyed at the end of the build.
 */
#include "ui/avatar/PlayerSkinCreator.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/audio/AudioClip.h"
#include "engine/ragdoll/RagdollBehaviour.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/SoundManager.h"
#include "framework/loading/ResourceLoader.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/PlayerConfigData.h"
#include "player/walker/TriggerArea.h"
#include "ui/avatar/AvatarParts.h"
#include "ui/avatar/PlayerEffectSpawn.h"
#include "ui/effects/GroundPaint.h"

namespace Wobbly
{

namespace
{
bool IsDedicatedServer()
{
    return Corvid::Network::NetworkBehaviorAdapter::RuntimeType == RuntimeType::server;
}
} // namespace

// Adopts the first child only when the cloth system is off; otherwise `avatar` stays as it is
// until a build fills it. BuildWithoutClothSystem repeats the lookup for a child that was added
// later.
void PlayerSkinCreator::OnCreated()
{
    if (!useClothSystem && GetTransform()->ChildCount() > 0)
        avatar = GetTransform()->GetChild(0)->GetSceneObject();
}

void PlayerSkinCreator::OnDestroyed()
{
    for (const AvatarAsset& asset : _cacheAssets)
        asset.Release();
    // Emptying the list keeps a second call from releasing the same entries again.
    _cacheAssets.clear();
}

// The name plays no part in storage, and nothing is merged: the same address loaded by two builds
// takes two entries, and each is released once.
void PlayerSkinCreator::AddCacheAsste(const std::string& name, AvatarAsset asset)
{
    (void)name;
    _cacheAssets.push_back(std::move(asset));
}

void PlayerSkinCreator::AddCacheAsset(const std::string& name, bool found)
{
    // The character's own loads (textures, materials) by address; one not found has nothing to release.
    AddCacheAsste(name, {found ? FrameWork::ResourceLoader::Resolve(name) : std::string(), {}});
}

// The override counts only when the flag is set and the name is not empty. With the flag on and
// the name "dinosaur" the result is the prefix followed by "dinosaur"; with the flag on and no
// name, the kind is still derived from the skeleton.
std::string PlayerSkinCreator::TuningAddress(const std::string& skeletonName) const
{
    std::string address(PlayerConfigData::kAssetPrefix);
    if (overridePlayerSkinData && !overrideTypeName.empty())
        address += overrideTypeName;
    else
        address += PlayerConfigData::CharacterTypeOfRig(skeletonName);
    return address;
}

void PlayerSkinCreator::GenerateCustomAvatar(uint32_t roleId, const std::vector<uint32_t>* clothes,
                                             std::string& skinType, bool isLocalPlayer)
{
    const PlayerSkin skin = CombineSkinnedMgr::GetPlayerSkin(roleId, clothes, skinType, false);
    // A dedicated server has no local player: it never touches sounds.
    GenerateCustomAvatar(skin, isLocalPlayer && !IsDedicatedServer());
}

void PlayerSkinCreator::GenerateCustomAvatar(const PlayerSkin& skinData, bool isLocalPlayer)
{
    // Counts calls, not successes: the path without cloth and a build that creates nothing are
    // included.
    ++_builds;
    // Comes before the old avatar is destroyed, so that the spawner is not left with anchors on
    // objects that are about to go.
    if (IAvatarEffectAnchors* spawner = GetComponent<IAvatarEffectAnchors>())
        spawner->ForgetAvatarAnchors();
    if (!useClothSystem)
    {
        // The avatar is already in the scene here, so the skin data and the local player flag are
        // not used on this path.
        BuildWithoutClothSystem();
        return;
    }
    if (Engine::SceneObject* old = avatar.Get())
    {
        // The ragdoll's object is destroyed separately, before the avatar, and both references are
        // cleared. If the creation below then returns null, the character is left without an
        // avatar rather than with the old one.
        if (Engine::RagdollMaster* master = relateRagdoll.Get())
            Engine::Object::Destroy(master->GetSceneObject());
        relateRagdoll = nullptr;
        CombineSkinnedMgr::DestroyAvatar(old);
        avatar = nullptr;
    }
    Engine::SceneObject* colliderGroup = nullptr;
    Engine::SceneObject* built = CombineSkinnedMgr::CreateAvatar(this, skinData, colliderGroup, false);
    if (built == nullptr)
        return;
    Engine::Transform* t = built->GetTransform();
    // The local position, rotation and scale are written after parenting, since they are relative
    // to the parent; the avatar then sits exactly on this object.
    t->SetParent(GetTransform(), false);
    t->SetLocalPosition(Engine::Vector3::Zero());
    t->SetLocalRotation(Engine::Quaternion::Identity());
    t->SetLocalScale(Engine::Vector3::One());

    CharacterRelateEffect* related = built->GetComponent<CharacterRelateEffect>();
    FrameWork::TemplateReference* references = built->GetComponent<FrameWork::TemplateReference>();
    if (IAvatarEffectAnchors* spawner = GetComponent<IAvatarEffectAnchors>())
    {
        if (related != nullptr)
        {
            spawner->SetGhostAttackEffects(related->shouGongji_Left, related->shouGongji_Right,
                                           related->shouGongji_Both);
            // A missing bone is skipped, so the spawner is not called with null for it.
            if (Engine::SceneObject* bone = related->bottomBone.Get())
                spawner->SetBottomBone(bone->GetTransform());
        }
        if (references != nullptr)
            spawner->SetMonsterHorn(references->GetTemplate("MonsterHorn"),
                                    references->GetTransformReference("Monster_horn"));
    }

    if (GroundPaint* painter = GetComponent<GroundPaint>())
    {
        // The painter on this object acts as the template and the avatar gets its own copy. That
        // copy belongs to the avatar, so every new avatar needs the settings copied again.
        GroundPaint* copy = built->AddComponent<GroundPaint>();
        copy->rendText = painter->rendText;
        copy->leftFootSplash = painter->leftFootSplash;
        copy->rightFootSplash = painter->rightFootSplash;
        copy->footPrintSize = painter->footPrintSize;
        copy->leftFootPrintTransform = painter->leftFootPrintTransform;
        copy->rightFootPrintTransform = painter->rightFootPrintTransform;
        copy->enableFootPrint = painter->enableFootPrint;
    }

    AdvancedWalkerController* walker = GetComponentInParent<AdvancedWalkerController>(true);
    if (related != nullptr && walker != nullptr)
    {
        if (PlayerBase* character = walker->GetComponent<PlayerBase>())
        {
            // Both lists go through the same steps: move under the character, Init if there is a
            // trigger, then switch off. Empty references are passed over here but stay in the
            // lists, so whoever reads the character's lists must expect them.
            for (auto* list : {&related->attackTriggerList, &related->catchTriggerList})
                for (const Engine::Ref<Engine::SceneObject>& area : *list)
                    if (Engine::SceneObject* object = area.Get())
                    {
                        object->GetTransform()->SetParent(character->GetTransform(), true);
                        if (TriggerArea* trigger = object->GetComponent<TriggerArea>())
                            trigger->Init();
                        object->SetActive(false);
                    }
            // Assigned before `related` is destroyed at the end of the build, because the lists
            // live in that component.
            character->playerAttackTrigger = related->attackTriggerList;
            character->playerCatchTrigger = related->catchTriggerList;
        }
    }
    avatar = built;
    BindRagdoll(walker, *built);
    if (walker != nullptr)
    {
        std::vector<Engine::Ref<Engine::Component>> meshes;
        for (Engine::SkinnedMeshRenderer* mesh : built->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(false))
            meshes.emplace_back(mesh);
        walker->SetSkinnedMeshRendererList(std::move(meshes));
    }
    // Runs even without a walker, because the local player's sounds are updated from the same
    // asset.
    ApplyTuning(walker, TuningAddress(skinData.SkeletonName), isLocalPlayer);
    // Data for the build only.
    if (related != nullptr)
        Engine::Object::DestroyImmediate(related);
    // Both components were read through raw pointers above, so their removal has to stay after the
    // last use.
    if (references != nullptr)
        Engine::Object::DestroyImmediate(references);
}

// Has three early ends: no ragdoll in the body changes nothing, a ragdoll that is not wanted is
// destroyed, and one without a walker is remembered in relateRagdoll but neither set up nor
// activated.
void PlayerSkinCreator::BindRagdoll(AdvancedWalkerController* walker, Engine::SceneObject& body)
{
    Engine::RagdollMaster* master = body.GetComponentInChildren<Engine::RagdollMaster>(true);
    if (master == nullptr)
        return;
    if (!useRagdoll)
    {
        Engine::Object::Destroy(master->GetSceneObject());
        return;
    }
    relateRagdoll = master;
    if (walker == nullptr)
        return;
    // The order matters: the walker knows the master before Setup, starts it after Setup, and the
    // muscles are snapped to their targets before the object is activated, so the ragdoll does not
    // begin in a stale pose.
    walker->SetRagdollMaster(master);
    master->Setup();
    walker->InitiateRagdollMaster();
    master->SnapMusclesToTargets();
    master->GetSceneObject()->SetActive(true);
}

// Only a successful load gets a cache entry. The walker is called either way and receives an empty
// pointer when the asset could not be loaded; the sound update simply returns in that case.
void PlayerSkinCreator::ApplyTuning(AdvancedWalkerController* walker, const std::string& address, bool isLocalPlayer)
{
    const std::string path = FrameWork::ResourceLoader::Resolve(address);
    std::shared_ptr<const PlayerConfigData> config = FrameWork::ResourceLoader::Load<PlayerConfigData>(address);
    if (config)
        AddCacheAsste(address, {path, {}});
    if (walker != nullptr)
        walker->SetupPlayerConfigData(config);
    if (isLocalPlayer)
        UpdateSoundManager(config.get());
}

void PlayerSkinCreator::BuildWithoutClothSystem()
{
    if (!avatar && GetTransform()->ChildCount() > 0)
        avatar = GetTransform()->GetChild(0)->GetSceneObject();
    AdvancedWalkerController* walker = GetComponentInParent<AdvancedWalkerController>(true);
    Engine::SceneObject* body = avatar.Get();
    // Unlike TuningAddress, this uses overrideTypeName without looking at overridePlayerSkinData,
    // and an empty name means "dinosaur".
    const std::string address = std::string(PlayerConfigData::kAssetPrefix) +
                                (overrideTypeName.empty() ? std::string("dinosaur") : overrideTypeName);
    std::shared_ptr<const PlayerConfigData> config = FrameWork::ResourceLoader::Load<PlayerConfigData>(address);
    if (config)
        AddCacheAsste(address, {FrameWork::ResourceLoader::Resolve(address), {}});
    if (walker != nullptr && body != nullptr)
    {
        std::vector<Engine::Ref<Engine::Component>> meshes;
        for (Engine::SkinnedMeshRenderer* mesh : body->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(false))
            meshes.emplace_back(mesh);
        walker->SetSkinnedMeshRendererList(std::move(meshes));
    }
    if (walker != nullptr)
        walker->SetupPlayerConfigData(config);
    // Here the ragdoll is bound after the tuning was handed over; the cloth build does it the
    // other way round.
    if (body != nullptr)
        BindRagdoll(walker, *body);
}

// The caller has to keep track of the result: nothing here remembers it or removes an earlier
// preview, so two calls leave two avatars under this object. May return null.
Engine::SceneObject* PlayerSkinCreator::GenerateCustomAvatarInEditor(uint32_t roleId, const std::vector<uint32_t>* clothes)
{
    std::string shortName;
    const PlayerSkin skin = CombineSkinnedMgr::GetPlayerSkin(roleId, clothes, shortName, false);
    Engine::SceneObject* colliderGroup = nullptr;
    Engine::SceneObject* built = CombineSkinnedMgr::CreateAvatar(this, skin, colliderGroup, false);
    if (built != nullptr)
    {
        built->GetTransform()->SetParent(GetTransform(), false);
        built->GetTransform()->SetLocalPosition(Engine::Vector3::Zero());
        built->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
        built->GetTransform()->SetLocalScale(Engine::Vector3::One());
    }
    return built;
}

void PlayerSkinCreator::UpdateSoundManager(const PlayerConfigData* config)
{
    SoundManager* sounds = Engine::Object::FindObjectOfType<SoundManager>();
    if (sounds == nullptr || config == nullptr)
        return;
    // The table holds pointers into the tuning asset, so the asset must outlive the loop;
    // ApplyTuning holds it for the length of the call.
    const std::pair<const std::string*, SoundType> clips[] = {
        {&config->Walk_Grass, SoundType::Walk_Grass}, {&config->Walk_Sticky, SoundType::Walk_Sticky},
        {&config->Walk_Water, SoundType::Walk_Water}, {&config->Walk_Ice, SoundType::Walk_Ice},
        {&config->Jump, SoundType::Jump},             {&config->Jump_Shout, SoundType::Jump_Shout},
        {&config->Jump_Double, SoundType::Jump_Double}, {&config->Run, SoundType::Run},
        {&config->Fall, SoundType::Fall},             {&config->Attack, SoundType::Attack},
        {&config->Hit_Gentle, SoundType::Hit_Gentle}, {&config->Hit_Brutal, SoundType::Hit_Brutal},
    };
    for (const auto& [address, type] : clips)
    {
        if (address->empty())
            continue;
        // An address that fails to load leaves the registered sound in place, as an empty one
        // does. The clip is moved to the sound manager and gets no entry in the builder's cache.
        if (auto clip = FrameWork::ResourceLoader::Load<Engine::AudioClip>(*address))
            sounds->UpdateSoundEntity(type, std::move(clip), 1.0f);
    }
}

// `avatar` and `relateRagdoll` are not visited, since they are found or built at run time.
void PlayerSkinCreator::Fields(Engine::FieldVisitor& f)
{
    f.Field("useClothSystem", useClothSystem);
    f.Field("useRagdoll", useRagdoll);
    f.Field("overridePlayerSkinData", overridePlayerSkinData);
    f.Field("overrideTypeName", overrideTypeName);
}

// The registered names carry no namespace, also for the types from FrameWork and Engine.
void RegisterAvatarComponents()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<PlayerSkinCreator>("PlayerSkinCreator");
    ComponentRegistry::Register<PlayerEffectSpawn>("PlayerEffectSpawn");
    ComponentRegistry::Register<PlayerSkinChanger>("PlayerSkinChanger");
    ComponentRegistry::Register<AvatarLODInfo>("AvatarLODInfo");
    ComponentRegistry::Register<CharacterRelateEffect>("CharacterRelateEffect");
    ComponentRegistry::Register<FrameWork::TemplateReference>("TemplateReference");
    ComponentRegistry::Register<Engine::RagdollMaster>("RagdollMaster");
    ComponentRegistry::Register<Engine::RagdollBehaviour>("RagdollBehaviour");
}

} // namespace Wobbly
