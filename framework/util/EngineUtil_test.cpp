// The renderer, material and button helpers of EngineUtil, the asset-bundle location and the marks.
#include "framework/util/Attributes.h"
#include "framework/util/EngineUtil.h"
#include "framework/util/PlatFormUtils.h"

#include "engine/loop/EngineTest.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Shader.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

using FrameWork::Utils::EngineUtil;
using FrameWork::Utils::PlatFormUtils;

namespace
{

class EngineUtilTest : public Engine::EngineTest
{
protected:
    // A root with a renderer, an active child with one and an inactive child with one, all sharing `shared`.
    Engine::SceneObject* Tree(const std::shared_ptr<Engine::Material>& shared)
    {
        Engine::SceneObject* root = Engine::SceneObject::Create("Root");
        root->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
        active = Engine::SceneObject::Create("Active");
        active->GetTransform()->SetParent(root->GetTransform(), false);
        active->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
        hidden = Engine::SceneObject::Create("Hidden");
        hidden->GetTransform()->SetParent(root->GetTransform(), false);
        hidden->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
        hidden->SetActive(false);
        return root;
    }
    Engine::SceneObject* active = nullptr;
    Engine::SceneObject* hidden = nullptr;
};

TEST_F(EngineUtilTest, MeshLayerAndShaderReachTheActiveRenderersOnly)
{
    auto shared = std::make_shared<Engine::Material>("Body");
    Engine::SceneObject* root = Tree(shared);
    const auto glow = Engine::Shader::Find("Glow");
    EngineUtil::SetMeshLayer(root, 9, glow);
    EXPECT_EQ(root->GetLayer(), 9);
    EXPECT_EQ(active->GetLayer(), 9);
    EXPECT_NE(hidden->GetLayer(), 9) << "an inactive descendant is left alone";
    EXPECT_EQ(active->GetComponent<Engine::MeshRenderer>()->GetMaterial()->shader, glow);
    EXPECT_EQ(shared->shader, nullptr) << "each renderer's own material takes the shader";
    EngineUtil::SetMeshLayer(nullptr, 3);

    EngineUtil::SetMeshLayer(root, 4);
    EXPECT_EQ(active->GetComponent<Engine::MeshRenderer>()->GetMaterial()->shader, glow) << "no shader: kept";
}

TEST_F(EngineUtilTest, MeshAlphaWritesTheSharedEchoColourWhereItExists)
{
    auto echo = std::make_shared<Engine::Material>("Echo");
    echo->SetVector("_echoRGBA", {0.1f, 0.2f, 0.3f, 1.0f});
    Engine::SceneObject* root = Tree(echo);
    auto plain = std::make_shared<Engine::Material>("Plain");
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    other->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(plain);
    other->GetTransform()->SetParent(root->GetTransform(), false);

    EngineUtil::SetMeshAlpha(root, 0.25f);
    const Engine::Vector4 rgba = echo->GetVector("_echoRGBA");
    EXPECT_FLOAT_EQ(rgba.w, 0.25f);
    EXPECT_FLOAT_EQ(rgba.x, 0.1f);
    EXPECT_FALSE(plain->HasProperty("_echoRGBA")) << "a material without it gains nothing";
    EngineUtil::SetMeshAlpha(nullptr, 0.0f);
}

TEST_F(EngineUtilTest, SpriteBrightnessOrderShaderAndClick)
{
    auto* sprite = Engine::SceneObject::Create("Banner")->AddComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(EngineUtil::SetSpriteBrightness(sprite, 2.0f), nullptr) << "no material";
    auto shared = std::make_shared<Engine::Material>("Sprite");
    sprite->SetSharedMaterial(shared);
    const auto own = EngineUtil::SetSpriteBrightness(sprite, 1.5f);
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->GetFloat("_Brightness"), 1.5f);
    EXPECT_FALSE(shared->HasProperty("_Brightness")) << "the renderer's own copy";
    EXPECT_EQ(EngineUtil::SetSpriteBrightness(nullptr, 1.0f), nullptr);

    EngineUtil::SetSpriteOrder(sprite, 7);
    EXPECT_EQ(sprite->sortingOrder, 7);
    EngineUtil::SetShader(own.get(), "Sprites/Default");
    ASSERT_NE(own->shader, nullptr);
    EXPECT_EQ(own->shader->name, "Sprites/Default");

    auto* button = Engine::SceneObject::Create("Ok")->AddComponent<Engine::Button>();
    int clicks = 0;
    const int id = EngineUtil::OnClick(button, [&] { ++clicks; });
    EXPECT_GT(id, 0);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EngineUtil::OnClick(nullptr, [&] { ++clicks; }), -1);
    EXPECT_EQ(EngineUtil::OnClick(button, {}), -1);
    button->onClick.RemoveListener(id);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST(PlatFormUtilsTest, AssetBundlesLieBesideTheDataFolder)
{
    const std::string before = Engine::Application::StreamingAssetsPath();
    Engine::Application::SetStreamingAssetsPath("/opt/game/Data/StreamingAssets");
    EXPECT_EQ(PlatFormUtils::GetStreamingAssetPath(), "file:///opt/game/AssetBundles/iOS/AssetBundles/");
    Engine::Application::SetStreamingAssetsPath(before);
}

TEST(AttributesTest, AMarkKnowsItsOwnType)
{
    const Framework::AutoRegisterAttribute autoRegister;
    const Framework::BaseAttribute& mark = autoRegister;
    EXPECT_EQ(mark.AttributeType(), std::type_index(typeid(Framework::AutoRegisterAttribute)));
    EXPECT_EQ(Framework::BaseAttribute().AttributeType(), std::type_index(typeid(Framework::BaseAttribute)));
}

} // namespace
