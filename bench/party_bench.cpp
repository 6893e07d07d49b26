// The party levels on a battle server in an offline room (calls counted by the call sink, not sent).
// Snow: 500 snowballs through the gear factory and 60 bots; every frame two bots touch a ball (the
// server's trigger entries), which scores and removes it; reports the server time and allocations per
// frame and the snowballs' state bits per send tick to one phone (their field streams against the
// previous tick, key ticks included). Pass-the-bomb: 60 characters and 18 bombs, each bomb's trigger
// holding 4 characters; one physics step of hand-over checks, and the remote calls per second in the
// last five seconds of a fuse.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/loop/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/core/GearFactory.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "gear/modes/party/BombInLevel24.h"
#include "gear/modes/party/PartyComponents.h"
#include "gear/modes/party/PartyLinks.h"
#include "gear/modes/party/SnowBall.h"
#include "match/CorvidGameFlowManager.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/pools/INetworkTemplatePool.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"
#include "sync/generated/Pack_SnowBall.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;
using Corvid::Network::CorvidNetwork;
using Corvid::Network::NetworkBehaviorAdapter;

constexpr float kFrame = 0.02f;
constexpr int kCharacters = 60;
constexpr int kSnowballs = 500;

class CountingSink : public IFloorCallSink
{
public:
    void Sent(const Component&, std::string_view, const Corvid::Network::Value&) override { ++calls; }
    uint64_t calls = 0;
};

class SnowFlow : public CorvidGameFlowManager, public ISnowFlow
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void AddScore(int32_t score, PlayerBase&) override { points += score; }
    int64_t points = 0;
};

class SurviveFlow : public CorvidGameFlowManager, public ISurviveFlow
{
public:
    void SetPlayerGroup(GameMode) override {}
    void SettlementPlayers() override {}
    void Deinit() override {}
    void KillPlayer(PlayerBase&) override {}
    void KillPlayerData(PlayerBase&) override {}
    void KillPlayerModel(PlayerBase&) override {}
    void GameSet() override {}
    // The bombs act only while the level plays.
    void Play() { SetState(GameState::Gaming); }
};

void Template(const char* name, nlohmann::json root)
{
    root["id"] = 1;
    root["name"] = name;
    LoadErrors errors(name);
    CorvidNetwork::TemplatePool().RegisterTemplate(
        name, ObjectTemplate::Parse(nlohmann::json{{"root", root}}, name, errors));
}

struct Level
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    CountingSink sink;
    PlayerManager* roster = nullptr;
    std::vector<PlayerBase*> characters;
    int32_t nextView = 4000;

    Level()
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
        CorvidNetwork::ResetProcessState();
        GameEventAdapter::Dispose();
        PhysicsLayers::LoadFile(PhysicsLayers::kDefaultPath);
        Tweens::Reset();
        Tweens::Init(false, true, TweenLogBehaviour::ErrorsOnly);
        RegisterPhysicsComponents();
        ComponentRegistry::Register<Corvid::Network::CorvidNetworkView>(
            Corvid::Network::CorvidNetworkView::TypeName);
        RegisterPartyComponents();
        CorvidNetwork::SetOfflineMode(true);
        CorvidNetwork::CreateRoom(Corvid::Network::EnterRoomParams{});
        NetworkBehaviorAdapter::RuntimeType = RuntimeType::server;
        serverParticipant = std::make_shared<Corvid::Network::Player>("server0", 1, true);
        NetworkBehaviorAdapter::SetServerPlayer(serverParticipant);
        world = std::make_unique<PhysicsWorld>();
        Random::SetSeed(5);
        IFloorCallSink::SetCurrent(&sink);
        roster = SceneObject::Create("Battle")->AddComponent<PlayerManager>();
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(MakeCharacter(i));
    }
    ~Level()
    {
        IFloorCallSink::SetCurrent(nullptr);
        CorvidGameFlowManager::instance = nullptr;
    }

    PlayerBase* MakeCharacter(int index)
    {
        SceneObject* object = SceneObject::Create("Bot");
        object->SetTag("Player");
        object->SetLayer(8);
        object->GetTransform()->SetPosition(
            {static_cast<float>(index % 10) * 3.0f, 0.0f, static_cast<float>(index / 10) * 3.0f});
        auto* body = object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        object->AddComponent<CapsuleCollider>();
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        auto* bot = object->AddComponent<Player_AI>();
        bot->AINr = 100 + index;
        object->AddComponent<Mover>();
        object->AddComponent<CharacterKeyboardInput>();
        object->AddComponent<AdvancedWalkerController>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = static_cast<uint64_t>(bot->AINr);
        profile->IsAI = true;
        bot->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        bot->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
        roster->OnScenePlayerStart(*bot);
        return bot;
    }
};

void BM_SnowField(benchmark::State& state)
{
    Level level;
    SnowFlow* flow = SceneObject::Create("LevelFlow")->AddComponent<SnowFlow>();
    CorvidGameFlowManager::instance = flow;
    Template("SnowBall", {{"components",
                           {{{"type", "CorvidNetworkView"}, {"id", 2}},
                            {{"type", "SphereCollider"}, {"id", 3}, {"fields", {{"isTrigger", true}}}},
                            {{"type", "SnowBall"}, {"id", 4}}}}});
    std::vector<SnowBall*> balls;
    auto scatter = [&]
    {
        balls.clear();
        for (int i = 0; i < kSnowballs; ++i)
        {
            SceneObject* ball = GearFactory::Instance()->Generate(
                "SnowBall", {Random::Range(-50.0f, 50.0f), 0.0f, Random::Range(-50.0f, 50.0f)},
                Quaternion::Identity());
            balls.push_back(ball->GetComponent<SnowBall>());
        }
    };
    scatter();
    Runtime::Get().Frame(kFrame);
    size_t next = 0;
    size_t frames = 0;
    size_t allocations = 0;
    int64_t bits = 0;
    int64_t ticks = 0;
    std::array<uint8_t, 64> buffer{};
    using Pack = Corvid::Network::Packer<SnowBall>;
    Corvid::Network::PackFrameOf<SnowBall> previous;
    for (auto _ : state)
    {
        if (next + 2 > balls.size())
        {
            state.PauseTiming();
            for (SnowBall* ball : balls)
                if (ball != nullptr && !ball->collected)
                    GearFactory::Instance()->Destroy(ball->GetSceneObject());
            Runtime::Get().Frame(kFrame);
            scatter();
            Runtime::Get().Frame(kFrame);
            next = 0;
            state.ResumeTiming();
        }
        const size_t before = Bench::Allocations();
        for (int touch = 0; touch < 2; ++touch)
        {
            PlayerBase* bot = level.characters[(frames * 2 + static_cast<size_t>(touch)) % kCharacters];
            balls[next++]->TriggerEnter(*bot->GetComponent<Collider>());
        }
        Runtime::Get().Frame(kFrame);
        allocations += Bench::Allocations() - before;
        ++frames;
        state.PauseTiming();
        // The balls' field streams of this send tick against the previous one.
        const int32_t frameId = static_cast<int32_t>(frames % 30);
        for (size_t i = next; i < balls.size(); ++i)
        {
            Pack::Capture(*balls[i], previous);
            Corvid::Network::FastBitMask128 mask(Pack::FieldCount);
            int32_t offset = 0;
            int32_t position = 0;
            Pack::Pack(*balls[i], previous, mask, offset, buffer, position, frameId,
                       frameId % 5 == 0 ? Corvid::Network::SerializationFlags::Force
                                        : Corvid::Network::SerializationFlags::None);
            bits += position + Pack::FieldCount;
        }
        ++ticks;
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = frames == 0 ? 0.0 : double(allocations) / double(frames);
    state.counters["state_bytes/tick"] = ticks == 0 ? 0.0 : double(bits) / 8.0 / double(ticks);
    state.counters["points"] = double(flow->points);
    state.counters["ns/frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnowField);

void BM_BombHandOverStep(benchmark::State& state)
{
    Level level;
    auto* flow = SceneObject::Create("LevelFlow")->AddComponent<SurviveFlow>();
    flow->Play();
    CorvidGameFlowManager::instance = flow;
    Template("Bomb", {{"components",
                       {{{"type", "CorvidNetworkView"}, {"id", 2}},
                        {{"type", "SphereCollider"}, {"id", 3}, {"fields", {{"isTrigger", true}}}},
                        {{"type", "BombInLevel24"}, {"id", 4}, {"fields", {{"canGiveTimer", 1.0}}}}}}});
    SceneObject* object = SceneObject::Create("BombCreator");
    object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(3900);
    auto* creator = object->AddComponent<BombCreatorLevel24>();
    creator->BombTemplate = "Bomb";
    creator->WinnerNumber = 3;
    creator->InstantiateBombPercent = 0.3f;
    creator->MinExplodeTime = creator->MaxExplodeTime = 1000.0f;
    Runtime::Get().Frame(kFrame);
    GameEventAdapter::OnServerGameStart.Invoke();
    std::vector<BombInLevel24*> bombs = Object::FindObjectsOfType<BombInLevel24>();
    // Four characters in each bomb's trigger, the carrier among them; the locks stay on.
    std::vector<std::pair<BombInLevel24*, Collider*>> stays;
    for (size_t b = 0; b < bombs.size(); ++b)
        for (size_t k = 0; k < 4; ++k)
            stays.emplace_back(bombs[b],
                               level.characters[(b * 3 + k) % kCharacters]->GetComponent<Collider>());
    size_t steps = 0;
    size_t allocations = 0;
    for (auto _ : state)
    {
        const size_t before = Bench::Allocations();
        for (const auto& [bomb, collider] : stays)
            bomb->TriggerStay(*collider);
        allocations += Bench::Allocations() - before;
        ++steps;
    }
    state.counters["bombs"] = double(bombs.size());
    state.counters["allocs/step"] = steps == 0 ? 0.0 : double(allocations) / double(steps);
    state.counters["ns/step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    // The last five seconds of a fuse: its calls per second.
    creator->curExplodeTime = 5.0f;
    const uint64_t sentBefore = level.sink.calls;
    for (int i = 0; i < static_cast<int>(5.0f / kFrame); ++i)
        Runtime::Get().Frame(kFrame);
    state.counters["fuse_calls/s"] = double(level.sink.calls - sentBefore) / 5.0;
}
BENCHMARK(BM_BombHandOverStep);

} // namespace

BENCHMARK_MAIN();
