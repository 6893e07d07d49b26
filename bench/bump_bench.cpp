// A bumper arena on the battle server: 24 bulls, six of them dashing at any time, and 60 characters,
// 20 of them touching the dashing bulls (14 bots and 6 command-driven humans, so the server drags all
// of them and writes the humans to the event log). The contacts are scripted as the bulls' triggers
// report them, so the number in contact stays the same through the run. Reports the server time and
// allocations per physics step (frame, drag, dash tweens), and the bulls' transform state in bytes per
// second to one phone at one state frame per physics step.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/Tweens.h"
#include "gear/modes/bump/Bumpper.h"
#include "match/common/GameEventAdapter.h"
#include "match/logs/Aclogger.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/sync/StateFrameTestDoubles.h"
#include "net/objects/sync/SyncTransform.h"
#include "net/objects/sync/TickTestDoubles.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerBasicInfo.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;

constexpr float kFrame = 0.02f;
constexpr int kBulls = 24;
constexpr int kDashing = 6;
constexpr int kCharacters = 60;
constexpr int kTouching = 20;
constexpr int kHumans = 6;
constexpr float kDash = 2.0f;
constexpr int kFrames = 30;

struct Arena
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    Corvid::Network::Testing::FakeNetwork network;
    std::unique_ptr<Corvid::Network::Testing::TickPeer> tick;
    SceneObject* logObject = nullptr;
    std::filesystem::path logFolder = std::filesystem::temp_directory_path() / "bump_bench_log";
    std::vector<Bumpper*> bulls;
    std::vector<Corvid::Network::SyncTransform*> syncs;
    std::vector<SceneObject*> characters;
    bool dashes = true;
    int step = 0;
    // Allocations of the steps that started no dash.
    size_t steadyAllocations = 0;
    size_t steadySteps = 0;
    int frameId = 0;
    int32_t nextView = 3000;

    explicit Arena(bool dashing = true) : dashes(dashing)
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        Corvid::Network::CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        Corvid::Network::NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        Corvid::Network::NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        world = std::make_unique<PhysicsWorld>();
        Random::SetSeed(5);
        // No room: the tick engine sends nothing; the bulls' state is written by hand (StateBits).
        network.inRoom = false;
        tick = std::make_unique<Corvid::Network::Testing::TickPeer>(network);
        Aclogger::Settings settings;
        settings.logPath = logFolder.string();
        logObject = SceneObject::Create("GameFlowController");
        logObject->AddComponent<Aclogger>(settings, [] { return int64_t{1'800'000'000'000}; });
        for (int g = 0; g < kBulls; ++g)
            MakeBull(g);
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(MakeCharacter(i));
        Runtime::Get().Frame(kFrame);
        if (dashes)
            StartDashes();
    }
    ~Arena()
    {
        Object::DestroyImmediate(logObject);
        std::filesystem::remove_all(logFolder);
    }

    void MakeBull(int gate)
    {
        const Vector3 at(static_cast<float>(gate % 6) * 6.4f, 0.0f, static_cast<float>(gate / 6) * 10.0f);
        tick->MakeObject("Bumpper_Bull", 100 + gate, 1, true,
                         [&](SceneObject& object)
                         {
                             object.GetTransform()->SetPosition(at);
                             syncs.push_back(object.AddComponent<Corvid::Network::SyncTransform>());
                             Bumpper* bull = object.AddComponent<Bumpper>();
                             bull->bumpperProperty.position = {0.0f, 0.0f, 40.0f};
                             bulls.push_back(bull);
                         });
    }
    SceneObject* MakeCharacter(int i)
    {
        SceneObject* object = SceneObject::Create("Character");
        object->SetTag("Player");
        object->SetLayer(8);
        object->GetTransform()->SetPosition({static_cast<float>(i) * 2.0f, 0.0f, -50.0f});
        auto* body = object->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        object->AddComponent<CapsuleCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        PlayerBase* character = nullptr;
        if (i < kHumans)
        {
            Player* human = object->AddComponent<Player>();
            human->SetIsCommandEnabled(true);
            character = human;
        }
        else
        {
            character = object->AddComponent<Player_AI>();
        }
        object->AddComponent<Mover>();
        object->AddComponent<CharacterKeyboardInput>();
        object->AddComponent<AdvancedWalkerController>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = 9000u + static_cast<uint64_t>(i);
        profile->IsAI = i >= kHumans;
        character->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        return object;
    }
    // Six bulls set off; the first 20 characters stand on them, as their triggers report it.
    void StartDashes()
    {
        const int first = (step / static_cast<int>(kDash / kFrame)) % (kBulls / kDashing) * kDashing;
        for (int d = 0; d < kDashing; ++d)
        {
            Bumpper* bull = bulls[static_cast<size_t>(first + d)];
            bull->StartMove(kDash);
            for (int c = d; c < kTouching; c += kDashing)
            {
                SceneObject* character = characters[static_cast<size_t>(c)];
                character->GetTransform()->SetPosition(bull->originPos);
                bull->TriggerEnter(*character->GetComponent<Collider>());
            }
        }
    }
    void EndContacts()
    {
        for (Bumpper* bull : bulls)
            for (int c = 0; c < kTouching; ++c)
                bull->TriggerExit(*characters[static_cast<size_t>(c)]->GetComponent<Collider>());
    }
    // One server physics step; a new set of dashes when the last one ended.
    void Step()
    {
        const size_t before = Bench::Allocations();
        Runtime::Get().Frame(kFrame);
        if (dashes && ++step % static_cast<int>(kDash / kFrame + 1) == 0)
        {
            EndContacts();
            StartDashes();
            return;
        }
        steadyAllocations += Bench::Allocations() - before;
        ++steadySteps;
    }
    // The bits of every bull's transform state in this step's frame.
    int32_t StateBits()
    {
        std::array<uint8_t, 64> buffer{};
        int32_t bits = 0;
        for (Corvid::Network::SyncTransform* sync : syncs)
        {
            sync->OnCaptureCurrentState(frameId);
            int32_t position = 0;
            sync->OnNetSerialize(frameId, buffer, position, Corvid::Network::SerializationFlags::None);
            bits += position;
        }
        frameId = (frameId + 1) % kFrames;
        return bits;
    }
};

void BM_BumpArenaServerStep(benchmark::State& state)
{
    Arena arena;
    // Warm up through every set of dashing bulls, so that each human has been written to the event log
    // once for each bull (about 15 allocations a record).
    for (int i = 0; i < 500; ++i)
        arena.Step();
    arena.steadyAllocations = 0;
    arena.steadySteps = 0;
    const size_t before = Bench::Allocations();
    size_t steps = 0;
    for (auto _ : state)
    {
        arena.Step();
        ++steps;
    }
    state.counters["allocs/step"] = steps == 0 ? 0.0 : double(Bench::Allocations() - before) / double(steps);
    state.counters["allocs/steady"] =
        arena.steadySteps == 0 ? 0.0 : double(arena.steadyAllocations) / double(arena.steadySteps);
    size_t touching = 0;
    for (Bumpper* bull : arena.bulls)
        touching += bull->characters.size();
    state.counters["touching"] = double(touching);
}
BENCHMARK(BM_BumpArenaServerStep);

// The same arena with every bull at home and nobody touching: the characters' and the world's share.
void BM_BumpArenaIdleStep(benchmark::State& state)
{
    Arena arena(false);
    for (int i = 0; i < 200; ++i)
        arena.Step();
    arena.steadyAllocations = 0;
    arena.steadySteps = 0;
    for (auto _ : state)
        arena.Step();
    state.counters["allocs/step"] =
        arena.steadySteps == 0 ? 0.0 : double(arena.steadyAllocations) / double(arena.steadySteps);
}
BENCHMARK(BM_BumpArenaIdleStep);

void BM_BumpBullStateBytes(benchmark::State& state)
{
    Arena arena;
    // The synchroniser's key-frame rate: 1 (its default) repeats a standing bull's transform every frame.
    for (Corvid::Network::SyncTransform* sync : arena.syncs)
        sync->keyframeRate = static_cast<int32_t>(state.range(0));
    int64_t bits = 0;
    int64_t steps = 0;
    for (auto _ : state)
    {
        arena.Step();
        bits += arena.StateBits();
        ++steps;
    }
    const double seconds = static_cast<double>(steps) * kFrame;
    state.counters["bytes/s"] = seconds > 0.0 ? static_cast<double>(bits) / 8.0 / seconds : 0.0;
}
BENCHMARK(BM_BumpBullStateBytes)->Arg(1)->Arg(5)->Iterations(1000);

} // namespace

BENCHMARK_MAIN();
