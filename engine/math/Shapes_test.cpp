#include "engine/math/MathTesting.h"

#include <gtest/gtest.h>

namespace Engine
{
namespace
{

using Testing::Near;

TEST(Bounds, Basics)
{
    Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));
    b.SetMinMax(Vector3(-1, -1, -1), Vector3(1, 3, 5));
    EXPECT_EQ(b.center, Vector3(0, 1, 2));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    b.Expand(2.0f);
    EXPECT_EQ(b.extents, Vector3(2, 3, 4));
    b.Expand(Vector3(2, 0, 0));
    EXPECT_EQ(b.extents, Vector3(3, 3, 4));
    b.SetSize(Vector3(2, 2, 2));
    EXPECT_EQ(b.extents, Vector3(1, 1, 1));
}

TEST(Bounds, ContainsAndEncapsulate)
{
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    struct Case
    {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {{{0, 0, 0}, true},      {{1, 1, 1}, true},   {{-1, 0.5f, 0}, true},
                          {{1.01f, 0, 0}, false}, {{0, -2, 0}, false}, {{0, 0, 1.5f}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(b.Contains(c.p), c.inside) << c.p;

    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 6, 1));
}

TEST(Bounds, IntersectsTable)
{
    Bounds a(Vector3::Zero(), Vector3(2, 2, 2));
    struct Case
    {
        Bounds other;
        bool expected;
    };
    const Case cases[] = {
        {Bounds({1.5f, 0, 0}, {2, 2, 2}), true},   {Bounds({2, 0, 0}, {2, 2, 2}), true}, // touching
        {Bounds({2.01f, 0, 0}, {2, 2, 2}), false}, {Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {Bounds({0, 5, 0}, {2, 2, 2}), false},     {Bounds({1.9f, 1.9f, 1.9f}, {2, 2, 2}), true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(a.Intersects(c.other), c.expected) << c.other;
        EXPECT_EQ(c.other.Intersects(a), c.expected) << c.other;
    }
}

TEST(Bounds, ClosestPointAndSqrDistance)
{
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0.5f, 0)), Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(b.ClosestPoint(Vector3(5, 0, 0)), Vector3(1, 0, 0));
    EXPECT_EQ(b.ClosestPoint(Vector3(5, -5, 0.5f)), Vector3(1, -1, 0.5f));
    EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
    EXPECT_EQ(b.SqrDistance(Vector3(4, 0, 0)), 9.0f);
    EXPECT_EQ(b.SqrDistance(Vector3(2, 2, 2)), 3.0f);
}

TEST(Bounds, IntersectRayTable)
{
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    struct Case
    {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const float diag = std::sqrt(3.0f);
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4.0f},          // straight in
        {{0, 0, 5}, {0, 0, -1}, true, 4.0f},          // from the other side
        {{0, 0, -5}, {0, 0, -1}, false, 0.0f},        // pointing away
        {{0, 3, -5}, {0, 0, 1}, false, 0.0f},         // parallel, outside the Y slab
        {{0.5f, 0.5f, -5}, {0, 0, 1}, true, 4.0f},    // parallel to two slabs, inside them
        {{0, 0, 0}, {1, 0, 0}, true, -1.0f},          // origin inside: entry behind the origin
        {{-5, -5, -5}, {1, 1, 1}, true, 4.0f * diag}, // diagonal into the corner
        {{-5, 0, -5}, {1, 0, 0.2f}, false, 0.0f},     // passes beside
        {{1, 0, -5}, {0, 0, 1}, true, 4.0f},          // grazing the face x = 1
        {{0, 0, -5}, {0, 0, 3}, true, 4.0f},          // direction is normalised by Ray
    };
    for (const auto& c : cases)
    {
        Ray ray(c.origin, c.direction);
        float distance = 12345.0f;
        bool hit = b.IntersectRay(ray, distance);
        EXPECT_EQ(hit, c.hit) << ray;
        EXPECT_EQ(b.IntersectRay(ray), c.hit) << ray;
        if (c.hit)
        {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << ray;
            if (distance >= 0.0f)
            {
                EXPECT_LE(b.SqrDistance(ray.GetPoint(distance)), 1e-8f) << ray;
            }
        }
    }
}

TEST(Ray, DirectionIsNormalised)
{
    Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 5));
    EXPECT_EQ(ray.Origin(), Vector3(1, 2, 3));
    EXPECT_EQ(ray.Direction(), Vector3::Forward());
    EXPECT_EQ(ray.GetPoint(2.0f), Vector3(1, 2, 5));
    ray.SetDirection(Vector3(3, 4, 0));
    EXPECT_TRUE(Near(ray.Direction(), Vector3(0.6f, 0.8f, 0), 1e-6f));
    ray.SetOrigin(Vector3::Zero());
    EXPECT_TRUE(Near(ray.GetPoint(5.0f), Vector3(3, 4, 0), 1e-5f));
    EXPECT_EQ(Ray().Direction(), Vector3::Forward());
    Ray2D ray2(Vector2(0, 0), Vector2(0, 2));
    EXPECT_EQ(ray2.GetPoint(3.0f), Vector2(0, 3));
}

TEST(Rect, Basics)
{
    Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.XMin(), 1.0f);
    EXPECT_EQ(r.YMin(), 2.0f);
    EXPECT_EQ(r.XMax(), 5.0f);
    EXPECT_EQ(r.YMax(), 8.0f);
    EXPECT_EQ(r.Center(), Vector2(3, 5));
    EXPECT_EQ(r.Min(), Vector2(1, 2));
    EXPECT_EQ(r.Max(), Vector2(5, 8));
    EXPECT_EQ(r.Size(), Vector2(4, 6));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
    Rect s = r;
    s.SetXMin(0);
    EXPECT_EQ(s, Rect(0, 2, 5, 6)); // max edge stays
    s.SetCenter(Vector2(0, 0));
    EXPECT_EQ(s.Center(), Vector2(0, 0));
    EXPECT_EQ(s.Size(), Vector2(5, 6));
}

TEST(Rect, ContainsAndOverlapsTables)
{
    Rect r(0, 0, 2, 2);
    struct PointCase
    {
        Vector2 p;
        bool inside;
    };
    const PointCase points[] = {{{0, 0}, true},  {{1, 1}, true},      {{2, 1}, false}, // max edge excluded
                                {{1, 2}, false}, {{-0.1f, 1}, false}, {{1.99f, 1.99f}, true}};
    for (const auto& c : points)
    {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
        EXPECT_EQ(r.Contains(Vector3(c.p.x, c.p.y, 7.0f)), c.inside) << c.p;
    }
    struct RectCase
    {
        Rect other;
        bool overlaps;
    };
    const RectCase rects[] = {{Rect(1, 1, 2, 2), true},
                              {Rect(2, 0, 2, 2), false}, // touching edges do not count
                              {Rect(0.5f, 0.5f, 1, 1), true},
                              {Rect(-3, -3, 1, 1), false},
                              {Rect(-1, -1, 5, 5), true}};
    for (const auto& c : rects)
    {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
    Rect inverted(2, 2, -2, -2);
    EXPECT_FALSE(inverted.Contains(Vector3(1, 1, 0)));
    EXPECT_TRUE(inverted.Contains(Vector3(1, 1, 0), true));
    EXPECT_TRUE(inverted.Overlaps(Rect(1, 1, 2, 2), true));
    EXPECT_EQ(Rect::NormalizedToPoint(r, Vector2(0.5f, 0.25f)), Vector2(1, 0.5f));
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(1, 0.5f)), Vector2(0.5f, 0.25f));
}

TEST(Color, ConstantsLerpAndBytes)
{
    EXPECT_EQ(Color::White(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::Black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::Red(), Color(1, 0, 0));
    EXPECT_EQ(Color::Green(), Color(0, 1, 0, 1));
    EXPECT_EQ(Color::Blue(), Color(0, 0, 1, 1));
    EXPECT_EQ(Color::Gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    EXPECT_EQ(Color::Red() * 0.5f, Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::White().WithAlpha(0.25f), Color(1, 1, 1, 0.25f));

    Color32 yellow(Color::Yellow());
    EXPECT_EQ(yellow, Color32(255, 235, 4, 255));
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.5f, 1.0f)), Color32(255, 0, 128, 255)); // 127.5 rounds to even
    EXPECT_TRUE(Near(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1), 1e-6f));

    const Color hues[] = {Color::Red(), Color::Green(), Color::Blue(), Color::Yellow(),
                          Color(0.2f, 0.4f, 0.6f)};
    for (Color c : hues)
    {
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), Color(c.r, c.g, c.b, 1.0f), 1e-5f)) << c;
    }
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f / 3.0f, 1, 1), Color::Green(), 1e-5f));
}

TEST(MathText, Formats)
{
    EXPECT_EQ(ToString(Vector3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(ToString(Vector2(0.125f, 0), 1), "(0.1, 0.0)");
    EXPECT_EQ(ToString(Quaternion::Identity()), "(0.00, 0.00, 0.00, 1.00)");
    EXPECT_EQ(ToString(Color::Red()), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(ToString(Rect(1, 2, 3, 4)), "(x:1.00, y:2.00, width:3.00, height:4.00)");
    std::ostringstream s;
    s << Vector3(1, 2, 3);
    EXPECT_EQ(s.str(), "(1, 2, 3)");
}

} // namespace
} // namespace Engine
