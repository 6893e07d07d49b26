/*
 * Checks the curve formulas, the sampled lists and the mover against values worked out by hand.
 * Most cases use the curve (0,0,0), (0,10,0), (10,0,0), whose midpoint is (2.5, 5, 0), so the same
 * numbers return at each level from the plain functions up to the mover.
 */
#include "gear/core/BezierController.h"
#include "gear/core/BezierMover.h"
#include "gear/core/BezierUtils.h"

#include "engine/loop/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace Wobbly
{
namespace
{

using Engine::Vector3;
using ::testing::ElementsAre;

TEST(BezierUtilsTest, PointListsStartAfterTheFirstPointAndEndOnTheLast)
{
    EXPECT_THAT(BezierUtils::GetLineBeizerList({0, 0, 0}, {10, 0, 0}, 5),
                ElementsAre(Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(6, 0, 0), Vector3(8, 0, 0),
                            Vector3(10, 0, 0)));
    // Counts of zero and below never enter the sampling loop, so the list is empty and no division
    // by n takes place.
    EXPECT_TRUE(BezierUtils::GetCubicBeizerList({}, {1, 1, 1}, {2, 0, 0}, 0).empty());
    EXPECT_TRUE(BezierUtils::GetThreePowerBeizerList({}, {}, {}, {}, -3).empty());
    const std::vector<Vector3> cubic = BezierUtils::GetCubicBeizerList({0, 0, 0}, {0, 10, 0}, {10, 0, 0}, 2);
    ASSERT_EQ(cubic.size(), 2u);
    // The first of two samples is at t = 0.5: 0.25 x (0,0,0) + 0.5 x (0,10,0) + 0.25 x (10,0,0).
    EXPECT_EQ(cubic[0], Vector3(2.5f, 5.0f, 0.0f));
    EXPECT_EQ(cubic[1], Vector3(10, 0, 0));
}

TEST(BezierUtilsTest, CurvePointsFollowTheirPolynomialsWithoutClamping)
{
    EXPECT_EQ(BezierUtils::CalculateCubicBezierPoint(0.5f, {0, 0, 0}, {0, 10, 0}, {10, 0, 0}),
              Vector3(2.5f, 5, 0));
    // Half a segment past the end: -0.5 x 0 + 1.5 x 2 = 3.
    EXPECT_EQ(BezierUtils::CalculateLineBezierPoint(1.5f, {0, 0, 0}, {2, 0, 0}), Vector3(3, 0, 0));
    // (1-t)^3 p0 + 3t(1-t)^2 p1 + 3t^2(1-t) p2 + t^3 p3 at t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
    const Vector3 p =
        BezierUtils::CalculateThreePowerBezierPoint(0.5f, {0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 8});
    // x and y are each (24 + 8) / 8 = 4, while z comes from the last point alone, 8 / 8 = 1.
    EXPECT_EQ(p, Vector3(4, 4, 1));
    EXPECT_EQ(BezierUtils::CalculateThreePowerBezierPoint(0.0f, {1, 2, 3}, {}, {}, {}), Vector3(1, 2, 3));
}

TEST(BezierControllerTest, SamplesFiftyPointsAndKeepsThemForAnUnsupportedCount)
{
    BezierController controller;
    EXPECT_EQ(controller.GetPointCount(), 0);
    // A single point is no curve, so the list stays as empty as it was.
    controller.controlPoints = {{0, 0, 0}};
    controller.UpdateBezier();
    EXPECT_EQ(controller.GetPointCount(), 0);
    controller.controlPoints = {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}};
    controller.UpdateBezier();
    ASSERT_EQ(controller.GetPointCount(), 50);
    // Index 24 is the 25th sample, t = 25 / 50 = 0.5, because the list leaves out the start point.
    EXPECT_EQ(controller.GetPoint(24), Vector3(2.5f, 5, 0));
    EXPECT_EQ(controller.GetPoint(49), Vector3(10, 0, 0));
    controller.controlPoints = {{}, {}, {}, {}, {}};
    controller.UpdateBezier();
    EXPECT_EQ(controller.GetPointCount(), 50) << "five points keep the previous samples";
    // Evenly spaced points on a line make the cubic run evenly, x = 3t, so three samples fall on
    // 1, 2 and 3. The comparison allows a small error because thirds are not exact in floating
    // point.
    controller.controlPoints = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    controller._segmentNum = 3;
    controller.UpdateBezier();
    ASSERT_EQ(controller.GetPointCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(controller.GetPoint(i).x, static_cast<float>(i + 1), 1e-5f) << i;
}

// The mover is a component and needs a scene object to sit on, so its test uses the engine
// fixture; the curve tests above do without.
class BezierMoverTest : public Engine::EngineTest
{
};

TEST_F(BezierMoverTest, FliesAlongTheCurveAndFacesAlongTheFlight)
{
    BezierMover* mover = Engine::SceneObject::Create("Shell")->AddComponent<BezierMover>();
    mover->controlPoint = {Vector3(0, 0, 0), Vector3(0, 10, 0), Vector3(10, 0, 0)};
    mover->totalTime = 2.0f;
    const Vector3 first = mover->UpdatePosition(1.0f);
    EXPECT_EQ(first, Vector3(2.5f, 5, 0));
    // The odd position shows that the first call returns identity whatever it is given; it only
    // stores the position as the start of the next direction.
    EXPECT_EQ(mover->UpdateOrientation(1.0f, {100, -3, 7}), Engine::Quaternion::Identity());
    const Vector3 second = mover->UpdatePosition(1.0f);
    EXPECT_EQ(second, Vector3(10, 0, 0));
    // Called for its side effect: it replaces the odd position with the first curve point, so the
    // next call measures the direction from first to second.
    mover->UpdateOrientation(0.0f, first);
    const Engine::Quaternion facing = mover->UpdateOrientation(1.0f, second);
    const Vector3 forward = facing * Vector3::Forward();
    EXPECT_NEAR(Vector3::Angle(forward, (second - first).Normalized()), 0.0f, 0.05f);
    const Vector3 beyond = mover->UpdatePosition(1.0f); // t = 1.5
    // With t = 1.5 and 1 - t = -0.5, x is 2.25 x 10 = 22.5 and y is 2 x -0.5 x 1.5 x 10 = -15.
    EXPECT_NEAR(beyond.x, 22.5f, 1e-4f) << "the mover does not stop at the end";
    EXPECT_NEAR(beyond.y, -15.0f, 1e-4f);

    // A flight of no duration is at its end at once instead of dividing by zero.
    mover->totalTime = 0.0f;
    mover->time = 0.0f;
    const Vector3 end = mover->UpdatePosition(0.02f);
    EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y));
    EXPECT_EQ(end, Vector3(10, 0, 0));
}

} // namespace
} // namespace Wobbly
