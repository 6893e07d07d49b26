// The hunt path graph: the route tables of `calculatePath` on grid graphs of 64 and 128 nodes (time,
// allocations and the bytes the tables hold), and the authored hunt level (content/scenes/level_5_art:
// a 4 x 4 node graph over a walled field) with 59 hunt bots, 12 ghosts and 47 humans, for 60 s at 60
// frames a second. The level bench times the hunt inputs' per-frame steps (steering, the hunt decision
// once a second, roaming every 4 s) beside the engine frame, in which the walkers and physics run and
// the nodes count entries and reserve destinations, and counts the inputs' allocations.
//
//     CORVID_SOURCE_DIR=. build/release/bench/hunt_graph_bench
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/BotBenchSupport.h"

#include "bots/inputs/NpcCharacterInputHunt.h"
#include "bots/navigation/PathManager.h"
#include "bots/navigation/WarningArea.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/modes/GearModesComponents.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/LevelSceneComponents.h"
#include "modes/team/CorvidGameFlowManager_Hunt.h"
#include "player/character/Player_AI.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Engine;
using Bench::Clock;
using Bench::Micros;
using Bench::Series;

constexpr int kBots = 59;
constexpr int kGhosts = 12;
constexpr int kFrames = 60 * 60;
constexpr float kFrame = 1.0f / 60.0f;

// ---------------------------------------------------------------------------------------------
// calculatePath on a grid: columns x rows nodes, each joined both ways to its neighbours.

void BM_CalculatePath(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    Runtime::Reset();
    const int nodes = static_cast<int>(state.range(0));
    const int columns = 8;
    const int rows = nodes / columns;
    auto* manager = SceneObject::Create("PathManager")->AddComponent<Wobbly::PathManager>();
    std::vector<Wobbly::PathNode*> grid;
    for (int i = 0; i < nodes; ++i)
    {
        SceneObject* object = SceneObject::Create("Node");
        grid.push_back(object->AddComponent<Wobbly::PathNode>());
        manager->childrenNode.emplace_back(object);
    }
    const auto join = [&](int a, int b)
    {
        manager->nodeConns.push_back({Ref<Wobbly::PathNode>(grid[static_cast<size_t>(a)]),
                                      Ref<Wobbly::PathNode>(grid[static_cast<size_t>(b)])});
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int at = r * columns + c;
            if (c + 1 < columns)
            {
                join(at, at + 1);
                join(at + 1, at);
            }
            if (r + 1 < rows)
            {
                join(at, at + columns);
                join(at + columns, at);
            }
        }
    size_t allocations = 0;
    for (auto _ : state)
    {
        const size_t before = Bench::Allocations();
        manager->calculatePath();
        allocations = Bench::Allocations() - before;
    }
    // The bytes the tables hold: the n x n routes, their node lists, each node's sorted list.
    size_t bytes = static_cast<size_t>(nodes) * static_cast<size_t>(nodes) * sizeof(Wobbly::PathNodeList);
    size_t longest = 0;
    for (size_t j = 0; j < manager->NodeCount(); ++j)
        for (size_t k = 0; k < manager->NodeCount(); ++k)
        {
            const Wobbly::PathNodeList* route = manager->Route(j, k);
            bytes += route->PathNodes.capacity() * sizeof(Wobbly::PathNode*);
            if (route->count < Wobbly::PathNodeList::kNoRoute)
                longest = std::max(longest, static_cast<size_t>(route->count));
        }
    for (const Wobbly::PathNode* node : grid)
        bytes += node->PathNodes.capacity() * sizeof(Wobbly::PathNodeList*);
    state.counters["nodes"] = nodes;
    state.counters["table_kib"] = static_cast<double>(bytes) / 1024.0;
    state.counters["allocs_per_call"] = static_cast<double>(allocations);
    state.counters["longest_route_hops"] = static_cast<double>(longest);
    Runtime::Reset();
}
BENCHMARK(BM_CalculatePath)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// The hunt level with 59 hunt bots on its graph.

// A hunt bot of the group, with its warning volume.
Wobbly::NpcCharacterInputHunt* MakeHuntBot(int32_t nr, Vector3 at, int32_t group)
{
    return Bench::MakeBot<Wobbly::NpcCharacterInputHunt>(
        nr, at, [](SceneObject&) {},
        [group](SceneObject& object, Wobbly::Player_AI& character)
        {
            character.groupId = group;
            SceneObject* warning = SceneObject::Create("WarningArea");
            warning->GetTransform()->SetParent(object.GetTransform());
            warning->GetTransform()->SetLocalPosition(Vector3::Zero());
            warning->AddComponent<SphereCollider>()->SetIsTrigger(true);
            warning->AddComponent<Wobbly::WarningArea>();
        });
}

void BM_HuntLevelBots(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    for (auto _ : state)
    {
        Bench::BotWorld run(true);
        Wobbly::RegisterGearModesComponents();
        Wobbly::RegisterLevelSceneComponents();
        Random::SetSeed(5);
        AssetStore content(Bench::SourceFolder("/content"));
        SceneLoader scenes(content);
        Scene* scene = scenes.LoadScene("level_5_art", LoadSceneMode::Additive);
        auto* hunt =
            scene != nullptr ? Object::FindObjectOfType<Wobbly::CorvidGameFlowManager_Hunt>() : nullptr;
        auto* graph = scene != nullptr ? Object::FindObjectOfType<Wobbly::PathManager>() : nullptr;
        if (hunt == nullptr || graph == nullptr)
        {
            state.SkipWithError(
                "level_5_art did not load with its hunt flow and graph (set CORVID_SOURCE_DIR)");
            return;
        }
        Wobbly::CorvidGameFlowManager::instance = hunt;
        // The field inside the walls, 28 x 64.
        Bench::ActiveNavMesh navigation(Bench::Ground({0.0f, -0.5f, 0.0f}, {14.0f, 0.5f, 32.0f}));
        std::vector<Wobbly::NpcCharacterInputHunt*> bots;
        for (int i = 0; i < kBots; ++i)
        {
            const bool ghost = i < kGhosts;
            const Vector3 at = ghost ? Vector3(-11.0f + 2.0f * static_cast<float>(i), 1.0f, 22.0f)
                                     : Vector3(-13.0f + 2.0f * static_cast<float>(i % 14), 1.0f,
                                               -18.0f - 2.0f * static_cast<float>(i / 14));
            Wobbly::NpcCharacterInputHunt* input = MakeHuntBot(i, at, ghost ? 1 : 0);
            (ghost ? hunt->ghostGroup : hunt->humanGroup)->teamPlayerList.emplace_back(input->Character());
            bots.push_back(input);
        }
        Runtime::Get().Frame(kFrame);
        for (auto* input : bots)
        {
            input->SetNpcState(Wobbly::NpcState::FindPath);
            input->isHuntStart = true;
            input->SetEnabled(false);
        }
        Series engineFrame, inputs, allocations;
        int64_t hunting = 0;
        int64_t escaping = 0;
        int64_t occupied = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            const size_t allocationsBefore = Bench::ThreadAllocations();
            const auto i0 = Clock::now();
            for (auto* input : bots)
                input->OnFrame();
            const auto i1 = Clock::now();
            allocations.Add(static_cast<double>(Bench::ThreadAllocations() - allocationsBefore));
            engineFrame.Add(Micros(f1 - f0));
            inputs.Add(Micros(i1 - i0));
            for (auto* input : bots)
            {
                hunting += input->GetHuntState() == Wobbly::HuntState::Hunt ? 1 : 0;
                escaping += input->GetHuntState() == Wobbly::HuntState::Escape ? 1 : 0;
            }
            for (const Ref<Wobbly::PathNode>& node : graph->PathNodes)
                if (const Wobbly::PathNode* n = node.Get())
                    occupied += n->ghostPlayers.empty() && n->humanPlayers.empty() ? 0 : 1;
        }
        const double samples = static_cast<double>(kFrames) * kBots;
        Bench::ReportMicros(state, "inputs", inputs);
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["engine_p99_us"] = engineFrame.Percentile(0.99);
        state.counters["allocs_per_frame"] = allocations.Mean();
        state.counters["allocs_per_frame_max"] = allocations.Max();
        state.counters["hunt_share"] = static_cast<double>(hunting) / samples;
        state.counters["escape_share"] = static_cast<double>(escaping) / samples;
        state.counters["occupied_nodes"] = static_cast<double>(occupied) / kFrames;
        bots.clear();
        Wobbly::CorvidGameFlowManager::instance = nullptr;
    }
}
BENCHMARK(BM_HuntLevelBots)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
