/*
 * Checks how avatars are put together from content templates, fitted to a character and dressed
 * with pooled effects, using the engine runtime and the content folder. Three fixtures build on
 * one another: assets and physics first, then a bot with a skin builder, then an effect spawner
 * with a fake flow controller. A derived SetUp calls its base first and a derived TearDown calls
 * it last, so the runtime outlives the additions. Destroyed objects can stand until the frame
 * ends, which is why tests run a frame before they count what is left. The runtime type is
 * process-wide, so the builder fixture saves and restores it.
 */
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ragdoll/RagdollMaster.h"
#include "engine/rendering/LODGroup.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/ParentConstraint.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/Transform.h"
#include "framework/audio/SoundManager.h"
#include "framework/loading/ResourceLoader.h"
#include "framework/tables/ConfigManager.h"
#include "gear/core/GearFactory.h"
#include "match/common/IGameFlowController.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/character/CharacterComponents.h"
#include "player/character/Player.h"
#include "player/respawn/RespawnTestSupport.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerComponents.h"
#include "ui/avatar/AvatarParts.h"
#include "ui/avatar/CombineSkinnedMgr.h"
#include "ui/avatar/PlayerEffectSeams.h"
#include "ui/avatar/PlayerEffectSpawn.h"
#include "ui/avatar/PlayerSkinCreator.h"
#include "ui/effects/EffectComponents.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

namespace Wobbly
{
namespace
{

// Takes the builder's place as receiver of loaded assets and keeps each with its name, in the
// order of arrival, so a test can compare the whole list. The handles live as long as this object;
// tests declare it locally, so they are gone before TearDown destroys the store.
class RecordingOwner : public IAvatarAssetOwner
{
public:
    void AddCacheAsste(const std::string& name, AvatarAsset asset) override
    {
        names.push_back(name);
        assets.push_back(std::move(asset));
    }
    std::vector<std::string> names;
    std::vector<AvatarAsset> assets;
};

// Base fixture: registers the component classes and gives each test its own asset store over the
// content folder, fresh tables, an empty collector and a physics world.
class AvatarTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Engine::RegisterRenderingComponents();
        Engine::RegisterPhysicsComponents();
        RegisterWalkerComponents();
        // Registering the character's classes installs the process's human-character test; restored
        // at the end, so that later tests' local players start as they would without them.
        humanTest = Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent;
        RegisterCharacterComponents();
        RegisterAvatarComponents();
        // Without the environment variable the content is looked for below the working directory,
        // as ./content.
        const char* root = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<Engine::AssetStore>(std::string(root != nullptr ? root : ".") + "/content");
        FrameWork::ResourceLoader::SetAssetStore(store.get());
        ConfigManager::Reset();
        // The collector's queue and its subscription are process-wide, so assets queued by an
        // earlier test would otherwise count in this one.
        AvatarCollector::Reset();
        world = std::make_unique<Engine::PhysicsWorld>();
    }
    void TearDown() override
    {
        // The order matters: scene objects can still use the physics world and loaded assets, so
        // the runtime goes first. The collector lets go of its handles while the store still
        // exists.
        Engine::Runtime::Reset();
        world.reset();
        AvatarCollector::Reset();
        // The loader was given a plain pointer to the store, so it has to be cleared before the
        // store is freed.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        store.reset();
        Corvid::Network::NetworkBehaviorAdapter::HasPlayerComponent = humanTest;
        ToolkitTest::TearDown();
    }
    // Finds a renderer by name among the children, inactive ones included, and gives null if there
    // is none. Names need not be unique: a lobby avatar has two renderers of the same name, and
    // then the first one found is returned.
    static Engine::SkinnedMeshRenderer* Named(Engine::SceneObject& under, std::string_view name)
    {
        for (Engine::SkinnedMeshRenderer* r : under.GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
            if (r->GetName() == name)
                return r;
        return nullptr;
    }
    std::unique_ptr<Engine::AssetStore> store;
    std::unique_ptr<Engine::PhysicsWorld> world;
    Corvid::Network::NetworkBehaviorAdapter::HumanCharacterTest humanTest = nullptr;
};

// Runs GetPlayerSkin for role 10 over lists of cloth ids and compares the resulting names. With
// {1001} two equipments are expected: dinosaur_Skin at index 0 and dinosaur_hat at index 1. Ids
// such as 1002 or 1003 add no part and only set the main texture or the mask.
TEST_F(AvatarTest, TheDescriptionTakesPartAndTextureAddressesFromTheRows)
{
    struct Case
    {
        std::vector<uint32_t> clothes;
        std::vector<std::pair<std::string, std::string>> parts; // after the role's own skin
        std::string mainTexture;
        std::string maskTexture;
    };
    const Case cases[] = {
        {{1001}, {{"dinosaur_hat", "dinosaur_hat_tex"}}, "", ""},         // shared by all roles: prefixed
        {{1004}, {{"dinosaur_hat", "hat_tex"}}, "", ""},                  // bound texture: as it stands
        {{1007}, {{"dinosaur_scarf", "scarf_tex"}}, "", ""},              // the role's own: no prefix
        {{1002, 1005}, {}, "dinosaur_body_tex_blue", ""},                  // the later main texture wins
        {{1003, 1006}, {}, "", "mask_tex_dark"},                           // the later mask wins
        {{9999, 1001}, {{"dinosaur_hat", "dinosaur_hat_tex"}}, "", ""},  // an unknown id is skipped
    };
    for (const Case& c : cases)
    {
        std::string shortName;
        const PlayerSkin skin = CombineSkinnedMgr::GetPlayerSkin(10, &c.clothes, shortName, false);
        EXPECT_EQ(shortName, "dinosaur");
        // One more than the case lists, because the role's own skin comes first and has no colour
        // texture. It is an assertion that ends the test, since the loop below indexes up to that
        // size.
        ASSERT_EQ(skin.Equipments.size(), c.parts.size() + 1);
        EXPECT_EQ(skin.Equipments[0].Name, "dinosaur_Skin");
        EXPECT_EQ(skin.Equipments[0].ColorTexture, "");
        for (size_t i = 0; i < c.parts.size(); ++i)
        {
            EXPECT_EQ(skin.Equipments[i + 1].Name, c.parts[i].first);
            EXPECT_EQ(skin.Equipments[i + 1].ColorTexture, c.parts[i].second);
        }
        EXPECT_EQ(skin.MainTexture, c.mainTexture);
        EXPECT_EQ(skin.MaskTexture, c.maskTexture);
        EXPECT_EQ(skin.SkeletonName, "dinosaur_Bones");
        EXPECT_EQ(skin.AnimatorName, "dinosaur_Animator");
        // The last argument was false, so no collider is named; the lobby call after the loop
        // passes true and gets one.
        EXPECT_EQ(skin.Collider, "");
    }
    std::string shortName;
    const std::vector<uint32_t> mask{1006};
    const PlayerSkin lobby = CombineSkinnedMgr::GetPlayerSkin(10, &mask, shortName, true);
    EXPECT_EQ(lobby.Collider, "dinosaur_Collider");
    // The mask row brings a colour along with its texture; one channel is enough to see that it
    // was read.
    EXPECT_FLOAT_EQ(lobby.MaskColor.g, 0.2f);
    // A null list, as opposed to an empty one, still yields the role's own skin and nothing else.
    EXPECT_EQ(CombineSkinnedMgr::GetPlayerSkin(10, nullptr, shortName, false).Equipments.size(), 1u);
}

// An id without a row falls back to the dinosaur, both in the description and in the avatar that
// is built, and leaves an error line in the log.
TEST_F(AvatarTest, AnUnknownRoleLogsAnErrorAndBuildsTheDefaultRole)
{
    std::string shortName;
    const PlayerSkin skin = CombineSkinnedMgr::GetPlayerSkin(77, nullptr, shortName, false);
    EXPECT_EQ(skin.SkeletonName, "dinosaur_Bones");
    EXPECT_EQ(shortName, "dinosaur");
    // Counted before CreateAvatar, which gets the same unknown id and could add a line of its own.
    EXPECT_EQ(CountLines("no role 77"), 1);
    Engine::SceneObject* collider = nullptr;
    EXPECT_NE(CombineSkinnedMgr::CreateAvatar(77, nullptr, collider, false), nullptr);
}

// Uses the overload that takes a skeleton name and a list of parts, so the clothes rows play no
// role here. The hat does not get a group of its own: its renderers are appended to the levels the
// body has already made, which gives two renderers in each of the four levels.
TEST_F(AvatarTest, BattleBuildsMakeFourLevelsAndASecondPartAddsToThem)
{
    RecordingOwner owner;
    const std::vector<EquipmentInfo> parts{{"dinosaur_Skin", ""}, {"dinosaur_hat", "dinosaur_hat_tex"}};
    Engine::SceneObject* avatar = CombineSkinnedMgr::CreateAvatar(&owner, "dinosaur_Bones", parts, false);
    ASSERT_NE(avatar, nullptr);
    Engine::LODGroup* group = avatar->GetComponent<Engine::LODGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->fadeMode, Engine::LODFadeMode::CrossFade);
    const auto& lods = group->GetLODs();
    ASSERT_EQ(lods.size(), 4u);
    const float heights[4] = {1.0f, 0.43f, 0.1f, 0.01f};
    // Levels 0 and 1 both expect the common body name; the two farther ones keep the names made
    // from the template, ending in lod2 and lod3.
    const char* bodies[4] = {"dinosaur_lod1", "dinosaur_lod1", "dinosaur_Skin_lod2", "dinosaur_Skin_lod3"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(lods[i].screenRelativeTransitionHeight, heights[i]);
        EXPECT_EQ(lods[i].fadeTransitionWidth, 0.0f);
        ASSERT_EQ(lods[i].renderers.size(), 2u) << i; // body, then the hat
        EXPECT_EQ(lods[i].renderers[0].Get()->GetName(), bodies[i]);
    }
    Engine::SkinnedMeshRenderer* first = Named(*avatar, "dinosaur_lod1");
    Engine::SkinnedMeshRenderer* third = Named(*avatar, "dinosaur_Skin_lod3");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    // The two nearer named levels are skinned with Bone4 and the farthest with Bone1, so quality
    // drops only at the end.
    EXPECT_EQ(first->quality, Engine::SkinQuality::Bone4);
    EXPECT_EQ(Named(*avatar, "dinosaur_Skin_lod2")->quality, Engine::SkinQuality::Bone4);
    EXPECT_EQ(third->quality, Engine::SkinQuality::Bone1);
    // Re-bound onto the skeleton's own bones; the lower levels wear the first level's materials.
    EXPECT_EQ(first->rootBone.Get()->GetName(), "Hips");
    // Many objects may be called Hips, among them the part's own bone; the parent proves that this
    // one belongs to the avatar's skeleton.
    EXPECT_EQ(first->rootBone.Get()->GetTransform()->GetParent(), avatar->GetTransform());
    EXPECT_EQ(first->GetTransform()->GetParent(), avatar->GetTransform());
    EXPECT_EQ(third->GetSharedMaterial(), first->GetSharedMaterial());
    // The body part keeps its level names ("Skin" template), the hat does not.
    EXPECT_EQ(avatar->GetComponents<AvatarLODInfo>().size(), 1u);
    // Skeleton, both part templates and the hat's texture went to the owner; no part copy is left over.
    EXPECT_EQ(owner.names, (std::vector<std::string>{"dinosaur_Bones", "dinosaur_Skin", "dinosaur_hat",
                                                     "dinosaur_hat_tex"}));
    // With an owner given, nothing goes into the process-wide queue.
    EXPECT_EQ(AvatarCollector::CachedCount(), 0u);
    // After a frame, whatever the build destroyed is really gone, so a group found anywhere in the
    // scene has to be the avatar's; a leftover part copy could bring another.
    Frames(1);
    EXPECT_EQ(Engine::Object::FindObjectOfType<Engine::LODGroup>(), group);
}

// Drives OnFrame by hand on three renderers, first without and then with a camera. Levels and
// camera are made here directly, so no content takes part in the outcome.
TEST_F(AvatarTest, LevelNamesGoToTheSeenRendererOnlyWhileACameraLooks)
{
    Engine::SceneObject* avatar = Engine::SceneObject::Create("avatar");
    std::array<Engine::SkinnedMeshRenderer*, 3> levels{};
    for (size_t i = 0; i < levels.size(); ++i)
    {
        Engine::SceneObject* o = Engine::SceneObject::Create("level");
        o->GetTransform()->SetParent(avatar->GetTransform(), false);
        // Five units along the z axis, in view of a camera created at the origin without any turn.
        // The bounds are set by hand because these renderers have no mesh to take them from.
        o->GetTransform()->SetPosition({0, 0, 5});
        levels[i] = o->AddComponent<Engine::SkinnedMeshRenderer>();
        levels[i]->localBounds = {Engine::Vector3::Zero(), Engine::Vector3::One()};
        // Only the middle level is enabled, so it is the only one that can become visible later.
        levels[i]->SetEnabled(i == 1);
    }
    auto* lod = avatar->AddComponent<AvatarLODInfo>();
    // This name is the one that switches the naming on. In the loop below, the first frame renames
    // all three to Temp and notes that they are hidden; the second and third return early because
    // of that note.
    lod->CheckUpdate(levels, "dinosaur_lod1");
    // No camera (a battle server): every level is hidden, and stays so frame after frame.
    for (int frame = 0; frame < 3; ++frame)
        lod->OnFrame();
    for (Engine::SkinnedMeshRenderer* r : levels)
        EXPECT_EQ(r->GetName(), "Temp");
    // A camera comes: the one level it sees takes the name.
    Engine::SceneObject* eye = Engine::SceneObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Engine::Camera>();
    // With a camera there the early return no longer applies, so this single call walks the list
    // again: levels 0 and 2 are disabled and stay Temp, level 1 is seen and takes the name.
    lod->OnFrame();
    EXPECT_EQ(levels[0]->GetName(), "Temp");
    EXPECT_EQ(levels[1]->GetName(), "dinosaur_lod1");
    EXPECT_EQ(levels[2]->GetName(), "Temp");
}

// Builds through the table overload with the lobby flag set: role 10 with a hat (1001), a body
// texture (1002) and a mask (1003). Expected are no LOD group, one renderer for each part, and a
// collider object handed out through the reference argument.
TEST_F(AvatarTest, LobbyBuildsKeepTheFirstLevelOnly)
{
    Engine::SceneObject* collider = nullptr;
    const std::vector<uint32_t> clothes{1001, 1002, 1003};
    Engine::SceneObject* avatar = CombineSkinnedMgr::CreateAvatar(10, &clothes, collider, true);
    ASSERT_NE(avatar, nullptr);
    // Lets pending destruction finish; otherwise the farther levels could still be found among the
    // children and at the scene root.
    Frames(1);
    EXPECT_EQ(avatar->GetComponent<Engine::LODGroup>(), nullptr);
    std::vector<std::string> names;
    for (Engine::SkinnedMeshRenderer* r : avatar->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
        names.push_back(r->GetName());
    // Skin and hat keep one renderer each, and in a lobby build both carry the same name.
    EXPECT_EQ(names, (std::vector<std::string>{"dinosaur_lod1", "dinosaur_lod1"}));
    // A level cut off from its part but not destroyed would turn up as a root object with lod in
    // its name.
    for (const auto& root : Engine::Runtime::Get().Scenes().GetActiveScene()->GetRootObjects())
        EXPECT_EQ(root->GetName().find("lod"), std::string::npos) << root->GetName();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->GetTransform()->GetParent(), avatar->GetTransform());
    // The body texture and the mask on the body renderer's own material.
    Engine::SkinnedMeshRenderer* body = avatar->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    // GetTexture answers with the path of the asset, so no texture object is needed for the
    // comparison.
    EXPECT_EQ(body->GetMaterial()->GetTexture("_BaseMap"), "avatars/dinosaur_body_tex.png");
    EXPECT_EQ(body->GetMaterial()->GetTexture("_MaskTex"), "avatars/mask_tex.png");
    EXPECT_NE(avatar->GetComponent<Engine::Animator>(), nullptr);
    // Without a builder every load waits in the collector for the next lobby load.
    const size_t cached = AvatarCollector::CachedCount();
    // A lower bound, since the exact number of loads follows from the content.
    EXPECT_GE(cached, 6u);
    // The name of another scene must leave the queue as it is.
    AvatarCollector::DealWithCachedAssets("Level_01");
    EXPECT_EQ(AvatarCollector::CachedCount(), cached);
    // Goes through the scene registry and not straight to DealWithCachedAssets, so the listener
    // that Cache installed on the first asset is tested as well. Additive loading leaves the
    // avatar's scene in place.
    Engine::Runtime::Get().Scenes().FinishLoad(
        Engine::Runtime::Get().Scenes().BeginLoad("GameLobbyScene", -1, Engine::LoadSceneMode::Additive),
        Engine::LoadSceneMode::Additive);
    EXPECT_EQ(AvatarCollector::CachedCount(), 0u);
}

// Avatars a and b wear the same hat template, the first with a colour texture and the second
// without. If the build wrote the colour into the shared material, b's hat would change as well.
TEST_F(AvatarTest, APartsColourGoesOnEachRenderersOwnMaterial)
{
    RecordingOwner owner;
    const std::vector<EquipmentInfo> parts{{"dinosaur_Skin", ""}, {"cloud_hat", "hat_tex"},
                                           {"dinosaur_hat", "dinosaur_hat_tex"}};
    Engine::SceneObject* a = CombineSkinnedMgr::CreateAvatar(&owner, "dinosaur_Bones", parts, false);
    const std::vector<EquipmentInfo> plain{{"dinosaur_Skin", ""}, {"dinosaur_hat", ""}};
    Engine::SceneObject* b = CombineSkinnedMgr::CreateAvatar(&owner, "dinosaur_Bones", plain, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The farthest level is examined because the lower levels wear the first level's materials:
    // the colour has to arrive there too.
    Engine::SkinnedMeshRenderer* painted = Named(*a, "dinosaur_hat_lod3");
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->GetMaterial()->GetTexture("_BaseMap"), "avatars/dinosaur_hat_tex.png");
    EXPECT_EQ(Named(*a, "dinosaur_lod1") != nullptr, true);
    // The shared asset, and so the other character wearing the part, keep their own look.
    ASSERT_NE(Engine::MaterialLibrary::Find("hat_shared"), nullptr);
    // An empty name in the library's material shows that the colour went to a copy belonging to
    // the renderer.
    EXPECT_EQ(Engine::MaterialLibrary::Find("hat_shared")->GetTexture("_BaseMap"), "");
    EXPECT_EQ(Named(*b, "dinosaur_hat_lod3")->GetMaterial()->GetTexture("_BaseMap"), "");
    // A part without levels ignores its colour texture.
    EXPECT_EQ(Named(*a, "cloud_hat_mesh")->GetMaterial()->GetTexture("_BaseMap"), "");
}

// Uses a hand-made skeleton and part to pin down how bones are matched by name. Both calls get the
// bones Hips, Tail and Spine for a skeleton that has no Tail, and they treat the gap differently:
// one closes it, the other keeps an empty entry.
TEST_F(AvatarTest, ABoneWithoutNamesakeIsDroppedWhenSharedAndLeftEmptyInTheLevels)
{
    // Makes Skeleton with Hips below it and Spine below that: three transforms, counting the root.
    auto makeSkeleton = []
    {
        Engine::SceneObject* skeleton = Engine::SceneObject::Create("Skeleton");
        Engine::SceneObject* hips = Engine::SceneObject::Create("Hips");
        hips->GetTransform()->SetParent(skeleton->GetTransform(), false);
        Engine::SceneObject::Create("Spine")->GetTransform()->SetParent(hips->GetTransform(), false);
        return skeleton;
    };
    // The bones hang flat under the part, and the one without a namesake stands in the middle on
    // purpose. Dropping it moves Spine from index 2 to index 1, a shift that a missing last bone
    // would not show. The returned renderer sits on a child object of the part.
    auto makePart = []
    {
        Engine::SceneObject* part = Engine::SceneObject::Create("Part");
        std::vector<Engine::Ref<Engine::Transform>> bones;
        for (const char* name : {"Hips", "Tail", "Spine"})
        {
            Engine::SceneObject* bone = Engine::SceneObject::Create(name);
            bone->GetTransform()->SetParent(part->GetTransform(), false);
            bones.emplace_back(bone->GetTransform());
        }
        Engine::SceneObject* mesh = Engine::SceneObject::Create("Mesh");
        mesh->GetTransform()->SetParent(part->GetTransform(), false);
        auto* renderer = mesh->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->bones = bones;
        renderer->rootBone = bones[0];
        return renderer;
    };
    Engine::SceneObject* shared = makeSkeleton();
    Engine::SkinnedMeshRenderer* a = makePart();
    // This way the list shrinks from three to two. Vertex weights refer to bones by index, so a
    // caller has to expect that the entries behind a dropped bone move up.
    CombineSkinnedMgr::SkinnedMeshRenderersShareSkeleton(*shared, {a});
    ASSERT_EQ(a->bones.size(), 2u);
    EXPECT_EQ(a->bones[0].Get()->GetName(), "Hips");
    EXPECT_EQ(a->bones[1].Get()->GetName(), "Spine");
    // The part has a bone called Hips too, so the name alone proves nothing; the parent shows that
    // the root bone now belongs to the skeleton.
    EXPECT_EQ(a->rootBone.Get()->GetTransform()->GetParent(), shared->GetTransform());

    Engine::SceneObject* levels = makeSkeleton();
    Engine::SkinnedMeshRenderer* b = makePart();
    // Takes the whole part object and not the renderer: the mesh object's parent is the part made
    // above.
    CombineSkinnedMgr::CombineLODToObject(*levels, *b->GetTransform()->GetParent()->GetSceneObject(), nullptr,
                                          nullptr, false);
    // As long as the skeleton's transforms (3); entry 1 ("Tail") has no namesake.
    ASSERT_EQ(b->bones.size(), 3u);
    EXPECT_EQ(b->bones[0].Get()->GetName(), "Hips");
    EXPECT_EQ(b->bones[1].Get(), nullptr);
    EXPECT_EQ(b->bones[2].Get()->GetName(), "Spine");
}

// Merges two parts of one triangle each onto the skeleton object. With the flag true their 64 by
// 64 textures are packed into one atlas, leaving one submesh and one material; with false each
// source keeps a submesh and a material of its own.
TEST_F(AvatarTest, CombiningMergesTheRenderersIntoOneWithAnAtlasAndGivesTheSourcesTheirCoordinatesBack)
{
    Engine::SceneObject* skeleton = Engine::SceneObject::Create("Skeleton");
    Engine::SceneObject* hips = Engine::SceneObject::Create("Hips");
    hips->GetTransform()->SetParent(skeleton->GetTransform(), false);
    std::vector<Engine::SkinnedMeshRenderer*> renderers;
    for (int i = 0; i < 2; ++i)
    {
        Engine::SceneObject* part = Engine::SceneObject::Create("Part");
        Engine::SceneObject* bone = Engine::SceneObject::Create(i == 0 ? "Hips" : "Tail");
        bone->GetTransform()->SetParent(part->GetTransform(), false);
        auto* renderer = part->AddComponent<Engine::SkinnedMeshRenderer>();
        auto mesh = std::make_shared<Engine::Mesh>("piece");
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // The coordinates span the whole texture. Vertex 1 has x = 1, so in an atlas, where its
        // texture fills only part of the width, the merged value must be below 1.
        mesh->uv = {{0, 0}, {1, 0}, {0, 1}};
        mesh->SetTriangles({0, 1, 2}, 0);
        renderer->sharedMesh = mesh;
        renderer->bones = {Engine::Ref<Engine::Transform>(bone->GetTransform())};
        auto material = std::make_shared<Engine::Material>(i == 0 ? "m0" : "m1");
        material->SetTexture("_MainTex", std::make_shared<Engine::Texture2D>("t", 64, 64));
        renderer->SetSharedMaterials({material});
        renderers.push_back(renderer);
    }
    CombineSkinnedMgr::CombineObject(*skeleton, renderers, true);
    auto* merged = skeleton->GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(merged, nullptr);
    // Three vertices from each of two sources, laid end to end; equal positions are not joined.
    EXPECT_EQ(merged->sharedMesh->vertices.size(), 6u);
    EXPECT_EQ(merged->sharedMesh->SubMeshCount(), 1);
    ASSERT_EQ(merged->MaterialCount(), 1u);
    // The width is that of the atlas, as each source texture is only 64 wide.
    EXPECT_EQ(merged->GetSharedMaterial()->GetTextureObject("_MainTex")->Width(), 512);
    ASSERT_EQ(merged->bones.size(), 1u); // "Tail" has no namesake
    EXPECT_EQ(merged->bones[0].Get(), hips->GetTransform());
    // The atlas coordinates went into the merged mesh; the sources have their own back.
    EXPECT_LT(merged->sharedMesh->uv[1].x, 1.0f);
    EXPECT_EQ(renderers[0]->sharedMesh->uv[1], Engine::Vector2(1, 0));

    CombineSkinnedMgr::CombineObject(*skeleton, renderers, false);
    // Fetched again, because the second merge may have replaced the component that the old pointer
    // refers to.
    merged = skeleton->GetComponent<Engine::SkinnedMeshRenderer>();
    EXPECT_EQ(merged->sharedMesh->SubMeshCount(), 2);
    EXPECT_EQ(merged->MaterialCount(), 2u);
}

// Adds a bot to the base fixture: a character object with physics, walker and Player, and below it
// a Model object that carries the skin builder. The scene owns these objects; the plain pointers
// here are valid only until the runtime is reset in the base TearDown.
class AvatarBuilderTest : public AvatarTest
{
protected:
    void SetUp() override
    {
        AvatarTest::SetUp();
        previousRole = Corvid::Network::NetworkBehaviorAdapter::RuntimeType;
        character = Engine::SceneObject::Create("Bot");
        character->AddComponent<Engine::Rigidbody>();
        character->AddComponent<Engine::CapsuleCollider>();
        character->AddComponent<Mover>();
        walker = character->AddComponent<AdvancedWalkerController>();
        player = character->AddComponent<Player>();
        Engine::SceneObject* model = Engine::SceneObject::Create("Model");
        model->GetTransform()->SetParent(character->GetTransform(), false);
        builder = model->AddComponent<PlayerSkinCreator>();
    }
    void TearDown() override
    {
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = previousRole;
        AvatarTest::TearDown();
    }
    RuntimeType previousRole = RuntimeType::client;
    Engine::SceneObject* character = nullptr;
    AdvancedWalkerController* walker = nullptr;
    Player* player = nullptr;
    PlayerSkinCreator* builder = nullptr;
};

// Follows one builder through its life: a first build with all it hands to the player and the
// walker, a second build with another role, and finally the removal of the builder itself.
TEST_F(AvatarBuilderTest, ABuildFitsTheAvatarToTheCharacter)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    std::string skinType;
    const std::vector<uint32_t> clothes{1001};
    // Reaches the builder by its interface, starting from the character; the search goes down to
    // the Model child and includes inactive objects.
    IAvatarBuilder* seam = character->GetComponentInChildren<IAvatarBuilder>(true);
    ASSERT_EQ(seam, builder);
    seam->GenerateCustomAvatar(10, &clothes, skinType, true);
    // The build writes the short name of the role into this argument: dinosaur for role 10 here,
    // cloud for role 20 further down.
    EXPECT_EQ(skinType, "dinosaur");
    Engine::SceneObject* avatar = builder->avatar.Get();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetTransform()->GetParent(), builder->GetTransform());
    EXPECT_EQ(avatar->GetTransform()->LocalPosition(), Engine::Vector3::Zero());
    // Trigger areas under the character, inactive, as its lists.
    ASSERT_EQ(player->playerAttackTrigger.size(), 1u);
    ASSERT_EQ(player->playerCatchTrigger.size(), 1u);
    Engine::SceneObject* attack = player->playerAttackTrigger[0].Get();
    EXPECT_EQ(attack->GetTransform()->GetParent(), character->GetTransform());
    EXPECT_FALSE(attack->ActiveSelf());
    // The ragdoll master bound, snapped and shown.
    Engine::RagdollMaster* master = builder->relateRagdoll.Get();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(walker->GetRagdollMaster(), master);
    // The whole jointed body with its balance behaviour, heard by the walker: knock-downs need both.
    ASSERT_EQ(master->muscles.size(), 11u);
    // Muscle 0 is the root at the hips and hangs on no joint; each of the ten others must be tied
    // to one.
    EXPECT_EQ(master->muscles[0].target.Get()->GetName(), "Hips");
    EXPECT_EQ(master->muscles.front().joint.Get(), nullptr);
    for (size_t i = 1; i < master->muscles.size(); ++i)
        EXPECT_NE(master->muscles[i].joint.Get(), nullptr) << i;
    // Tested before the cast on the next line, where a negative index would turn into a huge
    // unsigned one and read outside the list.
    ASSERT_GE(master->headMuscleIndex, 0);
    EXPECT_EQ(master->muscles[static_cast<size_t>(master->headMuscleIndex)].target.Get()->GetName(), "Head");
    ASSERT_NE(master->Behaviour(), nullptr);
    EXPECT_EQ(walker->GetRagdollBehaviour(), master->Behaviour());
    EXPECT_TRUE(master->GetSceneObject()->ActiveSelf());
    // No frame has run since the build, so the build itself must have put each muscle exactly on
    // its target bone; physics has had no chance to pull them together.
    for (const Engine::RagdollMuscle& muscle : master->muscles)
        EXPECT_EQ(muscle.GetTransform()->Position(), muscle.target.Get()->Position());
    // The data components are gone; the tuning asset is in the cache.
    EXPECT_EQ(avatar->GetComponent<CharacterRelateEffect>(), nullptr);
    EXPECT_EQ(avatar->GetComponent<FrameWork::TemplateReference>(), nullptr);
    // The tuning file is searched for by address, so the test does not depend on the order in
    // which the build loads its assets.
    bool tuning = false;
    for (const AvatarAsset& asset : builder->CachedAssets())
        tuning = tuning || asset.address == "player/PlayerConfigData_dinosaur.json";
    EXPECT_TRUE(tuning);

    // A second build leaves one avatar and one master.
    Engine::Ref<Engine::SceneObject> oldAvatar(avatar);
    // References and not pointers: they read as null once their object is destroyed, while the
    // plain pointers would be left dangling.
    Engine::Ref<Engine::RagdollMaster> oldMaster(master);
    seam->GenerateCustomAvatar(20, nullptr, skinType, false);
    Frames(1);
    EXPECT_EQ(oldAvatar.Get(), nullptr);
    EXPECT_EQ(oldMaster.Get(), nullptr);
    EXPECT_EQ(skinType, "cloud");
    EXPECT_EQ(builder->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Engine::RagdollMaster>().size(), 1u);

    // Everything cached goes with the builder.
    const size_t before = store->CachedCount();
    // A count above zero gives the comparison at the end a meaning. Only the builder's object is
    // destroyed in between, so a smaller count comes from assets that it was holding. Less than
    // before is enough, as something else may keep other assets loaded.
    EXPECT_GT(before, 0u);
    Engine::Object::DestroyImmediate(builder->GetSceneObject());
    Frames(1);
    EXPECT_LT(store->CachedCount(), before);
}

// Runs the physics for real: a built bot standing on a floor is pushed sideways and has to go from
// pinned to unpinned and back by itself, while the walker's out-of-control flag follows.
TEST_F(AvatarBuilderTest, ABuiltBotLosesItsBalanceOnAHardPushAndGetsUpAgain)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
    // The box is 1 high and centred at -0.5, so its top face lies at height 0, where the bot
    // stands.
    floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<Engine::BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
    std::string skinType;
    builder->GenerateCustomAvatar(10, nullptr, skinType, false);
    // Ten frames of 0.02 s, 0.2 s in all, let the bot settle; it has to be pinned before the push,
    // or the change afterwards would prove nothing.
    Frames(10, 0.02f);
    Engine::RagdollBehaviour* balance = walker->GetRagdollBehaviour();
    ASSERT_NE(balance, nullptr);
    ASSERT_EQ(balance->State(), Engine::RagdollPinState::Pinned);
    builder->relateRagdoll->AddForceToRagdoll({8.0f, 0.0f, 0.0f}, Engine::ForceMode::VelocityChange);
    // The balance state changes within the push call itself. The walker's flag is read one frame
    // later.
    EXPECT_EQ(balance->State(), Engine::RagdollPinState::Unpinned);
    Frames(1, 0.02f);
    EXPECT_TRUE(walker->isPlayerOutOfControl);
    int steps = 0;
    // The loop is bounded: 1500 steps of 0.02 s make 30 s, after which a bot that stays down fails
    // the test and does not hang it.
    while (balance->State() != Engine::RagdollPinState::Pinned && steps < 1500)
    {
        Frames(1, 0.02f);
        ++steps;
    }
    EXPECT_EQ(balance->State(), Engine::RagdollPinState::Pinned) << "still down after 30 s";
    // A recovery within ten steps would mean that the push had hardly any effect.
    EXPECT_GT(steps, 10);
    // Gives the walker five more frames to take over the recovered state before its flag is read.
    Frames(5, 0.02f);
    EXPECT_FALSE(walker->isPlayerOutOfControl);
}

// Calls TuningAddress alone; nothing is built. The name before _Bones is the kind, and a name
// without that ending, such as ghost, is used whole. The override name replaces it only if the
// flag is on and the name is not empty, so the third and the fifth case both fall back to
// dinosaur.
TEST_F(AvatarBuilderTest, TheTuningAddressNamesTheSkeletonsKind)
{
    struct Case
    {
        std::string skeleton;
        bool overriding;
        std::string overrideName;
        std::string address;
    };
    const Case cases[] = {
        {"dinosaur_Bones", false, "", "PlayerConfigData_dinosaur"},
        {"ghost", false, "", "PlayerConfigData_ghost"},
        {"dinosaur_Bones", true, "", "PlayerConfigData_dinosaur"},
        {"dinosaur_Bones", true, "smallDuck_ai", "PlayerConfigData_smallDuck_ai"},
        {"dinosaur_Bones", false, "smallDuck_ai", "PlayerConfigData_dinosaur"},
    };
    for (const Case& c : cases)
    {
        builder->overridePlayerSkinData = c.overriding;
        builder->overrideTypeName = c.overrideName;
        EXPECT_EQ(builder->TuningAddress(c.skeleton), c.address) << c.skeleton;
    }
}

// With the cloth system off the builder takes the child already placed below it as its avatar and
// loads only the tuning. An override name chooses the tuning file here, without the test setting
// the override flag.
TEST_F(AvatarBuilderTest, WithoutTheClothSystemThePlacedAvatarTakesTheDefaultOrOverriddenTuning)
{
    struct Case
    {
        std::string overrideName;
        std::string address;
    };
    const Case cases[] = {
        {"", "player/PlayerConfigData_dinosaur.json"},
        {"smallDuck_ai", "player/PlayerConfigData_smallDuck_ai.json"},
    };
    Engine::SceneObject* placed = Engine::SceneObject::Create("Placed");
    placed->GetTransform()->SetParent(builder->GetTransform(), false);
    placed->AddComponent<Engine::SkinnedMeshRenderer>();
    builder->useClothSystem = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.address);
        builder->overrideTypeName = c.overrideName;
        std::string skinType;
        builder->GenerateCustomAvatar(10, nullptr, skinType, false);
        EXPECT_EQ(builder->avatar.Get(), placed);
        ASSERT_FALSE(builder->CachedAssets().empty());
        // The same builder serves both cases, so an asset of the first may still be in its list;
        // the newest entry is the one this call has loaded.
        EXPECT_EQ(builder->CachedAssets().back().address, c.address);
        EXPECT_EQ(builder->GetTransform()->ChildCount(), 1) << "nothing is built";
    }
}

// Three sounds share one authored clip, so a changed name shows at once which of them a build has
// replaced. The first build is made for another player and the second for the local one, in that
// order, as the replacement would hide what the other build did.
TEST_F(AvatarBuilderTest, OnlyTheLocalPlayersBuildReplacesTheSetClips)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
    Engine::SceneObject* object = Engine::SceneObject::Create("Sounds");
    // The object stays inactive until the playlist is set, so the manager already has its sounds
    // when it becomes active.
    object->SetActive(false);
    SoundManager* sounds = object->AddComponent<SoundManager>();
    auto authored = std::make_shared<Engine::AudioClip>("authored", 0.5f);
    std::vector<SoundManager::SoundEntity> playlist;
    for (SoundType type : {SoundType::Jump, SoundType::Attack, SoundType::Walk_Grass})
    {
        SoundManager::SoundEntity entity;
        entity.soundType = type;
        entity.audioClip = authored;
        playlist.push_back(entity);
    }
    sounds->UsePlaylist(playlist);
    object->SetActive(true);
    // Plays the sound and reads the clip's name from the source that plays it; the result is empty
    // when there is no source or no clip.
    auto clipOf = [&](SoundType type)
    {
        Engine::AudioSource* source = sounds->Play(type);
        return source != nullptr && source->clip ? source->clip->name : std::string();
    };
    std::string skinType;
    builder->GenerateCustomAvatar(10, nullptr, skinType, false);
    EXPECT_EQ(clipOf(SoundType::Jump), "authored") << "not the local player: sounds untouched";
    builder->GenerateCustomAvatar(10, nullptr, skinType, true);
    // The dinosaur's tuning sets Jump and Attack only.
    EXPECT_EQ(clipOf(SoundType::Jump), "prop");
    EXPECT_EQ(clipOf(SoundType::Attack), "collide");
    EXPECT_EQ(clipOf(SoundType::Walk_Grass), "authored");
    // The manager is also known process-wide, so its object is destroyed at once and the static
    // state cleared, or a later test could meet this one.
    Engine::Object::DestroyImmediate(object);
    SoundManager::Reset();
}

// The spawner beside the builder on a phone while the battle controller exists, with the content's
// pooled effect templates.
class EffectSpawnTest : public AvatarBuilderTest
{
protected:
    void SetUp() override
    {
        AvatarBuilderTest::SetUp();
        RegisterEffectComponents();
        // The controller is a member of the fixture and only its address is registered; TearDown
        // has to take it back before the fixture is destroyed.
        IGameFlowController::SetInstance(&controller);
        // Set after the base SetUp, which saves the former value. Effects are shown on a client;
        // the server test below switches the type itself.
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::client;
        // Sits on the same object as the builder. A build fills in its bones and some more effect
        // names, which the anchor test relies on.
        spawner = builder->GetSceneObject()->AddComponent<PlayerEffectSpawn>();
        for (auto [kind, address] : {std::pair{&spawner->speedUp, "Effect_SpeedUp"},
                                     {&spawner->dash, "Effect_Dash"},
                                     {&spawner->hide, "Effect_Hide"},
                                     {&spawner->beAttackByGhost, "Effect_BeAttackByGhost"},
                                     {&spawner->invincible, "Effect_Invincible"},
                                     {&spawner->iceCube, "Effect_IceCube"},
                                     {&spawner->magnetLine, "Effect_MagnetLine"},
                                     {&spawner->highJumpDown, "Effect_HighJumpDown"},
                                     {&spawner->firstJump, "Effect_FirstJump"},
                                     {&spawner->highJumpUp2, "Effect_HighJumpUp2"}})
        {
            // Each of these kinds is attached, meaning the instance becomes a child of its anchor;
            // without a ragdoll that is the spawner's own transform.
            kind->effect = address;
            kind->attach = true;
        }
        spawner->beAttackEffect = "Effect_BeAttack";
        // The address is a fixed prefix followed by the kind's name. These five are the kinds that
        // have a shock; for another one the spawner logs and shows nothing.
        for (auto [field, kind] : {std::pair{&spawner->dinosaurThunderEffectGO, "dinosaur"},
                                   {&spawner->cloudThunderEffectGO, "cloud"},
                                   {&spawner->ducklingThunderEffectGO, "duckling"},
                                   {&spawner->fishThunderEffectGO, "fish"},
                                   {&spawner->starThunderEffectGO, "star"}})
            *field = std::string("Effect_Thunder_") + kind;
    }
    void TearDown() override
    {
        IGameFlowController::SetInstance(nullptr);
        AvatarBuilderTest::TearDown();
    }
    // Instances of a template anywhere, pooled ones included.
    static size_t Copies(std::string_view effect)
    {
        // Counts names that begin with the given text and contain (Clone); searching backwards
        // from position 0 can only match at the start. Longer names with the same beginning count
        // too: Effect_BeAttack would also match a copy of Effect_BeAttackByGhost.
        size_t n = 0;
        for (Engine::Transform* t : Engine::Object::FindObjectsOfType<Engine::Transform>(true))
            n += t->GetName().rfind(effect, 0) == 0 && t->GetName().find("(Clone)") != std::string::npos ? 1
                                                                                                         : 0;
        return n;
    }
    // An instance counts as pooled if it still exists, is inactive and hangs below the gear
    // factory. A destroyed one gives false, so destroying an effect does not pass for giving it
    // back.
    static bool Pooled(const Engine::Ref<Engine::SceneObject>& instance)
    {
        Engine::SceneObject* object = instance.Get();
        return object != nullptr && !object->ActiveSelf() &&
               object->GetTransform()->GetParent() == GearFactory::Instance()->GetTransform();
    }
    Testing::FakeFlowController controller;
    PlayerEffectSpawn* spawner = nullptr;
};

// Runs the same sequence for four kinds: spawn, spawn again, destroy. A case names its kind by a
// pointer to the spawner's field, and lambdas without captures turn into the plain function
// pointers stored beside it.
TEST_F(EffectSpawnTest, ReplacingKindsKeepOneInstanceAndGiveTheFirstBack)
{
    using Kind = PlayerEffectSpawn::AnchoredEffect PlayerEffectSpawn::*;
    struct Case
    {
        Kind kind;
        void (*spawn)(PlayerEffectSpawn&);
        void (*destroy)(PlayerEffectSpawn&);
    };
    // Plain functions, not member-function pointers: GCC's vptr check misreads calls through those.
    const Case cases[] = {
        {&PlayerEffectSpawn::speedUp, [](PlayerEffectSpawn& s) { s.SpawnSpeedUpEffect(); },
         [](PlayerEffectSpawn& s) { s.DestroySpeedUpEffect(); }},
        {&PlayerEffectSpawn::dash, [](PlayerEffectSpawn& s) { s.SpawnDashEffect(); },
         [](PlayerEffectSpawn& s) { s.DestroyDashEffect(); }},
        {&PlayerEffectSpawn::hide, [](PlayerEffectSpawn& s) { s.SpawnHideEffect(); },
         [](PlayerEffectSpawn& s) { s.DestroyHideEffect(); }},
        {&PlayerEffectSpawn::beAttackByGhost, [](PlayerEffectSpawn& s) { s.SpawnBeAttackByGhostEffect(); },
         [](PlayerEffectSpawn& s) { s.DestroyBeAttackByGhostEffect(); }},
    };
    for (const Case& c : cases)
    {
        // Picks the case's field out of this fixture's spawner. It is a reference, so
        // kind.instance shows the current state after each call.
        PlayerEffectSpawn::AnchoredEffect& kind = spawner->*c.kind;
        SCOPED_TRACE(kind.effect);
        c.spawn(*spawner);
        // A tracked reference to the first instance: had the second spawn destroyed it, the
        // comparisons below would meet null and not a stale address.
        Engine::Ref<Engine::SceneObject> first = kind.instance;
        ASSERT_NE(first.Get(), nullptr);
        EXPECT_EQ(first->GetTransform()->GetParent(), spawner->GetTransform())
            << "no ragdoll: the own transform";
        c.spawn(*spawner);
        // The first went back and was handed out again: one copy, shown, the current one.
        EXPECT_EQ(Copies(kind.effect), 1u);
        EXPECT_EQ(kind.instance.Get(), first.Get());
        EXPECT_TRUE(first->ActiveSelf());
        c.destroy(*spawner);
        EXPECT_TRUE(Pooled(first));
        EXPECT_EQ(kind.instance.Get(), nullptr);
        // Exactly one in the pool: the second spawn made no further copy, and the removal gave the
        // instance back a single time.
        EXPECT_EQ(GearFactory::Instance()->PooledCount(kind.effect), 1u);
    }
}

// Covers two rules. Removing the sweat twice must give it back once, and a landing effect that is
// already there stays when the spawn is called again.
TEST_F(EffectSpawnTest, SweatGoesBackOnceAndALandingKeepsAPresentOne)
{
    spawner->SpawnSweatingObject("Effect_Sweating", {0.0f, 2.0f, 0.0f}, Engine::Quaternion::Identity(),
                                 character->GetTransform());
    Engine::Ref<Engine::SceneObject> sweat = spawner->sweatingObject;
    ASSERT_NE(sweat.Get(), nullptr);
    EXPECT_EQ(sweat->GetTransform()->GetParent(), character->GetTransform());
    spawner->DestroySweatingObject();
    // The second call has nothing left to return. If it pooled the object again, the count below
    // would be 2 and two later spawns could share one object.
    spawner->DestroySweatingObject();
    EXPECT_EQ(GearFactory::Instance()->PooledCount("Effect_Sweating"), 1u);
    // An absent template only removes.
    spawner->SpawnSweatingObject("Effect_Sweating", {}, Engine::Quaternion::Identity(), nullptr);
    spawner->SpawnSweatingObject("", {}, Engine::Quaternion::Identity(), nullptr);
    EXPECT_EQ(spawner->sweatingObject.Get(), nullptr);
    // Still one: the spawn with a template took the pooled copy out, and the call with an empty
    // name put it back without showing another.
    EXPECT_EQ(GearFactory::Instance()->PooledCount("Effect_Sweating"), 1u);

    spawner->SpawnHighJumpUpDown();
    Engine::Ref<Engine::SceneObject> landing = spawner->highJumpDown.instance;
    spawner->SpawnHighJumpUpDown();
    EXPECT_EQ(spawner->highJumpDown.instance.Get(), landing.Get());
    EXPECT_EQ(Copies("Effect_HighJumpDown"), 1u);
    spawner->DestroyHighJumpDownEffect();
    EXPECT_TRUE(Pooled(landing));
}

// Goes through a chain in which each effect must remove the one before it: shock, ice, another
// shock, ice again, then the shield. Each step depends on the state the previous one left, so the
// order of the calls cannot be changed freely.
TEST_F(EffectSpawnTest, InvincibilityIceAndShockPushEachOtherOut)
{
    spawner->SpawnElectricShockEffect("dinosaur");
    Engine::Ref<Engine::SceneObject> shock = spawner->electricShockEffectInstance;
    spawner->SpawnIceCubeEffect(2.5f);
    EXPECT_TRUE(Pooled(shock)) << "ice removes the shock";
    Engine::Ref<Engine::SceneObject> ice = spawner->iceCube.instance;
    ASSERT_NE(ice.Get(), nullptr);
    // Written after the spawn enabled it: the pause reads it after its first wait.
    EXPECT_EQ(ice->GetComponent<EffectPause>()->pauseTime, 2.5f);
    spawner->SpawnElectricShockEffect("cloud");
    EXPECT_TRUE(Pooled(ice)) << "a shock removes the ice";
    shock = spawner->electricShockEffectInstance;
    spawner->SpawnIceCubeEffect(1.0f);
    // Read again from the spawner, as the second ice need not be the object that was pooled
    // before.
    ice = spawner->iceCube.instance;

    spawner->SpawnInvincibleEffect();
    EXPECT_TRUE(Pooled(ice));
    // The second ice had already removed this shock; the shield must not bring it back.
    EXPECT_EQ(spawner->electricShockEffectInstance.Get(), nullptr);
    Engine::SceneObject* shield = spawner->invincible.instance.Get();
    ASSERT_NE(shield, nullptr);
    // The shield follows by a constraint, with the spawner's transform as its single source at
    // full weight. No rotation axis is set, so it moves along with the character but does not turn
    // with it.
    auto* constraint = shield->GetComponent<Engine::ParentConstraint>();
    ASSERT_NE(constraint, nullptr);
    EXPECT_TRUE(constraint->constraintActive);
    EXPECT_EQ(constraint->rotationAxis, Engine::AxisNone);
    ASSERT_EQ(constraint->SourceCount(), 1);
    EXPECT_EQ(constraint->GetSource(0)->sourceTransform.Get(), spawner->GetTransform());
    EXPECT_EQ(constraint->GetSource(0)->weight, 1.0f);
    // A pooled shield handed out again carries one source, not two.
    spawner->SpawnInvincibleEffect();
    EXPECT_EQ(spawner->invincible.instance->GetComponent<Engine::ParentConstraint>()->SourceCount(), 1);
}

// Spawns the five known kinds one after the other, each replacing the last, and then two that have
// no template.
TEST_F(EffectSpawnTest, EachCharacterKindGetsItsShockAboveItAndAnUnknownKindLogs)
{
    // Away from the origin, so that a position left at zero would be noticed. The shock is
    // expected 1.8 above the character: height 1.0 becomes 2.8, while x and z stay the same.
    character->GetTransform()->SetPosition({3.0f, 1.0f, -2.0f});
    for (const char* kind : {"dinosaur", "cloud", "duckling", "fish", "star"})
    {
        SCOPED_TRACE(kind);
        spawner->SpawnElectricShockEffect(kind);
        Engine::SceneObject* shock = spawner->electricShockEffectInstance.Get();
        ASSERT_NE(shock, nullptr);
        // An instance's name goes on after the template's name, so only the beginning is compared.
        EXPECT_EQ(shock->GetName().rfind(std::string("Effect_Thunder_") + kind, 0), 0u);
        EXPECT_EQ(shock->GetTransform()->GetParent(), spawner->GetTransform());
        EXPECT_EQ(shock->GetTransform()->Position(), Engine::Vector3(3.0f, 2.8f, -2.0f));
    }
    // The star's shock from the last round must go although nothing takes its place.
    spawner->SpawnElectricShockEffect("ghost");
    EXPECT_EQ(spawner->electricShockEffectInstance.Get(), nullptr);
    EXPECT_EQ(CountLines(std::string(PlayerEffectSpawn::kNoShockEffect) + "ghost"), 1);
    spawner->SpawnElectricShockEffect("");
    // The text without a kind matches both lines: the one for ghost from before and the one for
    // the empty kind.
    EXPECT_EQ(CountLines(PlayerEffectSpawn::kNoShockEffect), 2);
}

// Looks at the anchors in three states: before any avatar, after a build, and after a rebuild in
// the same frame. Effects have to ask for their anchor at each spawn, since a bone found earlier
// may belong to an avatar that is about to go.
TEST_F(EffectSpawnTest, AnchorsComeFromTheBuildAndARebuildMovesThemToTheNewBones)
{
    using Bone = PlayerEffectSpawn::BoneType;
    // Before any avatar: no bottom bone and no ragdoll master, so every bone is the own transform.
    for (Bone bone : {Bone::Bottom, Bone::Hip, Bone::LeftUpperArm, Bone::Root})
        EXPECT_EQ(spawner->GetAttachTransform(bone), spawner->GetTransform());
    // Done before the build on purpose: at this moment the hip resolves to the spawner's own
    // transform, so an anchor remembered from here would show up in the check after the build.
    spawner->speedUp.boneType = Bone::Hip;
    spawner->SpawnSpeedUpEffect();
    spawner->DestroySpeedUpEffect();

    std::string skinType;
    builder->GenerateCustomAvatar(10, nullptr, skinType, false);
    Engine::Transform* hips = builder->avatar->GetTransform()->Find("Hips");
    Engine::Transform* head = builder->avatar->GetTransform()->Find("Hips/Spine/Head");
    ASSERT_NE(hips, nullptr);
    // SetUp gave the spawner none of these names, so they and the two transforms below must come
    // from the build.
    EXPECT_EQ(spawner->ghostAttackEffect_Left, "GhostAttack_Left");
    EXPECT_EQ(spawner->ghostAttackEffect_Both, "GhostAttack_Both");
    EXPECT_EQ(spawner->bottomBoneTransform.Get(), hips);
    EXPECT_EQ(spawner->monsterHornEffect, "MonsterHorn");
    EXPECT_EQ(spawner->monsterHornEffectTransform.Get(), head);
    // Bone types 0, 1 and 2 are the hips and the right and left upper arms of the ragdoll master.
    EXPECT_EQ(spawner->GetAttachTransform(Bone::Hip), hips);
    EXPECT_EQ(spawner->GetAttachTransform(Bone::RightUpperArm),
              builder->avatar->GetTransform()->Find("Hips/Spine/UpperArm.R"));
    EXPECT_EQ(spawner->GetAttachTransform(Bone::LeftUpperArm),
              builder->avatar->GetTransform()->Find("Hips/Spine/UpperArm.L"));
    // Find gives null for a path that does not exist, and two nulls would compare as equal; this
    // rules that out for the left arm. The master has eleven muscles, at indices 0 to 10, so the
    // 11 used below is the first value outside.
    ASSERT_NE(spawner->GetAttachTransform(Bone::LeftUpperArm), nullptr);
    // A bone type outside the muscle list anchors at the own transform.
    EXPECT_EQ(spawner->GetAttachTransform(static_cast<Bone>(11)), spawner->GetTransform());
    spawner->SpawnMonsterHornEffect();
    ASSERT_NE(spawner->monsterHornEffectInstance.Get(), nullptr);
    EXPECT_EQ(spawner->monsterHornEffectInstance->GetTransform()->GetParent(), head);
    spawner->DestroyMonsterHornEffect();
    // The anchor found before the build is not kept.
    spawner->SpawnSpeedUpEffect();
    EXPECT_EQ(spawner->speedUp.instance->GetTransform()->GetParent(), hips);
    spawner->DestroySpeedUpEffect();

    // Rebuilt in the same frame: the old bones still stand until the frame ends.
    builder->GenerateCustomAvatar(10, nullptr, skinType, false);
    Engine::Transform* newHips = builder->avatar->GetTransform()->Find("Hips");
    // Old and new bones exist side by side here. They must differ, or the parent check after the
    // spawn could not tell them apart.
    ASSERT_NE(newHips, hips);
    spawner->SpawnSpeedUpEffect();
    Engine::Ref<Engine::SceneObject> speed = spawner->speedUp.instance;
    EXPECT_EQ(speed->GetTransform()->GetParent(), newHips);
    EXPECT_EQ(spawner->bottomBoneTransform.Get(), newHips);
    // The old avatar is destroyed with everything below it when the frame ends. The pooled effect
    // once hung on the old hips, so it survives only if the last spawn moved it to the new ones.
    Frames(1);
    EXPECT_NE(speed.Get(), nullptr) << "the pooled effect left with the old avatar";
}

// Checks that the walker's generic call, an enum value with its arguments, ends in the matching
// spawn or removal, and then the jump and magnet line effects that are called directly.
TEST_F(EffectSpawnTest, TheWalkersCallsAndTheLineReachTheirKinds)
{
    WalkerCallArgs at;
    at.vector = {1.0f, 0.0f, 1.0f};
    spawner->PlayWalkerEffect(WalkerCall::SpawnFirstJumpEffect, {});
    spawner->PlayWalkerEffect(WalkerCall::SpawnBeAttackEffect, at);
    spawner->PlayWalkerEffect(WalkerCall::SpawnBumpIntoEffect, at);
    EXPECT_EQ(Copies("Effect_FirstJump"), 1u);
    // Two copies, because being attacked and bumping into something show the same template.
    EXPECT_EQ(Copies("Effect_BeAttack"), 2u);
    spawner->SpawnSpeedUpEffect();
    Engine::Ref<Engine::SceneObject> speed = spawner->speedUp.instance;
    spawner->PlayWalkerEffect(WalkerCall::DestroySpeedUpEffect, {});
    EXPECT_TRUE(Pooled(speed));

    spawner->SpawnHighJumpUp2Effect();
    EXPECT_EQ(Copies("Effect_HighJumpUp2"), 1u);
    spawner->SpawnMagnetLineEffect({4.0f, 5.0f, 6.0f});
    EXPECT_TRUE(spawner->HasMagnetLine());
    auto* line = spawner->magnetLine.instance->GetComponent<Engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // Point 1 of the line takes the position passed to the spawn, which is where the line ends.
    EXPECT_EQ(line->GetPosition(1), Engine::Vector3(4.0f, 5.0f, 6.0f));
    spawner->DestroyMagnetLineEffect();
    EXPECT_FALSE(spawner->HasMagnetLine());
}

// Calls the spawns on a server and expects no trace in the scene, in the asset store or in the
// spawner's own fields.
TEST_F(EffectSpawnTest, ABattleServerSpawnsAndLoadsNothing)
{
    Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
    // Remembered so that a template loaded but not shown is noticed as well.
    const size_t cached = store->CachedCount();
    spawner->SpawnSpeedUpEffect();
    spawner->SpawnInvincibleEffect();
    spawner->SpawnIceCubeEffect(3.0f);
    spawner->SpawnMagnetLineEffect({});
    spawner->SpawnElectricShockEffect("dinosaur");
    spawner->SpawnHighJumpUpDown();
    spawner->SpawnBeAttackEffect({});
    spawner->SpawnSweatingObject("Effect_Sweating", {}, Engine::Quaternion::Identity(), nullptr);
    spawner->PlayWalkerEffect(WalkerCall::SpawnFirstJumpEffect, {});
    // Inactive objects are searched too, so an effect that was made and put straight into the pool
    // would be counted.
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Engine::ParticleSystem>(true).size(), 0u);
    EXPECT_EQ(store->CachedCount(), cached);
    for (auto* kept : {&spawner->speedUp.instance, &spawner->invincible.instance, &spawner->iceCube.instance,
                       &spawner->magnetLine.instance, &spawner->electricShockEffectInstance,
                       &spawner->highJumpDown.instance, &spawner->sweatingObject})
        EXPECT_EQ(kept->Get(), nullptr);
}

// The seams' interface parts, which the battle presentation adds, do nothing here.
class SeamsUnderTest final : public PlayerEffectSeams
{
public:
    // None of these overrides touches an effect, so what the test below sees comes from
    // PlayerEffectSeams itself.
    void SetAttackImg(const std::string&) override {}
    std::string GetAttackSkillNormalSprite() override { return {}; }
    std::string GetJumpSkillNormalSprite() override { return {}; }
    void SetAttackSkillSprite(const std::string&) override {}
    void SetJumpSkillSprite(const std::string&) override {}
    void SetAttackSkillIconVisible(bool) override {}
    void SetJumpSkillIconVisible(bool) override {}
    void SetJumpSpriteVisible(bool) override {}
    void JumpBtnCrossFadeAlpha(float, float) override {}
    void PlayAttackBtnEffect(bool) override {}
    void PlayJumpBtnEffect(bool) override {}
    void ShowInkImage(bool) override {}
    std::string InkSkinMaterial() override { return {}; }
    void CleanInkImage(float) override {}
    void OpenMedalUI(const std::string&, const std::string&, const std::string&) override {}
    std::string LoadIconSp(const std::string&) override { return {}; }
    void ResetCamera(Engine::Transform*) override {}
    void PlayBornSound(Engine::Transform*) override {}
    void SetDebugTimeText(const std::string&) override {}
    bool NeedReset() const override { return false; }
    void ClearNeedReset() override {}
    void BeginTankCannonAim(Engine::SceneObject&) override {}
    void EndTankCannonAim(Engine::SceneObject&) override {}
    void SetItemCd(float, bool) override {}
    void SetPerspectiveUI(bool) override {}
    bool SetRenderPassActive(const std::string&, bool) override { return false; }
    void SetItemNum(int32_t, int32_t) override {}
    void StartCoolDown(float) override {}
    void SetItemIcon(const std::string&) override {}
    void OpenPropTips(PlayerBase&, const std::string&, int32_t, float) override {}
    void DestroyPropTips() override {}
    void PlayVictory() override {}
    void SetPropNum(int32_t, int32_t) override {}
};

// Each row spawns an effect through one of the seams' interfaces, reads it from the character's
// spawner and removes it again. After the removal the spawner's field must be empty and the
// instance back in the pool, so the rows do not disturb each other. The ghost mark is removed
// through the spawner directly.
TEST_F(EffectSpawnTest, TheSeamsOfCharactersItemsAndFlowsReachTheCharactersSpawner)
{
    SeamsUnderTest seams;
    // SetUp leaves this kind without a template; the jump-up call near the end is expected to show
    // both of its effects and needs it.
    spawner->highJumpUp1.effect = "Effect_HighJumpUp1";
    struct Case
    {
        const char* what;
        std::function<void()> spawn;
        std::function<void()> remove;
        std::function<Engine::SceneObject*()> current;
    };
    // Some seams take the scene object and others the player; both lead to the same character and
    // so to the same spawner.
    Engine::SceneObject& object = *character;
    // The casts choose an interface where several declare a function of the same name: the
    // speed-up of IItemPresentation takes an object, that of IItemBattlePresentation a player. The
    // lambdas capture by reference, which holds because the table does not outlive the test.
    const Case cases[] = {
        {"item speed-up", [&] { static_cast<IItemPresentation&>(seams).SpawnSpeedUpEffect(object); },
         [&] { static_cast<IItemPresentation&>(seams).DestroySpeedUpEffect(object); },
         [&] { return spawner->speedUp.instance.Get(); }},
        {"item battle speed-up",
         [&] { static_cast<IItemBattlePresentation&>(seams).SpawnSpeedUpEffect(*player); },
         [&] { seams.RemoveSpeedUpEffect(*player); }, [&] { return spawner->speedUp.instance.Get(); }},
        {"walker speed-up reset", [&] { seams.SpawnSpeedUpEffect(object); },
         [&] { seams.PlayWalkerEffect(*player, WalkerCall::DestroySpeedUpEffect, {}); },
         [&] { return spawner->speedUp.instance.Get(); }},
        {"slot ice", [&] { seams.SpawnIceCubeEffect(object, 2.0f); },
         [&] { seams.DestroyIceCubeEffect(object); }, [&] { return spawner->iceCube.instance.Get(); }},
        {"slot shock",
         [&] { static_cast<IItemSlotPresentation&>(seams).SpawnElectricShockEffect(object, "fish"); },
         [&] { seams.DestroyElectricShockEffect(object); },
         [&] { return spawner->electricShockEffectInstance.Get(); }},
        {"character shock",
         [&] { static_cast<ICharacterPresentation&>(seams).SpawnElectricShockEffect(*player, "star"); },
         [&] { seams.DestroyElectricShockEffect(object); },
         [&] { return spawner->electricShockEffectInstance.Get(); }},
        {"invincible", [&] { seams.SpawnInvincibleEffect(object); },
         [&] { seams.DestroyInvincibleEffect(object); }, [&] { return spawner->invincible.instance.Get(); }},
        {"magnet",
         [&] {
             seams.SpawnMagnetLineEffect(object, {1.0f, 1.0f, 1.0f});
         },
         [&] { seams.DestroyMagnetLineEffect(object); }, [&] { return spawner->magnetLine.instance.Get(); }},
        {"dash", [&] { seams.SpawnDashEffect(object); }, [&] { seams.DestroyDashEffect(object); },
         [&] { return spawner->dash.instance.Get(); }},
        {"landing", [&] { seams.SpawnHighJumpUpDown(object); },
         [&] { seams.DestroyHighJumpDownEffect(object); },
         [&] { return spawner->highJumpDown.instance.Get(); }},
        {"sweat",
         [&] {
             seams.SpawnSweating(*player, "Effect_Sweating", {0.0f, 2.0f, 0.0f}, {});
         },
         [&] { seams.RemoveSweating(*player); }, [&] { return spawner->sweatingObject.Get(); }},
        {"ghost mark", [&] { seams.SpawnBeAttackByGhostEffect(*player); },
         [&] { spawner->DestroyBeAttackByGhostEffect(); },
         [&] { return spawner->beAttackByGhost.instance.Get(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.spawn();
        // Taken while the effect is shown. After the removal the spawner's field is empty, and
        // only this reference still leads to the object for the pool check.
        Engine::Ref<Engine::SceneObject> shown(c.current());
        ASSERT_NE(shown.Get(), nullptr);
        EXPECT_TRUE(shown->ActiveSelf());
        c.remove();
        EXPECT_EQ(c.current(), nullptr);
        EXPECT_TRUE(Pooled(shown));
    }
    EXPECT_EQ(spawner->sweatingObject.Get(), nullptr);
    seams.SpawnHideEffect(object);
    EXPECT_NE(spawner->hide.instance.Get(), nullptr);
    seams.SpawnHighJumpUpEffects(object);
    EXPECT_EQ(Copies("Effect_HighJumpUp1"), 1u);
    EXPECT_EQ(Copies("Effect_HighJumpUp2"), 1u);
    // This call names a template and a place and takes no character, so the result can only be
    // found by its name.
    seams.SpawnEffect("Effect_Land", {0.0f, 0.0f, 5.0f}, Engine::Quaternion::Identity());
    EXPECT_EQ(Copies("Effect_Land"), 1u);

    // A character without a spawner shows nothing.
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    seams.SpawnSpeedUpEffect(*bare);
    seams.SpawnInvincibleEffect(*bare);
    // The one copy is the pooled shield from the invincible row; the object without a spawner has
    // added none.
    EXPECT_EQ(Copies("Effect_Invincible"), 1u);
}

} // namespace
} // namespace Wobbly
