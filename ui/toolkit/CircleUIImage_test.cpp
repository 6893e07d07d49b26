/*
 * Checks the circular image's mesh counts, thickness limit, touch area, rebuild requests and drawn
 * pixels. Each test makes its image through the fixture's Circle helper on a 640 by 360 screen,
 * then either asks for the mesh directly or runs frames. Touch checks need a built mesh first,
 * since the outline is recorded during the build.
 */
#include "ui/toolkit/CircleUIImage.h"

#include "engine/picture/PictureWriter.h"
#include "engine/rendering/Sprite.h"
#include "engine/services/Screen.h"
#include "engine/ui/UITesting.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UITesting;
using FrameWork::UI::CircleUIImage;

namespace
{
// Plain white leaves the image's own colour unchanged when drawn, and having any sprite at all
// turns on the outline test.
std::shared_ptr<Sprite> WhiteSprite()
{
    auto t = std::make_shared<Texture2D>("white", 4, 4);
    for (Color32& p : t->Pixels())
        p = {255, 255, 255, 255};
    return Sprite::Create(t, {0, 0, 4, 4});
}

class CircleUIImageTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Screen::SetResolution(640, 360);
        canvas = MakeCanvas();
    }
    // Centred on the screen at (320, 180) and 100 wide, so the outer radius is 50 and a screen
    // point's distance from the centre can be compared with it directly.
    CircleUIImage* Circle(bool fill, float percent, int segments, float thickness = 5.0f)
    {
        auto* c = MakeWidget<CircleUIImage>(canvas, "circle", {0, 0}, {320, 180}, {100, 100});
        c->Fill = fill;
        c->FillPercent = percent;
        c->Segements = segments;
        c->Thickness = thickness;
        // The fields above are plain members, so the changes need an explicit request for a
        // rebuild.
        c->SetVerticesDirty();
        return c;
    }
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(CircleUIImageTest, VertexAndTriangleCounts)
{
    struct Case
    {
        bool fill;
        float percent;
        int segments;
        int vertices;
        int triangles;
    };
    // A half disc of 20 has n = 10: a centre plus 10 rim points, and 9 triangles with no closing
    // one. A full ring of 4 has 4 x 2 vertices and 3 x 2 + 2 triangles. At 0.04 no spoke is left,
    // yet a disc still adds its centre, hence 1 vertex against 0.
    const Case cases[] = {
        {true, 1.0f, 20, 21, 20},
        {true, 0.5f, 20, 11, 9},
        {false, 1.0f, 4, 8, 8},
        {false, 0.04f, 20, 0, 0},
        {true, 0.04f, 20, 1, 0},
        // Unguarded values: nothing for no segments, the fill clamped to 0..1.
        {true, 1.0f, 0, 0, 0},
        {false, 1.0f, -3, 0, 0},
        {true, 2.5f, 20, 21, 20},
        {true, -1.0f, 20, 1, 0},
    };
    for (const Case& c : cases)
    {
        CircleUIImage* circle = Circle(c.fill, c.percent, c.segments);
        const VertexHelper& mesh = circle->GetMesh();
        EXPECT_EQ(mesh.CurrentVertCount(), c.vertices) << c.fill << " " << c.percent << " " << c.segments;
        EXPECT_EQ(mesh.CurrentIndexCount() / 3, c.triangles)
            << c.fill << " " << c.percent << " " << c.segments;
        // Removes the circle at once, so that the cases don't pile up on the canvas.
        Object::DestroyImmediate(circle->GetSceneObject());
    }
    // The half disc's spokes run from 0 to 162 degrees.
    CircleUIImage* half = Circle(true, 0.5f, 20);
    // Vertex 0 is the centre, so vertex 1 is spoke 0 and vertex 10 is spoke 9, at 9 x 18 = 162
    // degrees.
    const VertexHelper& mesh = half->GetMesh();
    EXPECT_NEAR(mesh.vertices[1].position.x, 50.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(mesh.vertices[10].position.y, mesh.vertices[10].position.x) * 57.29578f, 162.0f,
                1e-3f);
}

TEST_F(CircleUIImageTest, TheThicknessIsCutToHalfTheWidthOnTheNextFrame)
{
    // 80 is above the limit of 50, half of the 100 width.
    CircleUIImage* ring = Circle(false, 1.0f, 4, 80.0f);
    // The limit is applied in OnFrame, so a frame has to pass before the field changes.
    Frames(1);
    EXPECT_FLOAT_EQ(ring->Thickness, 50.0f);
    // A change of thickness alone requests no rebuild, so the test does.
    ring->SetVerticesDirty();
    const VertexHelper& mesh = ring->GetMesh();
    EXPECT_NEAR(mesh.vertices[0].position.x, 0.0f, 1e-4f); // inner radius w x 0.5 - w / 2
    EXPECT_NEAR(mesh.vertices[1].position.x, 50.0f, 1e-4f);
}

TEST_F(CircleUIImageTest, ARingTakesTouchesOnlyOnItsBand)
{
    // The inner radius is 50 - 20 = 30.
    CircleUIImage* ring = Circle(false, 1.0f, 40, 20.0f);
    ring->GetMesh();
    // Without a sprite every point hits.
    EXPECT_TRUE(ring->IsRaycastLocationValid({320, 180}, nullptr));
    ring->SetSprite(WhiteSprite());
    // Builds the mesh so that the outlines are in place before points are tested.
    ring->GetMesh();
    struct Case
    {
        Vector2 screen;
        bool hits;
    };
    // The second and third points lie 40 from the centre. The last is 38 off on both axes, about
    // 53.7 away: inside the square but beyond the radius of 50.
    const Case cases[] = {
        {{320, 180}, false}, // the hole
        {{360, 180}, true},  // the band (radius 30 to 50)
        {{320, 220}, true},
        {{358, 218}, false}, // outside, in the rectangle's corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(ring->IsRaycastLocationValid(c.screen, nullptr), c.hits) << c.screen.x << "," << c.screen.y;
    // The graphic's own test honours it.
    EXPECT_FALSE(ring->Raycast({320, 180}, nullptr));
    EXPECT_TRUE(ring->Raycast({360, 180}, nullptr));
}

TEST_F(CircleUIImageTest, AFillChangeAsksForARebuild)
{
    CircleUIImage* disc = Circle(true, 1.0f, 20);
    disc->GetMesh();
    // Uses up the first frame's own request, caused by the remembered fill starting at 0, so the
    // count taken next is a steady baseline.
    Frames(1);
    const int built = disc->RebuildCount();
    // A frame with nothing changed must leave the count alone, which shows that the later increase
    // comes from the fill.
    Frames(1);
    EXPECT_EQ(disc->RebuildCount(), built);
    disc->FillPercent = 0.5f;
    Frames(1);
    EXPECT_EQ(disc->RebuildCount(), built + 1);
    // 0.5 of 20 is 10 rim points, plus the centre.
    EXPECT_EQ(disc->GetMesh().CurrentVertCount(), 11);
}

TEST_F(CircleUIImageTest, PictureOfAHalfRing)
{
    // 20 of the 40 spokes are drawn, from 0 to 171 degrees, which is the upper half.
    CircleUIImage* ring = Circle(false, 0.5f, 40, 20.0f);
    ring->SetSprite(WhiteSprite());
    ring->color = {1.0f, 0.6f, 0.1f, 1.0f};
    PictureWriter writer;
    // A failed write ends the test here, as the pixel checks below would have no picture to read.
    ASSERT_TRUE(writer.WritePng(PictureWriter::PicturesFolder() + "/half_ring.png", Color::Black()));
    const Texture2D& picture = writer.Picture();
    // The ring's red is 1.0 and the background is black, so a high red value means the ring was
    // drawn there. A distance of 40 lies between the radii 30 and 50.
    EXPECT_GT(picture.GetPixel(320, 180 + 40).r, 200); // on the band above the centre
    EXPECT_LT(picture.GetPixel(320, 180 - 40).r, 50);  // the lower half is not drawn
    EXPECT_LT(picture.GetPixel(320, 180 + 5).r, 50);   // the hole
}
