// The item battle on a battle server: 60 bots on a floor of 4 m tiles, two tiles apart, each placing a
// grid bomb every 3 s through its item slot (staggered over the 3 s), at power 2 so that every blast
// reaches the neighbours' bombs and sets them off (chains). The server peer of the in-process room
// harness sends over the real room stack (no phones joined), so the bombs' and cells' creations and
// removals are counted as the room server receives them. Reports the server's time per frame and per
// physics step (one 0.02 s step a frame), the slowest frame, allocations per frame, and the network
// creations and removals per second.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"
#include "bench/ItemBenchSupport.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "items/ItemBattleTestSupport.h"
#include "items/ItemManager.h"
#include "items/UnLtdBomb.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/protocol/OperationCode.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/Mover.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Corvid::Network;

constexpr int kBots = 60;
constexpr int kColumns = 10;
constexpr float kStep = 0.02f;
// One bomb per bot every 3 s.
constexpr int kPeriod = 150;
// Three full rounds measured, after one to fill the arena.
constexpr int kWarmFrames = kPeriod;
constexpr int kFrames = 3 * kPeriod;
constexpr const char* kTemplates[] = {"Item_UnLtdBomb", "UnLtdBomb", "UnLtdBoomArea"};

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

void BM_SixtyBombersInTheItemBattle(benchmark::State& state)
{
    double frame = 0.0, step = 0.0, slowest = 0.0, frameAllocs = 0.0, created = 0.0, removed = 0.0;
    double placed = 0.0, eliminations = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Bench::ItemServer bench;
        if (const std::string error = bench.Start({kTemplates[0], kTemplates[1], kTemplates[2]});
            !error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        auto& server = *bench.server;
        auto& harness = *bench.harness;
        std::vector<Wobbly::PlayerItemBehaviour*> slots;
        std::vector<Wobbly::PlayerBase*> characters;
        Wobbly::Testing::ItemBattleFlowDouble* flow = nullptr;
        server.Run(
            [&]
            {
                Wobbly::ItemManager* manager =
                    Engine::SceneObject::Create("ItemManager")->AddComponent<Wobbly::ItemManager>();
                manager->AddTemplate(kTemplates[0], *bench.Template(kTemplates[0]));
                flow = Engine::SceneObject::Create("LevelFlow")
                           ->AddComponent<Wobbly::Testing::ItemBattleFlowDouble>();
                Wobbly::CorvidGameFlowManager::instance = flow;
                flow->Play(Wobbly::GameState::Gaming);
                // Tiles of 4 m over the bots' block and a margin of two tiles.
                for (int i = -2; i <= 2 * kColumns + 1; ++i)
                {
                    for (int j = -2; j <= 2 * (kBots / kColumns) + 1; ++j)
                    {
                        Engine::SceneObject* tile = Engine::SceneObject::Create("Floor");
                        tile->SetLayer(10);
                        tile->GetTransform()->SetPosition(
                            {4.0f * static_cast<float>(i), 0.0f, 4.0f * static_cast<float>(j)});
                        Engine::BoxCollider* box = tile->AddComponent<Engine::BoxCollider>();
                        box->SetSize({4.0f, 1.0f, 4.0f});
                        box->SetCenter({0.0f, -0.5f, 0.0f});
                    }
                }
                for (int i = 0; i < kBots; ++i)
                {
                    const Engine::Vector3 at{8.0f * static_cast<float>(i % kColumns), 0.0f,
                                             8.0f * static_cast<float>(i / kColumns)};
                    Engine::SceneObject* bot = Engine::SceneObject::Create("Bot");
                    bot->SetActive(false);
                    bot->SetTag("Player");
                    bot->SetLayer(8);
                    bot->GetTransform()->SetPosition(at);
                    Engine::Rigidbody* body = bot->AddComponent<Engine::Rigidbody>();
                    body->SetUseGravity(false);
                    body->SetIsKinematic(true);
                    bot->AddComponent<Engine::CapsuleCollider>();
                    bot->AddComponent<CorvidNetworkView>()->SetViewID(100 + i);
                    characters.push_back(bot->AddComponent<Wobbly::Player_AI>());
                    bot->AddComponent<Wobbly::Mover>();
                    // Bombers only: a bot's walker without a brain would start attacks of its own.
                    bot->AddComponent<Wobbly::AdvancedWalkerController>()->BlockAttack(true);
                    Wobbly::PlayerItemBehaviour* slot = bot->AddComponent<Wobbly::PlayerItemBehaviour>();
                    slot->useItemAI = false;
                    slots.push_back(slot);
                    bot->SetActive(true);
                }
                for (Wobbly::PlayerBase* character : characters)
                    flow->power[character] = 2;
            });
        bench.Frames(5);
        server.Run(
            [&]
            {
                // Play has begun: the characters take input.
                for (Wobbly::PlayerBase* character : characters)
                    character->EnableControl(true);
                for (Wobbly::PlayerItemBehaviour* slot : slots)
                    slot->SetItem(1018);
            });
        int placedCount = 0;
        Clock::time_point stepStart;
        double stepSum = 0.0;
        server.Run(
            [&]
            {
                Engine::Runtime::Get().AddPhysicsStepCallback(INT_MIN, [&] { stepStart = Clock::now(); });
                Engine::Runtime::Get().AddFrameCallback(INT_MIN,
                                                        [&] { stepSum += Micros(stepStart, Clock::now()); });
            });
        // Bot i places in frame i * kPeriod / kBots of each period, topped up like the flow's refill.
        auto frameOf = [&](int f)
        {
            server.Run(
                [&]
                {
                    for (int i = 0; i < kBots; ++i)
                    {
                        if ((f + i * kPeriod / kBots) % kPeriod != 0)
                            continue;
                        Wobbly::PlayerBase* character = characters[static_cast<size_t>(i)];
                        flow->inHand[character] = 1;
                        slots[static_cast<size_t>(i)]->NpcUseItem(0.0f);
                        if (flow->inHand[character] == 0)
                            ++placedCount;
                    }
                    Engine::Runtime::Get().Frame(kStep);
                });
        };
        for (int f = 0; f < kWarmFrames; ++f)
            frameOf(f);
        bench.Land();
        const size_t createdBefore = Bench::Received(harness, OperationCode::Instantiate).messages;
        const size_t removedBefore = Bench::Received(harness, OperationCode::DeInstantiate).messages;
        stepSum = 0.0;
        flow->eliminated.clear();
        placedCount = 0;
        state.ResumeTiming();

        const size_t allocations = Bench::Allocations();
        double total = 0.0, worst = 0.0;
        for (int f = kWarmFrames; f < kWarmFrames + kFrames; ++f)
        {
            const auto start = Clock::now();
            frameOf(f);
            const double took = Micros(start, Clock::now());
            total += took;
            worst = std::max(worst, took);
        }
        frame += total / kFrames;
        step += stepSum / kFrames;
        slowest += worst;
        frameAllocs += static_cast<double>(Bench::Allocations() - allocations) / kFrames;

        state.PauseTiming();
        bench.Land();
        const double seconds = kFrames * kStep;
        created += static_cast<double>(Bench::Received(harness, OperationCode::Instantiate).messages -
                                       createdBefore) /
                   seconds;
        removed += static_cast<double>(Bench::Received(harness, OperationCode::DeInstantiate).messages -
                                       removedBefore) /
                   seconds;
        placed += static_cast<double>(placedCount) / seconds;
        eliminations += static_cast<double>(flow->eliminated.size()) / seconds;
        ++rounds;
        Wobbly::CorvidGameFlowManager::instance = nullptr;
        state.ResumeTiming();
    }
    if (rounds == 0)
        return;
    state.counters["frame_us"] = frame / rounds;
    state.counters["physics_step_us"] = step / rounds;
    state.counters["slowest_frame_us"] = slowest / rounds;
    state.counters["allocs_per_frame"] = frameAllocs / rounds;
    state.counters["placed_per_s"] = placed / rounds;
    state.counters["cell_hits_per_s"] = eliminations / rounds;
    state.counters["created_per_s"] = created / rounds;
    state.counters["removed_per_s"] = removed / rounds;
}
BENCHMARK(BM_SixtyBombersInTheItemBattle)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
