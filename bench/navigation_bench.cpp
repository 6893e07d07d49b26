// Navigation on a race-level-sized mesh: building it (bake at level load) and 60 path queries per
// frame, the load of a full bot lobby.
#include "engine/navigation/NavMesh.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace Engine;

namespace
{

// A 40 x 400 course: a floor in sections with gaps bridged by narrow planks, raised platforms with
// ramps and a field of pillars, roughly the size and clutter of an obstacle-course level.
NavMeshSource RaceLevel()
{
    NavMeshSource s;
    for (int section = 0; section < 10; ++section)
    {
        float z0 = static_cast<float>(section) * 40.0f;
        s.AddBox({0, -0.5f, z0 + 17.0f}, {20, 0.5f, 17});   // floor, a 6-unit gap to the next section
        s.AddBox({-8, -0.5f, z0 + 37.0f}, {1, 0.5f, 3.5f}); // planks over the gap
        s.AddBox({8, -0.5f, z0 + 37.0f}, {1, 0.5f, 3.5f});
        s.AddBox({0, 0.5f, z0 + 20.0f}, {6, 0.5f, 4}); // platform
        for (int p = 0; p < 8; ++p)                    // pillars
            s.AddBox({-14.0f + 4.0f * static_cast<float>(p), 1.0f, z0 + 8.0f + static_cast<float>(p % 3)},
                     {0.6f, 1.0f, 0.6f}, 15.0f * static_cast<float>(p));
    }
    return s;
}

void BM_BuildRaceLevel(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    NavMeshSource source = RaceLevel();
    for (auto _ : state)
    {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(source));
    }
    NavMesh mesh;
    mesh.Build(source);
    state.counters["tiles"] = mesh.TileCount();
    state.counters["polygons"] = mesh.PolygonCount();
}
BENCHMARK(BM_BuildRaceLevel)->Unit(benchmark::kMillisecond);

// One frame of 60 bots each asking for a path from where it is to a point ahead on the course.
void BM_SixtyPathsPerFrame(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    NavMesh mesh;
    mesh.Build(RaceLevel());
    for (int i = 0; i < 20; ++i) // carved crates, as placed by levels
        mesh.AddBoxObstacle(
            {-10.0f + static_cast<float>(i % 5) * 5.0f, 0.5f, 25.0f + 18.0f * static_cast<float>(i)},
            {1, 0.5f, 1});
    mesh.FlushObstacles();
    std::vector<NavMeshPath> paths(60);
    uint32_t seed = 12345;
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    struct Query
    {
        Vector3 from, to;
    };
    std::vector<Query> queries(600);
    for (Query& q : queries)
    {
        float z = next() * 340.0f;
        q.from = {next() * 36.0f - 18.0f, 0.0f, z};
        q.to = {next() * 36.0f - 18.0f, 0.0f, z + 20.0f + next() * 40.0f};
    }
    size_t k = 0;
    int64_t complete = 0;
    int64_t total = 0;
    for (auto _ : state)
    {
        for (int bot = 0; bot < 60; ++bot)
        {
            const Query& q = queries[k++ % queries.size()];
            NavMeshHit a;
            NavMeshHit b;
            if (mesh.SamplePosition(q.from, a, 10.0f) && mesh.SamplePosition(q.to, b, 10.0f) &&
                mesh.CalculatePath(a.position, b.position, paths[static_cast<size_t>(bot)]))
                complete += paths[static_cast<size_t>(bot)].status == NavMeshPathStatus::PathComplete ? 1 : 0;
            ++total;
        }
    }
    state.counters["complete"] =
        benchmark::Counter(static_cast<double>(complete) / static_cast<double>(total));
}
BENCHMARK(BM_SixtyPathsPerFrame)->Unit(benchmark::kMicrosecond);

// A crate appears and is carved, then goes again: the tile rebuilds one obstacle change costs.
void BM_CarveAndUncarveCrate(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    NavMesh mesh;
    mesh.Build(RaceLevel());
    for (auto _ : state)
    {
        int32_t id = mesh.AddBoxObstacle({3, 0.5f, 100}, {1, 0.5f, 1});
        mesh.FlushObstacles();
        mesh.RemoveObstacle(id);
        mesh.FlushObstacles();
    }
}
BENCHMARK(BM_CarveAndUncarveCrate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
