// 60 bots in one arena of a battle server: a third dash (the line dash) again and again through the
// crowd, a third stand under thunder clouds placed over them as each one goes, a third under ice placed
// at their feet every 2.5 s. The placements and the new dashes are made inside the server frames, as
// item uses would be. The server peer of the in-process room harness sends over the real room stack (no
// phones joined), so its network instantiations are counted as the room server receives them.
// Reports the server's time per frame (mean and 99th percentile) and per physics step (one step a
// frame) with this thread's allocations, the physics casts and overlaps per second and the network
// instantiations and calls sent per second. Arg 0 runs the same 60 bots without items: the base the
// items add to.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/ItemBenchSupport.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Random.h"
#include "gear/core/GearFactory.h"
#include "items/IceItem.h"
#include "items/ItemManager.h"
#include "items/StatusItemTestSupport.h"
#include "items/ThunderCloud.h"
#include "net/room/protocol/OperationCode.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using Bench::Micros;
using Corvid::Network::OperationCode;

constexpr int kThird = 20;
constexpr int kWarmUpFrames = 150;
constexpr int kFrames = 500;
constexpr float kStep = 0.02f;
constexpr int32_t kFirstView = 100;
constexpr int32_t kFloorLayer = 10;
// The storm items' ground layers (their transmitters' mask).
constexpr int32_t kGroundMask = 8391681;
constexpr int kClouds = 4;
constexpr float kIcePeriod = 2.5f;
// A victim set back this far from its place walks back there at once (the arena stays a crowd).
constexpr float kStray = 1.5f;

// Dashers stand in a row 6 m before the crowd, each facing a column of two victims; the thunder third
// is the left half of the crowd, the ice third the right half.
Engine::Vector3 Home(int i)
{
    const int column = i % kThird;
    const float x = static_cast<float>(column) * 2.0f - 19.0f;
    if (i < kThird)
        return {x, 1.0f, -6.0f};
    const int victim = i - kThird; // 0..39: thunder 0..19 (x < 0), ice 20..39 (x > 0)
    const int side = victim / kThird;
    const int k = victim % kThird;
    return {static_cast<float>(side * 10 + k % 10) * 2.0f - 19.0f, 1.0f, k < 10 ? -2.0f : 2.0f};
}

bool IsIceVictim(int i)
{
    return i >= 2 * kThird;
}

struct Figures
{
    double frameUs = 0.0;
    double frameP99Us = 0.0;
    double stepUs = 0.0;
    double frameAllocs = 0.0;
    double stepAllocs = 0.0;
    double castsPerSecond = 0.0;
    double overlapsPerSecond = 0.0;
    double instantiationsPerSecond = 0.0;
    double callsPerSecond = 0.0;
    double dashesPerSecond = 0.0;
    double frozenShare = 0.0;
    double shockedShare = 0.0;
};

// What the scenario does each server frame: new dashes for the dashers that finished, a cloud for each
// place whose cloud went, ice at the feet of each ice victim on its beat, strays back to their places.
class Director
{
public:
    std::vector<Bench::ItemBot> bots;
    bool items = true;
    int frame = 0;
    int dashes = 0;
    std::array<Engine::Ref<Engine::Component>, kClouds> clouds{};

    void OnFrame()
    {
        ++frame;
        if (!items)
            return;
        for (int i = 0; i < kThird; ++i)
            Dash(i);
        for (int c = 0; c < kClouds; ++c)
        {
            // Staggered by a quarter of a cloud's life.
            if (!clouds[static_cast<size_t>(c)] && frame >= c * 33)
                PlaceCloud(c);
        }
        const int period = static_cast<int>(std::lround(kIcePeriod / kStep));
        for (int i = 2 * kThird; i < 3 * kThird; ++i)
        {
            if ((frame + (i - 2 * kThird) * 6) % period == 0)
                PlaceIce(i);
        }
        for (int i = kThird; i < 3 * kThird; ++i)
            Return(i);
    }

private:
    void Dash(int i)
    {
        Bench::ItemBot& bot = bots[static_cast<size_t>(i)];
        // Staggered starts; then again as soon as one ends.
        if (frame < i * 4 || bot.slot->HasItem() || bot.slot->UsingItem() || bot.walker->IsFrozen() ||
            bot.walker->IsBlockInput())
            return;
        bot.walker->setPosition(Home(i));
        bot.walker->setRotation(Engine::Quaternion::Identity());
        bot.slot->SetItem(Wobbly::Testing::kDashId);
        ++dashes;
    }

    void PlaceCloud(int c)
    {
        const Engine::Vector3 at{static_cast<float>(c) * 5.0f - 17.0f, 10.0f, 0.0f};
        Engine::SceneObject* object =
            Wobbly::GearFactory::Instance()->Generate("ThunderCloud", at, Engine::Quaternion::Identity());
        Wobbly::ThunderCloud* cloud =
            object != nullptr ? object->GetComponent<Wobbly::ThunderCloud>() : nullptr;
        if (cloud == nullptr)
            return;
        cloud->SetOwnerId(kFirstView + c);
        cloud->layerMask = kGroundMask;
        clouds[static_cast<size_t>(c)] = Engine::Ref<Engine::Component>(cloud);
    }

    void PlaceIce(int i)
    {
        Engine::Vector3 at = bots[static_cast<size_t>(i)].walker->getPosition();
        at.y = 0.0f;
        Engine::SceneObject* object =
            Wobbly::GearFactory::Instance()->Generate("IceCycle", at, Engine::Quaternion::Identity());
        if (Wobbly::IceCycle* ice = object != nullptr ? object->GetComponent<Wobbly::IceCycle>() : nullptr)
            ice->SetOwnerId(kFirstView + i % kThird);
    }

    void Return(int i)
    {
        Bench::ItemBot& bot = bots[static_cast<size_t>(i)];
        const Engine::Vector3 home = Home(i);
        const Engine::Vector3 at = bot.walker->getPosition();
        const float dx = at.x - home.x;
        const float dz = at.z - home.z;
        if (dx * dx + dz * dz > kStray * kStray && !bot.walker->isPlayerOutOfControl &&
            !bot.walker->IsFrozen())
            bot.walker->setPosition(home);
    }
};

// The physics phase of a frame: from its first step hook (the walkers' steps, the world step, contacts and
// triggers, the routines waiting for the step) to the first frame hook.
struct StepClock
{
    bool measuring = false;
    bool inStep = false;
    std::chrono::steady_clock::time_point start;
    size_t allocationsAtStart = 0;
    double us = 0.0;
    double allocs = 0.0;
    int steps = 0;

    void Begin()
    {
        if (inStep)
            return;
        inStep = true;
        start = std::chrono::steady_clock::now();
        allocationsAtStart = Bench::ThreadAllocations();
    }
    void End()
    {
        if (!inStep)
            return;
        inStep = false;
        if (!measuring)
            return;
        us += Micros(start);
        allocs += static_cast<double>(Bench::ThreadAllocations() - allocationsAtStart);
        ++steps;
    }
};

void BM_SixtyCharactersDashThunderIce(benchmark::State& state)
{
    const bool items = state.range(0) != 0;
    Figures sum;
    int rounds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Bench::ItemServer bench;
        if (const std::string error = bench.Start({"Item_Dash", "ThunderCloud", "ThunderBall", "IceCycle"});
            !error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        // The shocked list emptied by the walkers' restore, as the battle server wires it.
        Wobbly::Testing::ResetStatusGearLists();
        Wobbly::StatusHits::ResetRefusals();
        Wobbly::Testing::StoneListRelay stones;
        Wobbly::ICharacterGear::SetCurrent(&stones);
        Engine::Random::SetSeed(11);

        Director director;
        director.items = items;
        bench.Run(
            [&]
            {
                Bench::ItemServer::Floor({200.0f, 1.0f, 200.0f}, kFloorLayer);
                Engine::SceneObject* manager = Engine::SceneObject::Create("ItemManager");
                manager->AddComponent<Wobbly::ItemManager>()->AddTemplate("Item_Dash",
                                                                          *bench.Template("Item_Dash"));
                for (int i = 0; i < 3 * kThird; ++i)
                    director.bots.push_back(Bench::ItemServer::Bot(kFirstView + i, Home(i), true));
            });
        bench.Frames(5);
        bench.Run(
            [&]
            {
                for (const Bench::ItemBot& bot : director.bots)
                    bot.walker->EnableInput();
            });

        Engine::Runtime& runtime = Engine::Runtime::Get();
        StepClock clock;
        const int stepHook = runtime.AddPhysicsStepCallback(INT_MIN, [&clock] { clock.Begin(); });
        const int frameHook = runtime.AddFrameCallback(INT_MIN, [&clock] { clock.End(); });
        const int directorHook = runtime.AddFrameCallback(INT_MAX, [&] { director.OnFrame(); });

        bench.Frames(kWarmUpFrames);
        bench.Land();
        const size_t instantiationsBefore =
            Bench::Received(*bench.harness, OperationCode::Instantiate).messages;
        const size_t callsBefore = Bench::Received(*bench.harness, OperationCode::RpcEvent).messages;
        const uint64_t castsBefore = bench.world->CastCount();
        const uint64_t overlapsBefore = bench.world->OverlapCount();
        const int dashesBefore = director.dashes;
        state.ResumeTiming();

        clock.measuring = true;
        double frameUs = 0.0, frameAllocs = 0.0;
        std::vector<double> frameTimes;
        frameTimes.reserve(kFrames);
        int frozen = 0, shocked = 0;
        for (int f = 0; f < kFrames; ++f)
        {
            const size_t allocations = Bench::ThreadAllocations();
            const auto start = std::chrono::steady_clock::now();
            bench.Run([] { Engine::Runtime::Get().Frame(kStep); });
            const double took = Micros(start);
            frameAllocs += static_cast<double>(Bench::ThreadAllocations() - allocations);
            frameUs += took;
            frameTimes.push_back(took);
            for (int i = kThird; i < 3 * kThird; ++i)
            {
                const Bench::ItemBot& bot = director.bots[static_cast<size_t>(i)];
                if (IsIceVictim(i))
                    frozen += bot.walker->IsFrozen() ? 1 : 0;
                else
                    shocked += Wobbly::StatusHits::IsShocked(*bot.walker) ? 1 : 0;
            }
        }
        clock.measuring = false;

        state.PauseTiming();
        bench.Land();
        const double seconds = kFrames * kStep;
        sum.frameUs += frameUs / kFrames;
        std::sort(frameTimes.begin(), frameTimes.end());
        sum.frameP99Us += frameTimes[frameTimes.size() * 99 / 100];
        sum.stepUs += clock.steps > 0 ? clock.us / clock.steps : 0.0;
        sum.frameAllocs += frameAllocs / kFrames;
        sum.stepAllocs += clock.steps > 0 ? clock.allocs / clock.steps : 0.0;
        sum.castsPerSecond += static_cast<double>(bench.world->CastCount() - castsBefore) / seconds;
        sum.overlapsPerSecond += static_cast<double>(bench.world->OverlapCount() - overlapsBefore) / seconds;
        sum.instantiationsPerSecond +=
            static_cast<double>(Bench::Received(*bench.harness, OperationCode::Instantiate).messages -
                                instantiationsBefore) /
            seconds;
        sum.callsPerSecond +=
            static_cast<double>(Bench::Received(*bench.harness, OperationCode::RpcEvent).messages -
                                callsBefore) /
            seconds;
        sum.dashesPerSecond += static_cast<double>(director.dashes - dashesBefore) / seconds;
        sum.frozenShare += static_cast<double>(frozen) / (kFrames * kThird);
        sum.shockedShare += static_cast<double>(shocked) / (kFrames * kThird);
        ++rounds;
        runtime.RemoveCallback(stepHook);
        runtime.RemoveCallback(frameHook);
        runtime.RemoveCallback(directorHook);
        Wobbly::ICharacterGear::SetCurrent(nullptr);
        Wobbly::Testing::ResetStatusGearLists();
        state.ResumeTiming();
    }
    if (rounds == 0)
        return;
    state.counters["frame_us"] = sum.frameUs / rounds;
    state.counters["frame_p99_us"] = sum.frameP99Us / rounds;
    state.counters["step_us"] = sum.stepUs / rounds;
    state.counters["allocs_per_frame"] = sum.frameAllocs / rounds;
    state.counters["allocs_per_step"] = sum.stepAllocs / rounds;
    state.counters["casts_per_s"] = sum.castsPerSecond / rounds;
    state.counters["overlaps_per_s"] = sum.overlapsPerSecond / rounds;
    state.counters["instantiations_per_s"] = sum.instantiationsPerSecond / rounds;
    state.counters["calls_per_s"] = sum.callsPerSecond / rounds;
    state.counters["dashes_per_s"] = sum.dashesPerSecond / rounds;
    state.counters["ice_frozen_share"] = sum.frozenShare / rounds;
    state.counters["thunder_shocked_share"] = sum.shockedShare / rounds;
}
BENCHMARK(BM_SixtyCharactersDashThunderIce)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
