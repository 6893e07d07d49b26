/*
 * Builds a character in two stages. A role id and equipment ids first become a PlayerSkin, a plain
 * description made of asset names; that description is then loaded, instantiated and bound into
 * one skeleton object. Parts are matched to the skeleton purely by transform name, so part and
 * skeleton assets have to agree on bone names. Textures, collider and animator controller go on
 * last, because they need the finished skeleton with its renderers attached. The helpers share
 * static scratch lists and a static controller cache without any locking, so calls must not
 * overlap.
 */
#include "ui/avatar/CombineSkinnedMgr.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/rendering/LODGroup.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "ui/avatar/AvatarParts.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Wobbly
{

// GetPlayerSkin falls back to this row, so it has to exist in the role table; if it is missing
// too, the skin comes back empty and no avatar is built.
uint32_t CombineSkinnedMgr::DefaultRoleId = 10;

namespace
{
// Keyed by the address as the caller gave it, before resolving. Null controllers are stored as
// well.
std::unordered_map<std::string, std::shared_ptr<const Engine::AnimatorController>>& Animators()
{
    static std::unordered_map<std::string, std::shared_ptr<const Engine::AnimatorController>> animators;
    return animators;
}

// Scratch storage for BuildLodRenderers, kept between calls so its capacity is reused.
std::vector<Engine::Renderer*>& RendererBuildTmpList()
{
    static std::vector<Engine::Renderer*> list;
    return list;
}

// The casts to unsigned char are needed because std::tolower is undefined for negative char
// values. "Body_LOD2" contains "lod2" by this test.
bool ContainsNoCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b)
                       { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }) !=
           text.end();
}

// Every transform under `root`, itself first, inactive ones too, depth first.
void CollectTransforms(Engine::Transform* root, std::vector<Engine::Transform*>& out)
{
    out.push_back(root);
    for (int i = 0; i < root->ChildCount(); ++i)
        CollectTransforms(root->GetChild(i), out);
}

// The returned reference points at one static list that the next call clears and refills. Use it
// before calling again, or copy it as CombineObject does.
std::vector<Engine::Transform*>& AllTransforms(Engine::SceneObject& skeleton)
{
    static std::vector<Engine::Transform*> all;
    all.clear();
    CollectTransforms(skeleton.GetTransform(), all);
    return all;
}

// When several transforms share a name the earliest in the list wins, which for AllTransforms
// means the first in depth-first order.
Engine::Transform* FindNamed(const std::vector<Engine::Transform*>& all, const Engine::Transform* like)
{
    if (like == nullptr)
        return nullptr;
    for (Engine::Transform* t : all)
        if (t->GetName() == like->GetName())
            return t;
    return nullptr;
}

// Turns the exception for an unknown role into null, so GetPlayerSkin can choose a fallback with a
// plain test.
const Template::Role* FindRole(uint32_t roleId)
{
    try
    {
        return &ConfigManager::GetRole(roleId);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}
} // namespace

// The instance goes first and the store load it was made from second. An instance that is already
// gone is skipped, and the load is still dropped.
void AvatarAsset::Release() const
{
    if (Engine::SceneObject* object = instance.Get())
        Engine::Object::Destroy(object);
    if (!address.empty())
        FrameWork::ResourceLoader::Store().Release(address);
}

// The asset is moved to exactly one owner, which then has to release it. The name matters only to
// a builder; the collector gets the asset alone.
void CombineSkinnedMgr::HandOver(IAvatarAssetOwner* builder, const std::string& name, AvatarAsset asset)
{
    if (builder != nullptr)
        builder->AddCacheAsste(name, std::move(asset));
    else
        AvatarCollector::Cache(std::move(asset));
}

namespace
{
// A template by address, handed over for release; null (skipped) when it cannot be loaded.
std::shared_ptr<const Engine::ObjectTemplate> LoadTemplate(IAvatarAssetOwner* builder, const std::string& address,
                                                           void (*handOver)(IAvatarAssetOwner*, const std::string&,
                                                                            AvatarAsset))
{
    if (address.empty())
        return nullptr;
    // The resolved path is used for the load and kept in the asset entry, so the later Release
    // names the same store entry.
    const std::string path = FrameWork::ResourceLoader::Resolve(address);
    auto loaded = FrameWork::ResourceLoader::Store().LoadTemplate(path);
    // HandOver is a private member, so this free function receives it as a pointer from the
    // members that call it. With a null pointer nothing is recorded and the caller must release
    // the load itself.
    if (loaded && handOver != nullptr)
        handOver(builder, address, {path, {}});
    return loaded;
}
} // namespace

// ---------------- description ----------------

PlayerSkin CombineSkinnedMgr::GetPlayerSkin(uint32_t roleId, const std::vector<uint32_t>* equipmentIds,
                                           std::string& roleShortName, bool lobby)
{
    PlayerSkin skin;
    const Template::Role* role = FindRole(roleId);
    if (role == nullptr)
    {
        // The role comes from a participant's profile: an unknown one must not stop the build of every
        // peer, so it is logged and the default role is built.
        Engine::Log::Error("Avatar: no role " + std::to_string(roleId) + "; building the default role " +
                           std::to_string(DefaultRoleId));
        role = FindRole(DefaultRoleId);
        // Even the default role is missing. The empty skin has no skeleton name, which makes
        // CreateAvatar return null.
        if (role == nullptr)
        {
            roleShortName.clear();
            return skin;
        }
    }
    // Taken from the row that is really built, so after a fallback the caller gets the default
    // role's prefix, not one for the requested id.
    roleShortName = role->EquipmentPreName();
    // The role's own skin is the first part, without a colour texture; equipment parts follow in
    // the order of their ids.
    skin.Equipments.push_back({role->Skin(), {}});
    if (equipmentIds != nullptr)
    {
        for (uint32_t id : *equipmentIds)
        {
            // An id without a row is skipped and the rest of the outfit is still built.
            const Template::Equipments* row = ConfigManager::GetEquipment(id);
            if (row == nullptr)
                continue;
            // Rows with role id 99 store names without the role's prefix. With the prefix name
            // "Fox", a path "Hat" becomes "Fox_Hat"; a row with another role id keeps "Hat".
            const std::string prefix = row->RoleId() == 99 ? role->EquipmentPreName() + "_" : std::string();
            // Types 2 and 3 fill single fields, so a later row replaces an earlier one, while each
            // type 1 row adds another part. Other types are ignored.
            switch (row->Type())
            {
            case 3:
            {
                skin.MaskTexture = row->AssetPath();
                // Four components are read, so the table row must supply at least that many.
                const auto& c = row->MaskColor();
                skin.MaskColor = Engine::Color(c[0], c[1], c[2], c[3]);
                break;
            }
            case 2:
                skin.MainTexture = row->AssetPath();
                break;
            case 1:
            {
                std::string texture;
                // A bound texture name is taken as it stands, an unbound one gets the same prefix
                // as the part: with "Fox_" in front, "Red" stays "Red" when bound and becomes
                // "Fox_Red" otherwise.
                if (!row->Texture().empty())
                    texture = row->IsBind() ? row->Texture() : prefix + row->Texture();
                skin.Equipments.push_back({prefix + row->AssetPath(), std::move(texture)});
                break;
            }
            default:
                break;
            }
        }
    }
    skin.SkeletonName = role->Bones();
    skin.AnimatorName = role->Animator();
    // An empty name is what makes CreateAvatar skip the collider group outside the lobby.
    skin.Collider = lobby ? role->Collider() : std::string();
    return skin;
}

// ---------------- assembly ----------------

Engine::SceneObject* CombineSkinnedMgr::CreateAvatar(uint32_t roleId, const std::vector<uint32_t>* equipmentIds,
                                                     Engine::SceneObject*& colliderGroup, bool lobby)
{
    // Required by GetPlayerSkin but not used further here.
    std::string shortName;
    const PlayerSkin skin = GetPlayerSkin(roleId, equipmentIds, shortName, lobby);
    return CreateAvatar(nullptr, skin, colliderGroup, lobby);
}

Engine::SceneObject* CombineSkinnedMgr::CreateAvatar(IAvatarAssetOwner* builder, const PlayerSkin& skin,
                                                     Engine::SceneObject*& colliderGroup, bool lobby)
{
    // Cleared before anything can fail, so the caller reads null on every path that makes no
    // group.
    colliderGroup = nullptr;
    Engine::SceneObject* avatar = CreateAvatar(builder, skin.SkeletonName, skin.Equipments, lobby);
    if (avatar == nullptr)
        return nullptr;
    // Has to follow the assembly above, since the part renderers are only under the avatar from
    // then on. This first match is the one renderer that gets the main and mask textures.
    Engine::SkinnedMeshRenderer* body = avatar->GetComponentInChildren<Engine::SkinnedMeshRenderer>(false);
    if (!skin.MainTexture.empty())
        if (auto texture = FrameWork::ResourceLoader::Load<Engine::Texture2D>(skin.MainTexture))
        {
            if (body != nullptr)
                if (auto material = body->GetMaterial())
                    material->SetTexture(kBaseMap, std::const_pointer_cast<Engine::Texture2D>(texture));
            // Handed over even when there was no body to paint, because the load itself still has
            // to be released.
            HandOver(builder, skin.MainTexture, {FrameWork::ResourceLoader::Resolve(skin.MainTexture), {}});
        }
    if (!skin.MaskTexture.empty())
        if (auto texture = FrameWork::ResourceLoader::Load<Engine::Texture2D>(skin.MaskTexture))
        {
            if (body != nullptr)
                if (auto material = body->GetMaterial())
                {
                    // The mask colour is applied only together with a mask texture that loaded;
                    // without one the material keeps its own colour.
                    material->SetTexture(kMaskTex, std::const_pointer_cast<Engine::Texture2D>(texture));
                    material->SetColor(kMaskColor, skin.MaskColor);
                }
            HandOver(builder, skin.MaskTexture, {FrameWork::ResourceLoader::Resolve(skin.MaskTexture), {}});
        }
    if (!skin.Collider.empty())
        if (auto collider = LoadTemplate(builder, skin.Collider, &HandOver))
            if (Engine::SceneObject* group = collider->Instantiate())
            {
                // The asset entry made by LoadTemplate covers the load but not this instance, so
                // the group is tied to the avatar by parenting instead.
                group->GetTransform()->SetParent(avatar->GetTransform(), true);
                colliderGroup = group;
            }
    // A skeleton template may already carry an animator; it is reused, and one is added only when
    // there is none.
    Engine::Animator* animator = avatar->GetComponent<Engine::Animator>();
    if (animator == nullptr)
        animator = avatar->AddComponent<Engine::Animator>();
    if (auto controller = GetCachedAnimator(skin.AnimatorName))
        animator->SetController(std::move(controller));
    return avatar;
}

Engine::SceneObject* CombineSkinnedMgr::CreateAvatar(IAvatarAssetOwner* builder, const std::string& skeletonName,
                                                     const std::vector<EquipmentInfo>& equipments, bool lobby)
{
    // Loaded without a hand-over because the skeleton's entry must also hold its instance, which
    // does not exist yet. Until the HandOver call below, this method is responsible for the load
    // and releases it itself if instantiation fails.
    auto skeletonTemplate = LoadTemplate(nullptr, skeletonName, nullptr);
    if (!skeletonTemplate)
        return nullptr;
    Engine::SceneObject* skeleton = skeletonTemplate->Instantiate();
    const std::string skeletonPath = FrameWork::ResourceLoader::Resolve(skeletonName);
    if (skeleton == nullptr)
    {
        FrameWork::ResourceLoader::Store().Release(skeletonPath);
        return nullptr;
    }
    // From here the owner holds the instance too: when it releases this entry the returned avatar
    // is destroyed, so callers must not use the pointer beyond that.
    HandOver(builder, skeletonName, {skeletonPath, Engine::Ref<Engine::SceneObject>(skeleton)});

    // `keep` gathers renderers to re-bind after the loop, and `temporaries` the instances they
    // come from. `levels` holds the deeper-level renderers of the current part, and `found` is a
    // buffer emptied after each use.
    std::vector<Engine::SkinnedMeshRenderer*> keep;
    std::vector<Engine::SceneObject*> temporaries;
    std::vector<Engine::SkinnedMeshRenderer*> levels;
    std::vector<Engine::SkinnedMeshRenderer*> found;
    for (const EquipmentInfo& entry : equipments)
    {
        // A part that fails to load or instantiate is left out, and the avatar is built from the
        // others.
        auto part = LoadTemplate(builder, entry.Name, &HandOver);
        if (!part)
            continue;
        Engine::SceneObject* instance = part->Instantiate();
        if (instance == nullptr)
            continue;
        Engine::Transform* root = instance->GetTransform();
        // Only direct children are examined, and only "lod2" decides. A part that has just a
        // "lod3" child counts as one without levels.
        bool hasLevels = false;
        for (int i = 0; i < root->ChildCount() && !hasLevels; ++i)
            hasLevels = ContainsNoCase(root->GetChild(i)->GetName(), "lod2");
        if (!hasLevels)
        {
            temporaries.push_back(instance);
            instance->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true, found);
            keep.insert(keep.end(), found.begin(), found.end());
            found.clear();
            continue;
        }
        levels.clear();
        Engine::SceneObject* second = nullptr;
        Engine::SceneObject* third = nullptr;
        for (int i = 0; i < root->ChildCount(); ++i)
        {
            Engine::Transform* child = root->GetChild(i);
            if (ContainsNoCase(child->GetName(), "lod2"))
                second = child->GetSceneObject();
            else if (ContainsNoCase(child->GetName(), "lod3"))
                third = child->GetSceneObject();
            else
                continue;
            child->GetSceneObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true, found);
            levels.insert(levels.end(), found.begin(), found.end());
            found.clear();
        }
        // Detaching must come before the search below, which walks the whole instance and would
        // otherwise count level renderers as first-level ones. CombineLODToObject relies on it as
        // well, both for its own search and for its clean-up of parentless objects.
        TrySetParentNull(second);
        TrySetParentNull(third);
        // The part's own renderers (its first level), before the level objects go or move.
        std::vector<Engine::SkinnedMeshRenderer*> firstLevel =
            instance->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true);
        if (lobby)
        {
            temporaries.push_back(instance);
            keep.insert(keep.end(), firstLevel.begin(), firstLevel.end());
            if (second != nullptr)
                Engine::Object::DestroyImmediate(second);
            if (third != nullptr)
                Engine::Object::DestroyImmediate(third);
            // The renderers listed here were just destroyed with their level objects, so the list
            // is emptied before the painting step can touch them.
            levels.clear();
        }
        else
            CombineLODToObject(*skeleton, *instance, second, third, entry.Name.find("Skin") != std::string::npos);
        if (entry.ColorTexture.empty())
            continue;
        auto texture = FrameWork::ResourceLoader::Load<Engine::Texture2D>(entry.ColorTexture);
        if (!texture)
            continue;
        // Each renderer's own copy: the shared material asset is every character's that wears the part.
        auto paint = [&texture](Engine::SkinnedMeshRenderer* renderer)
        {
            if (renderer == nullptr)
                return;
            if (auto material = renderer->GetMaterial())
                material->SetTexture(kBaseMap, std::const_pointer_cast<Engine::Texture2D>(texture));
        };
        std::for_each(firstLevel.begin(), firstLevel.end(), paint);
        std::for_each(levels.begin(), levels.end(), paint);
        HandOver(builder, entry.ColorTexture, {FrameWork::ResourceLoader::Resolve(entry.ColorTexture), {}});
    }
    // Must run before the temporaries go: it reads the old bones' names from those instances and
    // moves the renderers out of them. Destroying first would take the renderers along.
    SkinnedMeshRenderersShareSkeleton(*skeleton, keep);
    for (Engine::SceneObject* temporary : temporaries)
        Engine::Object::DestroyImmediate(temporary);
    return skeleton;
}

void CombineSkinnedMgr::SkinnedMeshRenderersShareSkeleton(Engine::SceneObject& skeleton,
                                                          const std::vector<Engine::SkinnedMeshRenderer*>& renderers)
{
    std::vector<Engine::Ref<Engine::Transform>> bones;
    for (Engine::SkinnedMeshRenderer* renderer : renderers)
    {
        // Collected anew for each renderer, because the previous one has since been parented to
        // the skeleton.
        const std::vector<Engine::Transform*>& all = AllTransforms(skeleton);
        bones.clear();
        // A skinned mesh refers to its bones by index, so matches are added in the renderer's own
        // order. Each bone name has to exist in the skeleton for the indices to keep lining up.
        for (const Engine::Ref<Engine::Transform>& bone : renderer->bones)
        {
            const Engine::Transform* b = bone.Get();
            for (Engine::Transform* t : all)
            {
                // The root bone is looked for in the same walk, ahead of the bone test and its
                // break, so a bone that is also the root re-binds both. A renderer with an empty
                // bone list keeps its old root.
                const Engine::Transform* root = renderer->rootBone.Get();
                if (root != nullptr && t->GetName() == root->GetName())
                    renderer->rootBone = t;
                if (b != nullptr && t->GetName() == b->GetName())
                {
                    bones.emplace_back(t);
                    break;
                }
            }
        }
        // Written back only now because the loop above was still iterating over the old list.
        renderer->bones.assign(bones.begin(), bones.end());
        renderer->GetTransform()->SetParent(skeleton.GetTransform());
    }
}

Engine::SceneObject* CombineSkinnedMgr::CombineLODToObject(Engine::SceneObject& skeleton, Engine::SceneObject& first,
                                                           Engine::SceneObject* second, Engine::SceneObject* third,
                                                           bool keepNames)
{
    // Renderers of the three levels are paired by position. With three in the first level, three
    // in the second and one in the third, pair 0 is complete and pairs 1 and 2 have no third
    // member. The order inside each level object therefore matters.
    const std::vector<Engine::SkinnedMeshRenderer*> r1 = first.GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true);
    const std::vector<Engine::SkinnedMeshRenderer*> r2 =
        second != nullptr ? second->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)
                          : std::vector<Engine::SkinnedMeshRenderer*>();
    const std::vector<Engine::SkinnedMeshRenderer*> r3 =
        third != nullptr ? third->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)
                         : std::vector<Engine::SkinnedMeshRenderer*>();
    // Matched by index with `added` below: the first-level renderer stands at both 1.0 and 0.43,
    // the second-level one at 0.1 and the third-level one at 0.01.
    static constexpr float kHeights[4] = {1.0f, 0.43f, 0.1f, 0.01f};
    for (size_t k = 0; k < r1.size(); ++k)
    {
        std::array<Engine::SkinnedMeshRenderer*, 3> three{r1[k], k < r2.size() ? r2[k] : nullptr,
                                                          k < r3.size() ? r3[k] : nullptr};
        // The deeper levels take over the first level's shared materials, so a part keeps its look
        // when the level changes.
        std::vector<std::shared_ptr<Engine::Material>> materials;
        for (size_t m = 0; m < three[0]->MaterialCount(); ++m)
            materials.push_back(three[0]->GetSharedMaterial(m));
        for (int level = 1; level < 3; ++level)
            if (three[level] != nullptr)
                three[level]->SetSharedMaterials(materials);
        // Refreshed for each pair, since the previous pair's renderers now hang under the
        // skeleton. The list stays valid for the whole pair because nothing in the level loop
        // collects again.
        const std::vector<Engine::Transform*>& all = AllTransforms(skeleton);
        // All three levels share the first level's root bone, or its original transform when the
        // skeleton has no namesake.
        Engine::Transform* root = FindNamed(all, three[0]->rootBone.Get());
        if (root == nullptr)
            root = three[0]->rootBone.Get();
        for (int level = 0; level < 3; ++level)
        {
            Engine::SkinnedMeshRenderer* renderer = three[level];
            if (renderer == nullptr)
                continue;
            // Sized by the skeleton, not by the renderer. With 60 skeleton transforms and 40
            // bones, slots 0 to 39 are filled in the renderer's order and 40 to 59 stay null. A
            // bone without a namesake leaves a null in its slot, so the later indices do not
            // shift.
            std::vector<Engine::Ref<Engine::Transform>> bones(all.size());
            for (size_t j = 0; j < renderer->bones.size() && j < all.size(); ++j)
                bones[j] = FindNamed(all, renderer->bones[j].Get());
            renderer->bones = std::move(bones);
            renderer->rootBone = root;
            // If the renderer sits on the root of its level object, that whole object now has the
            // skeleton as parent. The parentless test at the end then spares it from being
            // destroyed.
            renderer->GetTransform()->SetParent(skeleton.GetTransform());
            // The first two levels blend four bones per vertex, the last one a single bone.
            renderer->quality = level < 2 ? Engine::SkinQuality::Bone4 : Engine::SkinQuality::Bone1;
        }
        // One group on the skeleton serves every part: the first pair creates it, and later pairs
        // read its levels and add their renderers to them.
        Engine::LODGroup* group = skeleton.GetComponent<Engine::LODGroup>();
        std::vector<Engine::LOD> old;
        if (group == nullptr)
        {
            group = skeleton.AddComponent<Engine::LODGroup>();
            group->fadeMode = Engine::LODFadeMode::CrossFade;
            old.resize(4);
        }
        else
            old = group->GetLODs();
        // Four entries are indexed below, so a group that came with another number of levels is
        // brought to that size.
        old.resize(4);
        Engine::SkinnedMeshRenderer* added[4] = {three[0], three[0], three[1], three[2]};
        std::vector<Engine::LOD> lods;
        for (int level = 0; level < 4; ++level)
        {
            Engine::LOD lod(kHeights[level], BuildLodRenderers(old[level], added[level]));
            lod.fadeTransitionWidth = 0.0f;
            lods.push_back(std::move(lod));
        }
        group->SetLODs(std::move(lods));
        // Each pair adds its own AvatarLODInfo, given the name of the first-level renderer's
        // object.
        if (keepNames)
            skeleton.AddComponent<AvatarLODInfo>()->CheckUpdate(three, three[0]->GetSceneObject()->GetName());
    }
    // After every pair: a level object may still hold the renderers of the next pairs.
    for (Engine::SceneObject* level : {&first, second, third})
        if (level != nullptr && level->GetTransform()->GetParent() == nullptr)
            Engine::Object::DestroyImmediate(level);
    return &skeleton;
}

// Renderers destroyed since the level was set read as null and drop out here, so rebuilding a
// level also tidies it. The scratch list is copied on return, so the next call cannot change a
// result already given out.
std::vector<Engine::Renderer*> CombineSkinnedMgr::BuildLodRenderers(const Engine::LOD& level, Engine::Renderer* extra)
{
    std::vector<Engine::Renderer*>& list = RendererBuildTmpList();
    list.clear();
    for (const Engine::Ref<Engine::Renderer>& renderer : level.renderers)
        if (Engine::Renderer* r = renderer.Get())
            list.push_back(r);
    if (extra != nullptr)
        list.push_back(extra);
    return list;
}

void CombineSkinnedMgr::CombineObject(Engine::SceneObject& skeleton,
                                      const std::vector<Engine::SkinnedMeshRenderer*>& renderers, bool combine)
{
    // A copy, unlike the references taken elsewhere, so it stays fixed for the whole merge.
    const std::vector<Engine::Transform*> all = AllTransforms(skeleton);
    std::vector<std::shared_ptr<Engine::Material>> materials;
    std::vector<Engine::CombineInstance> entries;
    std::vector<std::shared_ptr<Engine::Mesh>> entryMeshes;
    std::vector<Engine::Ref<Engine::Transform>> bones;
    for (Engine::SkinnedMeshRenderer* renderer : renderers)
    {
        // Atlas rectangles are later matched to sub-mesh entries by position, so each renderer
        // needs one material per sub-mesh. Two renderers with two and one of each give materials
        // 0, 1, 2 for entries 0, 1, 2.
        for (size_t m = 0; m < renderer->MaterialCount(); ++m)
            materials.push_back(renderer->GetSharedMaterial(m));
        if (const std::shared_ptr<Engine::Mesh>& mesh = renderer->sharedMesh)
            for (int32_t sub = 0; sub < mesh->SubMeshCount(); ++sub)
            {
                entries.push_back({mesh, sub, Engine::Matrix4x4::Identity()});
                entryMeshes.push_back(mesh);
            }
        // Appended renderer by renderer without removing duplicates: a bone used by two renderers
        // is listed twice.
        for (const Engine::Ref<Engine::Transform>& bone : renderer->bones)
            if (Engine::Transform* namesake = FindNamed(all, bone.Get()))
                bones.emplace_back(namesake);
    }
    std::shared_ptr<Engine::Material> atlasMaterial;
    // Holds the source meshes' original coordinates. Those meshes are edited in place for the
    // merge and may be in use by other characters, so they are put back at the end.
    std::vector<std::pair<std::shared_ptr<Engine::Mesh>, std::vector<Engine::Vector2>>> oldUv;
    if (combine)
    {
        atlasMaterial = std::make_shared<Engine::Material>("Combined");
        atlasMaterial->shader = Engine::Shader::Find("Mobile/Diffuse");
        auto atlas = std::make_shared<Engine::Texture2D>("CombinedAtlas", COMBINE_TEXTURE_MAX, COMBINE_TEXTURE_MAX);
        std::vector<const Engine::Texture2D*> textures;
        for (const std::shared_ptr<Engine::Material>& material : materials)
        {
            std::shared_ptr<Engine::Texture2D> texture =
                material ? material->GetTextureObject(COMBINE_DIFFUSE_TEXTURE) : nullptr;
            // A missing material or texture still adds a null, which keeps rectangle i in step
            // with entry i.
            textures.push_back(texture.get());
        }
        const std::vector<Engine::Rect> rects = Engine::PackTextures(*atlas, textures, 0, COMBINE_TEXTURE_MAX);
        atlasMaterial->SetTexture(COMBINE_DIFFUSE_TEXTURE, atlas);
        for (size_t i = 0; i < entryMeshes.size() && i < rects.size(); ++i)
        {
            // A mesh of several sub-meshes is placed once, by its first entry's rectangle.
            bool placed = false;
            for (const auto& kept : oldUv)
                placed = placed || kept.first == entryMeshes[i];
            // Placing a mesh twice would squeeze its coordinates twice and make the saved copy
            // wrong, since it would then hold already moved values.
            if (placed)
                continue;
            Engine::Mesh& mesh = *entryMeshes[i];
            oldUv.emplace_back(entryMeshes[i], mesh.uv);
            // Moves coordinates from the whole texture into its rectangle: with x 0.5 and width
            // 0.25, a u of 0.4 becomes 0.5 + 0.4 * 0.25 = 0.6.
            for (Engine::Vector2& uv : mesh.uv)
                uv = {rects[i].x + uv.x * rects[i].width, rects[i].y + uv.y * rects[i].height};
        }
    }
    // Meshes, materials and bones have all been copied out of `renderers` by now, so the
    // skeleton's own renderer may have been one of them.
    if (Engine::SkinnedMeshRenderer* own = skeleton.GetComponent<Engine::SkinnedMeshRenderer>())
        Engine::Object::DestroyImmediate(own);
    auto* merged = skeleton.AddComponent<Engine::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Engine::Mesh>("Combined");
    // Merging the sub-meshes goes with the single atlas material; otherwise they stay separate and
    // each keeps its own material. This has to run while the source meshes still hold the atlas
    // coordinates.
    mesh->CombineMeshes(entries, combine, false);
    merged->sharedMesh = std::move(mesh);
    merged->bones = std::move(bones);
    if (combine)
    {
        merged->SetSharedMaterials({atlasMaterial});
        // Only after CombineMeshes has read them do the source meshes get their own coordinates
        // back.
        for (auto& [source, uv] : oldUv)
            source->uv = std::move(uv);
    }
    else
        merged->SetSharedMaterials(materials);
}

std::shared_ptr<const Engine::AnimatorController> CombineSkinnedMgr::GetCachedAnimator(const std::string& address)
{
    auto& animators = Animators();
    const auto it = animators.find(address);
    if (it != animators.end())
        return it->second;
    std::shared_ptr<const Engine::AnimatorController> controller;
    if (!address.empty())
        controller = Engine::AnimatorController::Load(FrameWork::ResourceLoader::Store(),
                                                      FrameWork::ResourceLoader::Resolve(address));
    // A null result is cached too, so an empty address or a controller that failed to load is not
    // tried again.
    animators.emplace(address, controller);
    return controller;
}

// Counts addresses asked for, including those whose controller is null.
size_t CombineSkinnedMgr::CachedAnimatorCount()
{
    return Animators().size();
}

// Accepts null so that a part lacking a level needs no test at the call.
void CombineSkinnedMgr::TrySetParentNull(Engine::SceneObject* object)
{
    if (object != nullptr)
        object->GetTransform()->SetParent(nullptr);
}

// Removes only the object. The loads behind it stay with the builder or the collector until they
// release them.
void CombineSkinnedMgr::DestroyAvatar(Engine::SceneObject* avatar)
{
    if (avatar != nullptr)
        Engine::Object::Destroy(avatar);
}

} // namespace Wobbly
