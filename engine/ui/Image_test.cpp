/*
 * Checks the meshes that Image and RawImage produce by building widgets on a new canvas and
 * measuring the result. Most cases change a few settings, fetch the mesh with GetMesh and compare
 * vertex counts, covered area, bounds or texture coordinates. Area and bounds together show that a
 * shape has the right size and lies in the right place without fixing its exact triangles. The
 * last part of the aspect test counts rebuilds instead, to pin down when dirty marks take effect.
 */
#include "engine/ui/Image.h"

#include "engine/loop/EngineTest.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UITesting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace Engine::UITesting;

namespace
{
// The area the mesh's triangles cover.
float MeshArea(const VertexHelper& vh)
{
    // Sums half the absolute cross product of each triangle. Overlapping triangles count twice, so
    // a matching total speaks against both gaps and overlaps; the absolute value hides the
    // winding, which this does not test.
    float area = 0.0f;
    for (size_t i = 0; i + 2 < vh.indices.size(); i += 3)
    {
        const Vector3 a = vh.vertices[static_cast<size_t>(vh.indices[i])].position;
        const Vector3 b = vh.vertices[static_cast<size_t>(vh.indices[i + 1])].position;
        const Vector3 c = vh.vertices[static_cast<size_t>(vh.indices[i + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

Rect MeshBounds(const VertexHelper& vh)
{
    // The inverted infinite start lets the first vertex set both corners, so the result has
    // meaning only for a mesh with at least one vertex.
    Vector2 lo = Vector2::PositiveInfinity(), hi = Vector2::NegativeInfinity();
    for (const UIVertex& v : vh.vertices)
    {
        lo = Vector2::Min(lo, {v.position.x, v.position.y});
        hi = Vector2::Max(hi, {v.position.x, v.position.y});
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Moves every vertex 5 units right: a stand-in for a widget's own mesh fill.
class ShiftRight : public Component, public IMeshModifier
{
public:
    void ModifyMesh(VertexHelper& vh) override
    {
        // Changes the vertices in place, so running twice over the same mesh would shift it by 10.
        for (UIVertex& v : vh.vertices)
            v.position.x += 5.0f;
    }
};

class MeshesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        canvas = MakeCanvas();
        texture = std::make_shared<Texture2D>("atlas", 64, 64);
        // A 32 x 32 sprite in the lower-left quarter of a 64 x 64 atlas, so its texture
        // coordinates run from 0 to 0.5. At 100 pixels per unit its 8-pixel borders come out 8
        // local units wide.
        sprite = Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    }
    Image* MakeImage(Vector2 size = {200, 100})
    {
        // Centred on the canvas: the default size spans -100..100 by -50..50, the numbers the
        // tests below expect.
        return MakeWidget<Image>(canvas, "Image", {0.5f, 0.5f}, {0, 0}, size);
    }

    SceneObject* canvas = nullptr;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
};
} // namespace

TEST_F(MeshesTest, ASimpleImageIsFourVerticesAndTwoTrianglesWithTheSpritesCoordinates)
{
    Image* image = MakeImage();
    image->SetSprite(sprite);
    image->color = {1, 0, 0, 1};
    const VertexHelper& vh = image->GetMesh();
    // Stops the test on a wrong count, since the checks below index into the vertices.
    ASSERT_EQ(vh.CurrentVertCount(), 4);
    EXPECT_EQ(vh.CurrentIndexCount(), 6);
    EXPECT_EQ(MeshBounds(vh), Rect(-100, -50, 200, 100));
    EXPECT_EQ(vh.vertices[0].uv0, Vector2(0, 0));
    // Vertex 0 of a quad is its minimum corner and vertex 2 the opposite one.
    EXPECT_EQ(vh.vertices[2].uv0, Vector2(0.5f, 0.5f)) << "the sprite is the lower-left quarter of the atlas";
    EXPECT_EQ(vh.vertices[0].color.r, 255);
    EXPECT_EQ(vh.vertices[0].color.g, 0);
}

TEST_F(MeshesTest, FillsCoverTheirFractionOfTheRectangle)
{
    struct Case
    {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
        float expectedArea; // of a 200 x 100 rectangle (20000)
    };
    // The radial cases use sweeps that split the rectangle evenly, because angle and area are not
    // proportional in general. A tenth of Radial360 from the bottom would cover about 908 units,
    // not 2000.
    const Case cases[] = {
        {"horizontal half", Image::FillMethod::Horizontal, 0, 0.5f, 10000.0f},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.25f, 5000.0f},
        {"vertical", Image::FillMethod::Vertical, 0, 0.3f, 6000.0f},
        {"radial 360 quarter", Image::FillMethod::Radial360, 0, 0.25f, 5000.0f},
        {"radial 360 half", Image::FillMethod::Radial360, 2, 0.5f, 10000.0f},
        {"radial 360 full", Image::FillMethod::Radial360, 0, 1.0f, 20000.0f},
        {"radial 180 half", Image::FillMethod::Radial180, 0, 0.5f, 10000.0f},
        {"radial 90 full", Image::FillMethod::Radial90, 0, 1.0f, 20000.0f},
        {"nothing", Image::FillMethod::Radial360, 0, 0.0f, 0.0f},
    };
    Image* image = MakeImage();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Filled);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The method goes first because changing it resets the origin to 0.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        EXPECT_NEAR(MeshArea(image->GetMesh()), c.expectedArea, 1.0f);
    }
    // Horizontal 0.5 from the left is the left half, with the texture cut alike.
    image->SetFillMethod(Image::FillMethod::Horizontal);
    // The origin is 0 again after the change of method, so the fill starts at the left.
    image->SetFillAmount(0.5f);
    const VertexHelper& vh = image->GetMesh();
    EXPECT_EQ(MeshBounds(vh), Rect(-100, -50, 100, 100));
    // Half of the sprite's own range of 0..0.5, not half of the atlas.
    EXPECT_NEAR(vh.vertices[2].uv0.x, 0.25f, 1e-6f);
    // Radial 0.25 from the bottom, clockwise, is the lower-left quadrant.
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillAmount(0.25f);
    const Rect quadrant = MeshBounds(image->GetMesh());
    EXPECT_NEAR(quadrant.XMin(), -100.0f, 1e-3f);
    EXPECT_NEAR(quadrant.XMax(), 0.0f, 1e-3f);
    EXPECT_NEAR(quadrant.YMin(), -50.0f, 1e-3f);
    EXPECT_NEAR(quadrant.YMax(), 0.0f, 1e-3f);
}

TEST_F(MeshesTest, SlicedAndTiledImagesKeepTheirBordersInUnitsOfTheSprite)
{
    Image* image = MakeImage();
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    const VertexHelper& sliced = image->GetMesh();
    // Nine quads of four vertices each; neighbours share none.
    EXPECT_EQ(sliced.CurrentVertCount(), 36);
    EXPECT_NEAR(MeshArea(sliced), 20000.0f, 0.5f);
    // The lower-left corner quad is the 8-pixel border at one pixel per unit.
    EXPECT_EQ(MeshBounds(
                  [&]
                  {
                      VertexHelper corner;
                      for (int i = 0; i < 4; ++i)
                          corner.AddVert(sliced.vertices[static_cast<size_t>(i)]);
                      return corner;
                  }()),
              Rect(-100, -50, 8, 8));
    image->SetFillCenter(false);
    // Only the middle quad is left out: eight quads remain.
    EXPECT_EQ(image->GetMesh().CurrentVertCount(), 32);

    image->SetFillCenter(true);
    image->SetType(Image::Type::Tiled);
    const VertexHelper& tiled = image->GetMesh();
    EXPECT_NEAR(MeshArea(tiled), 20000.0f, 0.5f);
    // Centre 184 x 84 in 16 x 16 tiles: 12 x 6 tiles, plus edges and corners.
    EXPECT_GT(tiled.CurrentVertCount(), 12 * 6 * 4);

    // A huge tiled rectangle takes larger tiles instead of millions of vertices, and still covers it.
    image->GetRectTransform()->SetSizeDelta({20000, 20000});
    // AddTiles applies its limit per call, and a bordered tiled image makes nine calls: the
    // centre, four edges and four corners. That is where the factor of 9 comes from.
    const VertexHelper& huge = image->GetMesh();
    EXPECT_LE(huge.CurrentVertCount(), 9 * Image::kMaxTiledVertices);
    // Compared as a ratio, because float sums over 400 million square units are too coarse for a
    // fixed tolerance.
    EXPECT_NEAR(MeshArea(huge) / (20000.0f * 20000.0f), 1.0f, 1e-3f);

    // A small rectangle shrinks the borders in proportion.
    image->SetType(Image::Type::Sliced);
    // Borders of 8 + 8 exceed 10 and shrink to 5 + 5, which leaves a centre of no size. Without
    // shrinking, the quads would overlap and the area would exceed 100.
    image->GetRectTransform()->SetSizeDelta({10, 10});
    EXPECT_NEAR(MeshArea(image->GetMesh()), 100.0f, 0.01f);
}

TEST_F(MeshesTest, AspectNativeSizeAndTheMeshFillHook)
{
    auto wide = Sprite::Create(texture, {0, 0, 64, 32});
    Image* image = MakeImage({100, 100});
    image->SetSprite(wide);
    image->SetPreserveAspect(true);
    // The ratio of 2 halves the height to 50, and the centred pivot leaves 25 units free above and
    // below.
    EXPECT_EQ(MeshBounds(image->GetMesh()), Rect(-50, -25, 100, 50));
    image->SetNativeSize();
    // The stretched 100 x 100 size is replaced by the sprite's 64 x 32 pixels at one pixel per
    // unit.
    EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), Vector2(64, 32));

    image->GetSceneObject()->AddComponent<ShiftRight>();
    image->SetVerticesDirty();
    // The centred 64-unit width starts at -32, and one shift of 5 gives -27; a second run on the
    // same vertices would give -22.
    EXPECT_EQ(MeshBounds(image->GetMesh()), Rect(-27, -16, 64, 32)) << "the hook's moved vertices are kept";

    // Rebuilds happen on dirty marks only.
    const int builds = image->RebuildCount();
    image->GetMesh();
    Frames(1);
    EXPECT_EQ(image->RebuildCount(), builds);
    image->SetColor({0, 1, 0, 1});
    Frames(1);
    // No GetMesh call comes between the colour change and this check, so the frame alone must have
    // rebuilt the mesh, and exactly once.
    EXPECT_EQ(image->RebuildCount(), builds + 1) << "the canvas rebuilt it in the late frame";
}

TEST_F(MeshesTest, ARawImageDrawsItsTextureRectangle)
{
    RawImage* raw = MakeWidget<RawImage>(canvas, "Raw", {0.5f, 0.5f}, {0, 0}, {10, 10});
    raw->SetTexture(texture);
    // Position and size, not two corners: starting at 0.5 with a width of 0.5 ends at 1, as the
    // check on vertex 2 expects.
    raw->SetUvRect({0.5f, 0.0f, 0.5f, 1.0f});
    const VertexHelper& vh = raw->GetMesh();
    ASSERT_EQ(vh.CurrentVertCount(), 4);
    EXPECT_EQ(vh.vertices[0].uv0, Vector2(0.5f, 0.0f));
    EXPECT_EQ(vh.vertices[2].uv0, Vector2(1.0f, 1.0f));
    raw->SetNativeSize();
    // The native size counts only the visible part of the texture: half of 64 wide and all of 64
    // high.
    EXPECT_EQ(raw->GetRectTransform()->GetRect().Size(), Vector2(32, 64));
}
