// The predicted balls of the ball game on the battle server: 8 balls rolling among 60 bot characters of
// two teams, each ball a command step, the physics step and its result per tick, as the command
// scheduler runs them. Reports the server time and allocations per tick and the result bits per ball
// per tick; then one phone correction that restores the 8 balls and re-simulates 8 ticks.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/time/Time.h"
#include "gear/modes/ball/SpeedBallCmd.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <array>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;

constexpr float kFrame = 0.02f;
constexpr int kBalls = 8;
constexpr int kCharacters = 60;
// Each correction replays this many ticks for all balls: 8 times 8 makes 64 ball steps and 8
// physics steps.
constexpr int kReplayTicks = 8;

// The ball scene and its bookkeeping. Construction resets the process-wide runtime, network and
// event state, so only one pitch may exist at a time; the benchmarks then drive it by Tick or
// Correct rather than through runtime frames.
struct Pitch
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    std::vector<SpeedBallCmd*> balls;
    std::vector<SpeedBallResult> results;
    // Scratch buffer that each result overwrites from the start; only the written length is kept.
    std::array<uint8_t, 256> wire{};
    int64_t bits = 0;
    int64_t written = 0;
    // Shared by characters and balls so that no view id repeats: characters take 2000 to 2059,
    // balls 2060 to 2067.
    int32_t nextView = 2000;

    Pitch()
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        world = std::make_unique<PhysicsWorld>();
        // A fixed seed, set before the balls draw their start velocities, gives each run the same
        // opening.
        Random::SetSeed(5);
        SceneObject* floor = SceneObject::Create("Pitch");
        // Half the slab's height below zero, which puts its top at y = 0.
        floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
        for (int i = 0; i < kCharacters; ++i)
            MakeCharacter(i);
        for (int i = 0; i < kBalls; ++i)
            balls.push_back(MakeBall(i));
        results.resize(kBalls);
        // One ordinary frame runs with the new objects before automatic simulation is turned off.
        // From then on physics moves only when Tick or Correct calls Simulate; left on, a runtime
        // frame could add steps of its own.
        Runtime::Get().Frame(kFrame);
        Physics::SetAutoSimulation(false);
    }
    // The switch is global, so it is put back for whatever runs next in the process.
    ~Pitch() { Physics::SetAutoSimulation(true); }

    void MakeCharacter(int index)
    {
        SceneObject* object = SceneObject::Create("Bot");
        object->SetTag("Player");
        object->SetLayer(8);
        // Six rows of ten: index 0 stands at x = -22.5, z = -20 and index 59 at x = 22.5, z = 20,
        // so all are on the 60 by 60 floor.
        object->GetTransform()->SetPosition({static_cast<float>(index % 10) * 5.0f - 22.5f, 0.75f,
                                             static_cast<float>(index / 10) * 8.0f - 20.0f});
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // Kinematic and without gravity, the characters hold their places as obstacles: balls
        // hitting them don't push them away.
        body->SetIsKinematic(true);
        object->AddComponent<CapsuleCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        auto* bot = object->AddComponent<Player_AI>();
        // Unique per character, 100 to 159, and used again below as the profile's UID.
        bot->AINr = 100 + index;
        object->AddComponent<Mover>();
        object->AddComponent<CharacterKeyboardInput>();
        object->AddComponent<AdvancedWalkerController>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = static_cast<uint64_t>(bot->AINr);
        profile->IsAI = true;
        bot->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        // Neighbours alternate between group 0 and group 1, which gives 30 characters each.
        bot->groupId = index % 2;
    }

    SpeedBallCmd* MakeBall(int index)
    {
        SceneObject* object = SceneObject::Create("Ball");
        object->SetLayer(PhysicsLayers::NameToLayer("Item"));
        // Balls start in a line from x = -21 to x = 21, at z = 2 between the character rows at -4
        // and 4.
        object->GetTransform()->SetPosition({static_cast<float>(index) * 6.0f - 21.0f, 0.1f, 2.0f});
        auto* body = object->AddComponent<Rigidbody>();
        object->AddComponent<SphereCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        auto* ball = object->AddComponent<SpeedBallCmd>();
        ball->ballRigidbody = body;
        // Rolling among the characters: they kick it back and forth.
        ball->startVelocity = {Random::Range(-8.0f, 8.0f), 0.0f, Random::Range(-8.0f, 8.0f)};
        return ball;
    }

    // One tick of the server: the command steps, the physics step, the results on the wire.
    void Tick()
    {
        // All balls step before the single physics step, and results are collected only after it,
        // so the eight results describe the same moment. Simulating inside this loop would advance
        // the world once per ball.
        for (SpeedBallCmd* ball : balls)
            ball->ExecuteStep({}, false);
        Physics::Simulate(Time::FixedDeltaTime());
        for (size_t i = 0; i < balls.size(); ++i)
        {
            balls[i]->CollectResult(results[i]);
            // Starts at zero for each result, so after Serialize it holds that result's length
            // alone.
            int32_t position = 0;
            results[i].Serialize(wire, position);
            bits += position;
            ++written;
        }
        // Keep them in play: a ball that left the pitch comes back to its middle.
        for (SpeedBallCmd* ball : balls)
            if (std::abs(ball->ballRigidbody->Position().x) > 28.0f ||
                std::abs(ball->ballRigidbody->Position().z) > 28.0f)
            {
                // The limit of 28 leaves 2 units before the floor's edge at 30. The reset comes
                // after the results are collected, so the jump first shows in the next tick's
                // result.
                ball->ballRigidbody->SetPosition({0.0f, 0.1f, 0.0f});
                ball->ballRigidbody->SetVelocity(
                    {Random::Range(-8.0f, 8.0f), 0.0f, Random::Range(-8.0f, 8.0f)});
            }
    }

    // A phone's correction: the server's results restored, then the later ticks replayed.
    void Correct(const std::vector<SpeedBallResult>& server)
    {
        for (size_t i = 0; i < balls.size(); ++i)
            balls[i]->ExecuteStep(server[i], true);
        for (int t = 0; t < kReplayTicks; ++t)
        {
            for (SpeedBallCmd* ball : balls)
                ball->ExecuteStep({}, false);
            Physics::Simulate(Time::FixedDeltaTime());
            for (size_t i = 0; i < balls.size(); ++i)
                balls[i]->CollectResult(results[i]);
        }
    }
};

// Measures whole ticks, including the serialization and the return of stray balls.
void BM_BallServerTick(benchmark::State& state)
{
    Pitch pitch;
    // A hundred uncounted ticks let the balls spread out and buffers reach their working size.
    for (int i = 0; i < 100; ++i)
        pitch.Tick();
    // Clears what the warm-up wrote, so the average covers measured ticks only.
    pitch.bits = 0;
    pitch.written = 0;
    const size_t allocations = Bench::Allocations();
    for (auto _ : state)
        pitch.Tick();
    const double ticks = static_cast<double>(state.iterations());
    state.counters["allocs/tick"] = static_cast<double>(Bench::Allocations() - allocations) / ticks;
    // Eight results are written per tick, so dividing by their number gives the mean size of one
    // ball's result.
    state.counters["bits/ball/tick"] = static_cast<double>(pitch.bits) / static_cast<double>(pitch.written);
}
BENCHMARK(BM_BallServerTick)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BallPhoneCorrection(benchmark::State& state)
{
    Pitch pitch;
    for (int i = 0; i < 100; ++i)
        pitch.Tick();
    // Copied once, so each iteration restores the same state and does the same replay.
    const std::vector<SpeedBallResult> server = pitch.results;
    const size_t allocations = Bench::Allocations();
    for (auto _ : state)
        pitch.Correct(server);
    state.counters["allocs/correction"] =
        static_cast<double>(Bench::Allocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BallPhoneCorrection)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
