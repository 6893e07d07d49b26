#include "engine/navigation/NavMeshObstacle.h"

#include "engine/loop/EngineTest.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class NavMeshObstacleTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SceneObject* level = SceneObject::Create("Level");
        surface = level->AddComponent<NavMeshSurface>();
        NavMeshSource floor;
        floor.AddQuad({0, 0, 0}, 10.0f, 10.0f);
        ASSERT_TRUE(surface->Build(floor));
        ASSERT_EQ(NavMesh::Active(), &surface->Mesh());
    }

    // Whether the walk along z = 0 from x = -8 to 8 needs no detour. (Detour's corridor search may
    // still bend a little on big polygons, so this checks the length, not the corner count.)
    bool StraightLineOpen()
    {
        NavMeshPath path;
        return NavMesh::Active()->CalculatePath({-8, 0, 0}, {8, 0, 0}, path) &&
               path.status == NavMeshPathStatus::PathComplete && path.Length() < 16.5f;
    }

    NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshObstacleTest, CarvesWhileEnabledAndFollowsAMoveBeyondTheThreshold)
{
    SceneObject* crate = SceneObject::Create("Crate");
    crate->GetTransform()->SetPosition({0, 0.5f, 0});
    auto* obstacle = crate->AddComponent<NavMeshObstacle>();
    obstacle->size = {2, 1, 8};
    obstacle->carveOnlyStationary = false;
    obstacle->carving = true;
    Frames(1);
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);
    Frames(10);
    EXPECT_TRUE(obstacle->IsCarving());
    EXPECT_FALSE(StraightLineOpen());

    // Moved off the line by more than the threshold: carved again at the new place.
    crate->GetTransform()->SetPosition({0, 0.5f, 7});
    Frames(10);
    EXPECT_TRUE(StraightLineOpen());
    NavMeshHit hit;
    EXPECT_FALSE(surface->Mesh().SamplePosition({0, 0, 7}, hit, 0.2f));

    obstacle->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(surface->Mesh().ObstacleCount(), 0);
    EXPECT_TRUE(surface->Mesh().SamplePosition({0, 0, 7}, hit, 0.2f));
}

TEST_F(NavMeshObstacleTest, CarveOnlyStationaryWaitsUntilTheObjectStandsStill)
{
    SceneObject* crate = SceneObject::Create("Crate");
    auto* obstacle = crate->AddComponent<NavMeshObstacle>();
    obstacle->size = {2, 1, 8};
    obstacle->carving = true;
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);
    EXPECT_FALSE(obstacle->IsCarving()); // not stationary yet
    for (int i = 0; i < 10; ++i)
    {
        crate->GetTransform()->SetPosition({0, 0.5f, 0.01f * static_cast<float>(i)});
        Frames(1, 0.1f);
    }
    EXPECT_FALSE(obstacle->IsCarving());
    Frames(10, 0.1f);
    EXPECT_TRUE(obstacle->IsCarving());
    EXPECT_FALSE(StraightLineOpen());
}

} // namespace
