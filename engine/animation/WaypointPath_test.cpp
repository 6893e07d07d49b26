#include "engine/animation/WaypointPath.h"

#include "engine/loop/EngineTest.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

using WaypointPathTest = EngineTest;
using Units = WaypointPath::PositionUnits;

TEST_F(WaypointPathTest, StraightEvenPathAtKnownUnits)
{
    SceneObject* o = SceneObject::Create("Section");
    o->GetTransform()->SetPosition({0, 1, 0});
    WaypointPath* path = o->AddComponent<WaypointPath>();
    path->waypoints = {{{0, 0, 0}, 0.0f}, {{0, 0, 10}, 30.0f}, {{0, 0, 20}, 60.0f}, {{0, 0, 30}, 90.0f}};
    EXPECT_FLOAT_EQ(path->MaxPos(), 3.0f);
    EXPECT_NEAR(path->PathLength(), 30.0f, 1e-3f);
    struct Case
    {
        float pos;
        Units units;
        float z;
        float roll;
    };
    const Case cases[] = {
        {1.5f, Units::PathUnits, 15.0f, 45.0f},  {0.5f, Units::Normalized, 15.0f, 45.0f},
        {25.0f, Units::Distance, 25.0f, 75.0f},  {0.0f, Units::Normalized, 0.0f, 0.0f},
        {2.0f, Units::Normalized, 30.0f, 90.0f}, // clamped
        {-5.0f, Units::Distance, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        Vector3 p = path->EvaluatePosition(c.pos, c.units);
        EXPECT_NEAR(p.z, c.z, 1e-2f) << c.pos;
        EXPECT_NEAR(p.y, 1.0f, 1e-4f) << c.pos; // the object's transform applies
        EXPECT_NEAR(path->EvaluateRoll(c.pos, c.units), c.roll, 1e-2f) << c.pos;
    }
    // Looking along +Z and rolled 45 degrees about it.
    Quaternion q = path->EvaluateOrientation(0.5f, Units::Normalized);
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(45.0f, Vector3::Forward())), 0.0f, 0.1f);
    EXPECT_NEAR(path->FromPathNativeUnits(1.5f, Units::Normalized), 0.5f, 1e-3f);
}

TEST_F(WaypointPathTest, LoopedPathIsSmoothAndPassesItsWaypoints)
{
    SceneObject* o = SceneObject::Create("Duck");
    WaypointPath* path = o->AddComponent<WaypointPath>();
    path->looped = true;
    path->waypoints = {{{10, 0, 0}, 0}, {{0, 0, 10}, 0}, {{-10, 0, 0}, 0}, {{0, 0, -10}, 0}};
    EXPECT_FLOAT_EQ(path->MaxPos(), 4.0f);
    for (int i = 0; i < 4; ++i)
    {
        Vector3 p = path->EvaluatePosition(static_cast<float>(i));
        EXPECT_NEAR(Vector3::Distance(p, path->waypoints[static_cast<size_t>(i)].position), 0.0f, 1e-4f);
    }
    // Wraps around, and the length lies between the inscribed square and the circle.
    EXPECT_NEAR(Vector3::Distance(path->EvaluatePosition(5.0f), path->EvaluatePosition(1.0f)), 0.0f, 1e-4f);
    EXPECT_GT(path->PathLength(), 4.0f * 14.142f);
    EXPECT_LT(path->PathLength(), 2.0f * 3.1416f * 10.5f);
    Vector3 tangent = path->EvaluateTangent(0.0f);
    EXPECT_NEAR(tangent.x, 0.0f, 1e-4f);
    EXPECT_GT(tangent.z, 0.9f);
}

} // namespace
