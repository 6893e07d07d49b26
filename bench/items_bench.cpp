// 60 bots on a battle server take one item box in the same server frame and use the speed shoe at once
// (the bots' use step), the buffs run on their walkers, and all 60 end in one later frame. The server
// peer of the in-process room harness sends over the real room stack (no phones joined), so the
// remote calls, instantiations and removals it makes are counted as the room server receives them.
// Reports the server's time of the hand-out frame, of a frame with 60 buffs running (one physics step
// each) and of the expiry frame, with allocations, messages and bytes per use.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/ItemBenchSupport.h"

#include "items/ItemBox.h"
#include "items/ItemManager.h"

#include <chrono>
#include <vector>

namespace
{

using namespace Corvid::Network;
using Bench::Micros;
using Bench::Sent;

constexpr int kBots = 60;
constexpr const char* kShoe = "Item_AcceleratedShoe";

void BM_SixtyBotsTakeABoxAndUseAShoeInOneFrame(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    double handout = 0.0, running = 0.0, expiry = 0.0;
    double handoutAllocs = 0.0, expiryAllocs = 0.0, runningAllocs = 0.0;
    double useMessages = 0.0, useBytes = 0.0, endMessages = 0.0, endBytes = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Bench::ItemServer bench;
        if (const std::string error = bench.Start({kShoe}); !error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        auto shoe = bench.Template(kShoe);
        Wobbly::ItemBox* box = nullptr;
        std::vector<Wobbly::PlayerItemBehaviour*> slots;
        std::vector<Wobbly::AdvancedWalkerController*> walkers;
        bench.Run(
            [&]
            {
                Bench::ItemServer::Floor({200.0f, 1.0f, 200.0f});
                Engine::SceneObject* manager = Engine::SceneObject::Create("ItemManager");
                manager->AddComponent<Wobbly::ItemManager>()->AddTemplate(kShoe, *shoe);
                Engine::SceneObject* boxObject = Engine::SceneObject::Create("ItemBox");
                boxObject->SetActive(false);
                boxObject->AddComponent<CorvidNetworkView>()->SetViewID(50);
                box = boxObject->AddComponent<Wobbly::ItemBox>();
                boxObject->SetActive(true);
                for (int i = 0; i < kBots; ++i)
                {
                    const Bench::ItemBot bot = Bench::ItemServer::Bot(
                        100 + i,
                        {static_cast<float>(i % 10) * 2.0f - 9.0f, 1.0f, static_cast<float>(i / 10) * 2.0f},
                        true);
                    walkers.push_back(bot.walker);
                    slots.push_back(bot.slot);
                }
            });
        bench.Frames(20);
        // Every bot stands in the shown box, its input on as at the game start; the next server frame
        // serves them all.
        bench.Run(
            [&]
            {
                for (Wobbly::AdvancedWalkerController* walker : walkers)
                    walker->EnableInput();
                for (Wobbly::AdvancedWalkerController* walker : walkers)
                    box->TriggerEnter(*walker->GetComponent<Engine::CapsuleCollider>());
            });
        bench.Land();
        const Sent before = Bench::Received(*bench.harness);
        state.ResumeTiming();

        size_t allocations = Bench::Allocations();
        auto start = std::chrono::steady_clock::now();
        bench.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        handout += Micros(start);
        handoutAllocs += static_cast<double>(Bench::Allocations() - allocations);

        state.PauseTiming();
        bench.Land();
        const Sent afterUse = Bench::Received(*bench.harness);
        useMessages += static_cast<double>(afterUse.messages - before.messages);
        useBytes += static_cast<double>(afterUse.bytes - before.bytes);
        int used = 0;
        for (Wobbly::PlayerItemBehaviour* slot : slots)
            used += slot->UsingItem() ? 1 : 0;
        if (used != kBots)
        {
            state.SkipWithError("not every bot used its shoe");
            return;
        }
        state.ResumeTiming();

        // A frame with 60 shoes running (the walkers, one physics step, the buffs' timers).
        bench.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        allocations = Bench::Allocations();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i)
            bench.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        running += Micros(start) / 50.0;
        runningAllocs += static_cast<double>(Bench::Allocations() - allocations) / 50.0;

        state.PauseTiming();
        // Frame by frame up to the one in which all 60 end (the 4 s lifetime).
        int frames = 0;
        for (; frames < 400; ++frames)
        {
            bool anyEnding = false;
            for (Wobbly::PlayerItemBehaviour* slot : slots)
                anyEnding = anyEnding || !slot->UsingItem();
            if (anyEnding)
                break;
            bench.Land();
            const Sent mark = Bench::Received(*bench.harness);
            allocations = Bench::Allocations();
            start = std::chrono::steady_clock::now();
            bench.Run([] { Engine::Runtime::Get().Frame(0.02f); });
            const double took = Micros(start);
            const double allocs = static_cast<double>(Bench::Allocations() - allocations);
            int stillUsing = 0;
            for (Wobbly::PlayerItemBehaviour* slot : slots)
                stillUsing += slot->UsingItem() ? 1 : 0;
            if (stillUsing < kBots)
            {
                bench.Land();
                const Sent after = Bench::Received(*bench.harness);
                expiry += took;
                expiryAllocs += allocs;
                endMessages += static_cast<double>(after.messages - mark.messages);
                endBytes += static_cast<double>(after.bytes - mark.bytes);
                break;
            }
        }
        ++rounds;
        state.ResumeTiming();
    }
    if (rounds == 0)
        return;
    const double perUse = 1.0 / (static_cast<double>(rounds) * kBots);
    state.counters["handout_frame_us"] = handout / rounds;
    state.counters["running_frame_us"] = running / rounds;
    state.counters["expiry_frame_us"] = expiry / rounds;
    state.counters["allocs_per_use"] = handoutAllocs * perUse;
    state.counters["allocs_per_running_frame"] = runningAllocs / rounds;
    state.counters["allocs_per_end"] = expiryAllocs * perUse;
    state.counters["msgs_per_use"] = useMessages * perUse;
    state.counters["bytes_per_use"] = useBytes * perUse;
    state.counters["msgs_per_end"] = endMessages * perUse;
    state.counters["bytes_per_end"] = endBytes * perUse;
}
BENCHMARK(BM_SixtyBotsTakeABoxAndUseAShoeInOneFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
