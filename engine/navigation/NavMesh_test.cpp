#include "engine/navigation/NavMesh.h"

#include "engine/assets/AssetStore.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Engine;

namespace
{

class NavMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEchoToStderr(false);
        const char* root = std::getenv("CORVID_SOURCE_DIR");
        store = std::make_unique<AssetStore>(std::string(root ? root : ".") + "/content");
    }

    // The authored 20 x 20 floor fixture.
    void BuildFloor(NavMesh& mesh)
    {
        NavMeshSource source;
        ASSERT_TRUE(source.Load(*store, "engine_anim_test/nav_floor"));
        ASSERT_EQ(source.indices.size(), 96u);
        NavMeshBuildSettings settings;
        settings.tileSize = 32; // several tiles, so carving crosses tile borders
        ASSERT_TRUE(mesh.Build(source, settings));
    }

    std::unique_ptr<AssetStore> store;
};

TEST_F(NavMeshTest, StraightPathOnAnOpenFloor)
{
    NavMesh mesh;
    BuildFloor(mesh);
    EXPECT_GT(mesh.TileCount(), 1);
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_EQ(path.CornerCount(), 2);
    EXPECT_NEAR(path.Corners().front().x, -8.0f, 0.3f);
    EXPECT_NEAR(path.Corners().back().x, 8.0f, 0.3f);
    EXPECT_NEAR(path.Length(), 16.0f, 0.5f);
}

TEST_F(NavMeshTest, PathGoesAroundACarvedBoxAndIsPartialWhenTheGoalIsCutOff)
{
    NavMesh mesh;
    BuildFloor(mesh);
    NavMeshPath path;
    // A wall across the middle, leaving a gap at z > 6.
    int32_t wall = mesh.AddBoxObstacle({0, 0.5f, -2}, {1, 1, 8});
    ASSERT_NE(wall, 0);
    mesh.FlushObstacles();
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.CornerCount(), 2);
    bool passesTheGap = false;
    for (const Vector3& c : path.Corners())
        passesTheGap = passesTheGap || c.z > 6.2f; // the wall's end plus the agent's radius
    EXPECT_TRUE(passesTheGap);
    EXPECT_GT(path.Length(), 20.0f);

    // Close the gap: the goal side is cut off.
    int32_t plug = mesh.AddBoxObstacle({0, 0.5f, 8}, {1, 1, 3});
    mesh.FlushObstacles();
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.Corners().back().x, -0.5f);

    // Removing the plug opens the way again.
    mesh.RemoveObstacle(plug);
    mesh.FlushObstacles();
    EXPECT_EQ(mesh.ObstacleCount(), 1);
    ASSERT_TRUE(mesh.CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, SamplePositionWithinARadius)
{
    NavMesh mesh;
    BuildFloor(mesh);
    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({2, 1.5f, 3}, hit, 2.0f));
    EXPECT_NEAR(hit.position.x, 2.0f, 0.01f);
    EXPECT_NEAR(hit.position.z, 3.0f, 0.01f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    EXPECT_LE(hit.distance, 2.0f);
    EXPECT_FALSE(mesh.SamplePosition({2, 5, 3}, hit, 2.0f)); // 5 above: outside the sphere
    EXPECT_FALSE(hit.hit);
    EXPECT_TRUE(mesh.SamplePosition({14, 0, 0}, hit, 5.0f)); // beside the floor: its edge
    EXPECT_LT(hit.position.x, 10.0f);
}

TEST_F(NavMeshTest, ObstacleYawFollowsTheEngineRotation)
{
    NavMesh mesh;
    BuildFloor(mesh);
    // A long thin box turned +45 degrees about Y: the engine turns +X towards -Z, so it runs along (1, 0,
    // -1).
    mesh.AddBoxObstacle({0, 0.5f, 0}, {6, 1, 0.5f}, 45.0f);
    mesh.FlushObstacles();
    NavMeshHit hit;
    EXPECT_FALSE(mesh.SamplePosition({3, 0, -3}, hit, 0.3f));
    EXPECT_TRUE(mesh.SamplePosition({3, 0, 3}, hit, 0.3f));
}

TEST_F(NavMeshTest, BadSourcesAreRefused)
{
    NavMeshSource missing;
    EXPECT_FALSE(missing.Load(*store, "engine_anim_test/no_such_mesh"));
    NavMeshSource outOfRange;
    EXPECT_FALSE(outOfRange.Load(*store, "engine_anim_test/nav_bad_index"));
    EXPECT_TRUE(outOfRange.vertices.empty());
    NavMesh mesh;
    NavMeshSource empty;
    EXPECT_FALSE(mesh.Build(empty));
    NavMeshSource badIndex;
    badIndex.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    badIndex.indices = {0, 1, 3};
    EXPECT_FALSE(mesh.Build(badIndex));
    EXPECT_FALSE(mesh.IsBuilt());
    NavMeshPath path;
    EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, BoxSourceTopIsWalkable)
{
    NavMeshSource source;
    source.AddBox({0, -0.5f, 0}, {10, 0.5f, 10}, 30.0f);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(source));
    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({0, 0.5f, 0}, hit, 1.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
}

} // namespace
