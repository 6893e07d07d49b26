// A light-bulb level on the battle server: 20 re-capturable bulbs under a bulb manager and 60
// characters of two teams, 54 of them occupy bots. Every half second a sixth of the characters walks
// from its bulb to another (their entries and exits as the server's triggers report them), so bulbs
// are contested, decay, change hands and light up all the time. Without a room the server's calls are
// counted, not sent (the call sink). Reports the server time and allocations per frame of the bulbs'
// ticks, the same for one steering pass of the manager, and the calls per second.
#include <benchmark/benchmark.h>

// The counting operator new ends in malloc and its delete in free; GCC cannot see that they pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "bench/AllocationCounter.h"

#include "engine/loop/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/tween/Tweens.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/capture/Bulb.h"
#include "gear/modes/capture/BulbManager.h"
#include "gear/modes/capture/CaptureLinks.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/model/Player.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/AdvancedWalkerController.h"
#include "player/walker/CharacterKeyboardInput.h"
#include "player/walker/Mover.h"

#include <memory>
#include <vector>

namespace
{
using namespace Engine;
using namespace Wobbly;

constexpr float kFrame = 0.02f;
constexpr int kBulbs = 20;
constexpr int kCharacters = 60;
constexpr int kOccupyBots = 54;
// Counted in frames of kFrame: 25 x 0.02 s is half a second. Six groups take turns, so one
// character moves again after 150 frames, 3 s.
constexpr int kMoveEvery = 25;

// Ignores what is sent and adds one per call. Nothing resets the count, so a reader takes it
// before and after a stretch and uses the difference.
class CountingSink : public IFloorCallSink
{
public:
    void Sent(const Component&, std::string_view, const Corvid::Network::Value&) override { ++calls; }
    uint64_t calls = 0;
};

// The occupy bot's input as the steering sees it; navigation is not part of the figure.
class OccupyInput : public Component, public IOccupyBotInput
{
public:
    OccupyState GetOccupyState() const override { return state; }
    void SetOccupyState(OccupyState value) override
    {
        // A request for Find is granted only for draws below 0.5; from 0.5 up the bot goes to
        // RandomMove and lets go of its bulb. Other states are stored as given. The draw is made
        // for Find alone, because && stops at a false first test, so other requests leave the
        // seeded sequence where it is.
        if (value == OccupyState::Find && Random::Value() >= 0.5f)
        {
            state = OccupyState::RandomMove;
            bulb = nullptr;
            return;
        }
        state = value;
    }
    Bulb* GetBulb() const override { return bulb; }
    void SetBulb(Bulb* value) override { bulb = value; }
    float GetRandomMoveTimer() const override { return timer; }
    void SetRandomMoveTimer(float seconds) override { timer = seconds; }
    void ResetTarget(Vector3 position, bool) override { target = position; }

    OccupyState state = OccupyState::Find;
    Bulb* bulb = nullptr;
    float timer = 0.0f;
    Vector3 target;
};

// The scene of one benchmark call, built as a local before the timed loop. The library may call a
// benchmark function several times to settle its iteration count, so the constructor has to start
// over from whatever the previous Level left in the process.
struct Level
{
    std::unique_ptr<PhysicsWorld> world;
    std::shared_ptr<Corvid::Network::Player> serverParticipant;
    CountingSink sink;
    SceneObject* battle = nullptr;
    PlayerManager* roster = nullptr;
    BulbManager* manager = nullptr;
    std::vector<Bulb*> bulbs;
    std::vector<PlayerBase*> characters;
    // For each character the index in bulbs of the bulb it stands on, -1 before its first Move.
    // After the constructor's fill only Move writes it, together with the exit and enter calls.
    std::vector<int> at;
    int frame = 0;
    // Handed out in creation order: the manager's object gets 2000, the bulbs 2001 to 2020 and the
    // characters 2021 to 2080.
    int32_t nextView = 2000;

    Level()
    {
        Log::SetEchoToStderr(false);
        // The runtime, the network facade, the events and the tweens are process-wide, so they are
        // reset before anything is built on them.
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
        // The fixed seed gives each Level the same sequence of draws for moves and bot states,
        // which keeps runs comparable.
        Random::SetSeed(3);
        // The sink is a member, so its address stays valid only as long as this Level; the
        // destructor takes it back.
        IFloorCallSink::SetCurrent(&sink);
        battle = SceneObject::Create("Battle");
        roster = battle->AddComponent<PlayerManager>();

        SceneObject* managerObject = SceneObject::Create("BulbManager");
        // The object stays inactive while the bulbs are put under it and the manager is added, and
        // is switched on once the whole tree stands.
        managerObject->SetActive(false);
        managerObject->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        for (int i = 0; i < kBulbs; ++i)
            bulbs.push_back(MakeBulb(*managerObject, i));
        manager = managerObject->AddComponent<BulbManager>();
        managerObject->SetActive(true);
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(MakeCharacter(i));
        // Move reads this entry before it writes it, so all entries must exist and say "no bulb"
        // before the first round of moves.
        at.assign(kCharacters, -1);
        Runtime::Get().Frame(kFrame);
        GameEventAdapter::OnServerGameStart.Invoke();
        // Three characters start on each bulb, and they are of one team: bulb 1 gets characters 1,
        // 21 and 41, all odd and so of group 1. Mixed bulbs come about only through the later
        // random moves.
        for (int i = 0; i < kCharacters; ++i)
            Move(i, i % kBulbs);
    }
    // Runs before the members are destroyed, so the current sink never points to a dead counter.
    ~Level() { IFloorCallSink::SetCurrent(nullptr); }

    // Lays the bulbs out in rows of five, 12 units apart: index 7 stands at x = 24, z = 12. The
    // parent is still inactive here, so the references set after AddComponent are in place before
    // the constructor switches the tree on.
    Bulb* MakeBulb(SceneObject& parent, int index)
    {
        SceneObject* object = SceneObject::Create("Bulb");
        object->GetTransform()->SetParent(parent.GetTransform(), false);
        object->GetTransform()->SetPosition(
            {static_cast<float>(index % 5) * 12.0f, 0.0f, static_cast<float>(index / 5) * 12.0f});
        object->AddComponent<BoxCollider>()->SetIsTrigger(true);
        object->AddComponent<Corvid::Network::CorvidNetworkView>()->SetViewID(nextView++);
        // Makes a child object with a mesh renderer. The material is looked up by name and set as
        // shared, so all bulbs ask for the same three materials.
        auto renderer = [object](const char* name, const char* material)
        {
            SceneObject* part = SceneObject::Create(name);
            part->GetTransform()->SetParent(object->GetTransform(), false);
            auto* mesh = part->AddComponent<MeshRenderer>();
            mesh->SetSharedMaterial(MaterialLibrary::Get(material));
            return mesh;
        };
        MeshRenderer* ring = renderer("Ring", "bench_ring");
        MeshRenderer* body = renderer("Body", "bench_body");
        SceneObject* light = renderer("Light", "bench_light")->GetSceneObject();
        light->SetActive(false);
        Bulb* bulb = object->AddComponent<Bulb>();
        bulb->occupyRenderer = Ref<MeshRenderer>(ring);
        bulb->bulbRenderer = Ref<MeshRenderer>(body);
        bulb->bulbLight = Ref<SceneObject>(light);
        bulb->canReOccupy = true;
        bulb->groupIndex = index % 4;
        return bulb;
    }

    // Makes a bot without placing it; the position comes from the first Move. Teams alternate by
    // index. The body is kinematic and without gravity, so it stays where Move puts it.
    PlayerBase* MakeCharacter(int index)
    {
        SceneObject* object = SceneObject::Create("Bot");
        object->SetTag("Player");
        object->SetLayer(8);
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
        // Characters 54 to 59 get no occupy input; they still walk between bulbs like the others.
        if (index < kOccupyBots)
            object->AddComponent<OccupyInput>();
        auto profile = std::make_shared<PlayerBasicInfo>();
        profile->UID = static_cast<uint64_t>(bot->AINr);
        profile->IsAI = true;
        bot->PlayerWrap()->UpdateUserPlayerInfo(profile, nullptr);
        bot->PlayerWrap()->UpdatePlayerState(PlayerState::Playing);
        bot->groupId = index % 2;
        // The roster hears of the bot last, when its profile, Playing state and team are already
        // set.
        roster->OnScenePlayerStart(*bot);
        return bot;
    }

    // The character leaves its bulb for another (as the triggers would report it).
    void Move(int character, int bulb)
    {
        PlayerBase& who = *characters[static_cast<size_t>(character)];
        // The exit needs the old index, so it comes before the entry is overwritten. If the new
        // bulb is the old one, the character leaves it and enters it again.
        if (at[static_cast<size_t>(character)] >= 0)
            bulbs[static_cast<size_t>(at[static_cast<size_t>(character)])]->OnPlayerExitServer(who);
        at[static_cast<size_t>(character)] = bulb;
        who.GetTransform()->SetPosition(bulbs[static_cast<size_t>(bulb)]->GetTransform()->Position());
        bulbs[static_cast<size_t>(bulb)]->OnPlayerEnterServer(who);
    }

    // One frame of the bulbs' ticks; every kMoveEvery frames a sixth of the characters moves on.
    void Tick()
    {
        // Division and remainder go left to right: at frame 25 the start is 25 / 25 % 6 = 1, so
        // characters 1, 7, 13 up to 55 move, ten in all. A step of six keeps the parity, so the
        // ten are of one team and the teams take turns.
        if (++frame % kMoveEvery == 0)
            for (int i = frame / kMoveEvery % 6; i < kCharacters; i += 6)
                Move(i, Random::Range(0, kBulbs));
        // The bulbs are ticked directly and not through Runtime::Frame, which keeps the physics
        // step out of the figure.
        for (Bulb* bulb : bulbs)
            bulb->UpdateGearOrientation(kFrame);
    }
};

void BM_CaptureBulbTicks(benchmark::State& state)
{
    Level level;
    // 200 frames hold eight rounds of moves, so each of the six groups has moved at least once
    // before counting starts.
    for (int i = 0; i < 200; ++i)
        level.Tick();
    const uint64_t calls = level.sink.calls;
    const size_t allocations = Bench::Allocations();
    for (auto _ : state)
        level.Tick();
    const double frames = static_cast<double>(state.iterations());
    // Per second of game time, not of time measured: 1000 frames are 20 s, so 60 calls would read
    // as 3 calls/s.
    state.counters["calls/s"] = static_cast<double>(level.sink.calls - calls) / (frames * kFrame);
    state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - allocations) / frames;
}
BENCHMARK(BM_CaptureBulbTicks)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_CaptureSteeringPass(benchmark::State& state)
{
    Level level;
    for (int i = 0; i < 50; ++i)
    {
        // Ticks and steering passes alternate here only. In the timed loop the bulbs no longer
        // tick and nobody walks, so the figure is the manager's pass alone.
        level.Tick();
        level.manager->CalculatePath();
    }
    const size_t allocations = Bench::Allocations();
    for (auto _ : state)
        level.manager->CalculatePath();
    state.counters["allocs/pass"] =
        static_cast<double>(Bench::Allocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CaptureSteeringPass)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
