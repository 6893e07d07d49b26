// 60 bots in one arena of a battle server, each with a live world object in front of it (bombs,
// boomerangs, magnets, sticky puddles and wind gusts in turn) and a held bomb transmitter that its
// phone aims every frame. The server peer of the in-process room harness sends over the real room stack
// (no phones joined), so the calls it makes (the gusts' clock every frame) are counted as the room
// server receives them. Reports the server's time per frame (one physics step each) with allocations,
// the time to handle 60 aim reports, and the calls sent per second.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/ItemBenchSupport.h"

#include "gear/core/GearFactory.h"
#include "items/Bomb.h"
#include "items/ItemObjectBase.h"

#include <chrono>
#include <string>
#include <vector>

namespace
{

using namespace Corvid::Network;
using Bench::Micros;

constexpr int kBots = 60;
constexpr int kFrames = 100;
constexpr const char* kWorldObjects[] = {"Bomb", "Boomerang", "Magnet", "Sticky", "Wind"};

size_t Received(Corvid::Network::Testing::NetworkPeerHarness& harness)
{
    return Bench::Received(harness).messages;
}

void BM_SixtyThrownItemsInOneArena(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    double frame = 0.0, frameAllocs = 0.0, aims = 0.0, sentPerSecond = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Bench::ItemServer bench;
        if (const std::string error =
                bench.Start({"Item_Bomb", "Bomb", "BoomArea", "Boomerang", "Magnet", "Sticky", "Wind"});
            !error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<Wobbly::PlayerItemBehaviour*> slots;
        std::vector<int32_t> transmitters;
        bool ready = true;
        bench.Run(
            [&]
            {
                Bench::ItemServer::Floor({300.0f, 1.0f, 300.0f}, 10);
                for (int i = 0; i < kBots; ++i)
                {
                    const Engine::Vector3 at{static_cast<float>(i % 10) * 12.0f - 54.0f, 1.0f,
                                             static_cast<float>(i / 10) * 12.0f - 30.0f};
                    slots.push_back(Bench::ItemServer::Bot(100 + i, at, false).slot);
                }
            });
        bench.Frames(5);
        bench.Run(
            [&]
            {
                for (int i = 0; i < kBots; ++i)
                {
                    const Engine::Vector3 at = slots[static_cast<size_t>(i)]->GetTransform()->Position();
                    Engine::SceneObject* object = Wobbly::GearFactory::Instance()->Generate(
                        kWorldObjects[i % 5], at + Engine::Vector3(0.0f, 0.0f, 3.0f),
                        Engine::Quaternion::Identity());
                    Wobbly::ItemObjectBase* item =
                        object != nullptr ? object->GetComponent<Wobbly::ItemObjectBase>() : nullptr;
                    if (item == nullptr)
                    {
                        ready = false;
                        continue;
                    }
                    // Alive through the measured frames.
                    item->liveTime = 1000.0f;
                    item->SetOwnerId(100 + i);
                    Engine::SceneObject* held =
                        CorvidNetwork::Instantiate("Item_Bomb", at, Engine::Quaternion::Identity());
                    Wobbly::ItemBase* transmitter =
                        held != nullptr ? held->GetComponent<Wobbly::ItemBase>() : nullptr;
                    if (transmitter == nullptr)
                    {
                        ready = false;
                        continue;
                    }
                    transmitter->SetPlayer(100 + i, true);
                    transmitters.push_back(CorvidNetworkView::Get(*held)->ViewID());
                }
            });
        if (!ready)
        {
            state.SkipWithError("a world object or transmitter was not made");
            return;
        }
        bench.Frames(5);
        bench.Land();
        const size_t before = Received(*bench.harness);
        state.ResumeTiming();

        const size_t allocations = Bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            bench.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        frame += Micros(start) / kFrames;
        frameAllocs += static_cast<double>(Bench::Allocations() - allocations) / kFrames;

        // 60 phones' aim reports of one frame, as the server handles them.
        const auto aimStart = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
        {
            bench.Run(
                [&]
                {
                    for (int i = 0; i < kBots; ++i)
                        slots[static_cast<size_t>(i)]->CmdSyncVarTransform(
                            transmitters[static_cast<size_t>(i)], {0.0f, static_cast<float>(f), 0.0f},
                            static_cast<float>(f));
                });
        }
        aims += Micros(aimStart) / kFrames;

        state.PauseTiming();
        bench.Land();
        sentPerSecond += static_cast<double>(Received(*bench.harness) - before) / (kFrames * 0.02);
        ++rounds;
        state.ResumeTiming();
    }
    if (rounds == 0)
        return;
    state.counters["frame_us"] = frame / rounds;
    state.counters["allocs_per_frame"] = frameAllocs / rounds;
    state.counters["aims_60_us"] = aims / rounds;
    state.counters["sent_per_s"] = sentPerSecond / rounds;
}
BENCHMARK(BM_SixtyThrownItemsInOneArena)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
