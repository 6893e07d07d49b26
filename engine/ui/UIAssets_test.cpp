// Sprites, textures and fonts by address, and template fields that name them.
#include "engine/assets/AssetAddresses.h"
#include "engine/assets/AssetStore.h"
#include "engine/loop/EngineTest.h"
#include "engine/rendering/PngCodec.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace
{
// Gives each test a folder named after it, so tests do not find each other's files, and an asset
// store on that folder which AssetAddresses uses for lookups by address. The UI components are
// registered too, because templates name them by type.
class UIAssetsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("corvid_ui_assets_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder / "ui");
        store = std::make_unique<AssetStore>(folder.string());
        AssetAddresses::SetStore(store.get());
        RegisterUIComponents();
    }
    void TearDown() override
    {
        // Detached before the store is destroyed, so AssetAddresses does not keep a pointer to a
        // dead object.
        AssetAddresses::SetStore(nullptr);
        store.reset();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(folder, ec);
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // A 4 x 2 picture: bottom row red, top row blue, the last top pixel half transparent.
    void WritePng(const std::string& name)
    {
        Texture2D t("t", 4, 2);
        for (int x = 0; x < 4; ++x)
        {
            t.SetPixel(x, 0, {255, 0, 0, 255});
            t.SetPixel(x, 1, {0, 0, 255, 255});
        }
        t.SetPixel(3, 1, {0, 0, 255, 128});
        std::vector<uint8_t> bytes;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(PngCodec::Encode(t, bytes));
        // Binary mode keeps the platform from translating bytes that look like line ends.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder;
    std::unique_ptr<AssetStore> store;
};
} // namespace

TEST_F(UIAssetsTest, APngAndASpriteRecordLoadOnceAndKeepTheBottomRowFirst)
{
    WritePng("ui/atlas.png");
    // The rect is the right half of the 4 x 2 picture. The pivot is given as fractions of the
    // rect, and the third border value is deliberately wider than the rect.
    Write("ui/icon.json", R"({"texture": "ui/atlas.png", "rect": [2, 0, 2, 2], "pivot": [0, 1],
                             "border": [1, 0, 9, 0], "pixelsPerUnit": 50})");
    const auto texture = LoadTexture(*store, "ui/atlas.png");
    ASSERT_NE(texture, nullptr);
    // PNG files store the top row first, so red at (0, 0) shows that the rows are turned over on
    // loading and the bottom one comes first.
    EXPECT_EQ(texture->GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->GetPixel(3, 1), Color32(0, 0, 255, 128));

    const auto sprite = AssetAddresses::Load<Sprite>("ui/icon");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), texture) << "the texture is shared through the store";
    EXPECT_EQ(sprite->GetRect(), Rect(2, 0, 2, 2));
    // The pivot is held in pixels: (0, 1) times the 2 x 2 size gives (0, 2).
    EXPECT_EQ(sprite->Pivot(), Vector2(0, 2));
    // The left border takes 1 of the 2 pixels of width, which leaves 1 for the right border
    // instead of 9.
    EXPECT_EQ(sprite->Border(), Vector4(1, 0, 1, 0)) << "borders are cut to the rect";
    EXPECT_EQ(sprite->PixelsPerUnit(), 50.0f);
    // In parts of the texture, x runs from 2 / 4 to 4 / 4 and y from 0 to 2 / 2.
    EXPECT_EQ(sprite->OuterUV(), Vector4(0.5f, 0.0f, 1.0f, 1.0f));
    // Loading again gives the very same sprite object, not an equal one.
    EXPECT_EQ(AssetAddresses::Load<Sprite>("ui/icon"), sprite);
    // A PNG address is a sprite of the whole texture.
    EXPECT_EQ(AssetAddresses::Load<Sprite>("ui/atlas.png")->GetRect(), Rect(0, 0, 4, 2));
}

TEST_F(UIAssetsTest, BadFilesAreLoggedAndGiveNothing)
{
    Write("ui/broken.png", "not a png at all");
    Write("ui/nosuch.json", R"({"texture": "ui/missing.png"})");
    // The rect has two numbers instead of four. The atlas it names does exist, so the rect alone
    // must be what makes the load fail.
    Write("ui/badrect.json", R"({"texture": "ui/atlas.png", "rect": [1, 2]})");
    WritePng("ui/atlas.png");
    EXPECT_EQ(LoadTexture(*store, "ui/broken.png"), nullptr);
    EXPECT_EQ(AssetAddresses::Load<Sprite>("ui/nosuch"), nullptr);
    EXPECT_EQ(AssetAddresses::Load<Sprite>("ui/badrect"), nullptr);
    // This address climbs out of the store's folder and must give nothing.
    EXPECT_EQ(AssetAddresses::Load<Sprite>("../outside.png"), nullptr);
    EXPECT_EQ(AssetAddresses::Load<Sprite>(""), nullptr);
    // A truncated PNG header is refused without reading past the bytes.
    std::vector<uint8_t> bytes;
    Texture2D t("t", 8, 8);
    ASSERT_TRUE(PngCodec::Encode(t, bytes));
    // Half of a real encoding still begins like a PNG, unlike the plain text in broken.png, so the
    // decoder gets further before the data runs out.
    bytes.resize(bytes.size() / 2);
    std::string error;
    EXPECT_EQ(PngCodec::Decode(bytes, "half", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(UIAssetsTest, TemplateFieldsNameTheSpriteFontAndMaterialByAddress)
{
    WritePng("ui/atlas.png");
    Write("ui/face.json", R"({"family": "WenQuanYi Micro Hei", "bold": true})");
    Write("ui/gold.json", R"({"name": "gold", "faceColor": [1, 0.8, 0, 1], "outlineWidth": 0.1})");
    // Both labels name the same material, but only the first names a font. The image's type is
    // written as the number of the enum value, where 1 is Sliced.
    Write("hud.json", R"({"root": {"id": 1, "name": "Hud", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [40, 20]}},
        {"type": "Image", "fields": {"sprite": "ui/atlas.png", "type": 1, "color": [1, 0, 0, 1]}}],
      "children": [{"id": 2, "name": "Label", "components": [
        {"type": "RectTransform"},
        {"type": "RichText", "fields": {"text": "hi", "font": "ui/face", "fontMaterial": "ui/gold"}}]},
        {"id": 3, "name": "Label2", "components": [
        {"type": "RectTransform"}, {"type": "RichText", "fields": {"fontMaterial": "ui/gold"}}]}]}})");
    SceneObject* hud = store->Instantiate("hud");
    ASSERT_NE(hud, nullptr);
    const Image* image = hud->GetComponent<Image>();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->GetRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(image->GetType(), Image::Type::Sliced);
    RichText* label = hud->GetTransform()->Find("Label")->GetSceneObject()->GetComponent<RichText>();
    RichText* other = hud->GetTransform()->Find("Label2")->GetSceneObject()->GetComponent<RichText>();
    ASSERT_NE(label->GetFont(), nullptr);
    EXPECT_EQ(label->GetFont()->family, "WenQuanYi Micro Hei");
    ASSERT_NE(label->FontSharedMaterial(), nullptr);
    EXPECT_EQ(label->FontSharedMaterial(), other->FontSharedMaterial()) << "one shared material per address";
    // Written through the shared material, so the other label must show the change as well.
    label->FontSharedMaterial()->faceColor = Color::White();
    EXPECT_EQ(other->ActiveMaterial()->faceColor, Color::White());
    // GetFontMaterial gives this label a material of its own, so red must not reach the other
    // label, which stays white from the step above.
    label->GetFontMaterial()->faceColor = Color::Red();
    EXPECT_EQ(other->ActiveMaterial()->faceColor, Color::White()) << "an own copy changes only its label";
}
