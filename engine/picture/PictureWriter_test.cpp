#include "engine/picture/PictureWriter.h"

#include "engine/loop/EngineTest.h"
#include "engine/rendering/PngCodec.h"
#include "engine/rendering/Sprite.h"
#include "engine/services/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
std::shared_ptr<Texture2D> Filled(int w, int h, Color32 c)
{
    auto t = std::make_shared<Texture2D>("fill", w, h);
    for (Color32& p : t->Pixels())
        p = c;
    return t;
}

// A 32 x 32 frame: an 8-pixel blue border round a green middle.
std::shared_ptr<Sprite> FrameSprite()
{
    auto t = Filled(32, 32, {0, 0, 255, 255});
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            t->SetPixel(x, y, {0, 255, 0, 255});
    return Sprite::Create(t, {0, 0, 32, 32}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
}

class PictureTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Screen::SetResolution(640, 360);
        canvas = MakeCanvas();
    }
    // Counts the pixels of a screen box (x, y from the bottom left) for which `test` holds.
    template <class F> int Count(const Texture2D& picture, Rect box, F&& test)
    {
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x)
                n += test(picture.GetPixel(x, y)) ? 1 : 0;
        return n;
    }
    SceneObject* canvas = nullptr;
};

// The font caches of the process go at the end, so that the leak checker sees only what the tests left.
class ReleaseCaches : public ::testing::Environment
{
public:
    void TearDown() override { PictureWriter::ReleaseSharedCaches(); }
};
const ::testing::Environment* const g_releaseCaches = ::testing::AddGlobalTestEnvironment(new ReleaseCaches);

bool IsRed(Color32 c)
{
    return c.r > 200 && c.g < 50 && c.b < 50 && c.a > 200;
}
bool IsBlank(Color32 c)
{
    return c.a == 0;
}
} // namespace

TEST_F(PictureTest, TheFixtureScreenShowsItsColoursAtTheExpectedPixels)
{
    // Lower-left anchors: positions are screen pixels of the widgets' centres.
    Image* red = MakeWidget<Image>(canvas, "Red", {0, 0}, {60, 300}, {100, 100});
    red->color = Color::Red();
    Image* sliced = MakeWidget<Image>(canvas, "Sliced", {0, 0}, {220, 300}, {160, 100});
    sliced->SetSprite(FrameSprite());
    sliced->SetType(Image::Type::Sliced);
    Image* half = MakeWidget<Image>(canvas, "Half", {0, 0}, {420, 300}, {200, 100});
    half->SetSprite(Sprite::Create(Filled(4, 4, {255, 255, 255, 255}), {0, 0, 4, 4}));
    half->SetType(Image::Type::Filled);
    half->SetFillMethod(Image::FillMethod::Horizontal);
    half->SetFillAmount(0.5f);
    Text* tagged = MakeWidget<Text>(canvas, "Tagged", {0, 0}, {160, 120}, {300, 80});
    tagged->SetFontSize(48);
    tagged->SetText("<color=#00FF00>OK</color>" + TextMarkup::Escape("<b>"));
    Text* chinese = MakeWidget<Text>(canvas, "Chinese", {0, 0}, {480, 120}, {300, 80});
    chinese->SetFontSize(40);
    chinese->color = {1, 1, 0, 1};
    chinese->SetText("玩家名字");

    PictureWriter writer;
    const std::string path = PictureWriter::PicturesFolder() + "/fixture_screen.png";
    ASSERT_TRUE(writer.WritePng(path));
    const Texture2D& picture = writer.Picture();
    ASSERT_EQ(picture.Width(), 640);
    ASSERT_EQ(picture.Height(), 360);

    // The file is that picture.
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto decoded = PngCodec::Decode(bytes, "fixture");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 640);
    EXPECT_EQ(decoded->Pixels(), picture.Pixels());

    EXPECT_TRUE(IsRed(picture.GetPixel(60, 300)));
    EXPECT_TRUE(IsRed(picture.GetPixel(11, 251)));
    EXPECT_TRUE(IsBlank(picture.GetPixel(9, 300))) << "left of the red image";
    // Sliced: the 8-pixel blue border stays 8 pixels wide on a 160 x 100 image, the middle is green.
    EXPECT_EQ(picture.GetPixel(142, 300).b, 255);
    EXPECT_EQ(picture.GetPixel(220, 300).g, 255);
    EXPECT_EQ(picture.GetPixel(220, 300).b, 0);
    EXPECT_EQ(picture.GetPixel(220, 254).b, 255) << "bottom border";
    EXPECT_GT(picture.GetPixel(220, 264).g, 240) << "above the bottom border";
    // Half filled: the left half is white, the right half empty.
    EXPECT_EQ(picture.GetPixel(330, 300), Color32(255, 255, 255, 255));
    EXPECT_EQ(picture.GetPixel(410, 300), Color32(255, 255, 255, 255));
    EXPECT_TRUE(IsBlank(picture.GetPixel(430, 300)));
    EXPECT_TRUE(IsBlank(picture.GetPixel(510, 300)));
    // The tagged label draws green glyphs, the escaped tag in the label's white.
    const Rect tagBox(10, 80, 300, 80);
    EXPECT_GT(Count(picture, tagBox, [](Color32 c) { return c.g > 200 && c.r < 60 && c.a > 200; }), 50);
    EXPECT_GT(Count(picture, tagBox, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 20);
    // The Chinese label: yellow glyphs, every character found in an installed font.
    EXPECT_GT(
        Count(picture, {330, 80, 300, 80}, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b < 60; }), 50);
    EXPECT_EQ(writer.UnknownGlyphs(), 0);
}

TEST_F(PictureTest, MasksClipAndGroupsFade)
{
    SceneObject* panel = MakeRect(canvas, "Panel", {0, 0}, {100, 100}, {100, 100});
    panel->AddComponent<RectMask2D>();
    Image* wide = MakeWidget<Image>(panel, "Wide", {0.5f, 0.5f}, {0, 0}, {300, 50});
    wide->color = Color::Red();
    Image* faded = MakeWidget<Image>(canvas, "Faded", {0, 0}, {400, 100}, {50, 50});
    faded->color = Color::Blue();
    faded->GetSceneObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;

    PictureWriter writer;
    writer.Draw(Color::Black());
    const Texture2D& picture = writer.Picture();
    EXPECT_TRUE(IsRed(picture.GetPixel(60, 100)));
    EXPECT_EQ(picture.GetPixel(40, 100), Color32(0, 0, 0, 255)) << "clipped by the mask";
    EXPECT_EQ(picture.GetPixel(160, 100), Color32(0, 0, 0, 255));
    const Color32 blend = picture.GetPixel(400, 100);
    EXPECT_NEAR(blend.b, 128, 2);
    EXPECT_EQ(blend.r, 0);
}

TEST_F(PictureTest, TheBattleServerLinksNoDrawingLibrary)
{
    const char* server = CORVID_BATTLE_SERVER_FILE;
    if (!std::filesystem::exists(server))
        GTEST_SKIP() << "the battle server is not built yet";
    const std::string command = std::string("ldd '") + server + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        listing += buffer;
    ASSERT_EQ(pclose(pipe), 0) << listing;
    EXPECT_NE(listing.find("libc.so"), std::string::npos) << "the listing names the libraries";
    for (const char* library :
         {"libcairo", "libpango", "libpixman", "libfreetype", "libfontconfig", "libharfbuzz"})
        EXPECT_EQ(listing.find(library), std::string::npos) << library << " in\n" << listing;
}
