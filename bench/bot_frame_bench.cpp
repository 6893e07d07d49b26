// The bots' share of a battle server frame: race level 1 loaded in the server role with its navigation
// mesh baked from its static colliders and hint volumes placed along the course, 59 bots with their
// walkers, sensors and behaviour trees in play for 60 s of game time at 60 frames a second. Each bot's
// tree ticks one task that, like the level tasks, probes reachability every second (the bot's goal and
// a fixed point) and re-plans its route every 4 s; ten of the bots also re-plan every frame, as capture
// bots on a point and fleeing ducks do. Per frame the bench times the bot work by parts (steering,
// sensors and volumes, trees, path computations with their count, reachability probes) beside the rest
// of the frame (the physics step, the walkers and the engine). Arg 1 applies the frame-budget rules
// (spread first wake-ups, trees every second frame on alternate bots, re-plans every 4th frame); Arg 0
// runs every bot on the same frames, every frame.
//
// Two level benches beside it: the breaking-floor test scene (content/bots_test/scenes/bots_level15) with
// bots that choose their tiles with 36 rays each time, and a survive track (a long floor with crates)
// whose stages are laid out every 5 s, with bots that head for each stage's end point, side-step when
// stuck and wander by chance. Both time the level inputs' own per-frame steps beside the engine frame
// and count the allocations of the inputs' share.
//
// Two mode benches after them: 59 capture bots on the authored capture level and 59 bumper bots in the
// authored bumper arena, timing the mode inputs' own steps the same way; and 59 bots of the ball level
// under the ball game's bot director.
//
//     CORVID_SOURCE_DIR=. build/release/bench/bot_frame_bench
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/BotBenchSupport.h"

#include "bots/AIConfigData.h"
#include "bots/BotServices.h"
#include "bots/inputs/NpcCharacterInput.h"
#include "bots/inputs/NpcCharacterInputBumpper.h"
#include "bots/inputs/NpcCharacterInputLevel15.h"
#include "bots/inputs/NpcCharacterInputLevel9.h"
#include "bots/inputs/NpcCharacterInputOccupy.h"
#include "bots/level/NpcReviseTarget.h"
#include "bots/navigation/AiPoint.h"
#include "bots/navigation/AiTriggerArea.h"
#include "bots/navigation/BotSchedule.h"
#include "bots/navigation/DodgeArea.h"
#include "bots/navigation/GravitationArea.h"
#include "bots/navigation/WarningArea.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/behaviour/BehaviourTreeAsset.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/modes/GearModesComponents.h"
#include "gear/modes/Goal.h"
#include "gear/modes/bump/BumpperGenerator.h"
#include "gear/modes/capture/BulbManager.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "items/ItemComponents.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "modes/LevelSceneComponents.h"
#include "modes/ModesComponents.h"
#include "net/objects/sync/SyncTransform.h"
#include "player/character/Player_AI.h"
#include "player/respawn/ItemSlotAndRespawnComponents.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Engine;
using Bench::Clock;
using Bench::Micros;
using Wobbly::NpcCharacterInput;

constexpr int kBots = 59;
constexpr int kFrames = 60 * 60;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kProbePeriod = 1.0f;
constexpr float kReplanPeriod = 4.0f;

// What the tree tasks and re-planners measure, shared by the bench's tasks.
struct Work
{
    Clock::duration paths{};
    Clock::duration probes{};
    int64_t pathCount = 0;
    int64_t probeCount = 0;
    bool spread = true;
    Vector3 goal;
};
Work gWork;

// A level task: reachability every second (the goal and a fixed point), a new route every 4 s.
class RouteTask final : public ActionTask
{
public:
    void OnStart() override
    {
        input = GetSceneObject()->GetComponent<NpcCharacterInput>();
        const int32_t nr = Wobbly::BotSchedule::BotNumberOf(*input);
        const float early = gWork.spread ? Wobbly::BotSchedule::PhaseFraction(nr) : 0.0f;
        probeTimer = kProbePeriod * early;
        replanTimer = kReplanPeriod * early;
    }
    TaskStatus OnUpdate() override
    {
        probeTimer += DeltaTime();
        replanTimer += DeltaTime();
        if (probeTimer >= kProbePeriod)
        {
            probeTimer -= kProbePeriod;
            const auto t0 = Clock::now();
            reachable = input->CanArrive(gWork.goal, 10.0f, 10.0f);
            if (const NavMesh* mesh = NavMesh::Active())
                fixedRegion = fixedPoint.Region(*mesh, gWork.goal, 10.0f);
            gWork.probes += Clock::now() - t0;
            gWork.probeCount += 2;
        }
        if (replanTimer >= kReplanPeriod)
        {
            replanTimer -= kReplanPeriod;
            const auto t0 = Clock::now();
            input->ResetTarget(gWork.goal);
            gWork.paths += Clock::now() - t0;
            ++gWork.pathCount;
        }
        return TaskStatus::Running;
    }

private:
    NpcCharacterInput* input = nullptr;
    NavMeshRegionProbe fixedPoint;
    float probeTimer = 0.0f;
    float replanTimer = 0.0f;
    bool reachable = false;
    int32_t fixedRegion = 0;
};

class StepCounter final : public Component
{
public:
    int64_t steps = 0;
    void OnPhysicsStep() override { ++steps; }
};

using Bench::Series;

struct BenchBot
{
    SceneObject* object = nullptr;
    NpcCharacterInput* input = nullptr;
    Wobbly::AiTriggerArea* sensor = nullptr;
    BehaviourTree* tree = nullptr;
    bool replansEveryFrame = false;
};

BenchBot MakeBot(int32_t nr, Vector3 at, const std::shared_ptr<const BehaviourTreeAsset>& tree, bool spread)
{
    BenchBot b;
    b.input = Bench::MakeBot<NpcCharacterInput>(nr, at);
    b.object = b.input->GetSceneObject();
    auto* character = b.object->GetComponent<Wobbly::Player_AI>();
    SceneObject* sensorObject = SceneObject::Create("AiTriggerArea");
    sensorObject->SetLayer(2);
    sensorObject->GetTransform()->SetParent(b.object->GetTransform(), false);
    auto* sensorBody = sensorObject->AddComponent<Rigidbody>();
    sensorBody->SetIsKinematic(true);
    sensorBody->SetUseGravity(false);
    auto* sphere = sensorObject->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(2.0f);
    b.sensor = sensorObject->AddComponent<Wobbly::AiTriggerArea>();
    b.sensor->selfPlayer = character;
    b.tree = b.object->AddComponent<BehaviourTree>();
    b.tree->SetEnabled(false);
    b.tree->SetExternalBehaviour(tree);
    b.tree->restartWhenComplete = true;
    b.tree->tickInterval = spread ? Wobbly::BotSchedule::kTreeTickInterval : 1;
    b.tree->tickPhase = spread ? Wobbly::BotSchedule::TreePhase(nr) : 0;
    b.tree->SetEnabled(true);
    b.replansEveryFrame = nr % 6 == 0;
    return b;
}

// A static box in the world and in the navigation mesh's source.
void Box(NavMeshSource& source, Vector3 center, Vector3 halfExtents)
{
    SceneObject* o = SceneObject::Create("Box");
    o->GetTransform()->SetPosition(center);
    o->AddComponent<BoxCollider>()->SetSize(halfExtents * 2.0f);
    source.AddBox(center, halfExtents);
}

template <class T> SceneObject* Volume(Vector3 at, float radius)
{
    SceneObject* o = SceneObject::Create("Volume");
    o->GetTransform()->SetPosition(at);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(radius);
    o->AddComponent<T>();
    return o;
}

void BM_BotFrame(benchmark::State& state)
{
    const bool spread = state.range(0) != 0;
    Log::SetEchoToStderr(false);
    for (auto _ : state)
    {
        Bench::BotWorld run;
        Wobbly::RegisterItemSlotAndRespawnComponents();
        Wobbly::RegisterItemComponents();
        Wobbly::RegisterModesComponents();
        Wobbly::RegisterGearModesComponents();
        TaskRegistry::Register<RouteTask>("BenchRoute");
        AssetStore content(Bench::SourceFolder("/content"));
        FrameWork::ResourceLoader::SetAssetStore(&content);
        SceneLoader scenes(content);
        Scene* scene = scenes.LoadScene("level_1_art");
        if (scene == nullptr)
        {
            state.SkipWithError("level_1_art did not load (set CORVID_SOURCE_DIR)");
            return;
        }
        NavMeshSource source;
        source.AddStaticColliders(scene);
        Bench::ActiveNavMesh navigation(source);
        NavMesh& mesh = navigation.mesh;
        const std::vector<Wobbly::Goal*> goals = Object::FindObjectsOfType<Wobbly::Goal>(true);
        gWork = Work{};
        gWork.spread = spread;
        gWork.goal = goals.empty() ? Vector3(0.0f, 0.0f, 150.0f) : goals.front()->GetTransform()->Position();

        // Hint volumes along the course.
        std::vector<Component*> volumes;
        for (int i = 0; i < 6; ++i)
            volumes.push_back(Volume<Wobbly::DodgeArea>({-6.0f + 4.0f * static_cast<float>(i % 4), 1.0f,
                                                         10.0f + 18.0f * static_cast<float>(i)},
                                                        2.5f)
                                  ->GetComponent<Wobbly::DodgeArea>());
        for (int i = 0; i < 3; ++i)
            volumes.push_back(
                Volume<Wobbly::GravitationArea>({4.0f, 1.0f, 30.0f + 30.0f * static_cast<float>(i)}, 3.0f)
                    ->GetComponent<Wobbly::GravitationArea>());
        for (int i = 0; i < 2; ++i)
            volumes.push_back(
                Volume<Wobbly::WarningArea>({0.0f, 1.0f, 20.0f + 40.0f * static_cast<float>(i)}, 4.0f)
                    ->GetComponent<Wobbly::WarningArea>());

        LoadErrors errors{"BenchRoute"};
        const std::shared_ptr<const BehaviourTreeAsset> tree =
            BehaviourTreeAsset::Parse(nlohmann::json::parse(R"({"root": {"task": "BenchRoute"}})"), errors);
        std::vector<BenchBot> bots;
        for (int i = 0; i < kBots; ++i)
            bots.push_back(MakeBot(
                i, {-9.0f + 3.0f * static_cast<float>(i % 7), 1.0f, -8.0f - 2.5f * static_cast<float>(i / 7)},
                tree, spread));
        auto* steps = SceneObject::Create("Steps")->AddComponent<StepCounter>();
        Random::SetSeed(3);
        Runtime::Get().Frame(kFrame);
        for (BenchBot& b : bots)
        {
            b.input->SetNpcState(Wobbly::NpcState::FindPath);
            b.input->ResetTarget(gWork.goal);
            // From here the bench runs the bots' parts itself, to time them.
            b.input->SetEnabled(false);
            b.sensor->SetEnabled(false);
            b.tree->SetEnabled(false);
            b.tree->EnableBehaviour();
        }
        for (Component* v : volumes)
            v->SetEnabled(false);

        Series engineFrame, steering, sensing, trees, paths, pathCounts, probes, total;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const int64_t stepsBefore = steps->steps;
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            for (BenchBot& b : bots)
                b.input->OnFrame();
            const auto f2 = Clock::now();
            for (BenchBot& b : bots)
                b.sensor->OnFrame();
            for (int64_t s = stepsBefore; s < steps->steps; ++s)
            {
                for (Component* v : volumes)
                    v->OnPhysicsStep();
            }
            for (Component* v : volumes)
                v->OnFrame();
            const auto f3 = Clock::now();
            const Clock::duration pathsBefore = gWork.paths;
            const Clock::duration probesBefore = gWork.probes;
            const int64_t countBefore = gWork.pathCount;
            for (BenchBot& b : bots)
                b.tree->OnFrame();
            const auto f4 = Clock::now();
            const Clock::duration treePaths = gWork.paths - pathsBefore;
            const Clock::duration treeProbes = gWork.probes - probesBefore;
            for (BenchBot& b : bots)
            {
                if (b.replansEveryFrame &&
                    (!spread || Wobbly::BotSchedule::IsReplanFrame(
                                    b.input->GetComponent<Wobbly::Player_AI>()->AINr, Time::FrameCount())))
                {
                    b.input->ResetTarget(gWork.goal + Vector3(0.0f, 0.0f, -5.0f));
                    ++gWork.pathCount;
                }
            }
            const auto f5 = Clock::now();
            engineFrame.Add(Micros(f1 - f0));
            steering.Add(Micros(f2 - f1));
            sensing.Add(Micros(f3 - f2));
            trees.Add(Micros((f4 - f3) - treePaths - treeProbes));
            paths.Add(Micros(treePaths + (f5 - f4)));
            pathCounts.Add(static_cast<double>(gWork.pathCount - countBefore));
            probes.Add(Micros(treeProbes));
            total.Add(Micros(f5 - f1));
        }
        Bench::ReportMicros(state, "bots", total);
        Bench::ReportMicros(state, "steer", steering);
        Bench::ReportMicros(state, "sense", sensing);
        Bench::ReportMicros(state, "trees", trees);
        Bench::ReportMicros(state, "paths", paths);
        Bench::ReportMicros(state, "probes", probes);
        Bench::ReportMicros(state, "engine", engineFrame);
        state.counters["paths_per_frame"] = pathCounts.Mean();
        state.counters["paths_per_frame_max"] = pathCounts.Max();
        state.counters["probes_per_frame"] = static_cast<double>(gWork.probeCount) / kFrames;
        state.counters["regions"] = mesh.RegionCount();
        bots.clear();
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
    }
}
BENCHMARK(BM_BotFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// ---------------------------------------------------------------------------------------------
// Level inputs

constexpr int kLevelBots = 24;

// The level benches' world: the level's tuning for every strength (the survive bots wander by chance now
// and then); with `withEvents` the event hub and tweens fresh, as the mode levels' gear needs them.
struct LevelRun
{
    Bench::BotWorld world;
    Bench::BotLevel level;

    explicit LevelRun(bool withEvents = false) : world(withEvents)
    {
        level.config->beFool = 0.1f;
        Wobbly::IBotLevel::SetCurrent(&level);
        Random::SetSeed(3);
    }
    ~LevelRun() { Wobbly::IBotLevel::SetCurrent(nullptr); }
};

// Breaking floor: every bot's input chooses tiles (36 rays and one per candidate), long-jumps and
// steers; the engine frame runs the walkers and physics.
void BM_Level15Floor(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    for (auto _ : state)
    {
        LevelRun run;
        AssetStore content(Bench::SourceFolder("/content/bots_test"));
        SceneLoader scenes(content);
        if (scenes.LoadScene("bots_level15", LoadSceneMode::Additive) == nullptr)
        {
            state.SkipWithError("bots_level15 did not load (set CORVID_SOURCE_DIR)");
            return;
        }
        std::vector<Wobbly::NpcCharacterInputLevel_15*> bots;
        for (int i = 0; i < kLevelBots; ++i)
            bots.push_back(Bench::MakeBot<Wobbly::NpcCharacterInputLevel_15>(
                i,
                {-7.5f + 2.5f * static_cast<float>(i % 6), 0.85f, -7.5f + 2.5f * static_cast<float>(i / 6)}));
        Runtime::Get().Frame(kFrame);
        for (auto* input : bots)
        {
            input->SetNpcState(Wobbly::NpcState::FindPath);
            input->SetEnabled(false);
        }
        Series engineFrame, inputs, rays, choices, allocations;
        int64_t falls = 0;
        int64_t found = 0;
        int64_t totalChoices = 0;
        int64_t totalChoiceRays = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            // A bot that fell off the tiles comes back over the middle, as the level's reset puts it.
            falls += Bench::ReturnFallen(
                bots,
                [] {
                    return Vector3{Random::Range(-5.0f, 5.0f), 2.0f, Random::Range(-5.0f, 5.0f)};
                });
            int64_t raysBefore = 0;
            for (auto* input : bots)
                raysBefore += input->FloorRays();
            int frameChoices = 0;
            const size_t allocationsBefore = Bench::Allocations();
            const auto i0 = Clock::now();
            for (auto* input : bots)
            {
                const bool choosing = input->_find;
                input->OnFrame();
                frameChoices += choosing ? 1 : 0;
                found += choosing && !input->_find ? 1 : 0;
            }
            const auto i1 = Clock::now();
            allocations.Add(static_cast<double>(Bench::Allocations() - allocationsBefore));
            int64_t raysAfter = 0;
            for (auto* input : bots)
                raysAfter += input->FloorRays();
            totalChoices += frameChoices;
            totalChoiceRays += raysAfter - raysBefore;
            engineFrame.Add(Micros(f1 - f0));
            inputs.Add(Micros(i1 - i0));
            rays.Add(static_cast<double>(raysAfter - raysBefore));
            choices.Add(frameChoices);
        }
        Bench::ReportMicros(state, "inputs", inputs);
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["choices_per_frame"] = choices.Mean();
        state.counters["rays_per_frame"] = rays.Mean();
        state.counters["rays_per_frame_max"] = rays.Max();
        state.counters["rays_per_choice"] =
            totalChoices > 0 ? static_cast<double>(totalChoiceRays) / static_cast<double>(totalChoices) : 0.0;
        state.counters["allocs_per_frame"] = allocations.Mean();
        state.counters["allocs_per_frame_max"] = allocations.Max();
        state.counters["falls_per_minute"] = static_cast<double>(falls);
        state.counters["tiles_found_share"] =
            totalChoices > 0 ? static_cast<double>(found) / static_cast<double>(totalChoices) : 0.0;
    }
}
BENCHMARK(BM_Level15Floor)->Iterations(1)->Unit(benchmark::kSecond);

// Survive track: stages laid out every 5 s, 30 units further each time; the frame of the stage notice
// (every bot re-plans) is reported apart from the steady frames.
void BM_Level9Track(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    constexpr float kStageSeconds = 5.0f;
    constexpr float kStageLength = 30.0f;
    for (auto _ : state)
    {
        LevelRun run;
        NavMeshSource source;
        Box(source, {0.0f, -0.5f, 150.0f}, {12.0f, 0.5f, 160.0f});
        for (int i = 0; i < 20; ++i)
        {
            const Vector3 crate(-6.0f + 4.0f * static_cast<float>(i % 4), 0.75f,
                                12.0f + 15.0f * static_cast<float>(i));
            Box(source, crate, {1.0f, 0.75f, 1.0f});
        }
        Bench::ActiveNavMesh navigation(source);
        std::vector<Wobbly::NpcCharacterInputLevel9*> bots;
        for (int i = 0; i < kLevelBots; ++i)
            bots.push_back(Bench::MakeBot<Wobbly::NpcCharacterInputLevel9>(
                i, {-9.0f + 3.0f * static_cast<float>(i % 7), 1.0f, -2.5f * static_cast<float>(i / 7)}));
        Runtime::Get().Frame(kFrame);
        for (auto* input : bots)
            input->SetNpcState(Wobbly::NpcState::FindPath);
        // The inputs' steps are run by the bench to time them; their routines go on in the frame.
        for (auto* input : bots)
            input->SetEnabled(false);
        float stageTimer = kStageSeconds;
        float stageEnd = 0.0f;
        Series engineFrame, steady, notices, allocations, reroutes;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            stageTimer += kFrame;
            if (stageTimer >= kStageSeconds)
            {
                stageTimer -= kStageSeconds;
                stageEnd = std::min(stageEnd + kStageLength, 290.0f);
                const auto n0 = Clock::now();
                for (auto* input : bots)
                    input->OnOpen({0.0f, 0.0f, stageEnd}, false);
                notices.Add(Micros(Clock::now() - n0));
            }
            int stuck = 0;
            const size_t allocationsBefore = Bench::Allocations();
            const auto i0 = Clock::now();
            for (auto* input : bots)
            {
                const Vector3 offset = input->posOffset;
                input->OnFrame();
                stuck += input->posOffset == offset ? 0 : 1;
            }
            const auto i1 = Clock::now();
            allocations.Add(static_cast<double>(Bench::Allocations() - allocationsBefore));
            engineFrame.Add(Micros(f1 - f0));
            steady.Add(Micros(i1 - i0));
            reroutes.Add(stuck);
        }
        Bench::ReportMicros(state, "inputs", steady);
        state.counters["stage_notice_mean_us"] = notices.Mean();
        state.counters["stage_notice_max_us"] = notices.Max();
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["side_steps_per_frame"] = reroutes.Mean();
        state.counters["allocs_per_frame"] = allocations.Mean();
        state.counters["allocs_per_frame_max"] = allocations.Max();
        state.counters["stages"] = static_cast<double>(notices.values.size());
        bots.clear();
    }
}
BENCHMARK(BM_Level9Track)->Iterations(1)->Unit(benchmark::kSecond);

// ---------------------------------------------------------------------------------------------
// Mode inputs: the capture level and the bumper arena

constexpr int kModeBots = 59;

// A capture level's bot: a walker, the capture input, in the roster as playing; team 1 is named as
// the capture points tell the second team without a team flow.
Wobbly::NpcCharacterInputOccupy* MakeCaptureBot(Wobbly::PlayerManager& roster, int32_t nr, Vector3 at)
{
    const int32_t team = nr % 2;
    auto* input = Bench::MakeBot<Wobbly::NpcCharacterInputOccupy>(nr, at);
    SceneObject* object = input->GetSceneObject();
    object->SetName(team == 1 ? "Guard_AI" : "Player_AI2");
    auto* bot = object->GetComponent<Wobbly::Player_AI>();
    bot->groupId = team;
    Bench::JoinRoster(roster, *bot, 7000u + static_cast<uint64_t>(nr));
    return input;
}

// The authored capture level (content/scenes/Level_11_art: five bulbs under a bulb manager, the capture
// pad, home gates) with 59 capture bots of two teams for 60 s. The bench runs the inputs' per-frame
// steps (the start delay, the capture states, re-plans of holding bots on their slot of every 4th frame,
// steering) and the manager's steering passes (twice a second: every searching bot gets a path to its
// best bulb, every wandering one to a drawn bulb) itself, to time them apart from the engine frame in
// which the bulbs, gates, walkers and physics run.
void BM_CaptureLevelBots(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    for (auto _ : state)
    {
        LevelRun run(true);
        Wobbly::RegisterGearModesComponents();
        // The level scene carries its team flow and navigation mesh beside its gear.
        Wobbly::RegisterLevelSceneComponents();
        Bench::NullCallSink sink;
        Wobbly::IFloorCallSink::SetCurrent(&sink);
        auto* roster = SceneObject::Create("Battle")->AddComponent<Wobbly::PlayerManager>();
        AssetStore content(Bench::SourceFolder("/content"));
        SceneLoader scenes(content);
        Scene* scene = scenes.LoadScene("Level_11_art", LoadSceneMode::Additive);
        if (scene == nullptr)
        {
            Wobbly::IFloorCallSink::SetCurrent(nullptr);
            state.SkipWithError("Level_11_art did not load (set CORVID_SOURCE_DIR)");
            return;
        }
        // The level's ground, 60 x 60.
        Bench::ActiveNavMesh navigation(Bench::Ground({0.0f, -0.5f, 0.0f}, {30.0f, 0.5f, 30.0f}));
        NavMesh& mesh = navigation.mesh;
        std::vector<Wobbly::NpcCharacterInputOccupy*> bots;
        for (int i = 0; i < kModeBots; ++i)
        {
            // Each team starts at its home side.
            const float side = i % 2 == 0 ? -16.0f : 16.0f;
            bots.push_back(MakeCaptureBot(*roster, i,
                                          {side + 2.0f * static_cast<float>(i / 2 % 4), 1.0f,
                                           -14.0f + 2.0f * static_cast<float>(i / 8)}));
        }
        Runtime::Get().Frame(kFrame);
        Wobbly::GameEventAdapter::OnServerGameStart.Invoke();
        auto* manager = Object::FindObjectOfType<Wobbly::BulbManager>();
        if (manager == nullptr)
        {
            Wobbly::IFloorCallSink::SetCurrent(nullptr);
            state.SkipWithError("Level_11_art has no bulb manager");
            return;
        }
        // The bench runs the manager's passes and the inputs' steps itself to time them.
        manager->SetEnabled(false);
        for (auto* input : bots)
        {
            input->SetNpcState(Wobbly::NpcState::FindPath);
            input->SetEnabled(false);
        }
        Series engineFrame, inputs, passes, allocations, passAllocations, inputPaths, passPaths;
        float passTimer = 0.0f;
        int64_t holding = 0;
        int64_t wandering = 0;
        int64_t falls = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            falls += Bench::ReturnFallen(
                bots,
                [] {
                    return Vector3{Random::Range(-10.0f, 10.0f), 1.0f, Random::Range(-5.0f, 5.0f)};
                });
            passTimer += kFrame;
            if (passTimer >= 0.5f)
            {
                passTimer -= 0.5f;
                const uint64_t passPathsBefore = mesh.QueryCounts().paths;
                const size_t before = Bench::Allocations();
                const auto p0 = Clock::now();
                manager->CalculatePath();
                const auto p1 = Clock::now();
                passAllocations.Add(static_cast<double>(Bench::Allocations() - before));
                passes.Add(Micros(p1 - p0));
                passPaths.Add(static_cast<double>(mesh.QueryCounts().paths - passPathsBefore));
            }
            const uint64_t pathsBefore = mesh.QueryCounts().paths;
            const size_t allocationsBefore = Bench::Allocations();
            const auto i0 = Clock::now();
            for (auto* input : bots)
                input->OnFrame();
            const auto i1 = Clock::now();
            allocations.Add(static_cast<double>(Bench::Allocations() - allocationsBefore));
            inputPaths.Add(static_cast<double>(mesh.QueryCounts().paths - pathsBefore));
            for (auto* input : bots)
            {
                holding += input->GetOccupyState() == Wobbly::OccupyState::Occupy ? 1 : 0;
                wandering += input->GetOccupyState() == Wobbly::OccupyState::RandomMove ? 1 : 0;
            }
            engineFrame.Add(Micros(f1 - f0));
            inputs.Add(Micros(i1 - i0));
        }
        const double samples = static_cast<double>(kFrames) * kModeBots;
        Bench::ReportMicros(state, "inputs", inputs);
        state.counters["input_paths_per_frame"] = inputPaths.Mean();
        state.counters["input_paths_per_frame_max"] = inputPaths.Max();
        state.counters["pass_mean_us"] = passes.Mean();
        state.counters["pass_max_us"] = passes.Max();
        state.counters["pass_paths"] = passPaths.Mean();
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["allocs_per_frame"] = allocations.Mean();
        state.counters["allocs_per_frame_max"] = allocations.Max();
        state.counters["pass_allocs_per_pass"] = passAllocations.Mean();
        state.counters["pass_allocs_max"] = passAllocations.Max();
        state.counters["holding_share"] = static_cast<double>(holding) / samples;
        state.counters["wandering_share"] = static_cast<double>(wandering) / samples;
        state.counters["falls"] = static_cast<double>(falls);
        bots.clear();
        Wobbly::IFloorCallSink::SetCurrent(nullptr);
    }
}
BENCHMARK(BM_CaptureLevelBots)->Iterations(1)->Unit(benchmark::kSecond);

// The authored bumper arena (content/scenes/Level_8_art: 24 bulls behind their gates, the generator with
// its 36 aim points) with 59 bumper bots for 60 s; the generator runs its waves from the start of play.
// The bots choose their aim points in their path routine every 4 s (spread over the period), inside the
// engine frame; the bench runs the inputs' per-frame steps itself and times one choice (the aim point and
// its path) of every bot apart at the end.
void BM_BumpArenaBots(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    for (auto _ : state)
    {
        LevelRun run(true);
        Wobbly::RegisterGearModesComponents();
        Bench::NullCallSink sink;
        Wobbly::IFloorCallSink::SetCurrent(&sink);
        SceneObject::Create("Battle")->AddComponent<Wobbly::PlayerManager>();
        // The bulls' parts that the game's start-up registers with the engine's and the network's own.
        ComponentRegistry::Register<Animator>("Animator");
        ComponentRegistry::Register<Corvid::Network::SyncTransform>("SyncTransform");
        // The arena's level flow, start points, pit volumes and navigation mesh.
        Wobbly::RegisterLevelSceneComponents();
        AssetStore content(Bench::SourceFolder("/content"));
        SceneLoader scenes(content);
        Scene* scene = scenes.LoadScene("Level_8_art", LoadSceneMode::Additive);
        auto* generator = Object::FindObjectOfType<Wobbly::BumpperGenerator>();
        if (scene == nullptr || generator == nullptr)
        {
            Wobbly::IFloorCallSink::SetCurrent(nullptr);
            state.SkipWithError("Level_8_art did not load (set CORVID_SOURCE_DIR)");
            return;
        }
        // The arena floor, 38.4 square from the origin.
        Bench::ActiveNavMesh navigation(Bench::Ground({19.2f, -0.5f, 19.2f}, {19.2f, 0.5f, 19.2f}));
        NavMesh& mesh = navigation.mesh;
        std::vector<Wobbly::NpcCharacterInputBumpper*> bots;
        for (int i = 0; i < kModeBots; ++i)
            bots.push_back(Bench::MakeBot<Wobbly::NpcCharacterInputBumpper>(
                i, {3.0f + 4.0f * static_cast<float>(i % 8), 1.0f, 3.0f + 4.5f * static_cast<float>(i / 8)}));
        Runtime::Get().Frame(kFrame);
        if (!generator->IniBumpperGenerator())
        {
            Wobbly::IFloorCallSink::SetCurrent(nullptr);
            state.SkipWithError("the arena's generator refused its level data");
            return;
        }
        for (auto* input : bots)
        {
            input->SetNpcState(Wobbly::NpcState::FindPath);
            input->SetEnabled(false);
        }
        Series engineFrame, inputs, allocations, paths;
        int64_t falls = 0;
        int wavesEnded = -1;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const uint64_t pathsBefore = mesh.QueryCounts().paths;
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            paths.Add(static_cast<double>(mesh.QueryCounts().paths - pathsBefore));
            if (wavesEnded < 0 && !generator->Running())
                wavesEnded = frame;
            // A bot pushed off the arena comes back over the middle (the level would count it out).
            falls += Bench::ReturnFallen(
                bots,
                [] {
                    return Vector3{Random::Range(12.0f, 26.0f), 1.0f, Random::Range(12.0f, 26.0f)};
                });
            const size_t allocationsBefore = Bench::Allocations();
            const auto i0 = Clock::now();
            for (auto* input : bots)
                input->OnFrame();
            const auto i1 = Clock::now();
            allocations.Add(static_cast<double>(Bench::Allocations() - allocationsBefore));
            engineFrame.Add(Micros(f1 - f0));
            inputs.Add(Micros(i1 - i0));
        }
        // How evenly the choices spread over the 36 points, and one choice of every bot, timed.
        int32_t lowest = 0;
        int32_t highest = 0;
        bool first = true;
        for (const auto& point : generator->availablePoints)
        {
            const auto* aim = point.Get() != nullptr ? point->GetComponent<Wobbly::AiPoint>() : nullptr;
            if (aim == nullptr)
                continue;
            lowest = first ? aim->Score : std::min(lowest, aim->Score);
            highest = first ? aim->Score : std::max(highest, aim->Score);
            first = false;
        }
        Series choices;
        size_t choiceAllocations = 0;
        for (auto* input : bots)
        {
            const size_t before = Bench::Allocations();
            const auto c0 = Clock::now();
            input->Replan();
            const auto c1 = Clock::now();
            choiceAllocations += Bench::Allocations() - before;
            choices.Add(Micros(c1 - c0));
        }
        Bench::ReportMicros(state, "inputs", inputs);
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["engine_p99_us"] = engineFrame.Percentile(0.99);
        state.counters["paths_per_frame"] = paths.Mean();
        state.counters["paths_per_frame_max"] = paths.Max();
        state.counters["choice_mean_us"] = choices.Mean();
        state.counters["choice_max_us"] = choices.Max();
        state.counters["choice_allocs"] = static_cast<double>(choiceAllocations);
        state.counters["allocs_per_frame"] = allocations.Mean();
        state.counters["allocs_per_frame_max"] = allocations.Max();
        state.counters["aim_points"] = static_cast<double>(generator->availablePoints.size());
        state.counters["choices_per_point_min"] = lowest / 60.0;
        state.counters["choices_per_point_max"] = highest / 60.0;
        state.counters["waves_end_s"] = wavesEnded < 0 ? -1.0 : wavesEnded * kFrame;
        state.counters["falls"] = static_cast<double>(falls);
        bots.clear();
        Wobbly::IFloorCallSink::SetCurrent(nullptr);
    }
}
BENCHMARK(BM_BumpArenaBots)->Iterations(1)->Unit(benchmark::kSecond);

// The ball level's rule state as the director reads it: play is on.
class BallBenchFlow final : public Wobbly::CorvidGameFlowManager
{
public:
    void SetPlayerGroup(Wobbly::GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void Play() { SetState(Wobbly::GameState::Gaming); }
};

// The bench level, with the director's balls: attackers steer only while a ball is in play.
class BallBenchLevel final : public Wobbly::IBotLevel
{
public:
    Wobbly::NPCType NpcInputType() const override { return Wobbly::NPCType::Normal; }
    std::shared_ptr<const Wobbly::AIConfigData> AIConfig(Wobbly::AILevel) const override { return nullptr; }
    bool IsAccelerated() const override { return false; }
    bool DirectorHasBall() const override { return director != nullptr && director->HasBall(); }
    const Wobbly::NpcReviseTarget* director = nullptr;
};

SceneObject* MakeBall(Vector3 at, Vector3 velocity)
{
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetTransform()->SetPosition(at);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetMass(0.5f);
    body->SetVelocity(velocity);
    ball->AddComponent<SphereCollider>()->SetRadius(0.75f);
    return ball;
}

// The authored ball level (content/scenes/level_4_art: the pitch along x with its goals, team boxes and
// emitter, two defend volumes a side, two curve volumes, the director) with 59 bots of two teams for
// 60 s: two goalkeepers a side, the others attackers. Five plain balls roll on the pitch (a ball that
// leaves it comes back at the centre spot with a new push); the bench hands them to the director, runs
// the director's step (every physics step in play) and the inputs' per-frame steps itself to time them.
// The defend volumes follow only the game's own balls, so with these the keepers walk their volumes'
// idle points.
void BM_BallLevelBots(benchmark::State& state)
{
    Log::SetEchoToStderr(false);
    for (auto _ : state)
    {
        LevelRun run(true);
        Wobbly::RegisterGearModesComponents();
        Wobbly::RegisterLevelSceneComponents();
        ComponentRegistry::Register<Animator>("Animator");
        Bench::NullCallSink sink;
        Wobbly::IFloorCallSink::SetCurrent(&sink);
        auto* roster = SceneObject::Create("Battle")->AddComponent<Wobbly::PlayerManager>();
        AssetStore content(Bench::SourceFolder("/content"));
        FrameWork::ResourceLoader::SetAssetStore(&content);
        SceneLoader scenes(content);
        Scene* scene = scenes.LoadScene("level_4_art", LoadSceneMode::Additive);
        auto* director = Object::FindObjectOfType<Wobbly::NpcReviseTarget>();
        if (scene == nullptr || director == nullptr)
        {
            Wobbly::IFloorCallSink::SetCurrent(nullptr);
            FrameWork::ResourceLoader::SetAssetStore(nullptr);
            state.SkipWithError("level_4_art did not load with its director (set CORVID_SOURCE_DIR)");
            return;
        }
        auto* flow = SceneObject::Create("BenchFlow")->AddComponent<BallBenchFlow>();
        BallBenchLevel level;
        level.director = director;
        Wobbly::IBotLevel::SetCurrent(&level);
        std::vector<Wobbly::NpcCharacterInput*> bots;
        int32_t keepers[2] = {0, 0};
        for (int i = 0; i < kModeBots; ++i)
        {
            const int32_t team = i % 2;
            // Red (team 0) keeps the +x goal and starts on its own half.
            const float side = team == 0 ? 1.0f : -1.0f;
            auto* input = Bench::MakeBot<Wobbly::NpcCharacterInput>(
                i, {side * (6.0f + 2.0f * static_cast<float>(i / 2 % 10)), 1.0f,
                    -9.0f + 6.0f * static_cast<float>(i / 20)});
            Bench::JoinRoster(*roster, *input->GetSceneObject()->GetComponent<Wobbly::Player_AI>(),
                              9000u + static_cast<uint64_t>(i));
            input->tag = std::to_string(team);
            bots.push_back(input);
        }
        Runtime::Get().Frame(kFrame);
        // As the ball flow's start of play: attackers, and the first two bots of a side keep its goal.
        for (auto* input : bots)
        {
            const int32_t team = input->tag == "0" ? 0 : 1;
            input->SetNpcState(keepers[team] < 2 ? Wobbly::NpcState::Goaltender : Wobbly::NpcState::Chase);
            ++keepers[team];
        }
        flow->Play();
        Wobbly::GameEventAdapter::OnServerGameStart.Invoke();
        std::vector<SceneObject*> balls;
        const auto push = []
        { return Vector3(Random::Range(-8.0f, 8.0f), 0.0f, Random::Range(-6.0f, 6.0f)); };
        for (int b = 0; b < 5; ++b)
        {
            balls.push_back(MakeBall({-4.0f + 2.0f * static_cast<float>(b), 1.0f, 0.0f}, push()));
            director->AddBall(*balls.back());
        }
        // The bench runs the director's step and the inputs' steps itself to time them.
        director->SetEnabled(false);
        for (auto* input : bots)
            input->SetEnabled(false);
        Series engineFrame, inputs, directing, allocations, directorAllocations;
        int64_t returns = 0;
        int64_t falls = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const auto f0 = Clock::now();
            Runtime::Get().Frame(kFrame);
            const auto f1 = Clock::now();
            for (SceneObject* ball : balls)
            {
                const Vector3 p = ball->GetTransform()->Position();
                if (std::fabs(p.x) > 33.0f || std::fabs(p.z) > 15.0f || p.y < -3.0f)
                {
                    ++returns;
                    ball->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
                    ball->GetComponent<Rigidbody>()->SetVelocity(push());
                }
            }
            falls += Bench::ReturnFallen(bots,
                                         [] {
                                             return Vector3{0.0f, 1.0f, Random::Range(-8.0f, 8.0f)};
                                         });
            const size_t directorBefore = Bench::Allocations();
            const auto d0 = Clock::now();
            director->PruneBalls();
            director->ReviseTargets();
            const auto d1 = Clock::now();
            directorAllocations.Add(static_cast<double>(Bench::Allocations() - directorBefore));
            const size_t allocationsBefore = Bench::Allocations();
            const auto i0 = Clock::now();
            for (auto* input : bots)
                input->OnFrame();
            const auto i1 = Clock::now();
            allocations.Add(static_cast<double>(Bench::Allocations() - allocationsBefore));
            engineFrame.Add(Micros(f1 - f0));
            directing.Add(Micros(d1 - d0));
            inputs.Add(Micros(i1 - i0));
        }
        state.counters["attackers"] = static_cast<double>(director->npcAttacks.size());
        state.counters["keepers"] = static_cast<double>(director->npcGoaltenders.size());
        state.counters["director_mean_us"] = directing.Mean();
        state.counters["director_max_us"] = directing.Max();
        state.counters["director_allocs_max"] = directorAllocations.Max();
        Bench::ReportMicros(state, "inputs", inputs);
        state.counters["allocs_per_frame"] = allocations.Mean();
        state.counters["allocs_per_frame_max"] = allocations.Max();
        state.counters["engine_mean_us"] = engineFrame.Mean();
        state.counters["ball_returns"] = static_cast<double>(returns);
        state.counters["falls"] = static_cast<double>(falls);
        bots.clear();
        Wobbly::IBotLevel::SetCurrent(nullptr);
        Wobbly::IFloorCallSink::SetCurrent(nullptr);
        FrameWork::ResourceLoader::SetAssetStore(nullptr);
    }
}
BENCHMARK(BM_BallLevelBots)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
