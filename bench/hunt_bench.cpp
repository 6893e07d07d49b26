// A tank hunt on a battle server: 4 riders in their tanks, each holding its cannon, and 12 runners in
// front of them. The server peer of the in-process room harness sends over the real room stack (no phones
// joined). Reports the server's time per frame with the held cannons (one physics step each), the time
// and allocations of one frame's aim commands of the 4 riders (aim angles and proposed target), and of
// the fire check of a proposed target.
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
#include "gear/modes/tank/EnterTank.h"
#include "items/ItemManager.h"
#include "items/TankCannon.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/Player.h"
#include "player/items/PlayerItemBehaviour.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Corvid::Network;

constexpr int kRiders = 4;
constexpr int kRunners = 12;
constexpr int kFrames = 200;
constexpr const char* kTemplates[] = {"Item_UnLimitedCannonballTransmitter", "LaserCannonBullet"};

using Bench::Micros;

Engine::SceneObject* Character(int32_t viewId, Engine::Vector3 at, int32_t group)
{
    Engine::SceneObject* character = Engine::SceneObject::Create("Character");
    character->SetActive(false);
    character->SetTag("Player");
    character->SetLayer(8);
    character->GetTransform()->SetPosition(at);
    Engine::Rigidbody* body = character->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    character->AddComponent<Engine::CapsuleCollider>();
    character->AddComponent<CorvidNetworkView>()->SetViewID(viewId);
    character->AddComponent<Wobbly::Player>()->groupId = group;
    character->AddComponent<Wobbly::Mover>();
    character->AddComponent<Wobbly::CharacterKeyboardInput>();
    character->AddComponent<Wobbly::AdvancedWalkerController>();
    character->AddComponent<Wobbly::PlayerItemBehaviour>();
    character->SetActive(true);
    return character;
}

void BM_TankHuntAimAndFireCheck(benchmark::State& state)
{
    double frame = 0.0, frameAllocs = 0.0, aims = 0.0, aimAllocs = 0.0, checks = 0.0, checkAllocs = 0.0,
           lockShare = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Bench::ItemServer bench;
        if (const std::string error = bench.Start({kTemplates[0], kTemplates[1]}); !error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        auto& server = *bench.server;
        std::vector<Wobbly::PlayerItemBehaviour*> riders;
        std::vector<int32_t> runners;
        server.Run(
            [&]
            {
                Wobbly::ItemManager* manager =
                    Engine::SceneObject::Create("ItemManager")->AddComponent<Wobbly::ItemManager>();
                manager->AddTemplate(kTemplates[0], *bench.Template(kTemplates[0]));
                for (int i = 0; i < kRiders; ++i)
                {
                    const Engine::Vector3 at{static_cast<float>(i) * 10.0f - 15.0f, 0.0f, -20.0f};
                    Engine::SceneObject* rider = Character(100 + i, at, 1);
                    Engine::SceneObject* tank = Engine::SceneObject::Create("Tank");
                    tank->GetTransform()->SetPosition(at);
                    tank->AddComponent<CorvidNetworkView>()->SetViewID(200 + i);
                    Wobbly::EnterTank* seat = tank->AddComponent<Wobbly::EnterTank>();
                    Engine::SceneObject* barrel = Engine::SceneObject::Create("GunBarrel");
                    barrel->GetTransform()->SetParent(tank->GetTransform(), false);
                    barrel->GetTransform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
                    seat->GunBarrelTF = barrel->GetTransform();
                    seat->Bind(*rider->GetComponent<Wobbly::PlayerBase>());
                    riders.push_back(rider->GetComponent<Wobbly::PlayerItemBehaviour>());
                }
                for (int i = 0; i < kRunners; ++i)
                {
                    const Engine::Vector3 at{static_cast<float>(i % 6) * 6.0f - 15.0f, 0.0f,
                                             static_cast<float>(i / 6) * 8.0f + 10.0f};
                    Character(300 + i, at, 0);
                    runners.push_back(300 + i);
                }
            });
        bench.Frames(5);
        std::vector<Wobbly::UnLimitedCannonballTransmitter*> cannons;
        std::vector<int32_t> cannonViews;
        server.Run(
            [&]
            {
                for (Wobbly::PlayerItemBehaviour* slot : riders)
                {
                    slot->SetItem(1020);
                    slot->CmdGenItemCommand(CorvidNetworkView::Get(*slot)->ViewID());
                    Wobbly::IPlayerItem* item = slot->Item.Get();
                    auto* cannon =
                        item != nullptr
                            ? dynamic_cast<Wobbly::UnLimitedCannonballTransmitter*>(&item->ItemComponent())
                            : nullptr;
                    if (cannon != nullptr)
                    {
                        cannons.push_back(cannon);
                        cannonViews.push_back(CorvidNetworkView::Get(*cannon)->ViewID());
                    }
                }
            });
        if (cannons.size() != static_cast<size_t>(kRiders))
        {
            state.SkipWithError("a cannon was not made");
            return;
        }
        bench.Frames(10);
        state.ResumeTiming();

        // One frame's aim commands of the 4 riders: the aim angles and a target that changes each frame.
        size_t allocations = Bench::Allocations();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
        {
            server.Run(
                [&]
                {
                    for (int i = 0; i < kRiders; ++i)
                    {
                        const float yaw = static_cast<float>((f + i * 7) % 40) - 20.0f;
                        riders[static_cast<size_t>(i)]->CmdSyncVarTransform(
                            cannonViews[static_cast<size_t>(i)],
                            {0.0f, yaw < 0.0f ? yaw + 360.0f : yaw, 0.0f}, yaw);
                        riders[static_cast<size_t>(i)]->CmdSyncVarAimTransform(
                            cannonViews[static_cast<size_t>(i)],
                            runners[static_cast<size_t>((f + i) % kRunners)]);
                    }
                });
        }
        aims += Micros(start) / kFrames;
        aimAllocs += static_cast<double>(Bench::Allocations() - allocations) / kFrames;

        // The fire check of each rider's proposed target, aimed at straight (the whole check runs).
        server.Run(
            [&]
            {
                for (int i = 0; i < kRiders; ++i)
                {
                    const int32_t runner = runners[static_cast<size_t>(i * 3)];
                    const Engine::Vector3 to =
                        CorvidNetwork::GetNetworkView(runner)->GetTransform()->Position() -
                        cannons[static_cast<size_t>(i)]->Barrel()->Position();
                    float yaw = std::atan2(to.x, to.z) * 57.2957795f;
                    riders[static_cast<size_t>(i)]->CmdSyncVarTransform(
                        cannonViews[static_cast<size_t>(i)], {0.0f, yaw < 0.0f ? yaw + 360.0f : yaw, 0.0f},
                        yaw);
                    riders[static_cast<size_t>(i)]->CmdSyncVarAimTransform(
                        cannonViews[static_cast<size_t>(i)], runner);
                }
            });
        bench.Frames(3);
        allocations = Bench::Allocations();
        start = std::chrono::steady_clock::now();
        int locks = 0;
        for (int f = 0; f < kFrames; ++f)
            server.Run(
                [&]
                {
                    for (Wobbly::UnLimitedCannonballTransmitter* cannon : cannons)
                        locks += cannon->CheckLock() == Wobbly::CannonRefusal::Count ? 1 : 0;
                });
        checks += Micros(start) / (kFrames * kRiders);
        checkAllocs += static_cast<double>(Bench::Allocations() - allocations) / (kFrames * kRiders);
        lockShare += static_cast<double>(locks) / (kFrames * kRiders);

        // The server's frames with the 4 cannons held (their targets announced on change only).
        allocations = Bench::Allocations();
        start = std::chrono::steady_clock::now();
        bench.Frames(kFrames);
        frame += Micros(start) / kFrames;
        frameAllocs += static_cast<double>(Bench::Allocations() - allocations) / kFrames;

        state.PauseTiming();
        ++rounds;
        state.ResumeTiming();
    }
    if (rounds == 0)
        return;
    state.counters["frame_us"] = frame / rounds;
    state.counters["allocs_per_frame"] = frameAllocs / rounds;
    state.counters["aims_4_us"] = aims / rounds;
    state.counters["allocs_per_aims_4"] = aimAllocs / rounds;
    state.counters["fire_check_us"] = checks / rounds;
    state.counters["allocs_per_check"] = checkAllocs / rounds;
    state.counters["locked_share"] = lockShare / rounds;
}
BENCHMARK(BM_TankHuntAimAndFireCheck)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
