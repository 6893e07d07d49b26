// 60 walkers on a race-sized level (a walled 40 x 400 m rolling course, 8,000 triangles, 100 crates), stepped
// the way the battle server steps bots: one frame of 0.02 s per iteration, which is one physics step
// (the walkers' ground probes, input, state machines and forces, then the physics world) plus the
// walkers' frame and late-frame steps. The bots run in circles and jump now and then (their dash is
// blocked, as bot inputs do; an attack starts routines, which allocate). Reports the time and the
// allocations per step; compare with BM_SceneStep of physics_bench (bodies moved by hand). With
// ragdolls, every walker carries the standard 11-muscle ragdoll and one bot is knocked down every third
// step in turn, so that about a sixth lie on the ground at a time; compare with ragdoll_bench.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/ragdoll/RagdollBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "player/walker/WalkerHooks.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace Engine;
using Wobbly::AdvancedWalkerController;
using Wobbly::CharacterKeyboardInput;

constexpr int kWalkers = 60;
constexpr float kStep = 0.02f;
constexpr int kPlayerLayer = 8;
constexpr int kGearLayer = 11;
constexpr int kFloorLayer = 10;

// A bot on the battle server, as the walker sees it.
class BenchBot : public Component, public Wobbly::IWalkerCharacter
{
public:
    Wobbly::CharacterKind Kind() const override { return Wobbly::CharacterKind::Bot; }
    bool IsLocalPlayer() override { return false; }
    bool IsCommandEnabled() const override { return false; }
    bool IsBattleLocalPlayer() override { return false; }
    uint32_t RoleId() const override { return 10; }
    int32_t TeamColor() const override { return 2; }
    bool IsAttackLayer(int32_t layer) const override { return layer == kPlayerLayer; }
    void OnAttackPlayer(SceneObject&) override {}
    void Call(Wobbly::WalkerCall, const Wobbly::WalkerCallArgs&) override {}
};

// 20 x 200 quads of 2 m: a 40 m wide, 400 m long course with gentle bumps.
std::shared_ptr<TriangleMesh> MakeCourse()
{
    auto course = std::make_shared<TriangleMesh>();
    const int nx = 20;
    const int nz = 200;
    for (int z = 0; z <= nz; ++z)
    {
        for (int x = 0; x <= nx; ++x)
        {
            const float px = static_cast<float>(x) * 2.0f - 20.0f;
            const float pz = static_cast<float>(z) * 2.0f;
            course->vertices.push_back({px, 0.15f * std::sin(px * 0.4f) * std::cos(pz * 0.2f), pz});
        }
    }
    for (int z = 0; z < nz; ++z)
    {
        for (int x = 0; x < nx; ++x)
        {
            const int i = z * (nx + 1) + x;
            course->indices.insert(course->indices.end(),
                                   {i, i + nx + 1, i + 1, i + 1, i + nx + 1, i + nx + 2});
        }
    }
    return course;
}

struct Race
{
    std::unique_ptr<PhysicsWorld> world;
    std::vector<AdvancedWalkerController*> walkers;
    std::vector<CharacterKeyboardInput*> inputs;
    std::vector<Rigidbody*> bodies;
    std::vector<RagdollMaster*> masters;
    // Bodies moved by hand with the walkers switched off: the physics share of the same scene.
    bool byHand = false;
    // Every walker carries the standard ragdoll, and one is knocked down every third step in turn.
    bool ragdolls = false;
    int step = 0;

    Race(bool moveByHand, bool withRagdolls) : byHand(moveByHand), ragdolls(withRagdolls)
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = Wobbly::RuntimeType::server;
        world = std::make_unique<PhysicsWorld>();

        SceneObject* course = SceneObject::Create("course");
        course->SetLayer(kFloorLayer);
        course->AddComponent<MeshCollider>()->SetSharedMesh(MakeCourse());
        // Side and end walls keep the crowd on the course.
        const Vector3 walls[][2] = {{{-21.0f, 10.0f, 200.0f}, {2.0f, 20.0f, 404.0f}},
                                    {{21.0f, 10.0f, 200.0f}, {2.0f, 20.0f, 404.0f}},
                                    {{0.0f, 10.0f, -1.0f}, {44.0f, 20.0f, 2.0f}},
                                    {{0.0f, 10.0f, 401.0f}, {44.0f, 20.0f, 2.0f}}};
        for (const auto& wall : walls)
        {
            SceneObject* o = SceneObject::Create("wall");
            o->SetLayer(kFloorLayer);
            o->GetTransform()->SetPosition(wall[0]);
            o->AddComponent<BoxCollider>()->SetSize(wall[1]);
        }
        for (int i = 0; i < 100; ++i)
        {
            SceneObject* crate = SceneObject::Create("crate");
            crate->SetLayer(kGearLayer);
            crate->GetTransform()->SetPosition(
                {static_cast<float>(i % 5) * 8.0f - 16.0f, 0.6f, 20.0f + static_cast<float>(i / 5) * 18.0f});
            crate->AddComponent<Rigidbody>();
            crate->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
        }
        for (int i = 0; i < kWalkers; ++i)
        {
            SceneObject* o = SceneObject::Create("bot");
            o->SetLayer(kPlayerLayer);
            o->GetTransform()->SetPosition(
                {static_cast<float>(i % 4) * 8.0f - 12.0f, 1.0f, 10.0f + static_cast<float>(i / 4) * 24.0f});
            auto* body = o->AddComponent<Rigidbody>();
            body->SetUseGravity(byHand);
            bodies.push_back(body);
            o->AddComponent<CapsuleCollider>();
            o->AddComponent<BenchBot>();
            o->AddComponent<Wobbly::Mover>();
            inputs.push_back(o->AddComponent<CharacterKeyboardInput>());
            auto* walker = o->AddComponent<AdvancedWalkerController>();
            walker->setToAI(true);
            walker->SetupPlayerConfigData(std::make_shared<Wobbly::PlayerConfigData>());
            // As bot inputs do: a bot dashes and attacks only when its input says so.
            walker->BlockSpeedUpRun(true);
            walker->EnableSimulate(!byHand);
            if (ragdolls)
            {
                RagdollMaster* master = RagdollBuilder::CreateHumanoid(o);
                walker->SetRagdollMaster(master);
                walker->InitiateRagdollMaster();
                // The tuning asset's get-up delay and speed.
                walker->UpdatePlayerConfigStatus(Wobbly::PlayerConfigStatus::Normal);
                masters.push_back(master);
            }
            walkers.push_back(walker);
        }
        // Settle, and let every kept buffer reach its working size.
        for (int i = 0; i < 200; ++i)
            Step();
    }
    ~Race()
    {
        Runtime::Reset();
        world.reset();
    }

    // Each bot steers round a circle of about 5 m and jumps every 3 s, at its own moment.
    void Step()
    {
        const float t = static_cast<float>(step) * kStep;
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const float a = t + static_cast<float>(i);
            if (byHand)
            {
                const float vy = bodies[i]->Velocity().y;
                bodies[i]->SetVelocity({5.0f * std::cos(a), vy, 5.0f * std::sin(a)});
                continue;
            }
            inputs[i]->horizontalMovementInput = std::cos(a);
            inputs[i]->verticalMovementInput = std::sin(a);
            const int phase = (step + static_cast<int>(i) * 7) % 150;
            if (phase == 0)
                inputs[i]->JumpStart();
            else if (phase == 1)
                inputs[i]->JumpEnd();
        }
        if (ragdolls && step % 3 == 0)
            walkers[static_cast<size_t>(step / 3) % walkers.size()]->OutOfControl({0.0f, 0.0f, 2.0f},
                                                                                  ForceMode::VelocityChange);
        Runtime::Get().Frame(kStep);
        ++step;
    }

    int KnockedDown() const
    {
        int down = 0;
        for (const AdvancedWalkerController* walker : walkers)
            down += walker->isPlayerOutOfControl ? 1 : 0;
        return down;
    }
};

void BM_SixtyWalkersOnARace(benchmark::State& state)
{
    Race race(state.range(0) != 0, state.range(1) != 0);
    const size_t before = Bench::Allocations();
    int64_t steps = 0;
    int64_t down = 0;
    for (auto _ : state)
    {
        race.Step();
        down += race.KnockedDown();
        ++steps;
    }
    const size_t allocations = Bench::Allocations() - before;
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    // That the bots really run on the course: the share standing on it and their mean speed.
    double grounded = 0.0;
    double speed = 0.0;
    for (AdvancedWalkerController* walker : race.walkers)
    {
        grounded += walker->IsGrounded() ? 1.0 : 0.0;
        speed += walker->GetVelocity().Magnitude();
    }
    state.counters["grounded_share"] = grounded / kWalkers;
    state.counters["knocked_down"] = static_cast<double>(down) / static_cast<double>(steps);
    state.counters["mean_speed"] = speed / kWalkers;
}
// by_hand 0: the walkers run the bots; 1: the same capsules moved by setting their velocity.
// ragdolls 1: every walker with its ragdoll, a sixth of them knocked down at a time.
BENCHMARK(BM_SixtyWalkersOnARace)
    ->ArgNames({"by_hand", "ragdolls"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
