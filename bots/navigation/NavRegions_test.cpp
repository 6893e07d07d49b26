// Reachability from the navigation mesh's connected regions gives the answer a complete path gives,
// on the authored race levels before and after obstacles carve them, and the bot input's reachability
// test leaves the bot's own route alone.
#include "bots/BotComponents.h"
#include "bots/BotTestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/scene/Scene.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "gear/modes/GearModesComponents.h"
#include "items/ItemComponents.h"
#include "modes/ModesComponents.h"
#include "player/character/AvatarStandIns.h"
#include "player/character/CharacterComponents.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace Wobbly
{
namespace
{

using Engine::Vector3;

// The asset store on the content directory and the scene loader over it are set up for each test,
// though only the race level test loads scenes. The two others build their meshes from flat quads.
class NavRegionTest : public Testing::BotTest
{
protected:
    void SetUp() override
    {
        BotTest::SetUp();
        // The component types are registered here, before a test body can load a level.
        RegisterGearComponents();
        RegisterItemSlotAndRespawnComponents();
        Wobbly::Testing::RegisterCharacterTestComponents();
        RegisterBotComponents();
        RegisterItemComponents();
        RegisterModesComponents();
        RegisterGearModesComponents();
        // CORVID_SOURCE_DIR has to be set in the environment and name the directory that holds
        // content.
        content =
            std::make_unique<Engine::AssetStore>(std::string(std::getenv("CORVID_SOURCE_DIR")) + "/content");
        FrameWork::ResourceLoader::SetAssetStore(content.get());
        scenes = std::make_unique<Engine::SceneLoader>(*content);
    }
    void TearDown() override
    {
        // The resource loader was given a plain pointer to the store, so it is withdrawn while the
        // store still lives; the fixture's members are destroyed only after TearDown.
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
        BotTest::TearDown();
    }

    // Pairs with an end off the mesh are in none of the counts, and reachable counts the compared
    // pairs with a complete path.
    struct Tally
    {
        int compared = 0;
        int reachable = 0;
        int mismatches = 0;
    };
    // Random pairs of points in the level's box, each taken onto the mesh as a bot's probe takes it.
    static Tally Compare(const Engine::NavMesh& mesh, Vector3 low, Vector3 high, int pairs, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> x(low.x, high.x);
        std::uniform_real_distribution<float> y(low.y, high.y);
        std::uniform_real_distribution<float> z(low.z, high.z);
        Engine::NavMeshPath path;
        Tally tally;
        for (int i = 0; i < pairs; ++i)
        {
            Engine::NavMeshHit a;
            Engine::NavMeshHit b;
            // The braces evaluate x, y and z from left to right, so the order of the draws is
            // fixed for a given seed.
            const int32_t ra = mesh.SampleRegion({x(random), y(random), z(random)}, 10.0f, &a);
            const int32_t rb = mesh.SampleRegion({x(random), y(random), z(random)}, 10.0f, &b);
            // Without this skip, two points off the mesh would both have region 0 and pass for
            // neighbours in one region.
            if (ra == 0 || rb == 0)
                continue;
            // The path runs between the sampled mesh points, not the random ones, so both answers
            // concern the same two places.
            mesh.CalculatePath(a.position, b.position, path);
            const bool complete = path.status == Engine::NavMeshPathStatus::PathComplete;
            ++tally.compared;
            tally.reachable += complete ? 1 : 0;
            // Both directions count as a mismatch: a complete path between different regions, and
            // an incomplete one inside a single region.
            if (complete != (ra == rb))
            {
                ++tally.mismatches;
                ADD_FAILURE() << "from " << a.position.x << "," << a.position.y << "," << a.position.z
                              << " to " << b.position.x << "," << b.position.y << "," << b.position.z
                              << ": complete path " << complete << ", regions " << ra << " " << rb;
                // The sixth mismatch ends the comparison, so the tally returned then covers only
                // part of the pairs.
                if (tally.mismatches > 5)
                    return tally;
            }
        }
        return tally;
    }

    // Declared before scenes and so destroyed after it, because the loader is built on this store.
    std::unique_ptr<Engine::AssetStore> content;
    std::unique_ptr<Engine::SceneLoader> scenes;
};

TEST_F(NavRegionTest, RegionsAnswerAsCompletePathsOnTheRaceLevelsBeforeAndAfterCarving)
{
    for (const char* level : {"level_1_art", "level_2_art"})
    {
        SCOPED_TRACE(level);
        Engine::Scene* scene = scenes->LoadScene(level);
        ASSERT_NE(scene, nullptr);
        Engine::NavMeshSource source;
        ASSERT_GT(source.AddStaticColliders(scene), 0);
        Engine::NavMesh mesh;
        ASSERT_TRUE(mesh.Build(source));
        // The box grows from a real vertex; starting at zero would stretch it to the origin for a
        // level that lies elsewhere.
        Vector3 low = source.vertices.front();
        Vector3 high = low;
        for (const Vector3& v : source.vertices)
        {
            low = Vector3::Min(low, v);
            high = Vector3::Max(high, v);
        }
        const uint64_t built = mesh.ChangeCount();
        EXPECT_NE(built, 0u);
        const Tally before = Compare(mesh, low, high, 10000, 11);
        // Many random points may miss the mesh, so a minimum of compared pairs keeps the zero
        // mismatches from being an empty result.
        EXPECT_GT(before.compared, 2000);
        EXPECT_EQ(before.mismatches, 0);

        // Obstacles: scattered crates, and a wall across the whole course that cuts it in two.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> x(low.x, high.x);
        std::uniform_real_distribution<float> z(low.z, high.z);
        // Each crate is centred at mid-height and reaches past the level's top and bottom, so it
        // cuts whatever floor lies at its x and z.
        for (int i = 0; i < 40; ++i)
            mesh.AddBoxObstacle({x(random), (low.y + high.y) * 0.5f, z(random)},
                                {1.5f, high.y - low.y, 1.5f});
        const float middle = (low.z + high.z) * 0.5f;
        // The sizes are half extents. With x from -20 to 20 the wall is centred at 0 with a half
        // width of 21, one unit past the box on both sides, which leaves no way around its ends.
        mesh.AddBoxObstacle({(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, middle},
                            {(high.x - low.x) * 0.5f + 1.0f, high.y - low.y, 0.5f});
        mesh.FlushObstacles();
        EXPECT_GT(mesh.ChangeCount(), built);
        // A different seed compares fresh pairs on the carved mesh.
        const Tally after = Compare(mesh, low, high, 10000, 12);
        EXPECT_GT(after.compared, 2000);
        EXPECT_EQ(after.mismatches, 0);
        // Together with the region count below, this shows that the run also covered points
        // without a connection.
        EXPECT_LT(after.reachable, after.compared) << "the wall leaves pairs apart";
        EXPECT_GT(mesh.RegionCount(), 1);
    }
}

TEST_F(NavRegionTest, AFixedPointsProbeIsLookedUpAgainOnlyWhenTheMeshChanges)
{
    Engine::NavMeshSource floor;
    floor.AddQuad({0, 0, 0}, 10.0f, 10.0f);
    Engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(floor));
    Engine::NavMeshRegionProbe probe;
    const int32_t region = probe.Region(mesh, {5, 0, 5}, 2.0f);
    EXPECT_NE(region, 0);
    // The count is taken after the first lookup, so an equal count after the second call means
    // that the probe answered from what it kept.
    const uint64_t samples = mesh.QueryCounts().samples;
    EXPECT_EQ(probe.Region(mesh, {5, 0, 5}, 2.0f), region);
    EXPECT_EQ(mesh.QueryCounts().samples, samples);
    // A wall at x = 0: the two halves become two regions, and the probe looks again.
    mesh.AddBoxObstacle({0, 0.5f, 0}, {0.5f, 1.0f, 11.0f});
    // The flush has to come before the probe is asked again, so that the question meets the
    // changed mesh.
    mesh.FlushObstacles();
    probe.Region(mesh, {5, 0, 5}, 2.0f);
    EXPECT_GT(mesh.QueryCounts().samples, samples);
    EXPECT_FALSE(mesh.Reachable({5, 0, 5}, 2.0f, {-5, 0, 5}, 2.0f));
    // Both points lie on the x = 5 side of the wall, so the cut does not part them.
    EXPECT_TRUE(mesh.Reachable({5, 0, 5}, 2.0f, {5, 0, -5}, 2.0f));
    EXPECT_FALSE(mesh.Reachable({5, 0, 5}, 2.0f, {50, 0, 5}, 2.0f)) << "no mesh point near";
}

TEST_F(NavRegionTest, CanArriveComputesNoPathAndLeavesTheBotsRoute)
{
    Engine::NavMeshSource floor;
    floor.AddQuad({0, 0, 0}, 10.0f, 10.0f);
    // The first floor ends at x = 10 and this one begins at x = 35, so no walkable surface joins
    // them.
    floor.AddQuad({40, 0, 0}, 5.0f, 5.0f); // an island
    Engine::NavMesh mesh;
    ASSERT_TRUE(mesh.Build(floor));
    Engine::NavMesh::SetActive(&mesh);
    Bot bot = MakeBot({-5.0f, 0.0f, 0.0f});
    bot.walker->SetInput(nullptr);
    Steps(1);
    bot.input->ResetTarget({5.0f, 0.0f, 5.0f});
    // A copy, so that the later checks compare with the route as it was before the CanArrive
    // calls.
    const std::vector<NpcCharacterInput::Waypoint> route = bot.input->Path();
    ASSERT_FALSE(route.empty());
    // Read after ResetTarget, so the path behind the route itself is not counted against
    // CanArrive.
    const uint64_t paths = mesh.QueryCounts().paths;
    EXPECT_TRUE(bot.input->CanArrive({8.0f, 0.0f, -8.0f}, 10.0f, 10.0f));
    EXPECT_FALSE(bot.input->CanArrive({40.0f, 0.0f, 0.0f}, 10.0f, 10.0f));
    // Far from any mesh point, the last answer holds.
    EXPECT_FALSE(bot.input->CanArrive({40.0f, 0.0f, 200.0f}, 10.0f, 1.0f));
    // A true answer comes in between, and the same far goal then gives true: what returns is the
    // kept answer, not a fixed false.
    EXPECT_TRUE(bot.input->CanArrive({0.0f, 0.0f, 0.0f}, 10.0f, 10.0f));
    EXPECT_TRUE(bot.input->CanArrive({40.0f, 0.0f, 200.0f}, 10.0f, 1.0f));
    EXPECT_EQ(mesh.QueryCounts().paths, paths);
    ASSERT_EQ(bot.input->Path().size(), route.size());
    for (size_t i = 0; i < route.size(); ++i)
        EXPECT_EQ(bot.input->Path()[i].position, route[i].position);
    // Without mesh points for a new goal, the bot's own last route is followed again.
    bot.input->ResetTarget({40.0f, 0.0f, 200.0f});
    ASSERT_EQ(bot.input->Path().size(), route.size());
    EXPECT_EQ(bot.input->Path().back().position, route.back().position);
    // The mesh is a local of this test, so it is withdrawn before it is destroyed.
    Engine::NavMesh::SetActive(nullptr);
}

} // namespace
} // namespace Wobbly
