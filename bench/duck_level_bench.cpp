// The duck level's bots: the authored level (content/scenes/Level_23_art: two duck gates with their back
// walls, the duck cannon's paths, walkable ground tagged "Path") loaded in the server role, 16 ducks
// from the duck template (half of them first run along the cannon's paths) and 16 player bots of two
// teams running the level's tree "Level_23", for 60 s of game time at 60 frames a second, with a level
// flow double that plays and counts the gates' points. The engine frame runs the ducks' inputs (their
// flight and checks), the walkers, physics and gates; the bench ticks the trees itself (every second
// frame, alternate bots on alternate frames, as the bot set-up schedules them) to time them apart and
// to count the allocations of their share.
//
//     CORVID_SOURCE_DIR=. build/release/bench/duck_level_bench
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/BotBenchSupport.h"

#include "bots/BotServices.h"
#include "bots/Duck_AI.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/inputs/NpcCharacterInputDuck.h"
#include "bots/navigation/BotSchedule.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/SceneLoader.h"
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/BehaviourTreeRunner.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "gear/hazards/Cannons.h"
#include "gear/hazards/HazardComponents.h"
#include "gear/hazards/SpawnLinks.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "gear/modes/party/PartyComponents.h"
#include "match/CorvidGameFlowManager.h"
#include "modes/LevelSceneComponents.h"
#include "modes/team/CorvidGameFlowManager_Team.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player_AI.h"
#include "player/walker/WalkerHooks.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Engine;
using Bench::Clock;
using Bench::Micros;

constexpr int kBots = 16;
constexpr int kDucks = 16;
// 3600 frames, one minute of game time. The shares reported at the end divide by this, so they are
// averages over the whole minute.
constexpr int kFrames = 60 * 60;
constexpr float kFrame = 1.0f / 60.0f;

// A fixed answer for whatever the walkers ask of their level: the game is always running and there
// is no fallback configuration. Vibrations and collision counts are dropped, so they add no work
// to the timed frame.
class Gaming final : public Wobbly::IWalkerLevel
{
public:
    Wobbly::GameState State() const override { return Wobbly::GameState::Gaming; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const Wobbly::PlayerConfigData> FallbackPlayerConfigData() const override
    {
        return nullptr;
    }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 23; }
    void AddNumOfCollision(Wobbly::IWalkerCharacter&) override {}
};

// The team flow as the gates reach it: it plays and counts the points.
class PointsFlow final : public Wobbly::CorvidGameFlowManager, public Wobbly::ITeamFlow
{
public:
    void SetPlayerGroup(Wobbly::GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    // Called once, after this object has become the current flow, to put it in the Gaming state.
    void Play() { SetState(Wobbly::GameState::Gaming); }
    // A team index outside 0 to 3 is ignored, since it would write outside the array.
    void AddGroupPoint(int32_t points, int32_t teamIndex) override
    {
        if (teamIndex >= 0 && teamIndex < 4)
            teamPoints[static_cast<size_t>(teamIndex)] += points;
    }
    // Adds up personal scores over all players; who earned them is not kept.
    void AddRelatePlayerScore(int32_t, int32_t score) override { personal += score; }
    // The group id is the team index. MakePlayerBot sets it to 0 or 1, which is why only the first
    // two teams are reported.
    int32_t GetPlayerTeamIndex(const Wobbly::PlayerBase& character) const override
    {
        return character.GetGroupId();
    }
    std::shared_ptr<Material> GetEmissionMateral(int32_t) const override { return nullptr; }
    std::shared_ptr<Material> GetTeamMateral(int32_t) const override { return nullptr; }
    std::array<int64_t, 4> teamPoints{};
    int64_t personal = 0;
};

// A player bot with its network view, in team nr % 2.
Wobbly::NpcCharacterInput* MakePlayerBot(int32_t nr, Vector3 at)
{
    // View ids run from 5000 to 5015 here and from 6000 to 6015 for the ducks, so the two groups
    // cannot clash. Bot 7 gets view 5007 and team 1.
    return Bench::MakeBot<Wobbly::NpcCharacterInput>(
        nr, at,
        [nr](SceneObject& object)
        { object.AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(5000 + nr); },
        [nr](SceneObject&, Wobbly::Player_AI& character) { character.groupId = nr % 2; });
}

// A single iteration holds set-up, the whole minute and teardown, so the library's own time
// includes loading. The counters filled from the series are the figures to read.
void BM_DuckLevelBots(benchmark::State& state)
{
    // The log is shown whenever the variable exists, even with an empty value.
    Log::SetEchoToStderr(std::getenv("CORVID_BENCH_LOG") != nullptr);
    const std::string folder = Bench::SourceFolder("/content");
    for (auto _ : state)
    {
        Bench::BotWorld run(true);
        // Component types are registered before the scene and the templates load, because loading
        // creates components from the registered types.
        Wobbly::RegisterGearModesComponents();
        Wobbly::RegisterLevelSceneComponents();
        Wobbly::RegisterHazardComponents();
        Wobbly::RegisterPartyComponents();
        ComponentRegistry::Register<Animator>("Animator");
        Bench::BotLevel level;
        // This and the next two SetCurrent calls publish pointers to locals of this iteration, so
        // they are set back to null before the locals go out of scope.
        Wobbly::IBotLevel::SetCurrent(&level);
        Gaming walking;
        Wobbly::IWalkerLevel::SetCurrent(&walking);
        Bench::NullCallSink sink;
        Wobbly::IFloorCallSink::SetCurrent(&sink);
        // Seeded before the ducks are placed, so that their start positions repeat between runs.
        Random::SetSeed(3);

        AssetStore content(folder);
        SceneLoader scenes(content);
        if (scenes.LoadScene("Level_23_art", LoadSceneMode::Additive) == nullptr)
        {
            state.SkipWithError("Level_23_art did not load (set CORVID_SOURCE_DIR)");
            return;
        }
        // The level's own flow gives way to the counting double; play has begun, so the start border is down.
        for (auto* flow : Object::FindObjectsOfType<Wobbly::CorvidGameFlowManager_Team>(true))
        {
            if (SceneObject* border = flow->startBorder.Get())
                border->SetActive(false);
            // Destroyed at once, not at the end of a frame, so the level's own flow is gone before
            // the double below takes its place.
            Object::DestroyImmediate(flow->GetSceneObject());
        }
        auto* flow = SceneObject::Create("LevelFlow")->AddComponent<PointsFlow>();
        // Gates look for the flow through this static, so it has to name the double before play
        // starts.
        Wobbly::CorvidGameFlowManager::instance = flow;
        flow->Play();
        // The level's ground, 60 x 120.
        Bench::ActiveNavMesh navigation(Bench::Ground({0.0f, -0.5f, 0.0f}, {30.0f, 0.5f, 60.0f}));
        // Kept for its query counter, which is read before and after the tree ticks. The
        // navigation object above owns the mesh and must outlive the trees.
        NavMesh& mesh = navigation.mesh;

        const auto duckTemplate = content.LoadTemplate("templates/Duck_AI.json");
        const auto treeAsset = BehaviourTreeAsset::Load(content, "bots/trees/Level_23.json");
        if (!duckTemplate || !treeAsset)
        {
            state.SkipWithError("the duck template or the level tree did not load");
            return;
        }
        std::vector<Wobbly::SmoothPath*> paths = Object::FindObjectsOfType<Wobbly::SmoothPath>();
        std::vector<Ref<Wobbly::Duck_AI>> ducks;
        for (int i = 0; i < kDucks; ++i)
        {
            // The score goes to the shared duck settings, so it must be set before the duck is
            // instantiated. Ducks 0 and 8 are worth 5 and the other fourteen 1.
            Wobbly::Duck_AI::Bots().SetScore(i % 8 == 0 ? 5 : 1);
            const Vector3 at(Random::Range(-15.0f, 15.0f), 0.85f, Random::Range(0.0f, 25.0f));
            SceneObject* object = duckTemplate->Instantiate(at, Quaternion::Identity(), nullptr);
            auto* duck = object->GetComponent<Wobbly::Duck_AI>();
            // The view gets its id before the duck is started in the server role.
            object->GetComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(6000 + i);
            duck->OnStartServer();
            // Even ducks take the paths in turn: with two paths, duck 6 gives 3 % 2 and gets path
            // 1. The check for an empty list also prevents a division by zero.
            if (i % 2 == 0 && !paths.empty())
                duck->SetPath(paths[static_cast<size_t>(i / 2) % paths.size()]);
            // Held through Ref because a duck can be destroyed during the run. Get then returns
            // null, and the counting loops below depend on that.
            ducks.emplace_back(duck);
        }
        std::vector<Wobbly::NpcCharacterInput*> bots;
        std::vector<std::unique_ptr<BehaviourTreeRunner>> trees;
        for (int i = 0; i < kBots; ++i)
        {
            // Even bots, team 0, start on the left and odd ones on the right, four to a row. Bot
            // 11 gets x = 10 + 2 * 1 = 12 and z = -12 + 2 = -10.
            const float side = i % 2 == 0 ? -10.0f : 10.0f;
            bots.push_back(MakePlayerBot(i, {side + 2.0f * static_cast<float>(i / 2 % 4), 0.85f,
                                             -12.0f + 2.0f * static_cast<float>(i / 8)}));
        }
        // The new ducks and bots go through one frame before the trees are built on the bots'
        // inputs.
        Runtime::Get().Frame(kFrame);
        for (Wobbly::NpcCharacterInput* input : bots)
        {
            auto runner = std::make_unique<BehaviourTreeRunner>();
            runner->Build(*treeAsset, input);
            // A finished tree starts over, so the ticks keep having work for the whole minute.
            runner->restartWhenComplete = true;
            runner->Start();
            trees.push_back(std::move(runner));
        }

        Bench::Series engineFrame, treeTicks, treeAllocations, treePaths;
        int64_t escaping = 0;
        int64_t laterAllocations = 0;
        int64_t herding = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            // Read after the engine frame, so paths and allocations made there are not charged to
            // the trees.
            const uint64_t pathsBefore = mesh.QueryCounts().paths;
            const size_t allocationsBefore = Bench::ThreadAllocations();
            const auto t0 = Clock::now();
            for (size_t i = 0; i < trees.size(); ++i)
            {
                // Staggers the trees by index: at an interval of 2, even bots tick on even frames
                // and odd bots on odd ones. As teams follow the same parity, a whole team ticks
                // together. Each tick is given the time of the full interval, so a tree's timers
                // still run at game speed.
                if ((static_cast<int>(i) + frame) % Wobbly::BotSchedule::kTreeTickInterval == 0)
                    trees[i]->Tick(kFrame * static_cast<float>(Wobbly::BotSchedule::kTreeTickInterval));
            }
            const auto t1 = Clock::now();
            treeAllocations.Add(static_cast<double>(Bench::ThreadAllocations() - allocationsBefore));
            // Frames 0 to 59 are left out, so that first-use work does not hide what the steady
            // state costs.
            if (frame >= 60)
                laterAllocations += static_cast<int64_t>(Bench::ThreadAllocations() - allocationsBefore);
            treePaths.Add(static_cast<double>(mesh.QueryCounts().paths - pathsBefore));
            engineFrame.Add(Micros(f1 - f0));
            treeTicks.Add(Micros(t1 - t0));
            for (const Ref<Wobbly::Duck_AI>& duck : ducks)
            {
                // A destroyed duck, or one without an input, counts as not escaping.
                if (const Wobbly::Duck_AI* d = duck.Get(); d != nullptr && d->Input() != nullptr)
                    escaping += d->Input()->duckState() == Wobbly::DuckState::Escape ? 1 : 0;
            }
            for (const auto& tree : trees)
            {
                // A bot counts as herding while its tree's variable names a transform that still
                // exists. The lookup by name happens outside the timed part.
                const TransformRef* target = tree->GetVariable<TransformRef>("DuckTransform");
                herding += target != nullptr && target->Get() != nullptr ? 1 : 0;
            }
        }
        int64_t alive = 0;
        for (const Ref<Wobbly::Duck_AI>& duck : ducks)
            alive += duck.Get() != nullptr ? 1 : 0;
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["engine_p99_us"] = engineFrame.Percentile(0.99);
        Bench::ReportMicros(state, "trees", treeTicks);
        state.counters["tree_paths_per_frame"] = treePaths.Mean();
        state.counters["tree_allocs_per_frame"] = treeAllocations.Mean();
        state.counters["tree_allocs_max"] = treeAllocations.Max();
        state.counters["tree_allocs_after_first_second"] = static_cast<double>(laterAllocations);
        // Divides by all 16 ducks in all 3600 frames, 57,600 in total, so ducks that are gone pull
        // the share down.
        state.counters["duck_escape_share"] =
            static_cast<double>(escaping) / (static_cast<double>(kFrames) * kDucks);
        state.counters["bot_herding_share"] =
            static_cast<double>(herding) / (static_cast<double>(kFrames) * kBots);
        state.counters["points_team0"] = static_cast<double>(flow->teamPoints[0]);
        state.counters["points_team1"] = static_cast<double>(flow->teamPoints[1]);
        // Any duck destroyed during the run counts here, whatever ended it.
        state.counters["ducks_scored"] = static_cast<double>(kDucks - alive);
        // The runners work on the bots' inputs, so they go first, while the world still exists.
        // Clearing bots only drops pointers.
        trees.clear();
        bots.clear();
        Wobbly::CorvidGameFlowManager::instance = nullptr;
        Wobbly::IFloorCallSink::SetCurrent(nullptr);
        Wobbly::IWalkerLevel::SetCurrent(nullptr);
        Wobbly::IBotLevel::SetCurrent(nullptr);
    }
}
BENCHMARK(BM_DuckLevelBots)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
