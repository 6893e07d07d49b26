/*
 * Checks how renderers share and copy materials, how a material stores its properties, and how
 * materials named in content reach the renderers. The fixture registers the component types, which
 * the content test needs to load its document, and empties the material library around each test,
 * because the library keeps materials by name in static state. The tests build scene objects by
 * hand or from a JSON template, then compare pointers to tell a shared material from a copy.
 */
#include "engine/rendering/Renderer.h"

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/EngineTest.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
class RendererTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterRenderingComponents();
        MaterialLibrary::Clear();
    }
    void TearDown() override
    {
        MaterialLibrary::Clear();
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(RendererTest, AnInstanceIsCopiedOnFirstUseAndLeavesTheSharedMaterialAlone)
{
    auto shared = std::make_shared<Material>("panel");
    shared->SetFloat("_Clip", -0.1f);
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    std::shared_ptr<Material> own = ra->GetMaterial();
    EXPECT_EQ(own->GetFloat("_Clip"), -0.1f) << "the copy starts from the shared values";
    own->SetFloat("_Clip", 1.0f);
    // Comparing pointers shows that a second call returns the first copy instead of copying again.
    EXPECT_EQ(ra->GetMaterial(), own) << "one instance per renderer";
    EXPECT_EQ(shared->GetFloat("_Clip"), -0.1f);
    // This call gives rb its own copy as well, still with -0.1, because own was changed and shared
    // was not.
    EXPECT_EQ(rb->GetMaterial()->GetFloat("_Clip"), -0.1f);

    // One instance handed to several renderers drives them all (the panels of one gate).
    rb->SetMaterial(own);
    EXPECT_EQ(rb->GetMaterial(), own);
    shared->SetColor({1, 0, 0, 1});
    EXPECT_EQ(rb->GetMaterial()->GetColor(), Color::White()) << "an instance no longer follows its source";
    // Going back to the shared material drops the instance, so the red set on shared in the
    // meantime shows up now.
    rb->SetSharedMaterial(shared);
    EXPECT_EQ(rb->GetSharedMaterial()->GetColor(), Color(1, 0, 0, 1));
}

TEST_F(RendererTest, PropertiesOfEachKindAreKeptApartAndMissingOnesReadAsDefaults)
{
    Material m("m");
    EXPECT_FALSE(m.HasProperty("_Power"));
    EXPECT_EQ(m.GetFloat("_Power"), 0.0f);
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::White());
    m.SetFloat("_Power", 0.5f);
    m.SetVector("_Offset", {1, 2, 0, 0});
    m.SetColor("_BaseColor", {1, 0, 0, 0.5f});
    m.SetInt("_TriggerRed", 1);
    m.SetTexture("_BaseMap", "dinosaur_diffuse_01");
    m.SetTextureOffset("_BaseMap", {0.25f, 0.5f});
    // A second write to the same name replaces the first, so 0.25 is read back.
    m.SetFloat("_Power", 0.25f);
    EXPECT_TRUE(m.HasProperty("_Power"));
    EXPECT_EQ(m.GetFloat("_Power"), 0.25f);
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 0, 0));
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetInt("_TriggerRed"), 1);
    EXPECT_EQ(m.GetTexture("_BaseMap"), "dinosaur_diffuse_01");
    EXPECT_EQ(m.GetTextureOffset("_BaseMap"), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetFloat("_Offset"), 0.0f) << "a vector is not a float";
}

TEST_F(RendererTest, RenderersLoadedFromContentShareTheNamedMaterial)
{
    auto registered = std::make_shared<Material>("ice");
    registered->SetFloat("_Clip", 0.3f);
    // Registered before the document is loaded, so that the name finds this object and not a new
    // empty material.
    MaterialLibrary::Register(registered);
    // nlohmann turns a brace list into an object when every element is a pair starting with a
    // string, else into an array. The extra braces around a component make a list of one.
    const nlohmann::json document = {
        {"root",
         {{"id", 1},
          {"name", "Tiles"},
          {"components",
           {{{"type", "MeshRenderer"}, {"id", 2}, {"fields", {{"materials", {"ice", "rim"}}}}}}},
          {"children",
           {{{"id", 3},
             {"name", "Other"},
             {"components",
              {{{"type", "SkinnedMeshRenderer"}, {"id", 4}, {"fields", {{"materials", {"ice"}}}}}}}}}}}}};
    LoadErrors errors("Tiles");
    auto tiles = ObjectTemplate::Parse(document, "Tiles", errors);
    ASSERT_NE(tiles, nullptr);
    SceneObject* object = tiles->Instantiate();
    auto* first = object->GetComponent<MeshRenderer>();
    auto* second =
        object->GetTransform()->Find("Other")->GetSceneObject()->GetComponent<SkinnedMeshRenderer>();
    // Fatal checks, because the pointers are dereferenced next.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->MaterialCount(), 2u);
    EXPECT_EQ(first->GetSharedMaterial(), registered);
    EXPECT_EQ(second->GetSharedMaterial(), registered);
    EXPECT_EQ(first->GetSharedMaterial(1)->name, "rim") << "an unknown name makes an empty material";
    EXPECT_EQ(MaterialLibrary::Find("rim"), first->GetSharedMaterial(1));
}
