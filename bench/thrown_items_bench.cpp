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

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/loading/ResourceLoader.h"
#include "gear/core/GearComponents.h"
#include "gear/core/GearFactory.h"
#include "items/Bomb.h"
#include "items/ItemComponents.h"
#include "items/ItemObjectBase.h"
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
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Corvid::Network;
using Corvid::Network::Testing::NetworkPeer;
using Corvid::Network::Testing::NetworkPeerHarness;

constexpr int kBots = 60;
constexpr int kFrames = 100;
constexpr const char* kWorldObjects[] = {"Bomb", "Boomerang", "Magnet", "Sticky", "Wind"};
constexpr const char* kTemplates[] = {"Item_Bomb", "Bomb",   "BoomArea", "Boomerang",
                                      "Magnet",    "Sticky", "Wind"};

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

size_t Received(NetworkPeerHarness& harness)
{
    size_t messages = 0;
    for (std::uint8_t tag = 0; tag < 255; ++tag)
        messages += harness.Tapped(tag).size();
    return messages;
}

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

void BM_SixtyThrownItemsInOneArena(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    double frame = 0.0, frameAllocs = 0.0, aims = 0.0, sentPerSecond = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Engine::Runtime::Reset();
        CorvidNetwork::ResetProcessState();
        Engine::PhysicsLayers::LoadFile(Engine::PhysicsLayers::kDefaultPath);
        auto world = std::make_unique<Engine::PhysicsWorld>();
        Engine::RegisterPhysicsComponents();
        Engine::RegisterRenderingComponents();
        Wobbly::RegisterGearComponents();
        Wobbly::RegisterItemComponents();
        Engine::ComponentRegistry::Register<CorvidNetworkView>(CorvidNetworkView::TypeName);
        Level level;
        Wobbly::IWalkerLevel::SetCurrent(&level);
        NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        auto harness = std::make_unique<NetworkPeerHarness>(Corvid::Network::Testing::FreeUdpPort());
        for (const char* name : kTemplates)
        {
            auto loaded = Engine::AssetStore::Main().LoadTemplate(FrameWork::ResourceLoader::Resolve(name));
            if (!loaded)
            {
                state.SkipWithError("no item templates (run with CORVID_SOURCE_DIR set)");
                return;
            }
            harness->RegisterTemplate(name, loaded);
        }
        NetworkPeer& server = harness->StartServer();
        server.state.runtimeType = Wobbly::RuntimeType::server;
        if (!harness->PumpUntil([&] { return server.InRoom(); }) || !harness->MarkServerPlayer())
        {
            state.SkipWithError("the server peer did not enter the room");
            return;
        }
        harness->PumpUntil(
            [&] { return server.Run([] { return NetworkBehaviorAdapter::ServerPlayer() != nullptr; }); });
        std::vector<Wobbly::PlayerItemBehaviour*> slots;
        std::vector<int32_t> transmitters;
        bool ready = true;
        server.Run(
            [&]
            {
                Engine::SceneObject* floor = Engine::SceneObject::Create("Floor");
                floor->SetLayer(10);
                floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
                floor->AddComponent<Engine::BoxCollider>()->SetSize({300.0f, 1.0f, 300.0f});
                for (int i = 0; i < kBots; ++i)
                {
                    const Engine::Vector3 at{static_cast<float>(i % 10) * 12.0f - 54.0f, 1.0f,
                                             static_cast<float>(i / 10) * 12.0f - 30.0f};
                    Engine::SceneObject* bot = Engine::SceneObject::Create("Bot");
                    bot->SetActive(false);
                    bot->SetTag("Player");
                    bot->SetLayer(8);
                    bot->GetTransform()->SetPosition(at);
                    bot->AddComponent<Engine::Rigidbody>();
                    bot->AddComponent<Engine::CapsuleCollider>();
                    bot->AddComponent<CorvidNetworkView>()->SetViewID(100 + i);
                    bot->AddComponent<Wobbly::Player_AI>();
                    bot->AddComponent<Wobbly::Mover>();
                    bot->AddComponent<Wobbly::CharacterKeyboardInput>();
                    bot->AddComponent<Wobbly::AdvancedWalkerController>();
                    Wobbly::PlayerItemBehaviour* slot = bot->AddComponent<Wobbly::PlayerItemBehaviour>();
                    slot->useItemAI = false;
                    slots.push_back(slot);
                    bot->SetActive(true);
                }
            });
        for (int i = 0; i < 5; ++i)
            server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        server.Run(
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
        for (int i = 0; i < 5; ++i)
            server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        Land(*harness);
        const size_t before = Received(*harness);
        state.ResumeTiming();

        const size_t allocations = Bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i)
            server.Run([] { Engine::Runtime::Get().Frame(0.02f); });
        frame += Micros(start) / kFrames;
        frameAllocs += static_cast<double>(Bench::Allocations() - allocations) / kFrames;

        // 60 phones' aim reports of one frame, as the server handles them.
        const auto aimStart = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
        {
            server.Run(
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
        Land(*harness);
        sentPerSecond += static_cast<double>(Received(*harness) - before) / (kFrames * 0.02);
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
    state.counters["frame_us"] = frame / rounds;
    state.counters["allocs_per_frame"] = frameAllocs / rounds;
    state.counters["aims_60_us"] = aims / rounds;
    state.counters["sent_per_s"] = sentPerSecond / rounds;
}
BENCHMARK(BM_SixtyThrownItemsInOneArena)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
