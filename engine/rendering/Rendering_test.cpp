/*
 * Exercises the rendering classes without a window: level of detail, visibility, CPU drawing,
 * meshes, atlases, shader globals, particles and constraints. The fixture puts a main camera into
 * the scene and resets the static state of GL, Shader and RenderPass, so a test does not start
 * from what an earlier one left there. Visibility tests place renderers and ask IsVisible, which
 * goes through that camera; the drawing test paints into a render texture and reads its pixels
 * back. Particle and constraint tests call Frames to run the loop, since those components change
 * as frames pass.
 */
#include "engine/assets/AssetStore.h"
#include "engine/camera/Camera.h"
#include "engine/loop/EngineTest.h"
#include "engine/math/MathTesting.h"
#include "engine/rendering/LODGroup.h"
#include "engine/rendering/LineRenderer.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/ParentConstraint.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Engine;
using Engine::Testing::Near;

namespace
{
class RenderingTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Camera::SetScreenSize(1920, 1080);
        GL::Reset();
        Shader::Reset();
        RenderPass::Reset();
        SceneObject* o = SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
    }
    void TearDown() override
    {
        GL::Reset();
        EngineTest::TearDown();
    }

    static std::shared_ptr<Mesh> UnitCube()
    {
        auto mesh = std::make_shared<Mesh>("cube");
        // The visibility tests read the bounds, so the mesh needs no vertices.
        mesh->bounds = {Vector3::Zero(), Vector3::One()};
        return mesh;
    }
    static MeshRenderer* Box(const char* name, Vector3 position)
    {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->AddComponent<MeshFilter>()->sharedMesh = UnitCube();
        return o->AddComponent<MeshRenderer>();
    }
    // Counts the pixels of exactly colour c and reports the box around them, both ends included.
    // With no match the count is 0 and the minimums stay above the maximums.
    static int CountPixels(const Texture2D& t, Color32 c, int32_t& minX, int32_t& minY, int32_t& maxX,
                           int32_t& maxY)
    {
        int count = 0;
        minX = minY = 1 << 30;
        maxX = maxY = -1;
        for (int32_t y = 0; y < t.Height(); ++y)
            for (int32_t x = 0; x < t.Width(); ++x)
                if (t.GetPixel(x, y) == c)
                {
                    ++count;
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                    maxX = std::max(maxX, x);
                    maxY = std::max(maxY, y);
                }
        return count;
    }

    Camera* camera = nullptr;
};
} // namespace

TEST_F(RenderingTest, TheLevelOfDetailFollowsTheHeightOnTheScreen)
{
    // Size 1 at distance d fills 1 / (2 d tan 30) of a 60 degree view.
    SceneObject* avatar = SceneObject::Create("Avatar");
    auto* group = avatar->AddComponent<LODGroup>();
    MeshRenderer* first = Box("lod1", {});
    MeshRenderer* second = Box("lod2", {});
    MeshRenderer* third = Box("lod3", {});
    // Each number is the smallest screen height at which its level still shows, in falling order.
    // The first renderer serves levels 0 and 1, so it must be visible in either.
    group->SetLODs({LOD(1.0f, {first}), LOD(0.43f, {first}), LOD(0.1f, {second}), LOD(0.01f, {third})});
    // k is about 0.866, and a wanted height h is reached at distance k / h; height 0.2 needs 4.33
    // units.
    const float k = 1.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad));
    struct Case
    {
        float height;
        int32_t level;
        MeshRenderer* visible;
    };
    // The heights fall between the thresholds: 0.6 is under 1.0 but over 0.43, so level 1. 0.005
    // is under the last threshold, 0.01, so nothing shows and the level is -1.
    const Case cases[] = {
        {1.2f, 0, first}, {0.6f, 1, first}, {0.2f, 2, second}, {0.05f, 3, third}, {0.005f, -1, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        const float distance = k / c.height;
        camera->GetTransform()->SetPosition({0, 0, -distance});
        for (MeshRenderer* r : {first, second, third})
            r->GetTransform()->SetPosition({0, 0, 0.0f});
        EXPECT_NEAR(group->RelativeHeight(*camera), c.height, 1e-4f);
        EXPECT_EQ(group->CurrentLevel(), c.level);
        for (MeshRenderer* r : {first, second, third})
            EXPECT_EQ(r->IsVisible(), r == c.visible) << r->GetName();
    }

    // Cross-fading shows the next level in the lower part of a level's band.
    group->fadeMode = LODFadeMode::CrossFade;
    std::vector<LOD> lods = group->GetLODs();
    // Level 2 runs from 0.1 up to 0.43, and half of that width is 0.165, so the fade reaches to
    // 0.265. Height 0.2 lies inside it, 0.3 above.
    lods[2].fadeTransitionWidth = 0.5f; // band 0.1 .. 0.265
    group->SetLODs(lods);
    camera->GetTransform()->SetPosition({0, 0, -k / 0.2f});
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(third->IsVisible()) << "fading in";
    camera->GetTransform()->SetPosition({0, 0, -k / 0.3f});
    EXPECT_FALSE(third->IsVisible());
}

TEST_F(RenderingTest, DisabledHiddenOrOutOfViewRenderersAreNotVisible)
{
    camera->GetTransform()->SetPosition({0, 0, -10});
    MeshRenderer* r = Box("Crate", {0, 0, 0});
    EXPECT_TRUE(r->IsVisible());
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible()) << "disabled";
    r->SetEnabled(true);
    r->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(r->IsVisible()) << "inactive object";
    r->GetSceneObject()->SetActive(true);
    r->GetTransform()->SetPosition({0, 0, -20});
    EXPECT_FALSE(r->IsVisible()) << "behind the camera";
    // At distance 10 a 60 degree view of 1920 x 1080 reaches 10 * tan 30 * 1.78 = 10.3 to the
    // side, so 40 is well outside.
    r->GetTransform()->SetPosition({40, 0, 0});
    EXPECT_FALSE(r->IsVisible()) << "beside the view";
    r->GetTransform()->SetPosition({0, 0, 0});
    r->GetSceneObject()->SetLayer(5);
    // Clears bit 5 and leaves the others set; the -1 restored afterwards has every bit set, so all
    // layers are drawn again.
    camera->cullingMask = ~(1 << 5);
    EXPECT_FALSE(r->IsVisible()) << "a layer the camera does not draw";
    camera->cullingMask = -1;
    // A box whose centre is out of view but whose side reaches into it.
    r->GetTransform()->SetPosition({9.2f, 0, 0});
    r->GetTransform()->SetLocalScale({4, 1, 1});
    EXPECT_TRUE(r->IsVisible());

    auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    const std::array<Vector3, 2> points{Vector3(100, 0, 0), Vector3(200, 0, 0)};
    // Both points lie far to the right, so the line's box misses the view. Moving point 0 to the
    // origin stretches the box from 0 to 200 and back into view.
    line->SetPositions(points);
    EXPECT_FALSE(line->IsVisible());
    line->SetPosition(0, {0, 0, 0});
    EXPECT_TRUE(line->IsVisible());
    // The line is still inside the view, so the result comes from there being no enabled main
    // camera.
    camera->SetEnabled(false);
    EXPECT_FALSE(line->IsVisible()) << "no main camera";
}

TEST_F(RenderingTest, AStampDrawnAtDoubleSizeCoversFourTimesItsPixels)
{
    auto paint = std::make_shared<RenderTexture>("snow", 512, 512, 32);
    Texture2D stamp("foot", 64, 64);
    std::fill(stamp.Pixels().begin(), stamp.Pixels().end(), Color32(255, 0, 0, 255));
    const Color32 red(255, 0, 0, 255);
    struct Case
    {
        float angle;
        int expected;
        int tolerance;
    };
    // Turned by 0 or 90 degrees, the edges fall between pixel centres and the count is exact, 128
    // * 128 = 16384. At 45 degrees they cut across the grid, so the count may be off by up to 300.
    for (const Case& c : {Case{0.0f, 128 * 128, 0}, Case{90.0f, 128 * 128, 0}, Case{45.0f, 128 * 128, 300}})
    {
        SCOPED_TRACE(c.angle);
        Graphics::Blit(Texture2D("white", 1, 1), *paint);
        RenderTexture::SetActive(paint);
        GL::Clear(Color::White());
        // Saved before the projection is replaced, so that PopMatrix brings back both matrices.
        // The identity checked afterwards is the one GL::Reset set in SetUp.
        GL::PushMatrix();
        // Bottom 512 and top 0 make y grow downwards, while the target's own pixels still count up
        // from the bottom.
        GL::LoadPixelMatrix(0, 512, 512, 0);
        // Centred on (256, 256): (px - W / s, H - py - H / s, W / (s * 0.5), H / (s * 0.5)) with s = 1.
        const Rect rect(256 - 64, 512 - 256 - 64, 128, 128);
        const Vector3 centre(rect.Center().x, rect.Center().y, 0);
        // Read from the right: move the centre to the origin, turn, move back. Turning without the
        // moves would swing the rectangle around the corner at (0, 0).
        GL::MultMatrix(Matrix4x4::Translate(centre) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, c.angle)) *
                       Matrix4x4::Translate(-centre));
        Graphics::DrawTexture(rect, stamp);
        GL::PopMatrix();
        EXPECT_EQ(GL::Modelview(), Matrix4x4::Identity()) << "restored";
        RenderTexture::SetActive(nullptr);
        int32_t x0, y0, x1, y1;
        const int count = CountPixels(*paint, red, x0, y0, x1, y1);
        EXPECT_NEAR(count, c.expected, c.tolerance);
        if (c.tolerance == 0)
        {
            EXPECT_EQ(x0, 192);
            EXPECT_EQ(y0, 192);
            EXPECT_EQ(x1, 319);
            EXPECT_EQ(y1, 319);
        }
        EXPECT_EQ(paint->GetPixel(10, 10), Color32(255, 255, 255, 255));
    }

    // Half-transparent texels blend over what is there; the texture's top row lands at the rect's top.
    Texture2D two("two", 1, 2);
    two.SetPixel(0, 0, {0, 0, 255, 255});
    two.SetPixel(0, 1, {0, 0, 0, 128});
    RenderTexture::SetActive(paint);
    GL::LoadPixelMatrix(0, 512, 512, 0);
    Graphics::DrawTexture({0, 0, 1, 2}, two);
    // White under alpha 128 keeps 255 * (1 - 128 / 255) = 127. The rectangle's y 0 is the target's
    // top row, 511, and it receives row 1 of the texture.
    EXPECT_EQ(paint->GetPixel(0, 511), Color32(127, 127, 127, 255)) << "the top row, half black over white";
    EXPECT_EQ(paint->GetPixel(0, 510), Color32(0, 0, 255, 255));
}

TEST_F(RenderingTest, MeshesKeepValidTrianglesAndCombineAsTheMergeAsks)
{
    auto quad = std::make_shared<Mesh>("quad");
    quad->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Every vertex hangs on bone 1, so a wrong bone offset after combining would show in
    // boneIndex0.
    quad->boneWeights = std::vector<BoneWeight>(4, BoneWeight{1, 0, 0, 0, 1, 0, 0, 0});
    quad->bindposes = {Matrix4x4::Identity(), Matrix4x4::Identity()};
    EXPECT_FALSE(quad->SetTriangles({0, 1, 4}, 0)) << "index past the vertices";
    EXPECT_FALSE(quad->SetTriangles({0, 1}, 0)) << "not whole triangles";
    ASSERT_TRUE(quad->SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(quad->SetTriangles({0, 2, 3}, 1));
    quad->RecalculateBounds();
    EXPECT_EQ(quad->bounds.center, Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(quad->SubMeshCount(), 2);

    const CombineInstance parts[] = {{quad, 0, Matrix4x4::Translate({5, 0, 0})},
                                     {quad, 1, Matrix4x4::Translate({5, 0, 0})},
                                     {quad, 0, Matrix4x4::Identity()},
                                     {nullptr, 0, Matrix4x4::Identity()}};
    Mesh kept("kept");
    kept.CombineMeshes(parts, false, false);
    EXPECT_EQ(kept.SubMeshCount(), 3);
    // Each triangle uses three of the quad's four vertices, so three pieces give 9 and not 12.
    EXPECT_EQ(kept.vertices.size(), 9u) << "each piece brings the vertices its sub-mesh uses";
    EXPECT_EQ(kept.vertices[0], Vector3(0, 0, 0)) << "matrices not applied";
    // Repeating the bind poses for each piece would give 6 and shift the bone indices of later
    // pieces.
    ASSERT_EQ(kept.bindposes.size(), 2u) << "the mesh repeated in a row counts once";
    EXPECT_EQ(kept.boneWeights[0].boneIndex0, 1);
    // The second piece used indices 0, 2 and 3 of the quad; its vertices now follow the first
    // piece's three, hence 3, 4, 5.
    EXPECT_EQ(std::vector<int32_t>(kept.GetTriangles(1).begin(), kept.GetTriangles(1).end()),
              (std::vector<int32_t>{3, 4, 5}));

    Mesh merged("merged");
    const CombineInstance two[] = {{quad, 0, Matrix4x4::Translate({5, 0, 0})},
                                   {quad, 1, Matrix4x4::Identity()}};
    merged.CombineMeshes(two, true, true);
    EXPECT_EQ(merged.SubMeshCount(), 1);
    EXPECT_EQ(merged.GetTriangles(0).size(), 6u);
    EXPECT_EQ(merged.vertices[0], Vector3(5, 0, 0));
    EXPECT_EQ(merged.uv.size(), merged.vertices.size());
    EXPECT_EQ(merged.bounds.Max(), Vector3(6, 1, 0));
}

TEST_F(RenderingTest, MeshAssetsLoadFromTheStoreAndBadOnesAreRefused)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvid_mesh_assets";
    // Clears what an earlier run may have left, as a failed ASSERT returns before the cleanup at
    // the end.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The refused files break one rule each: five numbers are not whole points, one uv does not
    // serve two vertices, index 3 is past three vertices, two indices make no triangle. The last
    // two hold the wrong JSON type.
    const struct
    {
        const char* file;
        const char* text;
        bool loads;
    } cases[] = {
        {"quad.json",
         R"({"vertices": [0,0,0, 1,0,0, 1,1,0, 0,1,0], "uv": [0,0, 1,0, 1,1, 0,1],
             "subMeshes": [[0,1,2, 0,2,3], [0,1,2]]})",
         true},
        {"ragged.json", R"({"vertices": [0,0,0, 1,0]})", false},
        {"few_uvs.json", R"({"vertices": [0,0,0, 1,0,0], "uv": [0,0]})", false},
        {"outside.json", R"({"vertices": [0,0,0, 1,0,0, 1,1,0], "subMeshes": [[0,1,3]]})", false},
        {"two_indices.json", R"({"vertices": [0,0,0, 1,0,0, 1,1,0], "subMeshes": [[0,1]]})", false},
        {"text.json", R"({"vertices": ["a", 0, 0]})", false},
        {"array.json", R"([1, 2, 3])", false},
    };
    AssetStore store(folder.string());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // The temporary stream is closed at the end of this statement, so Load reads the complete
        // file.
        std::ofstream(folder / c.file) << c.text;
        const std::shared_ptr<const Mesh> mesh = Mesh::Load(store, c.file);
        EXPECT_EQ(mesh != nullptr, c.loads);
    }
    const std::shared_ptr<const Mesh> quad = Mesh::Load(store, "quad.json");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->vertices.size(), 4u);
    EXPECT_EQ(quad->uv.size(), 4u);
    EXPECT_EQ(quad->SubMeshCount(), 2);
    EXPECT_EQ(quad->GetTriangles(0).size(), 6u);
    EXPECT_TRUE(Near(quad->bounds.Max(), Vector3(1, 1, 0), 1e-6f));
    EXPECT_EQ(Mesh::Load(store, "quad.json"), quad) << "one decoded copy per address";
    std::filesystem::remove_all(folder);
}

TEST_F(RenderingTest, TexturesPackIntoAnAtlasAndShrinkWhenTheyDoNotFit)
{
    Texture2D a("a", 256, 256);
    Texture2D b("b", 256, 128);
    std::fill(b.Pixels().begin(), b.Pixels().end(), Color32(0, 255, 0, 255));
    Texture2D atlas("atlas", 512, 512);
    const Texture2D* textures[] = {&b, nullptr, &a};
    std::vector<Rect> rects = PackTextures(atlas, textures, 0, 512);
    ASSERT_EQ(rects.size(), 3u);
    // Rectangles are fractions of the atlas: a takes 256 / 512 = 0.5 each way, and b goes to its
    // right with height 128 / 512 = 0.25.
    EXPECT_EQ(rects[2], Rect(0, 0, 0.5f, 0.5f)) << "tallest first";
    EXPECT_EQ(rects[0], Rect(0.5f, 0, 0.5f, 0.25f));
    EXPECT_EQ(rects[1], Rect()) << "a missing texture has no place";
    EXPECT_EQ(atlas.GetPixel(300, 10), Color32(0, 255, 0, 255));

    Texture2D big("big", 1024, 1024);
    rects = PackTextures(atlas, std::span<const Texture2D* const>(std::array<const Texture2D*, 2>{&big, &a}),
                         0, 512);
    // Halving would make big 512 wide and fill the atlas, leaving no room for a. At a quarter, big
    // is 256 (0.5) and a is 64 (0.125).
    EXPECT_EQ(rects[0], Rect(0, 0, 0.5f, 0.5f)) << "quartered until all fit";
    EXPECT_EQ(rects[1], Rect(0.5f, 0, 0.125f, 0.125f)) << "every texture by the same factor";
}

TEST_F(RenderingTest, ShadersGlobalsPassesAndMaterialTexturesAreSharedByName)
{
    EXPECT_EQ(Shader::Find("Mobile/Diffuse"), Shader::Find("Mobile/Diffuse"));
    EXPECT_EQ(Shader::Find(""), nullptr);
    const std::array<Vector4, 2> lights{Vector4(1, 2, 3, 1), Vector4(4, 5, 6, 1)};
    Shader::SetGlobalVectorArray("_lightPosition", lights);
    ASSERT_EQ(Shader::GetGlobalVectorArray("_lightPosition").size(), 2u);
    EXPECT_EQ(Shader::GetGlobalVectorArray("_lightPosition")[1], Vector4(4, 5, 6, 1));
    Shader::SetGlobalFloat("_Wind", 0.5f);
    EXPECT_EQ(Shader::GetGlobalFloat("_Wind"), 0.5f);
    EXPECT_EQ(Shader::GetGlobalVector("_Missing"), Vector4());

    auto occlude = RenderPass::Find("Occlude");
    EXPECT_FALSE(occlude->IsActive());
    // The change is made through a second lookup and shows through the first pointer, so both are
    // one pass.
    RenderPass::Find("Occlude")->SetActive(true);
    EXPECT_TRUE(occlude->IsActive());

    Material m("skin");
    m.shader = Shader::Find("Mobile/Diffuse");
    auto texture = std::make_shared<Texture2D>("dinosaur_diffuse", 4, 4);
    m.SetTexture("_MainTex", texture);
    EXPECT_EQ(m.GetTexture("_MainTex"), "dinosaur_diffuse");
    EXPECT_EQ(m.GetTextureObject("_MainTex"), texture);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    m.SetTexture("_MainTex", "other");
    EXPECT_EQ(m.GetTextureObject("_MainTex"), nullptr) << "naming another texture drops the pixels";
}

TEST_F(RenderingTest, ParticleSystemsPlayPauseAndStopWithTheirChildren)
{
    SceneObject* effect = SceneObject::Create("Ice");
    // Kept inactive during the setup, so that playOnAwake is already false when the systems wake.
    effect->SetActive(false);
    auto* root = effect->AddComponent<ParticleSystem>();
    auto* renderer = effect->AddComponent<ParticleSystemRenderer>();
    SceneObject* child = SceneObject::Create("Sparks");
    child->GetTransform()->SetParent(effect->GetTransform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {root, sparks})
    {
        p->playOnAwake = false;
        p->duration = 1.0f;
        p->loop = false;
        p->startLifetime = 0.5f;
    }
    effect->SetActive(true);
    EXPECT_TRUE(root->IsStopped());
    renderer->SetEnabled(false);
    root->Play();
    EXPECT_TRUE(sparks->IsPlaying()) << "with children";
    // Two frames of 0.25 bring both systems to 0.5; the four frames after Pause must not add to
    // it.
    Frames(2, 0.25f);
    root->Pause();
    Frames(4, 0.25f);
    EXPECT_TRUE(sparks->IsPaused());
    EXPECT_FLOAT_EQ(sparks->PlaybackTime(), 0.5f) << "stood still while paused";
    root->Play(false);
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_TRUE(sparks->IsPaused()) << "without children";
    // Root goes from 0.5 to 1.25, past its duration of 1. Particles born just before 1 live until
    // about 1.5, so it is still alive here and stopped at 1.75.
    Frames(3, 0.25f);
    EXPECT_FALSE(root->IsEmitting()) << "a system that does not loop stops after its duration";
    EXPECT_TRUE(root->IsAlive()) << "its particles live on";
    Frames(2, 0.25f);
    EXPECT_TRUE(root->IsStopped());
    sparks->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(sparks->IsStopped());
    EXPECT_EQ(root->GetRenderer(), renderer);
    EXPECT_FALSE(renderer->Enabled());
}

TEST_F(RenderingTest, AParentConstraintFollowsItsSourceOnTheChosenAxes)
{
    SceneObject* anchor = SceneObject::Create("Anchor");
    anchor->GetTransform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    SceneObject* effect = SceneObject::Create("Effect");
    auto* constraint = effect->AddComponent<ParentConstraint>();
    constraint->SetSources({});
    constraint->AddSource({anchor->GetTransform(), 1.0f});
    constraint->rotationAxis = AxisNone;
    // The constraint acts while the loop runs, so a frame must pass before each check.
    Frames(1);
    EXPECT_EQ(effect->GetTransform()->Position(), Vector3::Zero()) << "inactive";
    constraint->constraintActive = true;
    Frames(1);
    EXPECT_TRUE(Near(effect->GetTransform()->Position(), Vector3(1, 2, 3), 1e-5f));
    EXPECT_EQ(effect->GetTransform()->Rotation(), Quaternion::Identity()) << "position only";
    constraint->rotationAxis = AxisAll;
    // The anchor is turned 90 degrees about y, so 1 along its forward axis is 1 along world x, and
    // (1, 2, 3) becomes (2, 2, 3).
    constraint->SetTranslationOffset(0, {0, 0, 1});
    Frames(1);
    EXPECT_TRUE(Near(effect->GetTransform()->Position(), Vector3(2, 2, 3), 1e-5f))
        << "offset in the source's space";
    EXPECT_TRUE(Near(effect->GetTransform()->Forward(), Vector3(1, 0, 0), 1e-5f));
}
