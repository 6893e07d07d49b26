/*
 * Checks the shear by building a skewed image and a plain one with the same size and settings and
 * comparing their meshes vertex by vertex, so the difference is the shear alone. Simple, sliced
 * and filled meshes are covered this way. A last test renders a sliced image to a PNG and samples
 * pixels beside its slanted edge.
 */
#include "ui/toolkit/SkewedImage.h"

#include "engine/picture/PictureWriter.h"
#include "engine/rendering/Sprite.h"
#include "engine/services/Screen.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// A white centre inside a blue border 8 pixels wide. The sprite's own border of 8 on each side
// matches it, so slicing cuts exactly where the colour changes.
std::shared_ptr<Sprite> FrameSprite()
{
    auto t = std::make_shared<Texture2D>("frame", 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const bool border = x < 8 || y < 8 || x >= 24 || y >= 24;
            t->SetPixel(x, y, border ? Color32(40, 120, 255, 255) : Color32(255, 255, 255, 255));
        }
    return Sprite::Create(t, {0, 0, 32, 32}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
}

class SkewedImageTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Screen::SetResolution(640, 360);
        canvas = MakeCanvas();
    }
    // A 100 x 50 skewed image and a plain one with the same settings.
    std::pair<::UI::SkewedImage*, Image*> Pair(Vector2 skew)
    {
        // The two widgets stand at different heights on the canvas, but the mesh positions are
        // relative to the widget, so they can be subtracted directly.
        auto* skewed = MakeWidget<::UI::SkewedImage>(canvas, "skewed", {0, 0}, {200, 200}, {100, 50});
        auto* plain = MakeWidget<Image>(canvas, "plain", {0, 0}, {200, 100}, {100, 50});
        skewed->SetSkewVector(skew);
        return {skewed, plain};
    }
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(SkewedImageTest, ShearsTheCornersByTheTangents)
{
    struct Case
    {
        Vector2 skew;
        // Shift of the corners bottom left, top left, top right, bottom right.
        Vector2 shift[4];
    };
    // The tangent of 45 degrees is 1, so the shift equals the side it is measured over:
    // SkewVector.x moves the top by the height, 50, and SkewVector.y moves the right side by the
    // width, 100.
    const Case cases[] = {
        {{0, 0}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        {{45, 0}, {{0, 0}, {50, 0}, {50, 0}, {0, 0}}},
        {{0, 45}, {{0, 0}, {0, 0}, {0, 100}, {0, 100}}},
        // Right angles have no finite tangent: that axis stays.
        {{90, 45}, {{0, 0}, {0, 0}, {0, 100}, {0, 100}}},
        {{45, -90}, {{0, 0}, {50, 0}, {50, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        auto [skewed, plain] = Pair(c.skew);
        const VertexHelper& a = skewed->GetMesh();
        const VertexHelper& b = plain->GetMesh();
        ASSERT_EQ(a.CurrentVertCount(), 4);
        ASSERT_EQ(a.indices, b.indices);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(a.vertices[i].position.x - b.vertices[i].position.x, c.shift[i].x, 1e-3f) << i;
            EXPECT_NEAR(a.vertices[i].position.y - b.vertices[i].position.y, c.shift[i].y, 1e-3f) << i;
            // Only positions are sheared; the texture coordinates stay, so the picture slants
            // together with the shape.
            EXPECT_EQ(a.vertices[i].uv0, b.vertices[i].uv0);
        }
        Object::DestroyImmediate(skewed->GetSceneObject());
        Object::DestroyImmediate(plain->GetSceneObject());
    }
}

TEST_F(SkewedImageTest, SlicedAndFilledImagesAreShearedWhole)
{
    auto [skewed, plain] = Pair({45, 0});
    for (Image* image : {static_cast<Image*>(skewed), plain})
    {
        image->SetSprite(FrameSprite());
        image->SetType(Image::Type::Sliced);
    }
    const VertexHelper& a = skewed->GetMesh();
    const VertexHelper& b = plain->GetMesh();
    ASSERT_EQ(a.CurrentVertCount(), b.CurrentVertCount());
    // Proves that slicing really added inner vertices; with the four corners alone the loop below
    // would not test the proportional shift.
    ASSERT_GT(a.CurrentVertCount(), 4);
    // The unskewed rectangle is the measure for both loops. For example, a vertex 10 above the
    // bottom of the 50 high rectangle moves right by 50 x 10 / 50 = 10.
    const Rect r = plain->GetRectTransform()->GetRect();
    for (int i = 0; i < a.CurrentVertCount(); ++i)
    {
        // Inner border vertices move in proportion to their height.
        const float expected = 50.0f * (b.vertices[i].position.y - r.y) / r.height;
        EXPECT_NEAR(a.vertices[i].position.x - b.vertices[i].position.x, expected, 1e-3f) << i;
        EXPECT_EQ(a.vertices[i].position.y, b.vertices[i].position.y);
    }

    // A half fill is cut first, so its cut edge is slanted too.
    for (Image* image : {static_cast<Image*>(skewed), plain})
    {
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(Image::FillMethod::Horizontal);
        image->SetFillAmount(0.5f);
    }
    // The shift is measured against the whole rectangle, not the filled part: a vertex at half the
    // width rises by 50, not by the full 100.
    skewed->SetSkewVector({0, 45});
    const VertexHelper& c = skewed->GetMesh();
    const VertexHelper& d = plain->GetMesh();
    ASSERT_EQ(c.CurrentVertCount(), d.CurrentVertCount());
    for (int i = 0; i < c.CurrentVertCount(); ++i)
        EXPECT_NEAR(c.vertices[i].position.y - d.vertices[i].position.y,
                    100.0f * (d.vertices[i].position.x - r.x) / r.width, 1e-3f);
}

TEST_F(SkewedImageTest, PictureOfASkewedSlicedImage)
{
    // The unskewed rectangle covers x 200 to 440 and y 120 to 240. The skew moves its top right by
    // 120 x tan 30, about 69, and raises its right side by 240 x tan 10, about 42.
    auto* skewed = MakeWidget<::UI::SkewedImage>(canvas, "skewed", {0, 0}, {320, 180}, {240, 120});
    skewed->SetSprite(FrameSprite());
    skewed->SetType(Image::Type::Sliced);
    skewed->SetSkewVector({30, 10});
    PictureWriter writer;
    ASSERT_TRUE(
        writer.WritePng(PictureWriter::PicturesFolder() + "/skewed_sliced_image.png", Color::Black()));
    const Texture2D& picture = writer.Picture();
    // The top edge moved right: above the rectangle's right end there is frame, at its left end none.
    const Color32 topRight = picture.GetPixel(320 + 120 + 20, 180 + 60 - 4);
    const Color32 topLeft = picture.GetPixel(320 - 120 + 4, 180 + 60 - 4);
    // Both colours of the sprite have blue at 255 and the background is black, so the blue channel
    // alone tells image from background. It does not tell the border from the centre.
    EXPECT_GT(topRight.b, 200);
    EXPECT_LT(topLeft.b, 50);
}
