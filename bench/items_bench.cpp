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

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "items/ItemBox.h"
#include "items/ItemComponents.h"
#include "items/ItemManager.h"
#include "net/objects/facade/NetworkPeerHarness.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/transport/TransportTestSupport.h"
#include "player/character/Player_AI.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerHooks.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace Corvid::Network;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;

constexpr int kBots = 60;
constexpr const char* kShoe = "Item_AcceleratedShoe";

class Level : public Wobbly::IWalkerLevel
{
public:
    Wobbly::GameState State() const override { return Wobbly::GameState::Gaming; }
    bool Is2DGame() const override { return false; }
    std::shared_ptr<const Wobbly::PlayerConfigData> FallbackPlayerConfigData() const override
    {
        return nullptr;
    }
    void StartVibrations(int32_t) override {}
    int32_t SceneId() const override { return 1; }
    void AddNumOfCollision(Wobbly::IWalkerCharacter&) override {}
};

struct Sent
{
    size_t messages = 0;
    size_t bytes = 0;
};

Sent Received(NetworkPeerHarness& harness)
{
    Sent sent;
    for (std::uint8_t tag = 0; tag < 255; ++tag)
    {
        for (const auto& message : harness.Tapped(tag))
        {
            ++sent.messages;
            sent.bytes += message.body.size();
        }
    }
    return sent;
}

// Lets what the server sent reach the room server.
void Land(NetworkPeerHarness& harness)
{
    for (int i = 0; i < 20; ++i)
    {
        for (auto& peer : harness.peers)
            peer->Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

double Micros(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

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
        Engine::Runtime::Reset();
        CorvidNetwork::ResetProcessState();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        auto world = std::make_unique<Engine::PhysicsWorld>();
        Wobbly::RegisterGearComponents();
        Wobbly::RegisterItemComponents();
        Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
        Level level;
        Wobbly::IWalkerLevel::SetCurrent(&level);
        NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        auto harness = std::make_unique<NetworkPeerHarness>(Corvid::Network::Testing::FreeUdpPort());
        auto shoe = Engine::AssetStore::Main().LoadTemplate(FrameWork::ResourceLoader::Resolve(kShoe));
        if (!shoe)
        {
            state.SkipWithError("no shoe template (run with CORVID_SOURCE_DIR set)");
            return;
        }
        harness->RegisterTemplate(kShoe, shoe);
        NetworkPeer& server = harness->StartServer();
        server.state.runtimeType = Wobbly::RuntimeType::server;
        if (!harness->PumpUntil([&] { return server.InRoom(); }) || !harness->MarkServerPlayer())
        {
            state.SkipWithError("the server peer did not enter the room");
            return;
        }
        harness->PumpUntil(
            [&] { return server.Run([] { return NetworkBehaviorAdapter::ServerPlayer() != nullptr; }); });
        Wobbly::ItemBox* box = nullptr;
        std::vector<Wobbly::PlayerItemBehaviour*> slots;
        std::vector<Wobbly::AdvancedWalkerController*> walkers;
        server.Run(
            [&]
            {
                Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
                floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
                floor->AddComponent<Engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
                Engine::SceneObject* manager = Engine::SceneObject::Create("ItemManager");
                manager->AddComponent<Wobbly::ItemManager>()->AddTemplate(kShoe, *shoe);
                Engine::SceneObject* boxObject = Engine::SceneObject::Create("ItemBox");
                boxObject->SetActive(false);
                boxObject->AddComponent<CorvidNetworkView>()->SetViewID(50);
                box = boxObject->AddComponent<Wobbly::ItemBox>();
                boxObject->SetActive(true);
                for (int i = 0; i < kBots; ++i)
                {
                    Engine::SceneObject* bot = Engine::SceneObject::Create("Bot");
                    bot->SetActive(false);
                    bot->SetTag("Player");
                    bot->SetLayer(8);
                    bot->GetTransform()->SetPosition(
                        {static_cast<float>(i % 10) * 2.0f - 9.0f, 1.0f, static_cast<float>(i / 10) * 2.0f});
                    bot->AddComponent<Engine::Rigidbody>();
                    bot->AddComponent<Engine::CapsuleCollider>();
                    bot->AddComponent<CorvidNetworkView>()->SetViewID(100 + i);
                    bot->AddComponent<Wobbly::Player_AI>();
                    bot->AddComponent<Wobbly::Mover>();
                    bot->AddComponent<Wobbly::CharacterKeyboardInput>();
                    walkers.push_back(bot->AddComponent<Wobbly::AdvancedWalkerController>());
                    slots.push_back(bot->AddComponent<Wobbly::PlayerItemBehaviour>());
                    bot->SetActive(true);
                }
            });
        for (int i = 0; i < 20; ++i)
            server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        // Every bot stands in the shown box, its input on as at the game start; the next server frame
        // serves them all.
        server.Run(
            [&]
            {
                for (Wobbly::AdvancedWalkerController* walker : walkers)
                    walker->EnableInput();
                for (Wobbly::AdvancedWalkerController* walker : walkers)
                    box->TriggerEnter(*walker->GetComponent<Engine::CapsuleCollider>());
            });
        Land(*harness);
        const Sent before = Received(*harness);
        state.ResumeTiming();

        size_t allocations = Bench::Allocations();
        auto start = std::chrono::steady_clock::now();
        server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        handout += Micros(start);
        handoutAllocs += static_cast<double>(Bench::Allocations() - allocations);

        state.PauseTiming();
        Land(*harness);
        const Sent afterUse = Received(*harness);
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
        server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        allocations = Bench::Allocations();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i)
            server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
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
            Land(*harness);
            const Sent mark = Received(*harness);
            allocations = Bench::Allocations();
            start = std::chrono::steady_clock::now();
            server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
            const double took = Micros(start);
            const double allocs = static_cast<double>(Bench::Allocations() - allocations);
            int stillUsing = 0;
            for (Wobbly::PlayerItemBehaviour* slot : slots)
                stillUsing += slot->UsingItem() ? 1 : 0;
            if (stillUsing < kBots)
            {
                Land(*harness);
                const Sent after = Received(*harness);
                expiry += took;
                expiryAllocs += allocs;
                endMessages += static_cast<double>(after.messages - mark.messages);
                endBytes += static_cast<double>(after.bytes - mark.bytes);
                break;
            }
        }
        ++rounds;
        harness.reset();
        Wobbly::IWalkerLevel::SetCurrent(nullptr);
        Engine::Runtime::Reset();
        world.reset();
        CorvidNetwork::ResetProcessState();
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
